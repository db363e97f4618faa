// Particle effects: repeatable from the game's seed, born where the emitter
// is when it first steps, sprayed inside their cone, one-shot versus looping,
// cleared when hidden, drawn in world or emitter space, and the interface's
// flat variant drawn by its canvas.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/render/UiDrawList.h"
#include "engine/scene/ParticleEmitter.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiParticleEmitter.h"

using namespace engine;

namespace {

// Runs particle emitters through engine ticks and checks what their simulations and draw lists
// hold afterwards. Each test starts from a reset engine and a fixed seed, so random draws repeat
// from run to run. An emitter is configured while its object is inactive, starts when the object
// is shown, and gives birth to particles only once a frame is ticked. Tests therefore place the
// emitter, tick, and then read the particles, in that order. The last test builds its interface
// emitter by hand, because that one needs a canvas above it.
class ParticleTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Get().Reset();
        Log::Clear();
        Log::SetEchoLevel(LogLevel::Error);
        Random::Seed(42);
    }
    void TearDown() override { Engine::Get().Reset(); }
    static void Frames(int n, float dt = 1.0f / 60) {
        for (int i = 0; i < n; ++i) Engine::Get().Tick(dt);
    }
    // An emitter on a new object, shown (so it plays) after `setUp` adjusts its settings.
    template <class Setup>
    ParticleEmitter* MakeEmitter(Setup setUp, const char* name = "fx") {
        GameObject* go = Scene::Current().CreateGameObject(name);
        // Inactive before the component is added, so enabling waits until the settings are in
        // place. Otherwise a setting read on enabling, such as playOnEnable, would be changed too
        // late.
        go->SetActive(false);
        ParticleEmitter* e = go->AddComponent<ParticleEmitter>();
        setUp(e->sim.settings);
        go->SetActive(true);
        return e;
    }
};

// Copies the positions in the simulation's own order, so a result can still be compared after the
// next run resets the engine. Comparing two results is exact, element by element.
std::vector<Vector3> Positions(const ParticleSim& sim) {
    std::vector<Vector3> out;
    for (const Particle& p : sim.particles()) out.push_back(p.position);
    return out;
}

TEST_F(ParticleTest, TheSameSeedPlacesEveryParticleAlike) {
    auto run = [&](uint64_t seed) {
        // Reset first and seed second, so that both runs begin with an empty scene and the same
        // point in the random sequence.
        Engine::Get().Reset();
        Random::Seed(seed);
        ParticleEmitter* e = MakeEmitter([](ParticleSettings& s) {
            s.burst = 8;
            s.rate = 30;
            s.radius = 1;
        });
        Frames(10);
        return Positions(e->sim);
    };
    const std::vector<Vector3> first = run(7);
    // Ten frames at 1/60 s and 30 per second add about 5 particles to the burst of 8. More than 8
    // shows that the comparison covers steady emission as well as the burst.
    ASSERT_GT(first.size(), 8u);
    EXPECT_EQ(run(7), first);
    // Without this, a simulation that ignored the seed would pass too.
    EXPECT_NE(run(8), first);
}

// A pooled effect is shown first and placed afterwards: its burst must start where it was placed.
TEST_F(ParticleTest, TheBurstIsBornWhereTheEmitterIsAtItsFirstStep) {
    ParticleEmitter* e = MakeEmitter([](ParticleSettings& s) {
        s.burst = 20;
        s.radius = 0.5f;
    });
    EXPECT_TRUE(e->isPlaying());
    // Playing but still empty: the burst waits for the first step, which leaves time to move the
    // emitter.
    EXPECT_TRUE(e->sim.particles().empty());
    e->transform().SetPosition({50, 3, -7});
    Frames(1);
    ASSERT_EQ(e->sim.particles().size(), 20u);
    for (const Particle& p : e->sim.particles())
        EXPECT_LE(Vector3::Distance(p.position, {50, 3, -7}), 0.5f + 1e-4f);
}

TEST_F(ParticleTest, ParticlesSprayInsideTheirConeAboutForward) {
    struct Case {
        Vector3 euler;
        Vector3 axis;
    };
    // Each axis is forward (0, 0, 1) turned by the Euler angles: -90 about x points it up, 90
    // about y points it along +x.
    const Case cases[] = {{{0, 0, 0}, {0, 0, 1}}, {{-90, 0, 0}, {0, 1, 0}}, {{0, 90, 0}, {1, 0, 0}}};
    for (const Case& c : cases) {
        ParticleEmitter* e = MakeEmitter([](ParticleSettings& s) {
            s.burst = 40;
            // The cap is set equal to the burst, so the default cap cannot cut the count of 40
            // checked below.
            s.maxParticles = 40;
            s.coneAngle = 20;
        });
        e->transform().SetLocalEulerAngles(c.euler);
        Frames(1);
        ASSERT_EQ(e->sim.particles().size(), 40u);
        float widest = 0;
        for (const Particle& p : e->sim.particles())
            widest = std::max(widest, Vector3::Angle(p.velocity, c.axis));
        // The angle is measured from the axis, so coneAngle is half the cone's full opening. The
        // extra 0.01 allows for rounding.
        EXPECT_LE(widest, 20.01f) << c.euler.x << " " << c.euler.y;
        EXPECT_GT(widest, 10.0f) << "the spray fills its cone";
    }
}

TEST_F(ParticleTest, AOneShotStopsAndDiesOutWhileALoopKeepsEmittingUpToItsCap) {
    ParticleEmitter* once = MakeEmitter([](ParticleSettings& s) {
        s.duration = 0.2f;
        s.burst = 5;
        s.lifetime = {0.5f, 0.5f};
    });
    ParticleEmitter* loop = MakeEmitter([](ParticleSettings& s) {
        s.duration = 0.5f;
        s.loop = true;
        s.burst = 4;
        s.rate = 40;
        s.lifetime = {5, 5};
        s.maxParticles = 30;
    });
    Frames(1);
    EXPECT_EQ(once->sim.particles().size(), 5u);
    // 16 frames are about 0.27 s: past the 0.2 s duration, but short of the 0.5 s lifetime.
    Frames(15);  // past its duration
    EXPECT_FALSE(once->isPlaying());
    EXPECT_EQ(once->sim.particles().size(), 5u) << "stopping emission leaves the live ones";
    Frames(30);  // past their life
    EXPECT_FALSE(once->sim.IsAlive());

    EXPECT_TRUE(loop->isPlaying());
    // After 46 frames, about 0.77 s, the burst of 4 plus 40 per second would exceed 34. With a 5 s
    // lifetime none has died, so exactly 30 is the cap at work.
    EXPECT_EQ(loop->sim.particles().size(), 30u);
    // A plain Stop ends emission only; passing true also removes the live particles.
    loop->Stop();
    EXPECT_EQ(loop->sim.particles().size(), 30u);
    loop->Stop(true);
    EXPECT_TRUE(loop->sim.particles().empty());
}

TEST_F(ParticleTest, HidingClearsTheEffectAndShowingPlaysItAfresh) {
    // A 3 s lifetime outlasts the few frames run here, so an empty list after hiding cannot come
    // from old age.
    ParticleEmitter* e = MakeEmitter([](ParticleSettings& s) { s.lifetime = {3, 3}; });
    Frames(3);
    ASSERT_FALSE(e->sim.particles().empty());
    // Held by reference, so the search after hiding sees the list as it is then.
    const auto& enabled = engine::Scene::Current().renderables().particles();
    EXPECT_NE(std::find(enabled.begin(), enabled.end(), e), enabled.end());

    e->gameObject()->SetActive(false);
    EXPECT_TRUE(e->sim.particles().empty());
    EXPECT_FALSE(e->isPlaying());
    EXPECT_EQ(std::find(enabled.begin(), enabled.end(), e), enabled.end());

    e->gameObject()->SetActive(true);
    EXPECT_TRUE(e->isPlaying());
    Frames(1);
    // Exactly one burst: particles surviving from before the hiding would raise the count.
    EXPECT_EQ(e->sim.particles().size(), static_cast<size_t>(e->sim.settings.burst));

    // Not played when shown unless it says so.
    ParticleEmitter* quiet = MakeEmitter([](ParticleSettings& s) { s.playOnEnable = false; });
    Frames(1);
    EXPECT_FALSE(quiet->isPlaying());
    EXPECT_TRUE(quiet->sim.particles().empty());
}

TEST_F(ParticleTest, WorldSpaceParticlesStayBehindWhileLocalOnesFollowTheEmitter) {
    ParticleEmitter* world = MakeEmitter([](ParticleSettings& s) {
        s.speed = {0, 0};
        s.size = {0.4f, 0.4f};
    });
    ParticleEmitter* local = MakeEmitter([](ParticleSettings& s) {
        s.speed = {0, 0};
        s.size = {0.4f, 0.4f};
        s.worldSpace = false;
    });
    // Both are born at the origin before being moved. No frame follows the move, so the draw lists
    // must take the local emitter's new place and scale from its transform.
    Frames(1);
    world->transform().SetPosition({10, 0, 0});
    local->transform().SetPosition({10, 0, 0});
    local->transform().SetLocalScale({2, 2, 2});
    SceneDrawList w, l;
    world->AddToDrawList(w);
    local->AddToDrawList(l);
    ASSERT_FALSE(w.Particles().empty());
    ASSERT_EQ(w.Particles().size(), l.Particles().size());
    EXPECT_EQ(w.Particles()[0].position, Vector3::zero());
    EXPECT_EQ(l.Particles()[0].position, (Vector3{10, 0, 0}));
    EXPECT_NEAR(l.Particles()[0].size, 2 * w.Particles()[0].size, 1e-5f)
        << "sizes follow the emitter's scale";
}

TEST_F(ParticleTest, ParticlesAgeFromTheirStartToTheirEndLook) {
    ParticleEmitter* e = MakeEmitter([](ParticleSettings& s) {
        s.burst = 1;
        s.lifetime = {1, 1};
        s.size = {2, 2};
        s.endSize = 0.5f;
        s.startColor = {1, 1, 1, 1};
        s.endColor = {1, 0, 0, 0};
    });
    Frames(1);         // born
    Frames(2, 0.25f);  // half its life
    ASSERT_EQ(e->sim.particles().size(), 1u);
    const Particle& p = e->sim.particles()[0];
    // endSize is a factor on the starting size: 2 shrinks towards 2 * 0.5 = 1, so it is 1.5 at
    // half life. The step that gives birth adds no age.
    EXPECT_NEAR(e->sim.SizeOf(p), 1.5f, 1e-5f);
    const Color c = e->sim.ColorOf(p);
    EXPECT_NEAR(c.g, 0.5f, 1e-5f);
    EXPECT_NEAR(c.a, 0.5f, 1e-5f);
}

// The interface's emitter sprays in the plane of the screen and its canvas draws it at the element.
TEST_F(ParticleTest, InterfaceParticlesAreFlatAndDrawnByTheirCanvasAtTheElement) {
    GameObject* canvasGo = Scene::Current().CreateGameObject("Canvas");
    canvasGo->AddComponent<RectTransform>();
    Canvas* canvas = canvasGo->AddComponent<Canvas>();
    GameObject* go = Scene::Current().CreateGameObject("sparkle", &canvasGo->transform());
    go->SetActive(false);
    auto* rt = go->AddComponent<RectTransform>();
    rt->SetAnchoredPosition({100, 50});
    auto* e = go->AddComponent<UiParticleEmitter>();
    e->sim.settings.burst = 10;
    e->sim.settings.coneAngle = 30;
    go->SetActive(true);
    Frames(3);
    ASSERT_EQ(e->sim.particles().size(), 10u);
    for (const Particle& p : e->sim.particles()) {
        // Exactly zero, since any depth would take the spray out of the canvas plane.
        EXPECT_EQ(p.velocity.z, 0);
        EXPECT_LE(Vector3::Angle(p.velocity, Vector3::up()), 30.01f);
    }
    EXPECT_FALSE(e->raycastTarget);

    UiDrawList list;
    canvas->BuildDrawList(list);
    // One command per particle; nothing else on this canvas draws.
    ASSERT_EQ(list.Commands().size(), 10u);
    // Near the element's centre on the canvas: it sits at (100, 50) from the canvas's middle.
    const Vector2 centre = canvas->size() * 0.5f + Vector2{100, 50};
    for (const UiDrawCommand& c : list.Commands()) {
        // The command's own origin mapped to the canvas. It may lie up to 13 units from the
        // centre: three frames at 240 units per second make 12, plus 1 to spare.
        const Vector2 at = c.transform.Apply({0, 0});
        EXPECT_LE((at - centre).magnitude(), 3 * 240.0f / 60 + 1);
    }
}

}  // namespace

// The engine context: two contexts in one process keep apart, a reset makes
// every part anew, and the scene's lists of renderables follow enabling,
// disabling and destruction while keeping the order the renderer draws in.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/EngineContext.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/nav/Navigation.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Template.h"
#include "engine/scene/MeshRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TrailRenderer.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

using namespace engine;

namespace {

class EngineContextTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetEchoLevel(LogLevel::Error);
        Engine::Reset();
        Log::Clear();
    }
    void TearDown() override { Engine::Reset(); }
};

// Fills the current context with a bit of everything: an object with a
// mesh, a camera, a trail and a trigger, a button-sized image on a canvas, a
// ground graph, a routine, a tween, a held key and a pressed pointer, a
// changed screen and time scale.
struct World {
    int routineSteps = 0;
    GameObject* object = nullptr;

    void Build() {
        Scene& scene = Scene::Current();
        object = scene.CreateGameObject("Thing");
        object->AddComponent<MeshRenderer>();
        object->AddComponent<Camera>();
        object->AddComponent<TrailRenderer>();
        object->AddComponent<BoxCollider>()->isTrigger = true;
        Navigation::Current().AddEdge(Navigation::Current().AddNode({}),
                                      Navigation::Current().AddNode({1, 0, 0}));
        Canvas* canvas = scene.CreateGameObject("Canvas")->AddComponent<Canvas>();
        GameObject* button = scene.CreateGameObject("Button", &canvas->gameObject()->transform());
        button->AddComponent<RectTransform>()->SetSizeDelta({200, 200});
        button->AddComponent<Image>();
        auto count = [](int* steps) -> Routine {
            for (;;) {
                ++*steps;
                co_yield WaitFrame{};
            }
        };
        RoutineRunner::Main().Start(count(&routineSteps), "count");
        Tweens::Move(object, {10, 0, 0}, 5);
        Screen::SetSize(1080, 1920);
        Time::SetTimeScale(2);
        Input::FeedKey(KeyCode::Space, true);
        Input::FeedMouseButton(true, Screen::size() * 0.5f);
    }
};

// What a context that nothing was done to looks like.
void ExpectUntouched(const char* what) {
    SCOPED_TRACE(what);
    EXPECT_EQ(Scene::Current().objectCount(), 0);
    EXPECT_EQ(Scene::Current().Find("Thing"), nullptr);
    EXPECT_TRUE(Scene::Current().renderables().meshes().empty());
    EXPECT_TRUE(Scene::Current().renderables().cameras().empty());
    EXPECT_TRUE(Scene::Current().renderables().trails().empty());
    EXPECT_EQ(Scene::Current().physics().colliderCount(), 0u);
    EXPECT_EQ(Navigation::Current().nodeCount(), 0);
    EXPECT_TRUE(Canvas::All().empty());
    EXPECT_EQ(Camera::Main(), nullptr);
    EXPECT_EQ(RoutineRunner::Main().Count(), 0u);
    EXPECT_EQ(Tweens::activeCount(), 0);
    EXPECT_EQ(Time::frameCount(), 0);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1);
    EXPECT_EQ(Screen::width(), 720);
    EXPECT_EQ(Screen::height(), 1280);
    EXPECT_FALSE(Input::GetKey(KeyCode::Space));
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_FALSE(EventSystem::Current().IsPointerPressed(0));
}

TEST_F(EngineContextTest, TwoContextsInOneProcessDoNotSeeEachOther) {
    EngineContext a, b;
    World world;
    {
        EngineContext::Use use(a);
        world.Build();
        a.Tick(0.1f);
        a.Tick(0.1f);
        EXPECT_TRUE(Input::GetKey(KeyCode::Space));
        EXPECT_TRUE(EventSystem::Current().IsPointerPressed(0));
        EXPECT_EQ(Canvas::All().size(), 1u);
        EXPECT_EQ(Camera::Main(), world.object->GetComponent<Camera>());
    }
    {
        EngineContext::Use use(b);
        ExpectUntouched("b before its first frame");
        b.Tick(0.1f);
        EXPECT_EQ(Time::frameCount(), 1);
        EXPECT_FALSE(Input::GetKey(KeyCode::Space));
        EXPECT_EQ(Input::touchCount(), 0);
        EXPECT_EQ(Scene::Current().objectCount(), 0);
    }
    // b's frame moved nothing of a: its routine ran once on start and once a frame.
    EXPECT_EQ(world.routineSteps, 3);
    EXPECT_EQ(a.time().frameCount, 2);
    EXPECT_EQ(b.time().frameCount, 1);
    // Neither context was left current, and the process's own one saw none of it.
    EXPECT_EQ(&EngineContext::Current(), &EngineContext::Own());
    ExpectUntouched("the process's own context");

    // Ticking a context that is not current runs that context's frame only.
    a.Tick(0.1f);
    EXPECT_EQ(world.routineSteps, 4);
    EXPECT_EQ(Time::frameCount(), 0);
    EXPECT_EQ(a.time().frameCount, 3);
    EXPECT_NEAR(a.time().time, 0.6, 1e-6);  // three frames at time scale 2
    EXPECT_EQ(&EngineContext::Current(), &EngineContext::Own());
}

TEST_F(EngineContextTest, EachContextHasItsOwnRandomSequence) {
    EngineContext a, b;
    std::vector<int> fromA, fromB;
    {
        EngineContext::Use use(a);
        for (int i = 0; i < 4; ++i) fromA.push_back(Random::Range(0, 1000000));
        Random::Seed(5);
    }
    {
        EngineContext::Use use(b);
        for (int i = 0; i < 4; ++i) fromB.push_back(Random::Range(0, 1000000));
    }
    EXPECT_EQ(fromA, fromB);  // both start from the default seed; drawing in a did not move b
    std::mt19937_64 fresh(EngineContext::kDefaultSeed);
    fresh.discard(4);
    EXPECT_EQ(b.random()(), fresh());  // nor did seeding a
    EXPECT_EQ(a.random()(), std::mt19937_64(5)());
}

// Reset is what a test or a second boot relies on: nothing of the old game may survive it.
TEST_F(EngineContextTest, ResetMakesEveryPartAnewAndEndsTheOldGameInOrder) {
    class Farewell : public Component {
    public:
        std::vector<std::string>* log = nullptr;
        void OnDisable() override { log->push_back("OnDisable"); }
        void OnDestroy() override { log->push_back("OnDestroy"); }
    };
    const std::filesystem::path oldRoot = Resources::Root();
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "qs-context-reset";
    std::filesystem::create_directories(dir / "Prefab");
    std::ofstream(dir / "Prefab" / "Box.json") << R"({"name": "Before"})";
    Resources::SetRoot(dir);

    EngineContext& context = EngineContext::Current();
    World world;
    world.Build();
    std::vector<std::string> farewells;
    world.object->AddComponent<Farewell>()->log = &farewells;
    int hookCalls = 0;
    Engine::Get().AddFrameHook(FrameStage::Render, [&] { ++hookCalls; });
    const Template* before = Template::Load("Prefab/Box");
    ASSERT_NE(before, nullptr);
    Random::Seed(99);
    Engine::Get().Tick(0.1f);
    ASSERT_EQ(hookCalls, 1);

    Engine::Reset();
    EXPECT_EQ(&EngineContext::Current(), &context);  // the same object, with all its parts new
    EXPECT_EQ(farewells, (std::vector<std::string>{"OnDisable", "OnDestroy"}));
    ExpectUntouched("after Reset");
    const int stepsAtReset = world.routineSteps;
    Engine::Get().Tick(0.1f);
    EXPECT_EQ(hookCalls, 1);
    EXPECT_EQ(world.routineSteps, stepsAtReset);
    EXPECT_EQ(Random::Engine()(), std::mt19937_64(EngineContext::kDefaultSeed)());
    // The template cache starts empty: the file is read again.
    std::ofstream(dir / "Prefab" / "Box.json") << R"({"name": "After"})";
    const Template* after = Template::Load("Prefab/Box");
    ASSERT_NE(after, nullptr);
    EXPECT_EQ(after->rootName(), "After");

    Resources::SetRoot(oldRoot);
    std::filesystem::remove_all(dir);
}

TEST_F(EngineContextTest, ResetDuringAFrameFinishesTheFrameOnTheFreshParts) {
    int renders = 0;
    Scene::Current().CreateGameObject("Old");
    Engine::Get().AddFrameHook(FrameStage::Input, [] { Engine::Reset(); });
    Engine::Get().AddFrameHook(FrameStage::Render, [&] { ++renders; });
    Engine::Get().Tick(0.1f);
    EXPECT_EQ(renders, 0);  // the render hook went with the old parts
    EXPECT_EQ(Scene::Current().objectCount(), 0);
    Engine::Get().Tick(0.1f);
    EXPECT_EQ(Time::frameCount(), 1);
}

// ------------------------------------------------------------ renderables

class RenderableLists : public EngineContextTest {
protected:
    static const engine::Renderables& Lists() { return Scene::Current().renderables(); }
    // Whether `c` is in the list of its kind.
    static bool Listed(Component* c) {
        auto in = [](const auto& list, const void* p) {
            return std::find(list.begin(), list.end(), p) != list.end();
        };
        if (auto* m = dynamic_cast<MeshRenderer*>(c)) return in(Lists().meshes(), m);
        if (auto* cam = dynamic_cast<Camera*>(c)) return in(Lists().cameras(), cam);
        if (auto* canvas = dynamic_cast<Canvas*>(c)) return in(Lists().canvases(), canvas);
        ADD_FAILURE() << "not a renderable";
        return false;
    }
    // One of each kind, on a child of "Parent".
    static std::vector<Component*> OneOfEach(GameObject*& parent) {
        Scene& scene = Scene::Current();
        parent = scene.CreateGameObject("Parent");
        std::vector<Component*> out;
        out.push_back(scene.CreateGameObject("Mesh", &parent->transform())->AddComponent<MeshRenderer>());
        out.push_back(scene.CreateGameObject("Camera", &parent->transform())->AddComponent<Camera>());
        out.push_back(scene.CreateGameObject("Canvas", &parent->transform())->AddComponent<Canvas>());
        return out;
    }
};

TEST_F(RenderableLists, ComponentsLeaveWhenDisabledOrHiddenAndJoinAgain) {
    struct Way {
        const char* what;
        void (*leave)(Component* c, GameObject* parent);
        void (*back)(Component* c, GameObject* parent);
    } ways[] = {
        {"component disabled", [](Component* c, GameObject*) { c->SetEnabled(false); },
         [](Component* c, GameObject*) { c->SetEnabled(true); }},
        {"object inactive", [](Component* c, GameObject*) { c->gameObject()->SetActive(false); },
         [](Component* c, GameObject*) { c->gameObject()->SetActive(true); }},
        {"parent inactive", [](Component*, GameObject* p) { p->SetActive(false); },
         [](Component*, GameObject* p) { p->SetActive(true); }},
    };
    for (const Way& way : ways) {
        Engine::Reset();
        GameObject* parent = nullptr;
        for (Component* c : OneOfEach(parent)) {
            SCOPED_TRACE(std::string(way.what) + ", " + c->gameObject()->name);
            EXPECT_TRUE(Listed(c));
            way.leave(c, parent);
            EXPECT_FALSE(Listed(c));
            way.back(c, parent);
            EXPECT_TRUE(Listed(c));
        }
    }
}

TEST_F(RenderableLists, DestroyedAndRemovedComponentsLeaveAtTheEndOfTheFrame) {
    for (bool wholeObject : {true, false}) {
        Engine::Reset();
        GameObject* parent = nullptr;
        for (Component* c : OneOfEach(parent)) {
            SCOPED_TRACE(std::string(wholeObject ? "object destroyed, " : "component removed, ") +
                         c->gameObject()->name);
            if (wholeObject)
                GameObject::Destroy(c->gameObject());
            else
                c->gameObject()->RemoveComponent(c);
            // Still listed (the renderer skips it) until the frame frees it.
            EXPECT_TRUE(Listed(c));
            EXPECT_FALSE(c->isActiveAndEnabled());
        }
        Engine::Get().Tick(0.1f);
        EXPECT_TRUE(Lists().meshes().empty());
        EXPECT_TRUE(Lists().cameras().empty());
        EXPECT_TRUE(Lists().canvases().empty());
    }
}

TEST_F(RenderableLists, AComponentOnAnInactiveObjectJoinsWhenTheObjectIsShown) {
    GameObject* go = Scene::Current().CreateGameObject("Hidden");
    go->SetActive(false);
    auto* mesh = go->AddComponent<MeshRenderer>();
    EXPECT_FALSE(Listed(mesh));
    go->SetActive(true);
    EXPECT_TRUE(Listed(mesh));
}

// The renderer draws meshes in creation order and takes the first camera made:
// one that comes back must come back in its place, not at the end.
TEST_F(RenderableLists, MeshesAndCamerasComeBackInCreationOrder) {
    Scene& scene = Scene::Current();
    std::vector<MeshRenderer*> meshes;
    std::vector<Camera*> cameras;
    for (int i = 0; i < 4; ++i) {
        GameObject* go = scene.CreateGameObject("Thing" + std::to_string(i));
        meshes.push_back(go->AddComponent<MeshRenderer>());
        cameras.push_back(go->AddComponent<Camera>());
    }
    meshes[0]->SetEnabled(false);
    meshes[2]->gameObject()->SetActive(false);
    cameras[0]->SetEnabled(false);
    EXPECT_EQ(Lists().meshes(), (std::vector<MeshRenderer*>{meshes[1], meshes[3]}));
    EXPECT_EQ(Camera::Main(), cameras[1]);
    meshes[2]->gameObject()->SetActive(true);
    meshes[0]->SetEnabled(true);
    cameras[0]->SetEnabled(true);
    EXPECT_EQ(Lists().meshes(), meshes);
    EXPECT_EQ(Camera::Main(), cameras[0]);
    // A mesh added later to the first object still ranks by when it was made.
    auto* late = meshes[0]->gameObject()->AddComponent<MeshRenderer>();
    EXPECT_EQ(Lists().meshes().back(), late);
}

TEST_F(RenderableLists, CanvasesAreListedInTheOrderTheyWereEnabled) {
    Scene& scene = Scene::Current();
    Canvas* first = scene.CreateGameObject("First")->AddComponent<Canvas>();
    Canvas* second = scene.CreateGameObject("Second")->AddComponent<Canvas>();
    first->SetEnabled(false);
    first->SetEnabled(true);
    EXPECT_EQ(Canvas::All(), (std::vector<Canvas*>{second, first}));
    // Drawing order comes from the sort, not from the list: the hierarchy decides equal orders.
    EXPECT_EQ(Canvas::SortingGroupsInDrawOrder(), (std::vector<Canvas*>{first, second}));
}

TEST_F(RenderableLists, EachSceneKeepsItsOwnLists) {
    Scene scratch;
    auto* elsewhere = scratch.CreateGameObject("Elsewhere")->AddComponent<MeshRenderer>();
    auto* here = Scene::Current().CreateGameObject("Here")->AddComponent<MeshRenderer>();
    EXPECT_EQ(scratch.renderables().meshes(), (std::vector<MeshRenderer*>{elsewhere}));
    EXPECT_EQ(Lists().meshes(), (std::vector<MeshRenderer*>{here}));
    scratch.Clear();
    EXPECT_TRUE(scratch.renderables().meshes().empty());
    EXPECT_EQ(Lists().meshes(), (std::vector<MeshRenderer*>{here}));
}

}  // namespace

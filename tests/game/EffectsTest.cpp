// The income effects: one-shot particle effects from the pool, placed and
// taken back after their life (a factory switch does not cancel that), and
// the flying currency icon's burst, flight home and return to the pool.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/input/Screen.h"
#include "engine/scene/ParticleEmitter.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "game/core/ObjectPool.h"
#include "game/core/TimeDelayCtrl.h"
#include "game/ui/UIRootTwoD.h"
#include "game/view/FxCoinProxy.h"
#include "game/view/PlayFxProxy.h"
#include "game/view/ViewComponents.h"
#include "support/TestEnv.h"

using engine::GameObject;
using engine::Vector3;

namespace {

constexpr float kDt = 1.0f / 60;

class EffectsTest : public FreshProcess {
protected:
    void SetUp() override {
        FreshProcess::SetUp();
        ViewComponents::Register();
        ObjectPool::Instance().Init();
        engine::Random::Seed(11);
    }
    void TearDown() override {
        engine::Screen::Reset();
        FreshProcess::TearDown();
    }
    static void Run(float seconds) {
        for (float t = 0; t < seconds - 1e-4f; t += kDt) engine::Engine::Get().Tick(kDt);
    }
    // A flying icon from the pool with its proxy, prepared with the coin sprite.
    static FxCoinProxy* Coin(engine::Transform* parent = nullptr) {
        GameObject* go = parent ? ObjectPool::Instance().Get(PlayFxProxy::kPoolFolder, "FxFly", parent, false)
                                : ObjectPool::Instance().Get(PlayFxProxy::kPoolFolder, "FxFly", false);
        if (!go) return nullptr;
        FxCoinProxy* coin = go->GetOrAddComponent<FxCoinProxy>();
        coin->SetData("icon_coin");
        return coin;
    }
};

TEST_F(EffectsTest, AnEffectPlaysWhereItIsPlacedAndGoesBackToThePoolAfterItsLife) {
    GameObject* fx = PlayFxProxy::Instance().PlayFx("fx_upgradeStar", {10, 0, 5}, {0, 90, 0}, 1);
    ASSERT_NE(fx, nullptr);
    EXPECT_EQ(fx->name, "fx_upgradeStar(Clone)");
    EXPECT_TRUE(fx->activeSelf());
    EXPECT_EQ(fx->transform().position(), (Vector3{10, 0, 5}));
    EXPECT_NEAR(fx->transform().eulerAngles().y, 90, 1e-3f);

    // Its emitters were shown before it was placed; their first particles are born where it is.
    Run(kDt);
    int alive = 0;
    for (engine::ParticleEmitter* e : fx->GetComponentsInChildren<engine::ParticleEmitter>()) {
        EXPECT_TRUE(e->isPlaying());
        for (const engine::Particle& p : e->sim.particles()) {
            EXPECT_LE(Vector3::Distance(p.position, e->transform().position()),
                      e->sim.settings.radius + 1e-3f);
            ++alive;
        }
    }
    EXPECT_GT(alive, 0);

    // The factory view is cleared meanwhile: the effect still goes back after its second.
    TimeDelayCtrl::Instance()->ChangeWorldAllStop();
    Run(0.9f);
    EXPECT_TRUE(fx->activeSelf());
    Run(0.15f);
    EXPECT_FALSE(fx->activeSelf());
    EXPECT_EQ(fx->transform().parent(), ObjectPool::Instance().GetTrans());
    for (engine::ParticleEmitter* e : fx->GetComponentsInChildren<engine::ParticleEmitter>(true))
        EXPECT_TRUE(e->sim.particles().empty()) << "hidden effects are cleared";
    // The next play reuses it.
    EXPECT_EQ(PlayFxProxy::Instance().PlayFx("fx_upgradeStar", {0, 0, 0}, {0, 0, 0}, 1), fx);
}

TEST_F(EffectsTest, AMissingEffectIsLoggedAndNothingIsScheduled) {
    const size_t delays = TimeDelayCtrl::Instance()->Count();
    EXPECT_EQ(PlayFxProxy::Instance().PlayFx("fx_nothing", {}, {}, 1), nullptr);
    EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Error, "Particle/fx_nothing"));
    EXPECT_EQ(TimeDelayCtrl::Instance()->Count(), delays);
}

// Outside a screen canvas one unit of radius is one world unit.
TEST_F(EffectsTest, ARadiusOneBurstAlwaysTakesHalfASecondAndEndsOneUnitAway) {
    FxCoinProxy* coin = Coin();
    ASSERT_NE(coin, nullptr);
    ASSERT_NE(coin->imgCoin, nullptr);
    EXPECT_EQ(coin->imgCoin->sprite.name, "icon_coin");
    EXPECT_FLOAT_EQ(coin->UnitScale(), 1);
    const Vector3 spawn{3, -2, 0};
    for (int i = 0; i < 12; ++i) {
        coin->Spawn(spawn, {40, 30, 0}, 1, 1.5f);
        EXPECT_EQ(coin->transform().position(), spawn);
        EXPECT_EQ(coin->transform().localScale(), (Vector3{1.5f, 1.5f, 1.5f}));
        EXPECT_NEAR(Vector3::Distance(coin->flyPos, spawn), 1, 1e-5f);
        EXPECT_EQ(coin->flyPos.z, spawn.z) << "in the plane of the screen";
        EXPECT_NEAR(coin->tweener.duration(), 0.5f, 1e-5f);
        EXPECT_FALSE(coin->canCollect);
    }
    coin->Spawn(spawn, {40, 30, 0}, 3, 1);
    EXPECT_NEAR(coin->tweener.duration(), 1.5f, 1e-5f) << "0.5 s per unit of radius";
}

TEST_F(EffectsTest, CollectBeforeTheBurstEndsDoesNothing) {
    FxCoinProxy* coin = Coin();
    ASSERT_NE(coin, nullptr);
    coin->Spawn({0, 0, 0}, {50, 0, 0}, 1, 1);
    const engine::Tween burst = coin->tweener;
    Run(0.2f);
    coin->Collect();
    EXPECT_EQ(coin->tweener, burst);
    EXPECT_TRUE(burst.IsActive());
    Run(0.35f);  // the burst ends and starts the flight home by itself
    EXPECT_FALSE(burst.IsActive());
    EXPECT_NE(coin->tweener, burst);
    EXPECT_TRUE(coin->tweener.IsActive());
    EXPECT_FALSE(coin->canCollect);
}

// The flight home has one speed: its time is the distance left over the speed.
TEST_F(EffectsTest, TheFlightHomeTakesItsDistanceOverItsSpeedThenTheIconGoesBackToThePool) {
    const Vector3 target{20, 0, 0};
    float nearest = 1e9f, farthest = 0, nearestTime = 0, farthestTime = 0;
    for (int i = 0; i < 16; ++i) {
        FxCoinProxy* coin = Coin();
        ASSERT_NE(coin, nullptr);
        coin->Spawn({0, 0, 0}, target, 1, 1);
        Run(0.55f);
        ASSERT_TRUE(coin->tweener.IsActive());
        const float distance = Vector3::Distance(coin->flyPos, target);
        EXPECT_NEAR(coin->tweener.duration(), distance / coin->speed, 1e-4f);
        if (distance < nearest) nearest = distance, nearestTime = coin->tweener.duration();
        if (distance > farthest) farthest = distance, farthestTime = coin->tweener.duration();
        Run(coin->tweener.duration() + 0.05f);
        EXPECT_EQ(coin->transform().position(), target);
        EXPECT_FALSE(coin->gameObject()->activeSelf()) << "back in the pool";
    }
    // Bursting away from the target makes a longer flight than bursting towards it.
    EXPECT_GT(farthest, nearest + 1);
    EXPECT_GT(farthestTime, nearestTime);
}

TEST_F(EffectsTest, ClearDataStopsTheFlightAndParksTheIconOnce) {
    FxCoinProxy* coin = Coin();
    ASSERT_NE(coin, nullptr);
    coin->Spawn({0, 0, 0}, {9, 0, 0}, 1, 1);
    const engine::Tween burst = coin->tweener;
    coin->ClearData();
    EXPECT_FALSE(burst.IsActive());
    EXPECT_FALSE(coin->gameObject()->activeSelf());
    coin->ClearData();  // a second call must not park it twice
    EXPECT_EQ(ObjectPool::Instance().poolDic["FxFly(Clone)"].size(), 1u);
    EXPECT_EQ(Coin(), coin) << "the next volley reuses it";
}

// On a screen canvas world units are pixels: a unit of radius and speed is 100 canvas units.
TEST_F(EffectsTest, OnAScreenCanvasAUnitIsAHundredCanvasUnits) {
    UIRootTwoD* root = UIRootTwoD::Ensure();
    ASSERT_NE(root, nullptr);
    for (int scale : {1, 2}) {
        engine::Screen::SetSize(720 * scale, 1280 * scale);
        FxCoinProxy* coin = Coin(&root->systemCanvas->transform());
        ASSERT_NE(coin, nullptr);
        EXPECT_NEAR(coin->UnitScale(), 100.0f * scale, 1e-3f);
        const Vector3 spawn{300.0f * scale, 400.0f * scale, 0};
        coin->Spawn(spawn, {600.0f * scale, 1200.0f * scale, 0}, 1, 1);
        EXPECT_NEAR(Vector3::Distance(coin->flyPos, spawn), 100.0f * scale, 1e-2f);
        EXPECT_NEAR(coin->tweener.duration(), 0.5f, 1e-5f);
        coin->ClearData();
    }
}

}  // namespace

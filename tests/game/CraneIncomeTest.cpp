// The crane earns what its floor's panel shows: over long headless runs the
// containers paid per second times the gain stay within 15 % of the floor's
// income per second, at levels 1, 10 and 25, with and without the speed
// boost, while no container is made or lost on the way; and the convoy keeps
// a ship's put range over every floor's crane nearly all the time.
#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/resources/Template.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/core/ComponentPoolMgr.h"
#include "game/core/ObjectPool.h"
#include "game/economy/CurrencyMgr.h"
#include "game/economy/FactoryInfo.h"
#include "game/economy/FactoryMgr.h"
#include "game/economy/FloorInfo.h"
#include "game/logistics/CarMgr.h"
#include "game/logistics/CraneAnimCtrl.h"
#include "game/logistics/ShipMgr.h"
#include "game/logistics/ShipView.h"
#include "game/view/CraneView.h"
#include "game/view/FactoryView.h"
#include "game/view/FactoryViewMgr.h"
#include "game/view/FloorView.h"
#include "support/TestEnv.h"

namespace {

class CraneIncomeTest : public GameHarness {
protected:
    void BootPort(int floors) {
        GameHarness::BootPort();
        CurrencyMgr::Instance().SetGold(1e30);
        for (int i = 1; i <= floors; ++i) ASSERT_TRUE(Floor(i).TryUnlock(true, false));
    }
    static FactoryView* Port() { return FactoryViewMgr::Instance().currentFactoryView; }
    static FloorInfo& Floor(int number) {
        return *FactoryMgr::Instance().GetCurrentFactory()->FloorDic()[number - 1];
    }
    static CraneView& Crane(FloorInfo& floor) { return *Port()->GetFloorViewWithInfo(&floor)->craneView; }
};

struct IncomeCase {
    int level;
    bool boost;
};

class CraneIncomeRun : public CraneIncomeTest, public testing::WithParamInterface<IncomeCase> {};

TEST_P(CraneIncomeRun, EarnsWhatThePanelShows) {
    constexpr double kSeconds = 600;
    {
        const IncomeCase c = GetParam();
        BootPort(1);
        FloorInfo& floor = Floor(1);
        while (floor.Level() < c.level) ASSERT_TRUE(floor.TryUpgrade());
        // Enough vehicles that the stock never runs dry.
        for (int i = 0; i < 3; ++i) ASSERT_TRUE(CarMgr::Instance().Unlock(CarType::Forklift).IsOk());
        for (int i = 0; i < 3; ++i) ASSERT_TRUE(CarMgr::Instance().Unlock(CarType::Truck).IsOk());
        FactoryMgr& factories = FactoryMgr::Instance();
        if (c.boost) {
            factories.extraBoostTime = 2 * kSeconds;
            ASSERT_TRUE(factories.StartBoost().IsOk());
        }
        const CraneView& crane = Crane(floor);
        const auto& ledger = CarMgr::Instance().ledger;
        // Let the chain fill up, then count from a clean point.
        Run(60);
        const int shipped0 = floor.ShippedCount;
        const int64_t onFloor0 = floor.ContainerCount() + floor.ShippedCount + (crane.hasContainer ? 1 : 0);
        const int64_t delivered0 = ledger.delivered;
        int lowest = floor.ContainerCount();
        for (int frame = 0; frame < kSeconds * 30; ++frame) {
            Run(1.0 / 30);
            lowest = std::min(lowest, floor.ContainerCount());
            if (frame % 30) continue;
            ASSERT_EQ(ledger.loaded - ledger.returned, ContainersOnVehicles() + ledger.delivered)
                << "frame " << frame;
            ASSERT_EQ(onFloor0 + ledger.delivered - delivered0,
                      floor.ContainerCount() + floor.ShippedCount + (crane.hasContainer ? 1 : 0))
                << "frame " << frame;
        }
        EXPECT_GE(lowest, 0);
        EXPECT_TRUE(factories.BoostOpen == c.boost);
        const double realised = (floor.ShippedCount - shipped0) * floor.gain / kSeconds;
        const double shown = floor.GetPerSecondIncome();
        std::cout << "[income] level " << c.level << (c.boost ? " boosted" : "") << ": realised " << realised
                  << "/s, shown " << shown << "/s, ratio " << realised / shown << ", stock "
                  << floor.ContainerCount() << "\n";
        EXPECT_GE(realised / shown, 0.85);
        EXPECT_LE(realised / shown, 1.15);
    }
}

INSTANTIATE_TEST_SUITE_P(LevelsAndBoost, CraneIncomeRun,
                         testing::Values(IncomeCase{1, false}, IncomeCase{1, true}, IncomeCase{10, false},
                                         IncomeCase{10, true}, IncomeCase{25, false}, IncomeCase{25, true}),
                         [](const testing::TestParamInfo<IncomeCase>& info) {
                             return "Level" + std::to_string(info.param.level) +
                                    (info.param.boost ? "Boosted" : "Normal");
                         });

}  // namespace

// Every floor's crane model loops in the floor's level-1 cycle time (13 s,
// 15 s on floors 9 and 10); at every level and boost the animator speed makes
// the loop last the floor's cycle time divided by the factor.
TEST_F(CraneIncomeTest, EveryCraneLoopsInItsFloorsCycleTime) {
    BootPort(FloorInfo::MAX_FLOOR_COUNT);
    FactoryMgr& factories = FactoryMgr::Instance();
    for (int number = 1; number <= FloorInfo::MAX_FLOOR_COUNT; ++number) {
        FloorInfo& floor = Floor(number);
        CraneView& crane = Crane(floor);
        ASSERT_NE(crane.animCtrl, nullptr);
        EXPECT_FLOAT_EQ(crane.animCtrl->CycleLength(), number >= 9 ? 15.0f : 13.0f) << "floor " << number;
        EXPECT_FLOAT_EQ(crane.animCtrl->CycleLength(), floor.ProductTimeAtLevel(1)) << "floor " << number;
    }
    struct Case {
        int level;
        bool boost;
        float research;
    } cases[] = {{1, false, 1}, {10, false, 1},    {25, false, 1},
                 {25, true, 1}, {10, false, 1.5f}, {10, true, 1.5f}};
    FloorInfo& floor = Floor(9);
    CraneView& crane = Crane(floor);
    for (const Case& c : cases) {
        while (floor.Level() < c.level) ASSERT_TRUE(floor.TryUpgrade());
        floor.ConveyorSpeedMul = c.research;
        factories.BoostOpen = c.boost;
        crane.RefreshSpeed();
        const float factor = c.boost ? factories.BoostMul : c.research;
        EXPECT_FLOAT_EQ(crane.animCtrl->CycleLength() / crane.anim->speed, floor.productTime / factor)
            << "level " << c.level << (c.boost ? " boosted" : "") << ", research x" << c.research;
    }
    factories.BoostOpen = false;
}

// The widest gap between a ship's rear and the next one's front that the
// ships' put ranges are built to cover (SHIP_GAP_COVERED in tools/port.py).
constexpr float kGapCovered = 36;

TEST_F(CraneIncomeTest, TheConvoyKeepsAPutRangeOverEveryFloorsCrane) {
    // Every floor open: the ships dock at all five odd floors and all ten models sail.
    BootPort(FloorInfo::MAX_FLOOR_COUNT);
    ShipMgr& ships = *Port()->shipMgr;
    Run(120);  // past the first start's gap between -43 and 120
    std::vector<int> covered(FloorInfo::MAX_FLOOR_COUNT, 0);
    float widest = 0;
    constexpr int kFrames = 600 * 30;
    for (int frame = 0; frame < kFrames; ++frame) {
        Run(1.0 / 30);
        for (int i = 0; i < FloorInfo::MAX_FLOOR_COUNT; ++i) {
            const float x = Crane(Floor(i + 1)).ItemGO->transform().position().x;
            const ShipView* ship = ships.GetNearShip(x);
            if (ship && ship->CheckIsInPutRange(x)) ++covered[i];
        }
        // Gaps between ships in the port (between the quay's ends).
        for (size_t k = 1; k < ships.viewList.size(); ++k) {
            const ShipView* a = ships.viewList[k - 1];
            const ShipView* b = ships.viewList[k];
            if (a->PosX() < -78 || b->PosX() > 172) continue;
            widest = std::max(widest, b->ShipRangeUp->position().x - a->ShipRangeDown->position().x);
        }
    }
    EXPECT_LE(widest, kGapCovered);
    for (int i = 0; i < FloorInfo::MAX_FLOOR_COUNT; ++i)
        EXPECT_GE(static_cast<double>(covered[i]) / kFrames, 0.97) << "floor " << i + 1;
}

// Between two ships a crane serves the one whose pivot is nearer: the ship
// ahead must reach back, and the ship behind forward, to the halfway point.
TEST_F(CraneIncomeTest, EveryPairOfShipsCoversTheHalfwayPointBetweenThem) {
    BootPort(1);
    // Two of every model, so a model follows itself too.
    std::vector<ShipView*> leaders, followers;
    for (std::vector<ShipView*>* set : {&leaders, &followers})
        for (int k = 1; k <= ShipMgr::SHIP_TYPE; ++k) {
            const std::string name = (k < 10 ? "ship_0" : "ship_") + std::to_string(k);
            engine::GameObject* go =
                ObjectPool::Instance().Get(ShipView::PATH, name, Port()->shipMgr->ItemGO, true);
            ASSERT_NE(go, nullptr) << name;
            set->push_back(ComponentPoolMgr<ShipView>::Get());
            set->back()->modelIndex = k;
            set->back()->SetGO(go);
        }
    for (ShipView* ahead : leaders)
        for (ShipView* behind : followers) {
            for (float gap : {14.0f, 20.0f, 26.0f, kGapCovered}) {
                ahead->SetPosX(0);
                const float rear = ahead->ShipRangeDown->position().x;
                behind->SetPosX(0);
                behind->SetPosX(rear + gap + (0 - behind->ShipRangeUp->position().x));
                const float halfway = (ahead->PosX() + behind->PosX()) / 2;
                EXPECT_TRUE(ahead->CheckIsInPutRange(halfway) && behind->CheckIsInPutRange(halfway))
                    << "ship " << ahead->modelIndex << " ahead of " << behind->modelIndex << ", gap " << gap;
            }
        }
}

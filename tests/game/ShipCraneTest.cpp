// The convoy and the cranes on the booted port: ship spacing by gap, the
// convoy's spacing and docking, the slot choice, a crane paying once per drop
// and never from an empty stock, the cycle length at speed 1 and boosted, and
// a ship recycled while the convoy is walked.
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/scene/GameObject.h"
#include "game/economy/CurrencyMgr.h"
#include "game/economy/FactoryInfo.h"
#include "game/economy/FactoryMgr.h"
#include "game/economy/FloorInfo.h"
#include "game/logistics/ContainerPoint.h"
#include "game/logistics/CraneAnimCtrl.h"
#include "game/logistics/ShipMgr.h"
#include "game/logistics/ShipView.h"
#include "game/view/CraneView.h"
#include "game/view/FactoryView.h"
#include "game/view/FactoryViewMgr.h"
#include "game/view/FloorView.h"
#include "support/TestEnv.h"

namespace {

class ShipCraneTest : public GameHarness {
protected:
    // Boots the game and opens the lowest floors in order, paying each one's price just before
    // unlocking it. A failed ASSERT here returns from this helper only, not from the test that
    // called it.
    void BootPort(int floors) {
        Boot({}, 0);  // the boot builds the scene camera
        ASSERT_TRUE(game().RunUntilStarted(200));
        FactoryInfo& f = *FactoryMgr::Instance().GetCurrentFactory();
        for (int i = 0; i < floors; ++i) {
            FloorInfo& floor = *f.FloorDic()[i];
            CurrencyMgr::Instance().AddCoin(floor.GetUnlockCost());
            ASSERT_TRUE(floor.TryUnlock(true, false));
        }
        // Ships and cranes have therefore been moving for half a second when a test begins. The
        // convoy test allows for this with a tolerance of 10.5 around -43.
        Run(0.5);
    }
    static FactoryView* Port() { return FactoryViewMgr::Instance().currentFactoryView; }
    static ShipMgr& Ships() { return *Port()->shipMgr; }
    // Floors are numbered from 1 and the list from 0, so Floor(1) is entry 0. BootPort uses the
    // list index directly.
    static FloorInfo& Floor(int number) {
        return *FactoryMgr::Instance().GetCurrentFactory()->FloorDic()[number - 1];
    }
};

TEST(ShipSpeed, FollowsTheGapToTheShipAhead) {
    // The speed is flat at both ends and rises between gaps of 20 and 50. At 35, halfway, it is 2
    // + (35 - 20) / (50 - 20) * 8 = 6.
    struct Case {
        float gap, speed;
    } cases[] = {{10, 2}, {20, 2}, {35, 6}, {50, 10}, {80, 10}};
    for (const Case& c : cases) EXPECT_FLOAT_EQ(ShipView::SpeedForGap(c.gap), c.speed) << c.gap;
}

TEST_F(ShipCraneTest, TheConvoyHoldsFifteenShipsTwentyApart) {
    BootPort(1);
    ASSERT_EQ(Ships().viewList.size(), 15u);
    // The first start places -43 and 120; every later ship is 20 behind its leader.
    EXPECT_NEAR(Ships().viewList[0]->PosX(), -43, 0.5f + 2 * 0.5f * 10);
    // Starts at 2 to compare each ship with the one before it, as ships 0 and 1 have places of
    // their own. Larger x is further back, so the gap runs from the leader's ShipRangeDown to the
    // follower's ShipRangeUp; 19 leaves one unit of slack.
    for (size_t i = 2; i < Ships().viewList.size(); ++i) {
        const ShipView* a = Ships().viewList[i - 1];
        const ShipView* b = Ships().viewList[i];
        EXPECT_GE(b->ShipRangeUp->position().x - a->ShipRangeDown->position().x, 19.0f) << i;
        EXPECT_LE(b->modelIndex, 2);  // only floor 1 unlocked: models 1 and 2
    }
}

TEST_F(ShipCraneTest, AShipDocksOnceAtAFloorWithAViewAndSailsOnAfterThreeSeconds) {
    BootPort(1);
    const float floorX = Port()->GetFloorViewWithID(Floor(1).FloorID())->Trans->position().x;
    ShipView* ship = Ships().viewList[0];
    // With the list empty, floor 1 counts as not yet visited. Docking enters it, and the last
    // check expects it there exactly once.
    ship->stopFloorList.clear();
    ship->isStop = false;
    ship->SetPosX(floorX + 6);  // just outside the window (x + 5)
    ship->preShip = nullptr;
    Run(1.0);
    EXPECT_TRUE(ship->isStop);
    const float docked = ship->PosX();
    EXPECT_LT(docked, floorX + 5);
    EXPECT_GT(docked + 2, floorX);
    Run(2.5);
    EXPECT_FLOAT_EQ(ship->PosX(), docked);
    // The ship docked within the first second, so a stop of three seconds is over by second 4 at
    // the latest; this run ends at 4.5.
    Run(1.0);
    EXPECT_FALSE(ship->isStop);
    EXPECT_LT(ship->PosX(), docked);
    EXPECT_EQ(ship->stopFloorList, std::vector<int>{1});
}

TEST_F(ShipCraneTest, TheSlotNearestTheCraneWinsUntilItsStackWeighsMore) {
    BootPort(1);
    ShipView* ship = Ships().viewList[0];
    ASSERT_GE(ship->containerPointList.size(), 4u);
    ContainerPoint* first = ship->containerPointList[0];
    // Asking from the slot's own position puts it at distance zero, so nothing but its stack can
    // make another slot win.
    const engine::Vector3 at = first->ItemGO->transform().position();
    EXPECT_EQ(ship->GetContainerPoint(at), first);
    // Full at five: never chosen again.
    first->containerCount = 5;
    EXPECT_NE(ship->GetContainerPoint(at), first);
    for (ContainerPoint* p : ship->containerPointList) p->containerCount = 5;
    EXPECT_EQ(ship->GetContainerPoint(at), nullptr);
    // With every slot full there is nowhere to put a container, and the call reports that by
    // returning false.
    EXPECT_FALSE(ship->PutContainer(&first->ItemGO->transform(), 1));
}

TEST_F(ShipCraneTest, ARecycledShipStopsAtOnceAndIsReplacedDuringTheWalk) {
    BootPort(1);
    ShipView* front = Ships().viewList[0];
    ShipView* second = Ships().viewList[1];
    // Just short of the recycling point, so the next movement crosses it: even at speed 2, 0.1 s
    // covers 0.2 units.
    front->SetPosX(ShipView::RECYCLE_X + 0.01f);
    front->isStop = false;
    Run(0.1);
    // Checks both conditions together because a ship object may be in use again further back; it
    // just must not be in use and still lead the convoy.
    EXPECT_FALSE(front->isUsing && front == Ships().viewList[0]);
    EXPECT_EQ(Ships().viewList.size(), 15u);
    EXPECT_EQ(Ships().viewList[0], second);
    EXPECT_EQ(second->preShip, nullptr);
    EXPECT_EQ(Ships().recycledCount, 1);
}

TEST_F(ShipCraneTest, TheCycleIsTheFloorsTimeAtSpeedOneAndAThirdBoosted) {
    BootPort(1);
    FloorInfo& floor = Floor(1);
    CraneView& crane = *Port()->GetFloorViewWithInfo(&floor)->craneView;
    ASSERT_NE(crane.animCtrl, nullptr);
    const float productTime = floor.ProductTimeAtLevel(1);
    EXPECT_FLOAT_EQ(crane.animCtrl->CycleLength(), productTime);
    EXPECT_FLOAT_EQ(crane.anim->speed, 1.0f);
    FactoryMgr::Instance().BoostOpen = true;
    // The flag is set directly on the manager, so the crane is told to take it up before its speed
    // is read.
    crane.RefreshSpeed();
    // The time a cycle takes is its length divided by the playback speed: a length of 6 played at
    // speed 3 would last 2 seconds.
    EXPECT_FLOAT_EQ(crane.animCtrl->CycleLength() / crane.anim->speed, productTime / 3);
    FactoryMgr::Instance().BoostOpen = false;
    // Switching the boost off must bring back exactly 1, so a refresh may not build on the speed
    // set before.
    crane.RefreshSpeed();
    EXPECT_FLOAT_EQ(crane.anim->speed, 1.0f);
}

TEST_F(ShipCraneTest, ACranePaysOncePerDropAndNeverFromAnEmptyStock) {
    BootPort(1);
    FloorInfo& floor = Floor(1);
    CraneView& crane = *Port()->GetFloorViewWithInfo(&floor)->craneView;
    floor.SetContainerCount(2);
    // The pile is noted before the run, so only what the two containers add is compared with twice
    // the gain.
    const double pile = floor.GetFactoryInfo()->Coin();
    int lowest = floor.ContainerCount();
    // 3600 steps of 1/30 s make 120 simulated seconds. Stepping frame by frame lets the lowest
    // stock be sampled after each one, so a brief dip below zero would be seen even if it ended at
    // 0.
    for (int i = 0; i < 30 * 120; ++i) {
        Run(1.0 / 30);
        lowest = std::min(lowest, floor.ContainerCount());
    }
    EXPECT_EQ(floor.ContainerCount(), 0);
    EXPECT_GE(lowest, 0);
    EXPECT_EQ(crane.paidCount, 2);
    EXPECT_EQ(floor.ShippedCount, 2);
    EXPECT_DOUBLE_EQ(floor.GetFactoryInfo()->Coin() - pile, 2 * floor.gain);
    // With nothing left the crane keeps reaching and pays nothing more.
    Run(60);
    EXPECT_EQ(crane.paidCount, 2);
    EXPECT_FALSE(crane.hasContainer);
}

}  // namespace

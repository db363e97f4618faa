// What a player uses to start and grow the container chain in the port, on
// the whole game booted headless with the real content: the vehicle unlock
// signs, the warehouse with its tip and its upgrade window, and the taps that
// speed up a vehicle or the ships for a moment.
#include <gtest/gtest.h>

#include <string>

#include "engine/anim/Animator.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/Finger.h"
#include "game/core/ToolMgr.h"
#include "game/economy/CurrencyMgr.h"
#include "game/economy/FactoryInfo.h"
#include "game/economy/FactoryMgr.h"
#include "game/economy/FloorInfo.h"
#include "game/logistics/CarCheck.h"
#include "game/logistics/CarMgr.h"
#include "game/logistics/ForkliftView.h"
#include "game/logistics/TruckView.h"
#include "game/ui/MsgTipWindow.h"
#include "game/ui/UpgradeBuildWindow.h"
#include "game/ui/WindowMgr.h"
#include "game/view/CameraViewMgr.h"
#include "game/view/ClickSpeedUpProxy.h"
#include "game/view/FactoryView.h"
#include "game/view/FactoryViewMgr.h"
#include "game/view/LockCtrl.h"
#include "game/view/UnlockCarUICtrl.h"
#include "game/view/WarehouseCtrl.h"
#include "support/TestEnv.h"

namespace {

constexpr const char* kSignButton = "/Canvas/Root/UpgradePanel/bg";
constexpr const char* kRows = "Win_UpgradeBuildWindow/Root/BG/BG/List/";

class PortSignsTest : public GameHarness {
protected:
    void SetUp() override {
        GameHarness::SetUp();
        Boot();
        Run(0.5);
        ASSERT_NE(Port(), nullptr);
    }
    static FactoryView* Port() { return FactoryViewMgr::Instance().currentFactoryView; }
    static UnlockCarUI& Sign(CarType type) { return *Port()->unlockCarUICtrl->GetUnlockCarUI(type); }
    static CarMgr& Cars() { return CarMgr::Instance(); }
    static void SetGold(double gold) { CurrencyMgr::Instance().SetGold(gold); }
    static void UnlockFirstFloor() {
        FloorInfo& floor = *FactoryMgr::Instance().GetCurrentFactory()->FloorDic()[0];
        CurrencyMgr::Instance().AddCoin(floor.GetUnlockCost());
        ASSERT_TRUE(floor.TryUnlock(true, false));
    }
    // The yard inland of the quay, where the signs and the warehouse stand, on screen.
    void LookAtTheYard() {
        CameraViewMgr::Instance().targetPos.z += 40;
        Run(2.0);
    }
    // A finger's tap on the object at `path` (a control, or a port object's collider).
    FingerResult Tap(const std::string& path) {
        Gesture g;
        g.path = path;
        return Finger::Play(g, [this] { game().Frame(); });
    }
    static bool Shown(const engine::GameObject* go) { return go && go->activeInHierarchy(); }
    static bool Shown(const engine::Component* c) { return c && Shown(c->gameObject()); }
    static ClickSpeedUpProxy* TapArea(const VehicleView* view) {
        engine::GameObject* go = view->GetTransform()->gameObject();
        if (auto* proxy = go->GetComponent<ClickSpeedUpProxy>()) return proxy;
        engine::GameObject* click = go->Find("Click");
        return click ? click->GetComponent<ClickSpeedUpProxy>() : nullptr;
    }
};

// A sign is shown while the dock has an unlocked floor and more vehicles of
// its kind can be unlocked; the price reads "Free" for the first; an
// unaffordable sign is greyed, tinted, still and at 0.75; the last unlock
// shrinks the sign away in 0.2 s.
TEST_F(PortSignsTest, TheSignsFollowTheFloorsTheFleetAndTheCash) {
    UnlockCarUI& forklift = Sign(CarType::Forklift);
    UnlockCarUI& truck = Sign(CarType::Truck);
    EXPECT_FALSE(Shown(forklift.ItemGO)) << "no floor";
    EXPECT_FALSE(Shown(truck.ItemGO)) << "no floor";
    UnlockFirstFloor();  // FloorUnlock
    SetGold(0);
    for (UnlockCarUI* sign : {&forklift, &truck}) {
        EXPECT_TRUE(Shown(sign->ItemGO));
        EXPECT_EQ(sign->txtCost->text, "Free");
        EXPECT_TRUE(sign->btnUnlock->interactable) << "nothing to pay";
        EXPECT_FALSE(Shown(sign->unableGO));
        EXPECT_FLOAT_EQ(sign->root->localScale().x, 1.0f);
        EXPECT_TRUE(sign->anim->GetBool("Active"));
    }
    forklift.OnUnlockClick();
    ASSERT_EQ(Cars().GetUnlockCount(CarType::Forklift), 1);
    const double second = Cars().GetUnlockCost(CarType::Forklift);
    EXPECT_EQ(forklift.txtCost->text, ToolMgr::ACNum(second, false, 3));
    struct Case {
        double gold;
        bool affordable;
    };
    for (const Case& c : {Case{second - 1, false}, Case{second, true}, Case{0, false}}) {
        SetGold(c.gold);  // GoldChange
        EXPECT_EQ(forklift.btnUnlock->interactable, c.affordable) << c.gold;
        EXPECT_EQ(Shown(forklift.unableGO), !c.affordable) << c.gold;
        EXPECT_EQ(forklift.imgBG->color, ToolMgr::HexToColor(c.affordable ? "#FFFFFF" : "#E7E6FF")) << c.gold;
        EXPECT_EQ(forklift.imgTri->color, forklift.imgBG->color) << c.gold;
        EXPECT_FLOAT_EQ(forklift.root->localScale().x, c.affordable ? 1.0f : 0.75f) << c.gold;
        EXPECT_EQ(forklift.anim->GetBool("Active"), c.affordable) << c.gold;
    }
    // The rest of the forklifts: the sign shrinks away, the truck's stays.
    SetGold(1e30);
    while (!Cars().UnlockIsMax(CarType::Forklift)) forklift.OnUnlockClick();
    EXPECT_FALSE(forklift.IsShow);
    EXPECT_TRUE(Shown(forklift.ItemGO)) << "shrinking";
    Run(0.1);
    EXPECT_LT(forklift.ItemGO->transform().localScale().x, 1.0f);
    EXPECT_TRUE(Shown(forklift.ItemGO));
    Run(0.2);
    EXPECT_FALSE(Shown(forklift.ItemGO));
    EXPECT_TRUE(Shown(truck.ItemGO));
    // Bought without a tap (the simulator's actions): the truck's sign follows too.
    ASSERT_TRUE(Cars().Unlock(CarType::Truck).IsOk());
    EXPECT_EQ(truck.txtCost->text, ToolMgr::ACNum(Cars().GetUnlockCost(CarType::Truck), false, 3));
    while (Cars().Unlock(CarType::Truck).IsOk()) {
    }
    EXPECT_FALSE(truck.IsShow);
    Run(0.3);
    EXPECT_FALSE(Shown(truck.ItemGO));
    // A dock shown again keeps a sign of a full fleet hidden.
    FactoryView* port = Port();
    port->ClearData();
    port->SetData(FactoryMgr::Instance().GetCurrentFactory(), false, false, nullptr);
    Run(0.2);
    EXPECT_FALSE(Shown(forklift.ItemGO));
    EXPECT_FALSE(Shown(truck.ItemGO));
}

// Taps reach the signs through the world canvas: each unlocks the next
// vehicle of its kind, which sets off at once; a tap the cash does not cover
// shows why and changes nothing.
TEST_F(PortSignsTest, TappingTheSignsStartsTheChain) {
    UnlockFirstFloor();
    SetGold(0);
    LookAtTheYard();
    for (CarType type : {CarType::Forklift, CarType::Truck}) {
        const std::string path = std::string("UnlockCarUI/") +
                                 (type == CarType::Forklift ? "UnlockForklift" : "UnlockTruck") + kSignButton;
        const FingerResult r = Tap(path);
        ASSERT_TRUE(r.ok) << r.message;
        EXPECT_EQ(Cars().GetUnlockCount(type), 1) << path;
        // A forklift starts at once; a truck once the camera has looked at it.
        if (type == CarType::Truck) Run(1);
        EXPECT_EQ(Cars().GetFirstCar(type)->CurState(), CarState::Move) << path;
    }
    Run(20);
    EXPECT_GT(Cars().ledger.loaded, 0) << "the forklift loads at the warehouse";
    // Unaffordable: the button takes no tap, and a press that gets through is refused with its reason.
    SetGold(0);
    ASSERT_FALSE(Sign(CarType::Truck).btnUnlock->interactable);
    Sign(CarType::Truck).OnUnlockClick();
    EXPECT_EQ(Cars().GetUnlockCount(CarType::Truck), 1);
    EXPECT_TRUE(MsgTipWindow::Instance()->hasOpen);
}

// The tip over the warehouse shows exactly while the cash covers a forklift
// or truck upgrade; a tap on the warehouse opens the upgrade window.
TEST_F(PortSignsTest, TheWarehouseTipFollowsTheUpgradesTheCashCovers) {
    WarehouseCtrl& warehouse = *Port()->warehouseCtrl;
    const double cost = Cars().GetUpgradeCost(CarType::Truck);
    ASSERT_EQ(cost, Cars().GetUpgradeCost(CarType::Forklift));
    struct Case {
        double gold;
        bool shown;
    };
    for (const Case& c : {Case{0, false}, Case{cost - 1, false}, Case{cost, true}, Case{cost - 1, false}}) {
        SetGold(c.gold);
        EXPECT_EQ(Shown(warehouse.tipGO), c.shown) << c.gold;
    }
    // An upgrade is paid before the level rises: the tip follows the new
    // price when the upgrade is done (RefreshWarehouseTip).
    SetGold(cost);
    ASSERT_TRUE(Cars().Upgrade(CarType::Forklift).IsOk());
    SetGold(cost * 2);
    ASSERT_TRUE(Shown(warehouse.tipGO));
    ASSERT_TRUE(Cars().Upgrade(CarType::Truck).IsOk());
    ASSERT_EQ(CurrencyMgr::Instance().Gold(), cost);
    EXPECT_FALSE(Shown(warehouse.tipGO)) << "the next upgrades cost 8 times as much";
    // Both kinds at their top level: no tip whatever the cash.
    SetGold(1e30);
    for (CarType type : {CarType::Forklift, CarType::Truck})
        while (!Cars().LevelIsMax(type)) ASSERT_TRUE(Cars().Upgrade(type).IsOk());
    SetGold(2e30);
    EXPECT_FALSE(Shown(warehouse.tipGO));

    LookAtTheYard();
    const FingerResult r = Tap("BG/build_02");
    ASSERT_TRUE(r.ok) << r.message;
    EXPECT_TRUE(UpgradeBuildWindow::Instance()->hasOpen);
    EXPECT_EQ(WindowMgr::Instance().openList.back(), "UpgradeBuildWindow");
}

// A row's price and capacity, and its button: enabled exactly when the cash
// covers the price below the top level; at the top the check mark, no price.
// The rows are read on opening and after an upgrade made in the window.
TEST_F(PortSignsTest, TheUpgradeWindowRowsOfferWhatTheCashCovers) {
    UpgradeBuildWindow* window = UpgradeBuildWindow::Instance();
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(window->itemList.size(), 2u);
    ASSERT_EQ(window->GetUpgradeBuildItem(2), nullptr);
    ASSERT_EQ(window->GetUpgradeBuildItem(-1), nullptr);
    UpgradeBuildItemView& truck = *window->GetUpgradeBuildItem(1);
    ASSERT_EQ(truck.carType, CarType::Truck);
    ASSERT_EQ(window->GetUpgradeBuildItem(0)->carType, CarType::Forklift);
    const double cost = Cars().GetUpgradeCost(CarType::Truck);
    struct Case {
        double gold;
        bool enabled;
    };
    for (const Case& c : {Case{0, false}, Case{cost - 1, false}, Case{cost, true}}) {
        SetGold(c.gold);
        WindowMgr::Instance().CloseWindow<UpgradeBuildWindow>();
        Run(0.4);
        WindowMgr::Instance().OpenWindow<UpgradeBuildWindow>();
        EXPECT_EQ(truck.txtCost->text, ToolMgr::ACNum(cost, false, 3));
        EXPECT_EQ(truck.txtCapacity->text, "3/18");
        EXPECT_EQ(truck.btnUpgrade->interactable, c.enabled) << c.gold;
        EXPECT_EQ(Shown(truck.lockGO), !c.enabled) << c.gold;
        EXPECT_FALSE(Shown(truck.okGO));
        EXPECT_TRUE(Shown(truck.txtUpgrade));
        EXPECT_TRUE(Shown(truck.txtCost));
    }
    // Cash spent elsewhere while the window is open does not re-check the rows.
    SetGold(0);
    EXPECT_TRUE(truck.btnUpgrade->interactable);
    // An upgrade made in the window: paid, the rows read again.
    SetGold(cost);
    Run(0.4);
    const FingerResult r = Tap(std::string(kRows) + "Truck/btnUnlock");
    ASSERT_TRUE(r.ok) << r.message;
    EXPECT_EQ(Cars().GetFirstCar(CarType::Truck)->Level(), 2);
    EXPECT_EQ(CurrencyMgr::Instance().Gold(), 0);
    EXPECT_EQ(truck.txtCapacity->text, "4/18");
    EXPECT_EQ(truck.txtCost->text, ToolMgr::ACNum(Cars().GetUpgradeCost(CarType::Truck), false, 3));
    EXPECT_FALSE(truck.btnUpgrade->interactable);
    // At the top level: the check mark, no price, disabled whatever the cash.
    SetGold(1e30);
    while (!Cars().LevelIsMax(CarType::Truck)) ASSERT_TRUE(Cars().Upgrade(CarType::Truck).IsOk());
    window->RefreshAll();
    EXPECT_EQ(truck.txtCapacity->text, "18/18");
    EXPECT_FALSE(truck.btnUpgrade->interactable);
    EXPECT_TRUE(Shown(truck.okGO));
    EXPECT_TRUE(Shown(truck.lockGO));
    EXPECT_FALSE(Shown(truck.txtCost));
    EXPECT_FALSE(Shown(truck.txtUpgrade));
    truck.OnUpgradeClick();
    EXPECT_TRUE(MsgTipWindow::Instance()->hasOpen) << "the refusal's reason";
    // The close button.
    Run(0.4);
    ASSERT_TRUE(Tap("Win_UpgradeBuildWindow/Root/BG/btnClose").ok);
    EXPECT_FALSE(window->hasOpen);
}

// A touch on a vehicle speeds it up to 1.65 times over 0.3 s; 2 s after the
// last touch it is back to its speed at once. The trailers' tap areas speed
// up their truck. Ignored while the speed boost runs and while the vehicle is
// stopped.
TEST_F(PortSignsTest, ATouchSpeedsAVehicleUpForTwoSeconds) {
    // Vehicles standing at their start slots: nothing else changes their speed.
    auto* forklift = dynamic_cast<ForkliftView*>(Cars().GetCarList(CarType::Forklift)[1]->View);
    ASSERT_NE(forklift, nullptr);
    ClickSpeedUpProxy* area = TapArea(forklift);
    ASSERT_NE(area, nullptr);
    const float base = ForkliftView::BASE_SPEED;
    ASSERT_FLOAT_EQ(forklift->Speed(), base);
    area->Touch();
    // The view's speed is the one aimed at; its motion ramps there.
    Run(0.15);
    EXPECT_FLOAT_EQ(forklift->Speed(), base * 1.65f);
    EXPECT_GT(forklift->Move().speed, base);
    EXPECT_LT(forklift->Move().speed, base * 1.65f);
    Run(0.2);
    EXPECT_FLOAT_EQ(forklift->Move().speed, base * 1.65f);
    Run(1.0);
    area->Touch();  // the 2 s start again
    Run(1.8);
    EXPECT_TRUE(area->isSpeedUp);
    EXPECT_FLOAT_EQ(forklift->Speed(), base * 1.65f);
    Run(0.3);
    EXPECT_FALSE(area->isSpeedUp);
    EXPECT_FLOAT_EQ(forklift->Speed(), base);

    // Enough capacity for a second bed: the beds' tap areas speed their trucks up.
    SetGold(1e30);
    for (int i = 0; i < 4; ++i) ASSERT_TRUE(Cars().Upgrade(CarType::Truck).IsOk());
    auto* truck = dynamic_cast<TruckView*>(Cars().GetCarList(CarType::Truck)[1]->View);
    ASSERT_NE(truck, nullptr);
    ASSERT_EQ(truck->TrailCount(), 2);
    int beds = 0;
    for (ClickSpeedUpProxy* p : engine::Scene::Current().FindObjectsOfType<ClickSpeedUpProxy>()) {
        const engine::Transform* parent = p->transform().parent();
        if (!parent || parent->gameObject()->name.rfind("TruckTrail_", 0) != 0) continue;
        p->Touch();
        ++beds;
    }
    EXPECT_EQ(beds, CarMgr::MAX_TRUCK_COUNT);
    Run(0.4);
    EXPECT_FLOAT_EQ(truck->Speed(), TruckView::BASE_SPEED * 1.65f);
    Run(2.0);
    EXPECT_FLOAT_EQ(truck->Speed(), TruckView::BASE_SPEED);
    ClickSpeedUpProxy* cab = TapArea(truck);
    ASSERT_NE(cab, nullptr);
    cab->Touch();
    Run(0.4);
    EXPECT_FLOAT_EQ(truck->Speed(), TruckView::BASE_SPEED * 1.65f);
    Run(2.0);

    // Ignored: while stopped by its collision check, and while the speed boost runs.
    CarCheck* check = truck->Object()->GetComponentInChildren<CarCheck>();
    ASSERT_NE(check, nullptr);
    check->Stop(true);
    ASSERT_TRUE(truck->IsStopped());
    cab->Touch();
    Run(0.4);
    EXPECT_FLOAT_EQ(truck->Speed(), 0.0f);
    Run(2.0);
    check->Stop(false);
    EXPECT_FLOAT_EQ(truck->Speed(), TruckView::BASE_SPEED);
    FactoryMgr::Instance().BoostOpen = true;
    forklift->RefreshSpeed();
    area->Touch();
    Run(0.4);
    EXPECT_FLOAT_EQ(forklift->Speed(), base * FactoryMgr::Instance().BoostMul);
    FactoryMgr::Instance().BoostOpen = false;
}

// Pressing the harbour's lane doubles the ships' speed until 2 s after the last press.
TEST_F(PortSignsTest, PressingTheShipLaneSpeedsTheShipsUp) {
    ASSERT_FALSE(FactoryMgr::Instance().IsClickBoost);
    const FingerResult r = Tap("ShipSpeedUp");
    ASSERT_TRUE(r.ok) << r.message;
    EXPECT_TRUE(FactoryMgr::Instance().IsClickBoost);
    Run(1.9);
    EXPECT_TRUE(FactoryMgr::Instance().IsClickBoost);
    Run(0.2);
    EXPECT_FALSE(FactoryMgr::Instance().IsClickBoost);
}

}  // namespace

/*
 * Keeps a fixed set of vehicle models alive and moves it from factory to factory, while views,
 * subscriptions and extra vehicles come and go with the factory shown. ShowFactory binds the
 * models first, because both the views and the extra vehicles need factoryInfo; LeaveFactory
 * undoes this, starting with the subscriptions. carInfoDic owns the models and m_views owns the
 * views LoadView makes, so a model's View is a plain pointer that must be dropped before m_views
 * is emptied. Unlock and Upgrade both run the matching CanTry check, pay the cost it returned, and
 * only then change a vehicle.
 */
#include "game/logistics/CarMgr.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "game/core/ObjectPool.h"
#include "game/core/Send.h"
#include "game/economy/CurrencyMgr.h"
#include "game/economy/EconomyMath.h"
#include "game/economy/FactoryInfo.h"
#include "game/economy/FactoryMgr.h"
#include "game/logistics/ADForkliftInfo.h"
#include "game/logistics/ADTruckInfo.h"
#include "game/logistics/CarView.h"
#include "game/logistics/ForkliftInfo.h"
#include "game/logistics/ForkliftView.h"
#include "game/logistics/TruckInfo.h"
#include "game/logistics/TruckView.h"
#include "game/view/FactoryView.h"
#include "game/view/UnlockCarUICtrl.h"

namespace {
// Loops over the fleet follow this order, which is what puts forklifts ahead of trucks when
// binding, making views and ticking.
constexpr CarType kTypes[] = {CarType::Forklift, CarType::Truck};
}

// ---------------------------------------------------------------- lifetime

void CarMgr::Init() {
    carInfoDic.clear();
    m_retired.clear();
    for (CarType type : kTypes) {
        auto& list = carInfoDic[type];
        for (int i = 0; i < GetCarMaxCount(type); ++i) {
            if (type == CarType::Forklift)
                list.push_back(std::make_unique<ForkliftInfo>(i));
            else
                list.push_back(std::make_unique<TruckInfo>(i));
        }
    }
}

// Only subscriptions go, those of the shown factory and those of FollowCurrentFactory; the
// vehicles stay in carInfoDic.
void CarMgr::Clear() {
    ClearMsg();
    m_followSubs.Clear();
}

// ---------------------------------------------------------------- showing a factory

void CarMgr::SetData(FactoryInfo* _factoryInfo) {
    factoryInfo = _factoryInfo;
    if (!factoryInfo) {
        engine::Log::Warning("CarMgr.SetData: no factory to bind the fleet to");
        return;
    }
    for (CarType type : kTypes)
        for (auto& car : carInfoDic[type]) car->SetData(factoryInfo);
    // The flag is worked out again from the trucks' own states, so that it does not keep an answer
    // from before the binding.
    RefreshTruckWaitContainer();
}

// With a null view this stops after storing it, and the models run without views. Otherwise the
// factory must already be bound, since the truck's template name is built from its FactoryID.
void CarMgr::LoadView(FactoryView* _factoryView) {
    factoryView = _factoryView;
    if (!factoryView || !factoryInfo) return;
    ObjectPool& pool = ObjectPool::Instance();
    for (CarType type : kTypes)
        for (auto& car : carInfoDic[type]) {
            // Skipping vehicles that already have a view means a repeated call makes no second
            // one. Extra vehicles are not given a view here.
            if (car->IsAD() || car->View) continue;
            if (type == CarType::Forklift) {
                engine::GameObject* go =
                    pool.Get(ForkliftView::PATH, ForkliftView::NAME, factoryView->ForkliftStartPosRoot, true);
                if (!go) {
                    engine::Log::Error("CarMgr: no forklift template");
                    continue;
                }
                auto view = std::make_unique<ForkliftView>(car.get(), factoryView, go);
                // The model gets a plain pointer and m_views takes ownership below. The link is
                // made before SetInfo, so whatever SetInfo starts already finds the view attached
                // to its model.
                car->SetView(view.get());
                view->SetInfo();
                m_views.push_back(std::move(view));
            } else {
                engine::GameObject* go =
                    pool.Get(TruckView::PATH, TruckView::TruckName(factoryInfo->FactoryID),
                             factoryView->TruckStartPosRoot, true);
                if (!go) {
                    engine::Log::Error("CarMgr: no truck template");
                    continue;
                }
                auto view = std::make_unique<TruckView>(car.get(), factoryView, go);
                car->SetView(view.get());
                view->SetInfo();
                m_views.push_back(std::move(view));
            }
        }
}

// The models are cleared while their views still exist; emptying m_views first would leave each
// model's View pointing at a destroyed object during its Clear.
void CarMgr::ClearView() {
    for (CarType type : kTypes)
        for (auto& car : carInfoDic[type]) car->Clear();
    m_views.clear();
    factoryView = nullptr;
    HasTruckWaitGetContainer = false;
}

CarView* CarMgr::GetView(const CarInfo* car) const {
    return car ? car->View : nullptr;
}

void CarMgr::OnFloorUnlock() {
    for (const auto& view : m_views) view->OnFloorUnlock();
}

// The subscriptions go into m_subs, apart from m_followSubs, so leaving a factory silences these
// messages but still hears the next factory change.
void CarMgr::InitMsg() {
    m_subs.Add(Send::RegisterMsg<SendType::SpeedBoostOpen, &CarMgr::OnSpeedBoostOpen>(this));
    m_subs.Add(Send::RegisterMsg<SendType::ADForkliftOpen, &CarMgr::OnADForkliftOpen>(this));
    m_subs.Add(Send::RegisterMsg<SendType::ADTruckOpen, &CarMgr::OnADTruckOpen>(this));
    m_subs.Add(Send::RegisterMsg<SendType::ADCarBack, &CarMgr::OnADCarBack>(this));
    m_subs.Add(Send::RegisterMsg<SendType::FloorUnlock, &CarMgr::OnFloorUnlock>(this));
}

// The reward messages are heard only while a factory is shown, so a reward already running at that
// moment has to be picked up from the factory manager's flags.
void CarMgr::LoadADCar() {
    const FactoryMgr& factories = FactoryMgr::Instance();
    if (factories.ADTruckOpen) AddADTruck();
    if (factories.ADForkliftOpen) AddADForklift();
}

void CarMgr::RemoveADCar() {
    RemoveADForklift();
    RemoveADTruck();
}

void CarMgr::m_Update() {
    // Vehicles removed since the last tick are freed here, before any vehicle code is on the call
    // stack.
    m_retired.clear();
    for (CarType type : kTypes) {
        // By index: a vehicle's tick may add or remove the extra vehicle.
        auto& list = carInfoDic[type];
        for (size_t i = 0; i < list.size(); ++i) list[i]->m_Update();
    }
}

void CarMgr::ShowFactory(FactoryInfo* _factoryInfo, FactoryView* _factoryView) {
    SetData(_factoryInfo);
    LoadView(_factoryView);
    InitMsg();
    LoadADCar();
}

// Messages go first so that none arrives halfway through the teardown. The extra vehicles go last,
// and they stay in m_retired until the next tick or Init.
void CarMgr::LeaveFactory() {
    ClearMsg();
    ClearData();
    ClearView();
    RemoveADCar();
}

void CarMgr::FollowCurrentFactory() {
    m_followSubs.Add(Send::RegisterMsg<SendType::FactoryChange, &CarMgr::OnCurrentFactoryChange>(this));
    // The lambda drops the message's int, which the handler does not need.
    m_followSubs.Add(Send::RegisterMsg<SendType::WorldChange>([this](int) { OnCurrentFactoryChange(); }));
    // The messages report only later changes, so the factory that is current now is bound by a
    // direct call.
    OnCurrentFactoryChange();
}

// Compares pointers, so a second message about the same move does nothing. The old factory is left
// before the new one is shown, because LoadView skips vehicles that still have a view and InitMsg
// would add to the old subscriptions. Without a current factory the fleet is only released.
void CarMgr::OnCurrentFactoryChange() {
    FactoryInfo* current = FactoryMgr::Instance().GetCurrentFactory();
    if (current == factoryInfo) return;
    if (factoryInfo) LeaveFactory();
    if (current) ShowFactory(current, nullptr);
}

// ---------------------------------------------------------------- extra vehicles

CarInfo* CarMgr::FindAD(CarType type) const {
    for (const auto& car : GetCarList(type))
        if (car->IsAD()) return car.get();
    return nullptr;
}

// Takes ownership of the new vehicle. If one of its kind is already out, the new one is destroyed
// on return and the present one has its order to go back cancelled.
void CarMgr::AddADCar(std::unique_ptr<CarInfo> car) {
    if (CarInfo* present = FindAD(car->carType)) {
        present->IsTryBack = false;
        return;
    }
    if (!factoryInfo) {
        engine::Log::Warning(std::string("CarMgr: no factory is shown for the extra ") +
                             CarTypeName(car->carType));
        return;
    }
    car->SetData(factoryInfo);
    // std::move is only a cast here, so carType is still readable as the key; ownership passes
    // inside push_back.
    carInfoDic[car->carType].push_back(std::move(car));
}

void CarMgr::AddADForklift() {
    AddADCar(std::make_unique<ADForkliftInfo>());
}

void CarMgr::AddADTruck() {
    AddADCar(std::make_unique<ADTruckInfo>());
}

void CarMgr::RemoveADCar(CarType type) {
    auto& list = carInfoDic[type];
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (!(*it)->IsAD()) continue;
        (*it)->Clear();
        // Moved rather than destroyed, since the vehicle's own m_Update may be the caller further
        // up the stack.
        m_retired.push_back(std::move(*it));
        list.erase(it);
        // erase has invalidated the iterator, and AddADCar allows one extra vehicle per kind, so
        // the search ends here.
        return;
    }
}

// ---------------------------------------------------------------- questions

void CarMgr::RefreshTruckWaitContainer() {
    HasTruckWaitGetContainer = false;
    for (const auto& truck : GetCarList(CarType::Truck))
        if (truck->CurState() == CarState::Truck_GetContainer) {
            HasTruckWaitGetContainer = true;
            return;
        }
}

CarView* CarMgr::GetWaitContaierTruck() const {
    for (const auto& truck : GetCarList(CarType::Truck))
        if (truck->CurState() == CarState::Truck_GetContainer) return truck->View;
    return nullptr;
}

int CarMgr::GetCarMaxCount(CarType type) {
    switch (type) {
        case CarType::Forklift:
            return MAX_FORKLIFT_COUNT;
        case CarType::Truck:
            return MAX_TRUCK_COUNT;
    }
    return 0;
}

const std::vector<std::unique_ptr<CarInfo>>& CarMgr::GetCarList(CarType type) const {
    // The function returns a reference, so a kind with no entry needs an empty list that outlives
    // the call.
    static const std::vector<std::unique_ptr<CarInfo>> none;
    auto it = carInfoDic.find(type);
    return it == carInfoDic.end() ? none : it->second;
}

// Leaving out the extra vehicle matters twice: the count is compared with the fleet's size and is
// the exponent of the next unlock price.
int CarMgr::GetUnlockCount(CarType type) const {
    int count = 0;
    for (const auto& car : GetCarList(type))
        if (car->IsUnlock() && !car->IsAD()) ++count;
    return count;
}

CarInfo* CarMgr::GetFirstCar(CarType type) const {
    const auto& list = GetCarList(type);
    return list.empty() ? nullptr : list.front().get();
}

bool CarMgr::LevelIsMax(CarType type) const {
    const CarInfo* first = GetFirstCar(type);
    // An empty list counts as being at the top, so no upgrade is offered before Init.
    return !first || first->LevelIsMax();
}

int CarMgr::GetCarMaxLevel(CarType type) const {
    const CarInfo* first = GetFirstCar(type);
    return first ? first->max_level : 0;
}

int CarMgr::GetCurCapacity(CarType type) const {
    const CarInfo* first = GetFirstCar(type);
    return first ? first->GetCurCapacity() : 0;
}

int CarMgr::GetMaxCapacity(CarType type) const {
    const CarInfo* first = GetFirstCar(type);
    return first ? first->GetMaxLevelCapacity() : 0;
}

double CarMgr::BaseCost() const {
    if (!factoryInfo) return DEFAULT_BASE_COST;
    // Floor IDs run in tens per factory: factory 1 starts at 1, factory 2 at 11, factory 3 at 21.
    const FloorInfo* first = factoryInfo->GetFloorInfoFromID(factoryInfo->FactoryID * 10 - 9);
    const double cost = first ? first->GetUnlockCost() : 0;
    return cost == 0 ? DEFAULT_BASE_COST : cost;
}

// With a base of 1000, the second vehicle costs 15000 and the third 225000. The power is a float,
// which cannot hold 15^7 exactly, so computing it in double would change the eighth forklift's
// price.
double CarMgr::GetUnlockCost(CarType type) const {
    const int n = GetUnlockCount(type);
    if (n == 0) return 0;
    const float power = std::pow(UNLOCK_COST_MUL, static_cast<float>(n));
    return EconomyMath::Finite(BaseCost() * static_cast<double>(power), "vehicle unlock cost");
}

double CarMgr::GetUpgradeCost(CarType type) const {
    const CarInfo* first = GetFirstCar(type);
    const int level = first ? first->Level() : 1;
    // 2^(3(L-1)) equals 8^(L-1): level 1 gives 1, level 2 gives 8, level 3 gives 64, so a base of
    // 1000 asks 64000 at level 3.
    const float power = std::pow(2.0f, static_cast<float>(3 * (level - 1)));
    return EconomyMath::Finite(BaseCost() * static_cast<double>(power), "vehicle upgrade cost");
}

bool CarMgr::HasCanUpgrade() const {
    for (CarType type : kTypes)
        if (!LevelIsMax(type) && CurrencyMgr::Instance().Gold() >= GetUpgradeCost(type)) return true;
    return false;
}

// ---------------------------------------------------------------- actions

ActionResult CarMgr::NoFactory(const char* what) {
    engine::Log::Error(std::string("CarMgr.") + what + ": no factory is shown");
    return ActionResult::Refuse({});
}

// The order of the tests decides which reason the player sees: a full fleet is reported before a
// missing floor, and a missing floor before short cash.
ActionResult CarMgr::CanTryUnlock(CarType type) const {
    if (!factoryInfo) return NoFactory("Unlock");
    if (UnlockIsMax(type)) return ActionResult::Refuse(ActionReason::Max);
    if (!factoryInfo->GetLastFloor(true)) return ActionResult::Refuse(ActionReason::UnlockAFloorFirst);
    return CurrencyMgr::Instance().CanSpend(CurrencyType::Cash, GetUnlockCost(type));
}

ActionResult CarMgr::Unlock(CarType type) {
    const ActionResult check = CanTryUnlock(type);
    if (!check) return check;
    // The vehicle is found before the payment, so nothing is spent when there is none to unlock.
    CarInfo* next = nullptr;
    for (const auto& car : GetCarList(type))
        if (!car->IsUnlock()) {
            next = car.get();
            break;
        }
    if (!next) return ActionResult::Refuse(ActionReason::Max);  // every one unlocked: UnlockIsMax said so
    if (ActionResult paid = CurrencyMgr::Instance().MinusCoin(check.cost); !paid) return paid;
    next->Unlock();
    // The dock's signs show the next price, or go once the fleet is full,
    // however the vehicle was bought (a tap, the simulator, a test). A free
    // unlock changes no cash, so GoldChange alone would leave "Free" up.
    if (factoryView && factoryView->unlockCarUICtrl) factoryView->unlockCarUICtrl->RefreshAll(true);
    // The result of the check is returned because it carries the price that was paid.
    return check;
}

ActionResult CarMgr::CanTryUpgrade(CarType type) const {
    if (!factoryInfo) return NoFactory("Upgrade");
    if (LevelIsMax(type)) return ActionResult::Refuse(ActionReason::Max);
    return CurrencyMgr::Instance().CanSpend(CurrencyType::Cash, GetUpgradeCost(type));
}

ActionResult CarMgr::Upgrade(CarType type) {
    const ActionResult check = CanTryUpgrade(type);
    if (!check) return check;
    if (ActionResult paid = CurrencyMgr::Instance().MinusCoin(check.cost); !paid) return paid;
    // Locked vehicles are raised too, which keeps the kind on one level and lets the first vehicle
    // answer for all of it.
    for (const auto& car : GetCarList(type)) car->Upgrade();
    Send::SendMsg<SendType::RefreshWarehouseTip>();
    return check;
}

// ---------------------------------------------------------------- messages

void CarMgr::OnSpeedBoostOpen(bool) {
    for (CarType type : kTypes)
        for (const auto& car : GetCarList(type))
            if (car->View) car->View->RefreshSpeed();
}

void CarMgr::OnADForkliftOpen(bool on) {
    if (on)
        AddADForklift();
    else
        RemoveADForklift();
}

void CarMgr::OnADTruckOpen(bool on) {
    if (on)
        AddADTruck();
    else
        RemoveADTruck();
}

// This only sets a flag; the vehicle stays in the fleet until RemoveADCar, and a new reward before
// then clears the flag again.
void CarMgr::OnADCarBack(CarType type) {
    if (CarInfo* ad = FindAD(type)) ad->IsTryBack = true;
}

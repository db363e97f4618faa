/*
 * Keeps one vehicle's binding, load and state, and passes changes on to its view if one is
 * attached. SetData ties the model to a factory's saved record; Unlock and Upgrade then write to
 * that record before telling the view. State changes go through SwitchState, whose machine calls
 * back into StateEnter and StateExit. Clear ends the binding and makes calls queued by
 * DelayWhileBound void.
 */
#include "game/logistics/CarInfo.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "game/core/TimeDelayCtrl.h"
#include "game/economy/FactoryInfo.h"
#include "game/logistics/CarInfoSaveData.h"
#include "game/logistics/CarView.h"
#include "game/save/SaveMgr.h"

CarInfo::CarInfo(int index, CarType type)
    : Index(index), carType(type), m_self(std::make_shared<CarInfo*>(this)) {
    stateMachine.stateEnter = [this](CarState state) { StateEnter(state); };
    stateMachine.stateExit = [this](CarState state) { StateExit(state); };
    // With no record yet Level reads 1, so the default capacity is 2 + 1 x 1 = 3.
    curCapacity = base_capacity + Level() * per_level_addCapacity;
}

CarInfo::~CarInfo() = default;

std::string CarInfo::GetSaveKey(int factoryID, CarType type, int index) {
    return "Factory_" + std::to_string(factoryID) + "_CarType_" + CarTypeName(type) + "_Index_" +
           std::to_string(index);
}

void CarInfo::SetData(FactoryInfo* _factoryInfo) {
    // A null factory is refused before anything changes, so an earlier binding stays in force.
    if (!_factoryInfo) {
        engine::Log::Error("CarInfo.SetData: no factory for " + std::string(CarTypeName(carType)) + " " +
                           std::to_string(Index));
        return;
    }
    // A new binding starts fresh: nothing delayed from the last one runs.
    ++m_bindSerial;
    factoryInfo = _factoryInfo;
    const int factoryID = factoryInfo->FactoryID;
    saveData =
        SaveMgr::Instance()->BindData<CarInfoSaveData>(factoryID, GetSaveKey(factoryID, carType, Index));
    // A damaged record cannot lift a vehicle past its top level.
    if (saveData->Level > max_level) {
        engine::Log::Warning("CarInfo: " + saveData->saveKey + " had level " +
                             std::to_string(saveData->Level) + "; kept at the top level " +
                             std::to_string(max_level));
        saveData->Level = max_level;
    }
    // The order matters: SetADData may raise the level, the capacity is worked out from that
    // level, and the starting state is chosen last on a complete model.
    SetADData();
    RefreshCapcity();
    SetBeginState();
}

int CarInfo::Level() const {
    return saveData ? saveData->Level : 1;
}

bool CarInfo::IsUnlock() const {
    return saveData && saveData->IsUnlock;
}

void CarInfo::RefreshCapcity() {
    curCapacity = base_capacity + Level() * per_level_addCapacity;
}

void CarInfo::SwitchState(CarState state, CarState nextState) {
    if (state == stateMachine.m_currentState) return;
    // Both neighbours are recorded before the machine switches, so the exit and enter callbacks
    // can already read them.
    PreState = stateMachine.m_currentState;
    NextState = nextState;
    stateMachine.SwitchState(state);
}

void CarInfo::StateEnter(CarState state) {
    if (View) View->StateEnter(state);
}

void CarInfo::StateExit(CarState state) {
    if (View) View->StateExit(state);
}

void CarInfo::StateUpdate() {
    if (View) View->StateUpdate();
}

void CarInfo::m_Update() {
    if (!View) return;
    View->m_Update();
    // The view's tick may have cleared it.
    if (View) View->StateUpdate();
}

void CarInfo::AddContainer() {
    if (containerCount < curCapacity) ++containerCount;
}

void CarInfo::RemoveContainer() {
    if (containerCount > 0) --containerCount;
}

void CarInfo::Unlock() {
    if (!saveData) {
        engine::Log::Error("CarInfo.Unlock: " + std::string(CarTypeName(carType)) + " " +
                           std::to_string(Index) + " serves no factory");
        return;
    }
    saveData->IsUnlock = true;
    if (View) View->Unlock();
}

void CarInfo::Upgrade() {
    if (!saveData) {
        engine::Log::Error("CarInfo.Upgrade: " + std::string(CarTypeName(carType)) + " " +
                           std::to_string(Index) + " serves no factory");
        return;
    }
    // At the top level nothing is saved and the view is not told.
    if (Level() >= max_level) return;
    saveData->Level = Level() + 1;
    // The capacity is renewed before the view hears of the upgrade, so the view reads the new
    // value.
    RefreshCapcity();
    if (View) View->Upgrade();
}

void CarInfo::Clear() {
    ++m_bindSerial;
    containerCount = 0;
    curCapacity = 0;
    // Must run while the view is still attached, or its exit callback would be lost. SwitchState
    // also stores the old state in PreState, which is why PreState is cleared afterwards.
    SwitchState(CarState::None);
    PreState = CarState::None;
    NextState = CarState::None;
    if (View) View->Clear();
    View = nullptr;
}

void CarInfo::DelayWhileBound(float seconds, void (*action)(CarInfo&)) {
    std::weak_ptr<CarInfo*> self = m_self;
    // The serial is copied now and compared when the delay ends: a call queued at serial 4 does
    // nothing once Clear or a new SetData has made it 5. The weak token covers a model destroyed
    // in the meantime, and the action receives the model as its argument because a plain function
    // pointer captures nothing.
    const int serial = m_bindSerial;
    TimeDelayCtrl::Instance()->AddDelay(
        seconds,
        [self, serial, action] {
            const std::shared_ptr<CarInfo*> alive = self.lock();
            if (!alive || (*alive)->m_bindSerial != serial) return;
            action(**alive);
        },
        true);
}

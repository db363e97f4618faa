#pragma once
// The model of one vehicle: a forklift or a truck of the fleet, or the extra
// vehicle of a rewarded video (index -1). One set of models serves every
// factory: SetData binds a model to the factory shown and to that factory's
// saved record of the vehicle, so levels and unlock flags are per factory.
//
//   binding ........... SetData (record, then SetADData, RefreshCapcity, SetBeginState), Clear
//   saved values ...... Level, IsUnlock (the record), Unlock, Upgrade
//   load .............. containerCount within curCapacity = base + Level x per level
//   state ............. the state machine, SwitchState, the view's callbacks
//
// Subclasses: ForkliftInfo (top level 9), TruckInfo (16), ADForkliftInfo and
// ADTruckInfo (always unlocked, at their top level).
#include <memory>
#include <string>

#include "game/core/StateMachine.h"
#include "game/economy/CarType.h"
#include "game/logistics/CarState.h"

class CarInfoSaveData;
class CarView;
class FactoryInfo;

class CarInfo {
public:
    static constexpr int AD_INDEX = -1;

    // Defaults of a vehicle with no factory yet; the state machine calls back
    // this model's StateEnter and StateExit.
    CarInfo(int index, CarType carType);
    CarInfo(const CarInfo&) = delete;
    CarInfo& operator=(const CarInfo&) = delete;
    virtual ~CarInfo();

    // Binds the vehicle to `factoryInfo` and to its record there: registered
    // and restored the first time this factory is shown, the same live record
    // on every later visit. Then SetADData, RefreshCapcity, SetBeginState.
    virtual void SetData(FactoryInfo* factoryInfo);
    // The extra vehicles: unlocked, at their top level. Nothing for the fleet.
    virtual void SetADData() {}
    // The state a vehicle starts the factory in: None for a locked vehicle,
    // else Move toward its first station (set without callbacks for None).
    virtual void SetBeginState() {}
    // One more container on board unless full.
    virtual void AddContainer();
    // Sets the saved unlock flag, then tells the view.
    virtual void Unlock();
    // One level up unless at the top (saved), the new capacity, then the view.
    virtual void Upgrade();
    // curCapacity from the level.
    virtual void RefreshCapcity();

    // "Factory_{factory}_CarType_{kind}_Index_{index}".
    static std::string GetSaveKey(int factoryID, CarType carType, int index);

    // No effect when `state` is current; otherwise PreState <- current,
    // NextState <- nextState, then the machine switches: the old state's exit
    // callback while it is still current, then the new state's enter callback.
    void SwitchState(CarState state, CarState nextState = CarState::None);
    CarState CurState() const { return stateMachine.m_currentState; }
    // Forwarded to the view when one is attached.
    void StateEnter(CarState state);
    void StateExit(CarState state);
    void StateUpdate();
    // The view's m_Update, then its StateUpdate.
    void m_Update();

    void RemoveContainer();
    bool ContainerIsMax() const { return containerCount >= curCapacity; }
    bool HasContainer() const { return containerCount > 0; }
    int GetContainerCount() const { return containerCount; }
    int GetCurCapacity() const { return curCapacity; }
    int GetMaxLevelCapacity() const { return base_capacity + max_level * per_level_addCapacity; }

    // The record's values; a vehicle not bound to a factory reads level 1, locked.
    int Level() const;
    bool IsUnlock() const;
    bool LevelIsMax() const { return Level() >= max_level; }
    bool IsAD() const { return Index == AD_INDEX; }

    // Attaches a view (or detaches with null). The model does not own it.
    void SetView(CarView* view) { View = view; }
    // The factory is left: empty and no capacity, SwitchState(None) (the old
    // state's exit callback runs on the still-attached view, so a queued
    // vehicle leaves its line), PreState and NextState None, the view's Clear,
    // and the view is dropped. A pending departure of a full truck is cancelled.
    void Clear();

    int Index = 0;
    ::CarType carType = ::CarType::Forklift;
    int max_level = 1;
    int per_level_addCapacity = 1;
    int base_capacity = 2;
    ::StateMachine<CarState> stateMachine;
    CarState PreState = CarState::None;
    CarState NextState = CarState::None;
    CarView* View = nullptr;              // not owned
    FactoryInfo* factoryInfo = nullptr;   // the factory served
    CarInfoSaveData* saveData = nullptr;  // owned by SaveMgr
    int containerCount = 0;
    int curCapacity = 0;
    // An extra vehicle whose time is up: it leaves after its current hand-over.
    bool IsTryBack = false;

protected:
    // Runs `action` after `seconds` of game time unless the vehicle is cleared
    // or destroyed first (the call is also dropped when the factory is left).
    void DelayWhileBound(float seconds, void (*action)(CarInfo&));

private:
    // Bumped by Clear: a delayed call made before it finds a different number and does nothing.
    int m_bindSerial = 0;
    // Delayed calls hold a weak reference to this token, never to a freed model.
    std::shared_ptr<CarInfo*> m_self;
};

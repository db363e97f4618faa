/*
 * Starts an unlocked truck on its way to be loaded and sends it off once it is full.
 */
#include "game/logistics/TruckInfo.h"

void TruckInfo::SetBeginState() {
    stateMachine.SetBeginState(CarState::None);
    if (IsUnlock()) SwitchState(CarState::Move, CarState::Truck_LineToGetContainer);
}

void TruckInfo::AddContainer() {
    if (ContainerIsMax()) return;
    CarInfo::AddContainer();
    // A full truck was turned away above, so only the container that fills it schedules the
    // departure.
    if (!ContainerIsMax()) return;
    DelayWhileBound(FULL_LEAVE_DELAY,
                    [](CarInfo& truck) { truck.SwitchState(CarState::Move, CarState::Truck_PutContainer); });
}

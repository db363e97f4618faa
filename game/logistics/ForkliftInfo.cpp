/*
 * Sets a forklift's starting state; a locked one stays at None.
 */
#include "game/logistics/ForkliftInfo.h"

void ForkliftInfo::SetBeginState() {
    stateMachine.SetBeginState(CarState::None);
    if (IsUnlock()) SwitchState(CarState::Move, CarState::Forklift_GetContainer);
}

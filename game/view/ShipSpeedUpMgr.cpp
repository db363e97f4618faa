/*
 * Links the object's tap component to the factory manager's boost flag: Awake adds the component
 * if it is missing and gives it the callback that writes the flag, and OnDisable switches the
 * boost off through that same component.
 */
#include "game/view/ShipSpeedUpMgr.h"

#include "engine/core/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "game/core/Util.h"
#include "game/economy/FactoryMgr.h"
#include "game/view/ClickSpeedUpProxy.h"

void ShipSpeedUpMgr::Awake() {
    clickSpeedUp = Util::AddMissingComponent<ClickSpeedUpProxy>(gameObject());
    clickSpeedUp->SetData([](bool on) { FactoryMgr::Instance().IsClickBoost = on; });
}

void ShipSpeedUpMgr::OnDisable() {
    if (clickSpeedUp) clickSpeedUp->SpeedUp(false);
}

void ShipSpeedUpMgr::Register() {
    engine::ComponentRegistry::Register<ShipSpeedUpMgr>("ShipSpeedUpMgr");
}

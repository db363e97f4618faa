/*
 * Ties component type names, as templates spell them, to the C++ types and to the fields a
 * template may set. Types with a Register of their own are delegated to it, and the plain motion
 * and icon proxies are described here.
 */
#include "game/view/ViewComponents.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/MeshRenderer.h"
#include "game/ui/GameUiComponents.h"
#include "game/view/ClickObjectProxy.h"
#include "game/view/ClickSpeedUpProxy.h"
#include "game/view/FlickerProxy.h"
#include "game/view/FloatProxy.h"
#include "game/view/FxCoinProxy.h"
#include "game/view/LinkProxy.h"
#include "game/view/RotateProxy.h"
#include "game/view/ScaleProxy.h"
#include "game/view/ShipSpeedUpMgr.h"
#include "game/view/TipUpgradeProxy.h"

using engine::FieldReader;

void ViewComponents::Register() {
    engine::RegisterWorldComponents();
    GameUiComponents::Register();
    ClickObjectProxy::Register();
    ClickSpeedUpProxy::Register();
    ShipSpeedUpMgr::Register();
    TipUpgradeProxy::Register();
    LinkProxy::Register();
    // The quoted key is what the template's data has to use, and its case differs between types:
    // "speed" here and in FxCoinProxy, but "Speed" in ScaleProxy. Renaming a key breaks the
    // templates that use it, while renaming the member does not.
    engine::ComponentRegistry::Register<RotateProxy>(
        "RotateProxy", [](RotateProxy& p, FieldReader& f) { f.Read("speed", p.speed); });
    engine::ComponentRegistry::Register<ScaleProxy>("ScaleProxy", [](ScaleProxy& p, FieldReader& f) {
        f.Read("Speed", p.Speed);
        f.Read("MinScale", p.MinScale);
        f.Read("MaxScale", p.MaxScale);
        f.Read("timer", p.timer);
    });
    engine::ComponentRegistry::Register<FloatProxy>("FloatProxy", [](FloatProxy& p, FieldReader& f) {
        f.Read("FloatMul", p.FloatMul);
        f.Read("FloatSpeed", p.FloatSpeed);
        f.Read("timer", p.timer);
    });
    // Registered without a reader, so no template field is copied into it here.
    engine::ComponentRegistry::Register<FlickerProxy>("FlickerProxy");
    engine::ComponentRegistry::Register<FxCoinProxy>(
        "FxCoinProxy", [](FxCoinProxy& p, FieldReader& f) { f.Read("speed", p.speed); });
}

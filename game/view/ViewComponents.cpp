#include "game/view/ViewComponents.h"

#include "engine/scene/MeshRenderer.h"
#include "game/ui/GameUiComponents.h"
#include "game/view/ClickObjectProxy.h"
#include "game/view/LinkProxy.h"
#include "game/view/TipUpgradeProxy.h"

void ViewComponents::Register() {
    static bool done = false;
    if (done) return;
    done = true;
    engine::RegisterWorldComponents();
    GameUiComponents::Register();
    ClickObjectProxy::Register();
    TipUpgradeProxy::Register();
    LinkProxy::Register();
}

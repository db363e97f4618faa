/*
 * Registers the button's listener under `this` while the panel's object is shown, so ClearData can
 * remove it without a stored handle.
 */
#include "game/ui/CEOPanelProxy.h"

#include "game/ui/WindowMgr.h"

void CEOPanelProxy::SetData() {
    if (btnCEO) btnCEO->onClick.AddListener([] { WindowMgr::Instance().OpenWindow("CEOWindow"); }, this);
    if (engine::GameObject* go = gameObject()) go->SetActive(true);
}

void CEOPanelProxy::ClearData() {
    if (btnCEO) btnCEO->onClick.RemoveListeners(this);
    if (engine::GameObject* go = gameObject()) go->SetActive(false);
}

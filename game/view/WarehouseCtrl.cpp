/*
 * Links a dock's warehouse building to the upgrade window: Enable hooks up the tap and two
 * messages, and Disable undoes both. Either message, and Enable itself, leads to RefreshTipShow,
 * which asks CarMgr afresh and keeps no state.
 */
#include "game/view/WarehouseCtrl.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "game/core/Send.h"
#include "game/core/Util.h"
#include "game/guide/GuideQuery.h"
#include "game/logistics/CarMgr.h"
#include "game/ui/UpgradeBuildWindow.h"
#include "game/ui/WindowMgr.h"
#include "game/view/ClickObjectProxy.h"

WarehouseCtrl::WarehouseCtrl(engine::GameObject* go) : ItemGO(go) {
    if (!go) return;
    clickProxy = Util::AddMissingComponent<ClickObjectProxy>(go);
    tipGO = go->Find(TIP);
    if (!tipGO) engine::Log::Error("WarehouseCtrl: " + go->name + " has no \"" + std::string(TIP) + "\"");
}

void WarehouseCtrl::Enable() {
    if (clickProxy) clickProxy->SetData([this] { ClickCallback(); }, ClickType::Click);
    m_subs.Clear();
    m_subs.Add(Send::RegisterMsg<SendType::GoldChange, &WarehouseCtrl::RefreshTipShow>(this));
    m_subs.Add(Send::RegisterMsg<SendType::RefreshWarehouseTip, &WarehouseCtrl::RefreshTipShow>(this));
    // The messages report only later changes, so the tip is brought up to date once here.
    RefreshTipShow();
}

void WarehouseCtrl::Disable() {
    if (clickProxy) clickProxy->ClearData();
    m_subs.Clear();
}

void WarehouseCtrl::RefreshTipShow() {
    Util::SetExpandActive(tipGO, CarMgr::Instance().HasCanUpgrade());
}

void WarehouseCtrl::ClickCallback() {
    if (!GuideQuery::InGuideCanClickBtn(GuideType::ClickWarehouse)) return;
    const std::optional<GuideType> step = GuideQuery::CurrentStep();
    // A second gate: a running guide step other than ClickWarehouse blocks the tap, while no
    // current step lets it through.
    if (step && *step != GuideType::ClickWarehouse) return;
    WindowMgr::Instance().OpenWindow<UpgradeBuildWindow>();
}

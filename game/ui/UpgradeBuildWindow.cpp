/*
 * Shows and carries out vehicle upgrades, one row per kind. A row keeps no figures of its own:
 * Refresh reads price, capacity and level from CarMgr and the cash from CurrencyMgr. A successful
 * OnUpgradeClick goes back through the window's RefreshAll, so the rows are all read again.
 */
#include "game/ui/UpgradeBuildWindow.h"

#include <string>

#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "game/core/ToolMgr.h"
#include "game/economy/CurrencyMgr.h"
#include "game/guide/GuideQuery.h"
#include "game/logistics/CarMgr.h"
#include "game/ui/MsgTipWindow.h"

UpgradeBuildItemView::UpgradeBuildItemView(UpgradeBuildWindow* window, std::string path, CarType type)
    : ControlPanel(window, std::move(path)), carType(type), m_owner(window) {}

void UpgradeBuildItemView::Refresh() {
    const CarMgr& cars = CarMgr::Instance();
    // Amounts and counts are numbers, not language keys.
    if (txtCost) txtCost->SetText(ToolMgr::ACNum(cars.GetUpgradeCost(carType), false, 3));
    if (txtCapacity)
        txtCapacity->SetText(std::to_string(cars.GetCurCapacity(carType)) + "/" +
                             std::to_string(cars.GetMaxCapacity(carType)));
    CheckButton();
}

void UpgradeBuildItemView::CheckButton() {
    const CarMgr& cars = CarMgr::Instance();
    const bool max = cars.LevelIsMax(carType);
    // An exact match is enough: 500 gold covers a price of 500.
    const bool affordable = CurrencyMgr::Instance().Gold() >= cars.GetUpgradeCost(carType);
    if (btnUpgrade) btnUpgrade->interactable = affordable && !max;
    // The lock shows whenever the button is disabled. At the top level okGO joins it and both
    // button texts hide; when only cash is short, the price stays visible.
    Util::SetExpandActive(lockGO, max || !affordable);
    Util::SetExpandActive(okGO, max);
    Util::SetExpandActive(txtUpgrade, !max);
    Util::SetExpandActive(txtCost, !max);
}

void UpgradeBuildItemView::OnUpgradeClick() {
    if (!GuideQuery::InGuideCanClickBtn(GuideType::UpgradeTruck)) return;
    // ShowRefusal gives false for a refused upgrade, so the pop and the refresh follow only a
    // success.
    if (!MsgTipWindow::ShowRefusal(CarMgr::Instance().Upgrade(carType))) return;
    // Two Yoyo loops: up to 1.1 in 0.2 s, then back to the starting scale in another 0.2 s.
    if (txtCapacity)
        engine::Tweens::Scale(txtCapacity->gameObject(), PUNCH_SCALE, PUNCH_TIME)
            .SetUpdate(true)
            .SetLoops(2, engine::LoopType::Yoyo);
    // The rows share one cash balance, so an upgrade here can change what another row can afford.
    if (m_owner) m_owner->RefreshAll();
}

void UpgradeBuildWindow::InitCtrl() {
    // Wired once: the window keeps its rows for the whole run.
    for (UpgradeBuildItemView* item : itemList) {
        UpgradeBuildItemView* row = item;
        if (row->btnUpgrade) row->btnUpgrade->onClick.AddListener([row] { row->OnUpgradeClick(); }, row);
    }
}

void UpgradeBuildWindow::InitMsg() {
    if (btnClose) btnClose->onClick.AddListener([this] { CloseWindow(); }, this);
}

// Removes only what InitMsg added; the upgrade buttons were wired with their rows as owners and
// stay connected.
void UpgradeBuildWindow::ClearMsg() {
    if (btnClose) btnClose->onClick.RemoveListeners(this);
}

void UpgradeBuildWindow::RefreshAll() {
    for (UpgradeBuildItemView* item : itemList) item->Refresh();
}

UpgradeBuildItemView* UpgradeBuildWindow::GetUpgradeBuildItem(int index) const {
    if (index < 0 || index >= static_cast<int>(itemList.size())) return nullptr;
    return itemList[index];
}

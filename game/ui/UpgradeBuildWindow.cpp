#include "game/ui/UpgradeBuildWindow.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "game/core/ToolMgr.h"
#include "game/economy/CurrencyMgr.h"
#include "game/guide/GuideQuery.h"
#include "game/logistics/CarMgr.h"
#include "game/ui/MsgTipWindow.h"

namespace {

constexpr const char* kCapacity = "txtNum";
constexpr const char* kButton = "btnUnlock";
constexpr const char* kCost = "btnUnlock/txtCount";
constexpr const char* kUpgrade = "btnUnlock/txtUpgrade";
constexpr const char* kLock = "btnUnlock/Lock";
constexpr const char* kOK = "btnUnlock/imgOK";

}  // namespace

std::vector<const char*> UpgradeBuildItemView::ContentPaths() {
    return {kCapacity, kButton, kCost, kUpgrade, kLock, kOK};
}

UpgradeBuildItemView::UpgradeBuildItemView(UpgradeBuildWindow* _window, engine::GameObject* go, CarType type)
    : carType(type), ItemGO(go), window(_window) {
    txtCapacity = Util::GetChildControl<engine::Text>(go, kCapacity);
    btnUpgrade = Util::GetChildControl<engine::Button>(go, kButton);
    txtCost = Util::GetChildControl<engine::Text>(go, kCost);
    txtUpgrade = Util::GetChildControl<engine::Text>(go, kUpgrade);
    lockGO = go->Find(kLock);
    okGO = go->Find(kOK);
    // Wired once: the window keeps its rows for the whole run.
    if (btnUpgrade) btnUpgrade->onClick.AddListener([this] { OnUpgradeClick(); }, this);
}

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
    const bool affordable = CurrencyMgr::Instance().Gold() >= cars.GetUpgradeCost(carType);
    if (btnUpgrade) btnUpgrade->interactable = affordable && !max;
    Util::SetExpandActive(lockGO, max || !affordable);
    Util::SetExpandActive(okGO, max);
    Util::SetExpandActive(txtUpgrade, !max);
    Util::SetExpandActive(txtCost, !max);
}

void UpgradeBuildItemView::OnUpgradeClick() {
    if (!GuideQuery::InGuideCanClickBtn(GuideType::UpgradeTruck)) return;
    if (!MsgTipWindow::ShowRefusal(CarMgr::Instance().Upgrade(carType))) return;
    if (txtCapacity)
        engine::Tweens::Scale(txtCapacity->gameObject(), PUNCH_SCALE, PUNCH_TIME)
            .SetUpdate(true)
            .SetLoops(2, engine::LoopType::Yoyo);
    if (window) window->RefreshAll();
}

void UpgradeBuildWindow::InitCtrl() {
    itemList.clear();
    if (!list) return;
    engine::Transform& t = list->transform();
    for (int i = 0; i < t.childCount() && i <= static_cast<int>(CarType::Truck); ++i)
        itemList.push_back(std::make_unique<UpgradeBuildItemView>(this, t.GetChild(i)->gameObject(),
                                                                  static_cast<CarType>(i)));
    if (itemList.size() < 2)
        engine::Log::Error("UpgradeBuildWindow: \"" + std::string(LIST) + "\" needs two rows");
}

void UpgradeBuildWindow::InitMsg() {
    if (btnClose) btnClose->onClick.AddListener([this] { CloseWindow(); }, this);
}

void UpgradeBuildWindow::ClearMsg() {
    if (btnClose) btnClose->onClick.RemoveListeners(this);
}

void UpgradeBuildWindow::RefreshAll() {
    for (auto& item : itemList) item->Refresh();
}

UpgradeBuildItemView* UpgradeBuildWindow::GetUpgradeBuildItem(int index) const {
    if (index < 0 || index >= static_cast<int>(itemList.size())) return nullptr;
    return itemList[index].get();
}

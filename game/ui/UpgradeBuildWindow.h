#pragma once
// UpgradeBuildWindow: the warehouse window, opened by a tap on the warehouse.
// One row per child of "Root/BG/BG/List" in child order (0 forklifts,
// 1 trucks): the next upgrade's price, the capacity now and at the top level
// ("3/11"), and the upgrade button, enabled exactly when the cash covers the
// price and the kind is below its top level. The rows are read when the window
// opens and after an upgrade made in it; cash changes while it is open do not
// re-check them.
#include <memory>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/economy/CarType.h"
#include "game/ui/BaseWindowWrapper.h"

class UpgradeBuildWindow;

class UpgradeBuildItemView {
public:
    static constexpr float PUNCH_SCALE = 1.1f;
    static constexpr float PUNCH_TIME = 0.2f;

    UpgradeBuildItemView(UpgradeBuildWindow* window, engine::GameObject* go, CarType type);
    UpgradeBuildItemView(const UpgradeBuildItemView&) = delete;
    UpgradeBuildItemView& operator=(const UpgradeBuildItemView&) = delete;

    CarType carType = CarType::Forklift;
    engine::GameObject* ItemGO = nullptr;
    engine::Text* txtCapacity = nullptr;
    engine::Button* btnUpgrade = nullptr;
    engine::Text* txtCost = nullptr;
    engine::Text* txtUpgrade = nullptr;
    engine::GameObject* lockGO = nullptr;
    engine::GameObject* okGO = nullptr;

    // Price, capacity, then the button.
    void Refresh();
    void CheckButton();
    // The guide's gate, CarMgr.Upgrade (a refusal shows its reason), the
    // capacity's pop, and every row of the window again.
    void OnUpgradeClick();
    engine::GameObject* GetUpgradeBtn() const { return btnUpgrade ? btnUpgrade->gameObject() : nullptr; }

    // The paths a row reads below its object (the content check reads them).
    static std::vector<const char*> ContentPaths();

private:
    UpgradeBuildWindow* window = nullptr;
};

class UpgradeBuildWindow : public BaseWindowWrapper<UpgradeBuildWindow> {
public:
    static constexpr const char* LIST = "Root/BG/BG/List";

    Control<engine::Button> btnClose{this, "Root/BG/btnClose"};
    Control<engine::GameObject> list{this, LIST};
    std::vector<std::unique_ptr<UpgradeBuildItemView>> itemList;

    void InitCtrl() override;
    void OnPreOpen() override { RefreshAll(); }
    void InitMsg() override;
    void ClearMsg() override;

    void RefreshAll();
    // The row, null outside the list.
    UpgradeBuildItemView* GetUpgradeBuildItem(int index) const;
};

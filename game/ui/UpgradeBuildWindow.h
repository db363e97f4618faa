#pragma once
// UpgradeBuildWindow: the warehouse window, opened by a tap on the warehouse.
// One row per vehicle kind under "Root/BG/BG/List" ("Forklift", "Truck"): the next upgrade's price, the
// capacity now and at the top level
// ("3/11"), and the upgrade button, enabled exactly when the cash covers the
// price and the kind is below its top level. The rows are read when the window
// opens and after an upgrade made in it; cash changes while it is open do not
// re-check them.
#include <array>
#include <string>

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/economy/CarType.h"
#include "game/ui/BaseWindowWrapper.h"

class UpgradeBuildWindow;

// One row, the window's child of its kind's name under the list.
class UpgradeBuildItemView : public ControlPanel {
public:
    static constexpr float PUNCH_SCALE = 1.1f;
    static constexpr float PUNCH_TIME = 0.2f;

    UpgradeBuildItemView(UpgradeBuildWindow* window, std::string path, CarType type);

    CarType carType = CarType::Forklift;
    Control<engine::Text> txtCapacity{this, "txtNum"};
    Control<engine::Button> btnUpgrade{this, "btnUnlock"};
    Control<engine::Text> txtCost{this, "btnUnlock/txtCount"};
    Control<engine::Text> txtUpgrade{this, "btnUnlock/txtUpgrade"};
    Control<engine::GameObject> lockGO{this, "btnUnlock/Lock"};
    Control<engine::GameObject> okGO{this, "btnUnlock/imgOK"};

    // Price, capacity, then the button.
    void Refresh();
    void CheckButton();
    // The guide's gate, CarMgr.Upgrade (a refusal shows its reason), the
    // capacity's pop, and every row of the window again.
    void OnUpgradeClick();
    engine::GameObject* GetUpgradeBtn() const { return btnUpgrade ? btnUpgrade->gameObject() : nullptr; }

private:
    UpgradeBuildWindow* m_owner = nullptr;
};

class UpgradeBuildWindow : public BaseWindowWrapper<UpgradeBuildWindow> {
public:
    static constexpr const char* LIST = "Root/BG/BG/List";

    Control<engine::Button> btnClose{this, "Root/BG/btnClose"};
    UpgradeBuildItemView forkliftRow{this, std::string(LIST) + "/Forklift", CarType::Forklift};
    UpgradeBuildItemView truckRow{this, std::string(LIST) + "/Truck", CarType::Truck};
    // In CarType order.
    const std::array<UpgradeBuildItemView*, 2> itemList{&forkliftRow, &truckRow};

    void InitCtrl() override;
    void OnPreOpen() override { RefreshAll(); }
    void InitMsg() override;
    void ClearMsg() override;

    void RefreshAll();
    // The row, null outside the list.
    UpgradeBuildItemView* GetUpgradeBuildItem(int index) const;
};

#pragma once
// The warehouse of a dock ("BG/build_02"): a tap opens the vehicle upgrade
// window, and its tip ("tipBuild (3)") floats over the roof while the cash
// covers a forklift or truck upgrade (re-checked on every cash change and
// after every upgrade).
#include "game/core/Subscription.h"

namespace engine {
class GameObject;
}
class ClickObjectProxy;

class WarehouseCtrl {
public:
    static constexpr const char* TIP = "tipBuild (3)";

    explicit WarehouseCtrl(engine::GameObject* go);
    WarehouseCtrl(const WarehouseCtrl&) = delete;
    WarehouseCtrl& operator=(const WarehouseCtrl&) = delete;

    engine::GameObject* ItemGO = nullptr;
    ClickObjectProxy* clickProxy = nullptr;
    engine::GameObject* tipGO = nullptr;

    // The dock is shown: taps and the two messages, and the tip now.
    void Enable();
    void Disable();
    // Shown exactly when CarMgr.HasCanUpgrade.
    void RefreshTipShow();
    // Unless the guide holds the tap back, UpgradeBuildWindow opens.
    void ClickCallback();

private:
    Subscriptions m_subs;
};

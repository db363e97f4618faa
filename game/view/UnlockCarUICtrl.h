#pragma once
// The vehicle unlock signs of a dock ("UnlockCarUI"): child 0 sells the next
// forklift, child 1 the next truck. A sign shows the price ("Free" for the
// first of its kind), greys and shrinks while the cash does not cover it
// (the lock panel's look), and hides once every vehicle of its kind is
// unlocked or while the dock has no unlocked floor. A tap unlocks the next
// vehicle of the kind through CarMgr, which checks, pays and refreshes the
// dock's signs, whoever asked for the unlock.
//
//   UnlockCarUICtrl .. Enable (the dock is shown: GoldChange re-checks every
//                      sign's button, FloorUnlock re-checks its visibility,
//                      the first full refresh 0.1 s later), Disable
//   UnlockCarUI ...... one sign: Refresh, RefreshShowUI, CheckButton, OnUnlockClick
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/tween/Tween.h"
#include "game/core/Subscription.h"
#include "game/economy/CarType.h"

namespace engine {
class Animator;
class Button;
class GameObject;
class Text;
class Transform;
inline namespace widgets {
class Image;
}
}  // namespace engine

class UnlockCarUI {
public:
    static constexpr float UNABLE_SCALE = 0.75f;
    static constexpr float HIDE_TIME = 0.2f;
    static constexpr float PUNCH_SCALE = 1.1f;
    static constexpr float PUNCH_TIME = 0.15f;

    UnlockCarUI(engine::GameObject* go, CarType type);
    UnlockCarUI(const UnlockCarUI&) = delete;
    UnlockCarUI& operator=(const UnlockCarUI&) = delete;

    engine::GameObject* ItemGO = nullptr;
    CarType carType = CarType::Forklift;
    bool IsShow = true;
    engine::Animator* anim = nullptr;
    engine::Transform* root = nullptr;
    engine::Text* txtCost = nullptr;
    engine::Button* btnUnlock = nullptr;
    engine::Image* imgBG = nullptr;
    engine::GameObject* unableGO = nullptr;
    engine::Image* imgTri = nullptr;

    // Visibility, then the price ("Free" at 0), then the button.
    void Refresh(bool needAnim);
    // Shown while more vehicles of the kind can be unlocked and the dock has an
    // unlocked floor; hiding with `needAnim` shrinks the sign away in 0.2 s.
    void RefreshShowUI(bool needAnim);
    // Affordable: enabled, white, full size, pulsing; else greyed, tinted and at 0.75.
    void CheckButton();
    // The guide's gate, then CarMgr.Unlock (which refreshes the signs); a
    // refusal shows its reason.
    void OnUnlockClick();
    // The "btnUnlock" child of the button (where the guide's hand points).
    engine::GameObject* GetUnlockBtn() const;

    // The paths of a sign's parts below the sign (the content check reads them).
    static std::vector<std::string> ContentPaths();

private:
    static void Punch(engine::GameObject* go);
    engine::Tween hideTW;
};

class UnlockCarUICtrl {
public:
    static constexpr float FIRST_REFRESH_DELAY = 0.1f;

    explicit UnlockCarUICtrl(engine::GameObject* go);
    UnlockCarUICtrl(const UnlockCarUICtrl&) = delete;
    UnlockCarUICtrl& operator=(const UnlockCarUICtrl&) = delete;

    engine::GameObject* ItemGO = nullptr;
    std::map<CarType, std::unique_ptr<UnlockCarUI>> uiDic;

    void Enable();
    void Disable();
    void RefreshAll(bool needAnim);
    // The sign of the kind, null when the map has none.
    UnlockCarUI* GetUnlockCarUI(CarType type) const;

private:
    void CheckButtons();
    void RefreshShowUIs();
    Subscriptions m_subs;
};

#pragma once
// LockCtrl: the panel that sells the next floor ("Lock" of the factory). It
// stands over the anchor of the first floor still locked, on the yard side of
// the quay (z 15.9, or -14.6 for an anchor on the far side of z = 0), shows
// the unlock price ("Free" for nothing) and unlocks the floor when tapped. The
// button is greyed and the panel shrunk while the cash does not cover the
// price; once every floor is open the panel hides.
//
// States: hidden (all floors open); Lock / CompleteCutDown (price shown);
// WaitCutDown (the countdown runs, the text is left as it was).
#include <string>
#include <vector>

#include "game/core/Subscription.h"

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

class FactoryInfo;
class FactoryView;
class FloorInfo;

// The parts of an unlock panel, below its object: the floor's lock panel and
// the vehicle signs (UnlockCarUI) are made alike.
namespace UnlockPanel {
constexpr const char* kRoot = "Canvas/Root";
constexpr const char* kBg = "Canvas/Root/UpgradePanel/bg";
constexpr const char* kTxtCost = "Canvas/Root/UpgradePanel/bg/txtCoin";
constexpr const char* kUnable = "Canvas/Root/UpgradePanel/bg/btnUnlock/unable";
constexpr const char* kTri = "Canvas/Root/UpgradePanel/tri";
constexpr const char* kBtnUnlock = "btnUnlock";
}  // namespace UnlockPanel

class LockCtrl {
public:
    static constexpr float NEAR_Z = 15.9f;  // anchors at z >= 0
    static constexpr float FAR_Z = -14.6f;  // anchors at z < 0
    static constexpr const char* AFFORD_COLOR = "#FFFFFF";
    static constexpr const char* UNABLE_COLOR = "#E7E6FF";

    explicit LockCtrl(engine::GameObject* go);
    LockCtrl(const LockCtrl&) = delete;
    LockCtrl& operator=(const LockCtrl&) = delete;

    engine::GameObject* ItemGO = nullptr;
    FactoryView* factoryView = nullptr;
    FactoryInfo* factoryInfo = nullptr;
    FloorInfo* floorInfo = nullptr;
    engine::Transform* UITF = nullptr;
    engine::Animator* anim = nullptr;
    engine::Transform* root = nullptr;
    engine::Button* btnUnlock = nullptr;
    engine::Image* imgBG = nullptr;
    engine::Text* txtCost = nullptr;
    engine::GameObject* unableGO = nullptr;
    engine::Image* imgTri = nullptr;

    void SetData(FactoryView* _factoryView);
    void ClearData();
    void Refresh();
    void CheckButton();
    // Picks the floor to offer (the first not yet unlocked); false when every floor is open.
    bool IsCanRefresh();
    void OnUnlockClick();
    engine::GameObject* GetUnlockBtn() const;

    // The z the panel stands at over an anchor at `anchorZ`.
    static float PanelZ(float anchorZ) { return anchorZ < 0 ? FAR_Z : NEAR_Z; }
    // The paths of the panel's parts below "Lock" (the content check reads them).
    static std::vector<std::string> ContentPaths();

private:
    Subscriptions m_subs;
};

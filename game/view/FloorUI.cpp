/*
 * Drives a floor's upgrade panel: finds its parts once at construction, then writes the bound
 * floor model's numbers into them. SetData has to come first, since the refresh calls, Show and
 * the upgrade tap do nothing without a model. Whether the panel is open is kept in the model's
 * IsOpenUpgradeUI, which Show flips and which Refresh and m_Update test. Parts that were not found
 * stay null, so direct uses test them first.
 */
#include "game/view/FloorUI.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiParticleEmitter.h"
#include "game/core/ToolMgr.h"
#include "game/core/Util.h"
#include "game/data/SettingsMgr.h"
#include "game/economy/FloorInfo.h"
#include "game/ui/MsgTipWindow.h"
#include "game/ui/WindowMgr.h"
#include "game/view/FloorView.h"
#include "game/view/ViewCamera.h"

namespace {

constexpr const char* kBg = "Canvas/Root/UpgradePanel/bg";
// Below kBg.
constexpr const char* kTxtLevel = "Level/txtLevel";
constexpr const char* kFillBG = "bgFill";
constexpr const char* kImgFill = "bgFill/Fill";
constexpr const char* kImgMedal = "Level/imgRank";
constexpr const char* kBtnUpgrade = "btnUpgrade";
constexpr const char* kTxtCost = "btnUpgrade/txtCoin";
constexpr const char* kUnable = "btnUpgrade/unable";
constexpr const char* kMax = "btnUpgrade/txtMax";
constexpr const char* kPsCoin = "btnUpgrade/FX_getCoin2/getcash";
constexpr const char* kTxtIncome = "txtCoin";
constexpr const char* kBtnReset = "btnReset";
constexpr const char* kStars = "bgFill/layout";

void ShowIfDiffers(engine::GameObject* go, bool show) {
    Util::SetExpandActive(go, show);
}

}  // namespace

// Lists bg first, then each part with bg's path in front: "bgFill/Fill" becomes
// "Canvas/Root/UpgradePanel/bg/bgFill/Fill". A part that FindParts starts to look up needs adding
// here too, or the content check won't cover it.
std::vector<std::string> FloorUI::ContentPaths() {
    const std::string bg = kBg;
    std::vector<std::string> paths{bg};
    for (const char* p : {kTxtLevel, kFillBG, kImgFill, kImgMedal, kBtnUpgrade, kTxtCost, kUnable, kMax,
                          kPsCoin, kTxtIncome, kBtnReset, kStars})
        paths.push_back(bg + "/" + p);
    return paths;
}

FloorUI::FloorUI(engine::GameObject* go) : ItemGO(go), Trans(go ? &go->transform() : nullptr) {
    FindParts();
}

// Without bg the method stops early: no part is set, no listener is added and no canvas gets its
// camera.
void FloorUI::FindParts() {
    if (!ItemGO) return;
    bgGO = ItemGO->Find(kBg);
    if (!bgGO) {
        engine::Log::Error("FloorUI: no \"" + std::string(kBg) + "\" below " + ItemGO->name);
        return;
    }
    txtLevel = Util::GetChildControl<engine::Text>(bgGO, kTxtLevel);
    fillBG = Util::GetChildControl<engine::Image>(bgGO, kFillBG);
    imgFill = Util::GetChildControl<engine::Image>(bgGO, kImgFill);
    imgMedal = Util::GetChildControl<engine::Image>(bgGO, kImgMedal);
    imgBtn = Util::GetChildControl<engine::Image>(bgGO, kBtnUpgrade);
    btnUpgrade = Util::GetChildControl<engine::Button>(bgGO, kBtnUpgrade);
    txtCost = Util::GetChildControl<engine::Text>(bgGO, kTxtCost);
    unableGO = bgGO->Find(kUnable);
    maxGO = bgGO->Find(kMax);
    psCoin = Util::GetChildControl<engine::UiParticleEmitter>(bgGO, kPsCoin);
    txtIncome = Util::GetChildControl<engine::Text>(bgGO, kTxtIncome);
    btnReset = Util::GetChildControl<engine::Button>(bgGO, kBtnReset);
    // Images are collected in child order, skipping children without one, so SetStar's index
    // counts images rather than children.
    if (engine::GameObject* stars = bgGO->Find(kStars)) {
        startsTR = &stars->transform();
        for (engine::Transform* child : startsTR->children())
            if (auto* img = child->gameObject()->GetComponent<engine::Image>()) starList.push_back(img);
    }
    // The buttons live as long as the panel; this panel is their only user.
    if (btnUpgrade) btnUpgrade->onClick.AddListener([this] { OnUpgradeClick(); }, this);
    if (btnReset) btnReset->onClick.AddListener([this] { OnResetClick(); }, this);
    // A world-space panel is tapped through the camera it is seen with.
    for (auto* canvas : ItemGO->GetComponentsInChildren<engine::Canvas>(true))
        if (canvas->isRootCanvas() || !canvas->worldCamera)
            canvas->worldCamera = [] { return ViewCamera::ViewProjection(); };
}

// The view's floorInfo must already be set, because the model is read from it here. A null model
// is logged and leaves the panel's visibility as it was.
void FloorUI::SetData(FloorView* _floorView) {
    floorView = _floorView;
    floorInfo = _floorView ? _floorView->floorInfo : nullptr;
    if (!floorInfo) {
        engine::Log::Error("FloorInfo is null!");
        return;
    }
    Refresh();
    Util::SetExpandActive(ItemGO, true);
}

void FloorUI::ClearData() {
    floorView = nullptr;
    floorInfo = nullptr;
    scaleTW.Kill();
    Util::SetExpandActive(ItemGO, false);
}

void FloorUI::RefreshIncome() {
    if (!floorInfo) return;
    Util::SetText(txtIncome, ToolMgr::ACNum(floorInfo->GetPerSecondIncome(), false, 3) + "/s");
}

// Does nothing while closed; Show calls it on opening to catch up on what changed meanwhile.
void FloorUI::Refresh() {
    if (!floorInfo || !floorInfo->IsOpenUpgradeUI) return;
    RefreshIncome();
    Util::SetTextFormat(txtLevel, "Lv{0}", {floorInfo->Level()});
    const bool isMax = floorInfo->IsMax();
    const bool canUpgrade = floorInfo->CanUpgrade();
    if (isMax)
        Util::SetText(txtCost, "Max");
    else
        Util::SetText(txtCost, ToolMgr::ACNum(floorInfo->GetUpgradeCost(), false, 3));
    if (txtCost) ShowIfDiffers(txtCost->gameObject(), !isMax);
    ShowIfDiffers(maxGO, isMax);
    ShowIfDiffers(unableGO, !canUpgrade);
    if (btnUpgrade && btnUpgrade->interactable != canUpgrade) btnUpgrade->interactable = canUpgrade;
    SetStar();
    if (imgFill) imgFill->SetFillAmount(floorInfo->GetStepProgress());
    // At the level cap with prestige left, the reset button replaces the upgrade button. With
    // prestige used up too, the upgrade button stays and shows the max mark instead of a price.
    const bool offerPrestige = isMax && !floorInfo->IsPrestigeMax();
    if (btnUpgrade) ShowIfDiffers(btnUpgrade->gameObject(), !offerPrestige);
    if (btnReset) ShowIfDiffers(btnReset->gameObject(), offerPrestige);
    if (imgMedal) {
        // Prestige level 2, for instance, picks the sprite "ranking2"; level 0 hides the medal.
        const bool medal = floorInfo->PrestigeLv() > 0;
        ShowIfDiffers(imgMedal->gameObject(), medal);
        if (medal) Util::SetSprite(imgMedal, "ranking" + std::to_string(floorInfo->PrestigeLv()), "UI");
    }
}

// Lights the first GetShowStep() stars: with 5 stars and step 3, indices 0 to 2 are light, 3 and 4
// dark.
void FloorUI::SetStar() {
    if (!floorInfo) return;
    const engine::Color light = ToolMgr::HexToColor(star_light);
    const engine::Color dark = ToolMgr::HexToColor(star_dark);
    const int step = floorInfo->GetShowStep();
    for (size_t i = 0; i < starList.size(); ++i) {
        engine::Image* star = starList[i];
        const bool isLight = static_cast<int>(i) < step;
        const engine::Color want = isLight ? light : dark;
        const engine::Color have = star->color;
        // Squared colour distance against 1e-10, a difference of about 1e-5, so rounding doesn't
        // count as a change. Stars already in the right colour are skipped, which keeps lit ones
        // from popping again on each refresh.
        const float dr = have.r - want.r, dg = have.g - want.g, db = have.b - want.b, da = have.a - want.a;
        if (dr * dr + dg * dg + db * db + da * da < 1e-10f) continue;
        star->color = want;
        if (isLight) {
            engine::GameObject* go = star->gameObject();
            go->transform().SetLocalScale(engine::Vector3::zero());
            engine::Tweens::Scale(go, 1.0f, 0.3f).SetEase(engine::Ease::OutBack);
        }
    }
}

void FloorUI::Show(bool isShow) {
    if (!floorInfo || isShow == floorInfo->IsOpenUpgradeUI) return;
    floorInfo->IsOpenUpgradeUI = isShow;
    // Ends a tween still running, or a quick close and reopen would have two of them writing the
    // scale.
    scaleTW.Kill();
    if (!ItemGO) return;
    if (isShow) {
        Util::SetExpandActive(ItemGO, true);
        Trans->SetLocalScale(engine::Vector3::zero());
        scaleTW = engine::Tweens::Scale(ItemGO, 1.0f, 0.3f).SetEase(engine::Ease::OutBack);
        // Works only because the open flag was set above; Refresh returns on a closed panel.
        Refresh();
    } else {
        // The object is deactivated after the 0.2 second shrink, not before, and the callback
        // holds the object instead of this panel.
        engine::GameObject* go = ItemGO;
        scaleTW =
            engine::Tweens::Scale(go, 0.0f, 0.2f).OnComplete([go] { Util::SetExpandActive(go, false); });
    }
}

void FloorUI::m_Update() {
    if (!floorInfo || !floorInfo->IsOpenUpgradeUI || !Trans) return;
    Trans->SetEulerAngles(ViewCamera::EulerAngles());
}

// Swells both texts to 1.1 and back to 1, 0.4 seconds in all; the second tween starts when the
// first completes.
void FloorUI::UpgradeEffect() {
    for (engine::Text* txt : {txtIncome, txtLevel}) {
        if (!txt) continue;
        engine::GameObject* go = txt->gameObject();
        engine::Tweens::Scale(go, 1.1f, 0.2f).OnComplete([go] { engine::Tweens::Scale(go, 1.0f, 0.2f); });
    }
}

engine::GameObject* FloorUI::GetUpgradeBtn() const {
    return btnUpgrade ? btnUpgrade->gameObject() : nullptr;
}

// Asks CanUpgrade again, since the button's state dates from the last Refresh. ShowRefusal's
// result decides whether the burst, vibration and text swell follow.
void FloorUI::OnUpgradeClick() {
    if (!floorInfo || !floorInfo->CanUpgrade()) return;
    // A refusal shows its reason ("Not much cash") as the tip.
    if (!MsgTipWindow::ShowRefusal(floorInfo->TryUpgrade())) return;
    if (psCoin) psCoin->Play();
    SettingsMgr::Instance().PlayVibrate(HapticTypes::LightImpact);
    UpgradeEffect();
}

void FloorUI::OnResetClick() {
    // The prestige window of the upgrade windows takes the floor here (its
    // SetData); until it exists the window manager reports it missing.
    WindowMgr::Instance().OpenWindow("ResetFloorWindow");
}

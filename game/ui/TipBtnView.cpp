/*
 * Drives one reusable tip button through its cycle: Show attaches a tip and makes the button
 * visible, and OnClick opens the window that fits the tip and then releases the button. isShow is
 * the state shared with the owning column, which picks free buttons and computes its height from
 * it.
 */
#include "game/ui/TipBtnView.h"

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/core/Util.h"
#include "game/data/RefTipGift.h"
#include "game/economy/FactoryMgr.h"
#include "game/meta/TipInfo.h"
#include "game/ui/TipPanelProxy.h"
#include "game/ui/WindowMgr.h"

TipBtnView::TipBtnView(engine::GameObject* _go, TipPanelProxy* owner) : go(_go), tipPanel(owner) {
    btnTip = Util::GetChildControl<engine::Button>(go, "BtnInformation");
    imgIcon = Util::GetChildControl<engine::Image>(go, "BtnInformation/Image");
    if (btnTip) btnTip->onClick.AddListener([this] { OnClick(); }, this);
}

// A null tip still shows the button, with the icon it had before; pressing it then opens nothing
// and just frees it.
void TipBtnView::Show(TipInfo* tip) {
    tipInfo = tip;
    isShow = true;
    factoryID = FactoryMgr::Instance().CurFactoryID();
    const std::string icon = tip ? tip->GetIconStr(true, factoryID) : std::string();
    // The sprite is set again only when its name differs, so a reused button with the same icon
    // skips that work.
    if (imgIcon && !icon.empty() && imgIcon->sprite.name != icon) Util::SetSprite(imgIcon, icon, "UI");
    if (!go) return;
    go->transform().SetAsLastSibling();
    go->SetActive(true);
}

void TipBtnView::OnClick() {
    if (tipInfo) {
        WindowMgr& windows = WindowMgr::Instance();
        if (tipInfo->tipType == TipType::Guide) {
            // The hint window takes the tip when it comes with the tip groups.
            windows.OpenWindow("TipGuideWindow");
            tipInfo->Click();
        } else if (const auto* gift = dynamic_cast<const TipGiftInfo*>(tipInfo); gift && gift->refTipGift) {
            if (gift->refTipGift->TipGiftType == TipGiftType::Cash)
                windows.OpenWindow("TipGiftWindow");
            else if (gift->refTipGift->TipGiftType == TipGiftType::GoldProduct)
                windows.OpenWindow("GoldItemWindow");
        }
    }
    // Reached for tips that open no window as well. isShow must be false before RefreshHeight,
    // which counts the shown buttons: with three shown, the column shrinks to two.
    tipInfo = nullptr;
    isShow = false;
    if (tipPanel) tipPanel->RefreshHeight();
    if (go) go->SetActive(false);
}

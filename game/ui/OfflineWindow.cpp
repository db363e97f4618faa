/*
 * Presents the pending offline offer and collects it by button, video or diamonds. OpenWindow
 * copies the reward from OfflineMgr's offer before opening, because OnPreOpen renders that copy.
 * Collecting goes back to the offer itself, so the window's copy serves only for display.
 */
#include "game/ui/OfflineWindow.h"

#include "game/ads/AdQuery.h"
#include "game/core/Send.h"
#include "game/core/ToolMgr.h"
#include "game/economy/OfflineMgr.h"
#include "game/ui/MsgTipWindow.h"

void OfflineWindow::Register() {
    WindowMgr::RegisterWindow<OfflineWindow>(
        [](OfflineWindow& w, engine::FieldReader& f) { f.Read("diamondCost", w.diamondCost); });
}

void OfflineWindow::OpenWindow() {
    OfflineOffer& offer = OfflineMgr::Instance().Offer();
    // CollectDiamond takes no price, so the window's configured cost is stored in the offer first;
    // the label shows the same number.
    offer.diamondCost = diamondCost;
    reward = offer.reward;
    // Written as a negation so that a NaN reward is turned away along with zero and negative ones.
    if (!(reward > 0) || !offer.Available()) return;
    WindowMgr::Instance().OpenWindow<OfflineWindow>();
}

void OfflineWindow::InitCtrl() {
    // Multipliers are numbers, not language keys.
    if (txtADMul) txtADMul->SetText("x" + std::to_string(kVideoMul));
    if (txtDiamondMul) txtDiamondMul->SetText("x" + std::to_string(kDiamondMul));
}

void OfflineWindow::OnPreOpen() {
    // Amounts are numbers; the sentence around them is a language key.
    const std::string amount = ToolMgr::ACNum(reward, false, 3);
    if (txtReward) txtReward->SetText(amount);
    if (txtDesc) Util::SetTextFormat(txtDesc, "Your port earned {0} while you were away!", {amount});
    if (txtDiamondCost) txtDiamondCost->SetText(std::to_string(diamondCost));
    // No video to show: the button stays but does nothing.
    if (btnAD) btnAD->interactable = AdQuery::CanShowRewardAD(AdType::Offline);
}

void OfflineWindow::InitMsg() {
    if (btnClose) btnClose->onClick.AddListener([this] { OnCloseClick(); }, this);
    if (btnAD) btnAD->onClick.AddListener([this] { OnADClick(); }, this);
    if (btnDiamond) btnDiamond->onClick.AddListener([this] { OnDiamondClick(); }, this);
}

void OfflineWindow::ClearMsg() {
    // get() yields plain pointers, so a button missing from the layout is skipped.
    for (engine::Button* button : {btnClose.get(), btnAD.get(), btnDiamond.get()})
        if (button) button->onClick.RemoveListeners(this);
}

ActionResult OfflineWindow::Collect(int mul) {
    const ActionResult result = OfflineMgr::Instance().Offer().Collect(mul);
    // Coins fly only when the offer accepted the collection, so a refused one shows no payment.
    if (result) Send::SendMsg<SendType::ShowFlyCoin>(CurrencyType::Cash, transform().position(), kFlyCoins);
    return result;
}

void OfflineWindow::OnCloseClick() {
    // The result is ignored on purpose of closing: the window goes away even if the offer was
    // already taken.
    Collect(kOnceMul);
    CloseWindow();
}

void OfflineWindow::OnADClick() {
    // Nothing is paid on the tap; the double collection waits for the callback.
    AdQuery::ShowRewardAD(AdType::Offline, [this] { SuccessAD(); });
}

void OfflineWindow::SuccessAD() {
    Collect(kVideoMul);
    CloseWindow();
}

void OfflineWindow::OnDiamondClick() {
    OfflineOffer& offer = OfflineMgr::Instance().Offer();
    // A refusal returns before the coins and the close, so the player can still choose another way
    // to collect.
    if (!MsgTipWindow::ShowRefusal(offer.CollectDiamond())) return;
    Send::SendMsg<SendType::ShowFlyCoin>(CurrencyType::Cash, transform().position(), kFlyCoins);
    CloseWindow();
}

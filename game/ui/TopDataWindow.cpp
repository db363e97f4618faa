/*
 * Shows the two balances, lends its close button to other windows and launches reward icons
 * towards the balances. Currency messages lead to RefreshCurrency, which reads both amounts from
 * CurrencyMgr again instead of taking them from the message. ShowTopClose stores a window name
 * that OnCloseClick later uses, and ShowFlyCoin picks icon and target before a coroutine spawns
 * the icons one by one.
 */
#include "game/ui/TopDataWindow.h"

#include "engine/ui/Canvas.h"
#include "game/core/CoDelegator.h"
#include "game/core/ObjectPool.h"
#include "game/core/Send.h"
#include "game/core/ToolMgr.h"
#include "game/economy/CurrencyMgr.h"
#include "game/ui/SettingWindow.h"
#include "game/ui/UIRootTwoD.h"
#include "game/view/FxCoinProxy.h"

void TopDataWindow::InitCtrl() {
    // Hidden until a window borrows it through ShowTopClose.
    if (btnClose) btnClose->gameObject()->SetActive(false);
}

void TopDataWindow::OnPreOpen() {
    // Changes sent while the messages were not subscribed did not reach this window, so the
    // balances are read again here.
    RefreshCurrency();
}

void TopDataWindow::InitMsg() {
    m_subs.Add(Send::RegisterMsg<SendType::GoldChange, &TopDataWindow::OnCurrencyChange>(this));
    m_subs.Add(Send::RegisterMsg<SendType::DiamondChange, &TopDataWindow::OnCurrencyChange>(this));
    m_subs.Add(Send::RegisterMsg<SendType::ShowTopClose, &TopDataWindow::ShowTopClose>(this));
    m_subs.Add(Send::RegisterMsg<SendType::ShowFlyCoin, &TopDataWindow::ShowFlyCoin>(this));
    m_subs.Add(Send::RegisterMsg<SendType::GuideShowButton, &TopDataWindow::ShowButton>(this));
    auto openShop = [] { WindowMgr::Instance().OpenWindow("ShopWindow"); };
    if (btnAddMoney) btnAddMoney->onClick.AddListener(openShop, this);
    if (btnAddDiamond) btnAddDiamond->onClick.AddListener(openShop, this);
    if (btnClose) btnClose->onClick.AddListener([this] { OnCloseClick(); }, this);
    if (btnSetting)
        btnSetting->onClick.AddListener([] { WindowMgr::Instance().OpenWindow<SettingWindow>(); }, this);
}

void TopDataWindow::ClearMsg() {
    // Undoes InitMsg: listeners are removed by the same owner, `this`, they were added with.
    // Without it the next InitMsg would add a second set.
    m_subs.Clear();
    for (engine::Button* button : {btnAddMoney.get(), btnAddDiamond.get(), btnClose.get(), btnSetting.get()})
        if (button) button->onClick.RemoveListeners(this);
}

void TopDataWindow::RefreshCurrency() {
    // Amounts are numbers, not language keys: written as they are.
    const CurrencyMgr& currency = CurrencyMgr::Instance();
    if (txtCurrency) txtCurrency->SetText(ToolMgr::ACNum(currency.Gold(), false, 3));
    if (txtDiamond) txtDiamond->SetText(ToolMgr::ACNum(currency.Diamond(), false, 3));
}

void TopDataWindow::OnCurrencyChange() {
    RefreshCurrency();
}

void TopDataWindow::ShowButton(bool isShow) {
    for (engine::Button* button : {btnAddMoney.get(), btnAddDiamond.get()})
        if (button) Util::SetExpandActive(button, isShow);
}

void TopDataWindow::ShowTopClose(const std::string& winName) {
    // Holds one name at a time; a later borrower replaces the earlier one.
    closeWindowName = winName;
    if (btnClose) btnClose->gameObject()->SetActive(true);
}

void TopDataWindow::OnCloseClick() {
    if (closeWindowName.empty()) return;
    WindowMgr::Instance().CloseWindow(closeWindowName);
    if (btnClose) btnClose->gameObject()->SetActive(false);
}

void TopDataWindow::ShowFlyCoin(CurrencyType kind, engine::Vector3 start, int count) {
    engine::Vector3 target;  // any other kind: the world origin
    std::string icon = "coin_02";
    if (kind == CurrencyType::Diamond) {
        if (imgDiamond) target = imgDiamond->transform().position();
        icon = "diamond_11";
    } else if (kind == CurrencyType::Cash) {
        if (imgCoin) target = imgCoin->transform().position();
    }
    // A missing balance icon leaves the target at the origin too. The target is read once here, so
    // all icons of this call fly to the same point.
    if (count <= 0) return;
    CoDelegator::Coroutine(FlyCoins(std::move(icon), start, target, count), "TopDataWindow.FlyCoins");
}

// The parameters are taken by value because the coroutine goes on after ShowFlyCoin has returned;
// a reference to its local icon string would dangle.
engine::Routine TopDataWindow::FlyCoins(std::string icon, engine::Vector3 start, engine::Vector3 target,
                                        int count) {
    for (int i = 0; i < count; ++i) {
        // Looked up for each icon, since the root may change during the waits between them.
        UIRootTwoD* root = UIRootTwoD::Instance();
        engine::Transform* canvas = root && root->systemCanvas ? &root->systemCanvas->transform() : nullptr;
        engine::GameObject* go = ObjectPool::Instance().GetGO(kFlyFolder, kFlyName, canvas, false);
        if (go) {
            FxCoinProxy* coin = go->GetOrAddComponent<FxCoinProxy>();
            coin->SetData(icon);
            coin->Spawn(start, target, 1, 1);
        }
        // Also waits when the pool gave no object, so the spacing holds: a count of 5 launches at
        // about 0, 0.05, 0.10, 0.15 and 0.20 s.
        co_yield engine::WaitSeconds{kFlyWait};
    }
}

// Lets the scene node do the conversion: Point is moved to the local position and its world
// position is read back. Each call therefore moves Point. Without the node the input comes back
// unconverted.
engine::Vector3 TopDataWindow::CanvasToPosition(engine::Vector3 canvasPos) {
    if (!Point) return canvasPos;
    Point->transform().SetLocalPosition(canvasPos);
    return Point->transform().position();
}

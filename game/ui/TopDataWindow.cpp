#include "game/ui/TopDataWindow.h"

#include "game/core/Send.h"
#include "game/core/ToolMgr.h"
#include "game/economy/CurrencyMgr.h"
#include "game/ui/SettingWindow.h"

void TopDataWindow::OnPreOpen() {
    RefreshCurrency();
}

void TopDataWindow::InitMsg() {
    m_subs.Add(Send::RegisterMsg<SendType::GoldChange, &TopDataWindow::OnCurrencyChange>(this));
    m_subs.Add(Send::RegisterMsg<SendType::DiamondChange, &TopDataWindow::OnCurrencyChange>(this));
    if (btnSetting)
        btnSetting->onClick.AddListener([] { WindowMgr::Instance().OpenWindow<SettingWindow>(); }, this);
}

void TopDataWindow::ClearMsg() {
    m_subs.Clear();
    if (btnSetting) btnSetting->onClick.RemoveListeners(this);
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

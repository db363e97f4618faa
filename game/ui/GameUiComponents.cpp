/*
 * Registers component and window types once per run and hands the economy a callback that opens
 * the offline offer. Register goes from the engine's types to the game's own components and then
 * the windows. LinkEconomy only stores the callback, so no window has to exist when it is called.
 */
#include "game/ui/GameUiComponents.h"

#include "engine/anim/AnimComponents.h"
#include "engine/ui/UiComponents.h"
#include "game/data/LangProxy.h"
#include "game/economy/EconomyLinks.h"
#include "game/ui/BattleWindow.h"
#include "game/ui/GameOverWindow.h"
#include "game/ui/LanguageWindow.h"
#include "game/ui/LoadingWindow.h"
#include "game/ui/MainWindow.h"
#include "game/ui/MsgTipWindow.h"
#include "game/ui/OfflineWindow.h"
#include "game/ui/SettingWindow.h"
#include "game/ui/SwitchWindow.h"
#include "game/ui/TopDataWindow.h"
#include "game/ui/UIEnableAnim.h"
#include "game/ui/UIRootTwoD.h"
#include "game/ui/UpgradeBuildWindow.h"
#include "game/ui/VqMsgTipWindow.h"
#include "game/ui/WindowInfo.h"
#include "game/ui/WindowMgr.h"

void GameUiComponents::Register() {
    // Set before the registrations start, so a second or nested call returns without registering
    // anything twice.
    static bool done = false;
    if (done) return;
    done = true;
    engine::RegisterUiComponents();
    engine::RegisterAnimComponents();
    WindowInfo::Register();
    UIRootTwoD::Register();
    UIEnableAnim::Register();
    LangProxy::Register();
    // Every window of the game, one line each: its component type and its
    // class for WindowMgr. The content check walks this list.
    WindowMgr::RegisterWindow<LoadingWindow>();
    WindowMgr::RegisterWindow<MainWindow>();
    WindowMgr::RegisterWindow<TopDataWindow>();
    WindowMgr::RegisterWindow<SettingWindow>();
    WindowMgr::RegisterWindow<LanguageWindow>();
    WindowMgr::RegisterWindow<MsgTipWindow>();
    WindowMgr::RegisterWindow<VqMsgTipWindow>();
    WindowMgr::RegisterWindow<SwitchWindow>();
    WindowMgr::RegisterWindow<BattleWindow>();
    WindowMgr::RegisterWindow<GameOverWindow>();
    WindowMgr::RegisterWindow<UpgradeBuildWindow>();
    // Registers through its own method because it also supplies a reader for its diamondCost
    // field.
    OfflineWindow::Register();
}

void GameUiComponents::LinkEconomy() {
    EconomyLinks::Instance().openOfflineWindow = [] {
        // Looked up when the economy calls, not when the slot is filled; a null instance leaves
        // the offer unopened.
        if (OfflineWindow* window = OfflineWindow::Instance()) window->OpenWindow();
    };
}

#include "game/ui/GameUiComponents.h"

#include "engine/anim/AnimComponents.h"
#include "engine/ui/UiComponents.h"
#include "game/data/LangProxy.h"
#include "game/ui/LanguageWindow.h"
#include "game/ui/LoadingWindow.h"
#include "game/ui/MainWindow.h"
#include "game/ui/MsgTipWindow.h"
#include "game/ui/SettingWindow.h"
#include "game/ui/SwitchWindow.h"
#include "game/ui/TopDataWindow.h"
#include "game/ui/UIEnableAnim.h"
#include "game/ui/UIRootTwoD.h"
#include "game/ui/VqMsgTipWindow.h"
#include "game/ui/WindowInfo.h"

void GameUiComponents::Register() {
    static bool done = false;
    if (done) return;
    done = true;
    engine::RegisterUiComponents();
    engine::RegisterAnimComponents();
    WindowInfo::Register();
    UIRootTwoD::Register();
    UIEnableAnim::Register();
    LangProxy::Register();
    LoadingWindow::Register();
    MainWindow::Register();
    TopDataWindow::Register();
    SettingWindow::Register();
    LanguageWindow::Register();
    MsgTipWindow::Register();
    VqMsgTipWindow::Register();
    SwitchWindow::Register();
}

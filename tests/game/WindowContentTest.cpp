// Content checks of the interface templates under content/ui:
//   every template loads without a problem and holds the child paths the code names;
//   every window builds with its own window component and finds its controls.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Template.h"
#include "game/ui/BaseWindow.h"
#include "game/ui/GameUiComponents.h"
#include "game/ui/LangBtnView.h"
#include "game/ui/LanguageWindow.h"
#include "game/ui/LoadingWindow.h"
#include "game/ui/MsgTipWindow.h"
#include "game/ui/SettingWindow.h"
#include "game/ui/SwitchWindow.h"
#include "game/ui/TopDataWindow.h"
#include "game/ui/UIRootTwoD.h"
#include "game/ui/VqMsgTipWindow.h"
#include "game/ui/WindowMgr.h"
#include "support/TestEnv.h"

namespace {

template <class T>
std::vector<std::string> ToastPaths() {
    return {T::kTxtTitle, T::kAnim, T::kBtnClose};
}

// Child paths the code names, by template.
const std::map<std::string, std::vector<std::string>>& RequiredPaths() {
    static const std::map<std::string, std::vector<std::string>> paths = {
        {"ui/Prefab/UIRootTwoD",
         {UIRootTwoD::kCanvasNames[0], UIRootTwoD::kCanvasNames[1], UIRootTwoD::kCanvasNames[2],
          UIRootTwoD::kCanvasNames[3], UIRootTwoD::kCanvasNames[4]}},
        {"ui/Prefab/WindowClose", {""}},
        {"ui/Prefab/WindowMask", {""}},
        {"ui/Win_LoadingWindow", {LoadingWindow::kImgFill}},
        {"ui/Win_MainWindow", {""}},
        {"ui/Win_TopDataWindow",
         {TopDataWindow::kTxtCurrency, TopDataWindow::kTxtDiamond, TopDataWindow::kImgCoin,
          TopDataWindow::kImgDiamond, TopDataWindow::kBtnSetting}},
        {"ui/Win_SettingWindow",
         {SettingWindow::kBtnClose, SettingWindow::kBtnLanguage, SettingWindow::kTxtLanguage,
          SettingWindow::kBtnCloud}},
        {"ui/Win_LanguageWindow",
         {LanguageWindow::kBtnClose, LanguageWindow::kTemplate,
          std::string(LanguageWindow::kTemplate) + "/" + LangBtnView::kTxtName}},
        {"ui/Win_MsgTipWindow", ToastPaths<MsgTipWindow>()},
        {"ui/Win_VqMsgTipWindow", ToastPaths<VqMsgTipWindow>()},
        {"ui/Win_SwitchWindow", {SwitchWindow::kImgSwitch}},
    };
    return paths;
}

std::vector<std::string> UiTemplateNames() {
    std::vector<std::string> names;
    const std::filesystem::path root = engine::Resources::Root();
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root / "ui")) {
        if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
        std::filesystem::path rel = std::filesystem::relative(entry.path(), root);
        rel.replace_extension();
        names.push_back(rel.generic_string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

class WindowContentTest : public FreshProcess {
protected:
    void SetUp() override {
        FreshProcess::SetUp();
        GameUiComponents::Register();
    }
};

TEST_F(WindowContentTest, EveryInterfaceTemplateIsSound) {
    const std::vector<std::string> names = UiTemplateNames();
    ASSERT_FALSE(names.empty());
    for (const std::string& name : names) {
        auto it = RequiredPaths().find(name);
        const std::vector<std::string> required =
            it == RequiredPaths().end() ? std::vector<std::string>{} : it->second;
        const std::vector<std::string> problems = engine::TemplateCheck(name, required);
        std::string text;
        for (const std::string& p : problems) text += "\n  " + p;
        EXPECT_TRUE(problems.empty()) << name << ":" << text;
    }
}

TEST_F(WindowContentTest, EveryTemplateTheCodeNamesExists) {
    const std::vector<std::string> names = UiTemplateNames();
    for (const auto& [name, paths] : RequiredPaths())
        EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name << " is missing";
}

// Each window template carries the component of its own class, and every
// control the class looks for is there with the right component.
TEST_F(WindowContentTest, EveryWindowBuildsAndFindsItsControls) {
    for (const std::string& name : UiTemplateNames()) {
        if (name.rfind("ui/Win_", 0) != 0) continue;
        const std::string cls = name.substr(7);
        BaseWindow* window = WindowMgr::Instance().GetWindow(cls);
        ASSERT_NE(window, nullptr) << cls;
        EXPECT_EQ(Util::SimpleTypeName(typeid(*window)), cls);
        EXPECT_FALSE(window->gameObject()->activeSelf()) << cls << " must start closed";
    }
    auto* top = TopDataWindow::Instance();
    EXPECT_TRUE(top->txtCurrency && top->txtDiamond && top->imgCoin && top->imgDiamond && top->btnSetting);
    auto* setting = SettingWindow::Instance();
    EXPECT_TRUE(setting->btnClose && setting->btnLanguage && setting->txtLanguage && setting->btnCloud);
    EXPECT_NE(LanguageWindow::Instance()->btnClose, nullptr);
    EXPECT_NE(LoadingWindow::Instance()->imgFill, nullptr);
    EXPECT_NE(SwitchWindow::Instance()->imgSwitch, nullptr);
    for (engine::Animator* anim : {MsgTipWindow::Instance()->m_anim, VqMsgTipWindow::Instance()->m_anim}) {
        ASSERT_NE(anim, nullptr);
        ASSERT_NE(anim->controller(), nullptr);
        EXPECT_NE(anim->controller()->FindParameter("Close"), nullptr);
    }
    EXPECT_TRUE(MsgTipWindow::Instance()->txtTitle && MsgTipWindow::Instance()->btnClose);
    EXPECT_TRUE(VqMsgTipWindow::Instance()->txtTitle && VqMsgTipWindow::Instance()->btnClose);
    // A modal window got its tap-outside catcher behind its content.
    EXPECT_NE(setting->emptyClose, nullptr);
    EXPECT_EQ(setting->transform().GetChild(0)->gameObject(), setting->emptyClose);
}

}  // namespace

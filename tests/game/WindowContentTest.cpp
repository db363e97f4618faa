// Content checks of the interface templates under content/ui:
//   every template loads without a problem, and the shared ones hold the child paths the code names;
//   every registered window has its template, carrying its component and every control it declares;
//   every window template belongs to a registered window, which builds closed.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ui/BaseWindow.h"
#include "game/ui/GameUiComponents.h"
#include "game/ui/LangBtnView.h"
#include "game/ui/LanguageWindow.h"
#include "game/ui/MsgTipWindow.h"
#include "game/ui/SettingWindow.h"
#include "game/ui/UIRootTwoD.h"
#include "game/ui/VqMsgTipWindow.h"
#include "game/ui/WindowMgr.h"
#include "support/TestEnv.h"

namespace {

// Child paths the code names in the shared interface templates. The windows'
// own controls are declared by the windows and checked from there.
const std::map<std::string, std::vector<std::string>>& RequiredPaths() {
    static const std::map<std::string, std::vector<std::string>> paths = {
        {"ui/Prefab/UIRootTwoD",
         {UIRootTwoD::kCanvasNames[0], UIRootTwoD::kCanvasNames[1], UIRootTwoD::kCanvasNames[2],
          UIRootTwoD::kCanvasNames[3], UIRootTwoD::kCanvasNames[4]}},
        {"ui/Prefab/WindowClose", {""}},
        {"ui/Prefab/WindowMask", {""}},
    };
    return paths;
}

class WindowContentTest : public FreshProcess {
protected:
    void SetUp() override {
        FreshProcess::SetUp();
        GameUiComponents::Register();
    }
};

TEST_F(WindowContentTest, EveryInterfaceTemplateIsSound) {
    const std::vector<std::string> names = TemplatesUnder("ui");
    ASSERT_FALSE(names.empty());
    for (const std::string& name : names) {
        auto it = RequiredPaths().find(name);
        const std::vector<std::string> required =
            it == RequiredPaths().end() ? std::vector<std::string>{} : it->second;
        const std::vector<std::string> problems = engine::TemplateCheck(name, required);
        EXPECT_TRUE(problems.empty()) << name << ":" << ProblemLines(problems);
    }
}

TEST_F(WindowContentTest, EveryTemplateTheCodeNamesExists) {
    const std::vector<std::string> names = TemplatesUnder("ui");
    for (const auto& [name, paths] : RequiredPaths())
        EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name << " is missing";
}

// Whatever a window is opened by (its type, or its name), it is a registered
// class: each of them has its template, the template's root carries the
// class's own component, and every control the class declares is there with
// its type.
TEST_F(WindowContentTest, EveryRegisteredWindowHasItsTemplateWithEveryDeclaredControl) {
    ASSERT_FALSE(WindowMgr::WindowClasses().empty());
    for (const WindowClass& cls : WindowMgr::WindowClasses()) {
        const std::vector<std::string> problems = WindowMgr::CheckWindow(cls.name);
        EXPECT_TRUE(problems.empty()) << cls.name << ":" << ProblemLines(problems);
    }
}

// Each window template belongs to a registered window, which builds closed
// with its controls bound and nothing reported.
TEST_F(WindowContentTest, EveryWindowTemplateBelongsToARegisteredWindowThatBuildsClosed) {
    for (const std::string& name : TemplatesUnder("ui")) {
        if (name.rfind("ui/Win_", 0) != 0) continue;
        const std::string cls = name.substr(7);
        ASSERT_NE(WindowMgr::FindWindowClass(cls), nullptr) << name << " has no registered window class";
        BaseWindow* window = WindowMgr::Instance().GetWindow(cls);
        ASSERT_NE(window, nullptr) << cls;
        EXPECT_EQ(Util::SimpleTypeName(typeid(*window)), cls);
        EXPECT_FALSE(window->gameObject()->activeSelf()) << cls << " must start closed";
    }
    EXPECT_EQ(engine::Log::Count(engine::LogLevel::Error), 0);
    // The toasts' animators can play the close animation they trigger.
    for (const engine::Animator* anim :
         {MsgTipWindow::Instance()->m_anim.get(), VqMsgTipWindow::Instance()->m_anim.get()}) {
        ASSERT_NE(anim, nullptr);
        ASSERT_NE(anim->controller(), nullptr);
        EXPECT_NE(anim->controller()->FindParameter("Close"), nullptr);
    }
    // A modal window got its tap-outside catcher behind its content.
    SettingWindow* setting = SettingWindow::Instance();
    EXPECT_NE(setting->emptyClose, nullptr);
    EXPECT_EQ(setting->transform().GetChild(0)->gameObject(), setting->emptyClose);
}

// Each language's button is a copy of the template button: the copy's view
// takes the button and its face from the object and the label from its child.
TEST_F(WindowContentTest, TheLanguageTemplateButtonCarriesWhatItsViewsUse) {
    LanguageWindow* window = LanguageWindow::Instance();
    ASSERT_NE(window, nullptr);
    ASSERT_NE(window->btnTemplate, nullptr);
    EXPECT_NE(window->btnTemplate->GetComponent<engine::Button>(), nullptr);
    EXPECT_NE(window->btnTemplate->GetComponent<engine::Image>(), nullptr);
    EXPECT_NE(Util::GetChildControl<engine::Text>(window->btnTemplate.get(), LangBtnView::kTxtName), nullptr);
}

}  // namespace

// Labels in the current language: the LangProxy on every text element, the
// settings and language windows driven by taps, the choice of the language
// on a fresh install, and the silent sound service.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/resources/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/Send.h"
#include "game/core/Util.h"
#include "game/data/LangProxy.h"
#include "game/data/RefDataMgr.h"
#include "game/data/RefLanguage.h"
#include "game/data/SettingsMgr.h"
#include "game/data/SoundMgr.h"
#include "game/save/LocalSave.h"
#include "game/ui/GameUiComponents.h"
#include "game/ui/LanguageWindow.h"
#include "game/ui/SettingWindow.h"
#include "game/ui/WindowMgr.h"
#include "support/TestEnv.h"

namespace {

// One tick at 60 frames per second.
constexpr float kFrame = 1.0f / 60;

// Runs labels and windows on the bare engine, with the tables loaded but without booting the game.
// Tests that depend on the language chosen at start-up call SettingsMgr's Init themselves.
class LangProxyTest : public FreshProcess {
protected:
    void SetUp() override {
        FreshProcess::SetUp();
        SetSystemLanguageOverride(Language::English);
        GameUiComponents::Register();
        RefDataMgr::LoadAllNow();
    }
    void TearDown() override {
        // The override outlives a single test, so it is removed here to keep the next test from
        // starting with this device language.
        SetSystemLanguageOverride(std::nullopt);
        FreshProcess::TearDown();
    }
    void Frames(float seconds) {
        // The small margin absorbs rounding in the summed float, which could otherwise add a tick.
        // Frames(kFrame) therefore runs exactly one.
        for (float t = 0; t < seconds - 1e-4f; t += kFrame) engine::Engine::Get().Tick(kFrame);
    }
    // Makes a text element with no LangProxy. The text is set before a caller adds the proxy,
    // because the proxy takes the text it finds as its key.
    engine::Text* Label(const std::string& authored) {
        engine::GameObject* go = engine::Scene::Current().CreateGameObject("Label");
        auto* text = go->AddComponent<engine::Text>();
        text->text = authored;
        return text;
    }
    // Reads the table for a given language whatever the current one is, which gives an expected
    // value that does not pass through the label code.
    static std::string In(int lang, const std::string& key) { return RefLanguage::GetValueIn(key, lang); }
    bool Tap(const std::string& path) { return engine::EventSystem::Current().TapPath(path); }
};

TEST_F(LangProxyTest, ALabelAuthoredWithAKeyTranslatesItself) {
    SettingsMgr::Instance().SetCurLang(Language::German);
    engine::Text* title = Label("Settings");
    title->gameObject()->AddComponent<LangProxy>();
    EXPECT_EQ(title->text, "Einstellungen");
    // The key is kept apart from the shown text. After translation the text no longer holds the
    // key, and the next language change needs it.
    EXPECT_EQ(title->gameObject()->GetComponent<LangProxy>()->baseKey, "Settings");
    // A label authored so in a window template does the same without code.
    SettingWindow* setting = WindowMgr::Instance().OpenWindow<SettingWindow>();
    ASSERT_NE(setting, nullptr);
    EXPECT_EQ(Util::GetChildControl<engine::Text>(setting, "Root/BG/title")->text, "Einstellungen");
}

TEST_F(LangProxyTest, ALanguageChangeReRendersEveryLabelWithItsArguments) {
    SettingsMgr::Instance().Init();
    engine::Text* plain = Label("");
    engine::Text* withArgs = Label("");
    // These labels have no proxy of their own; going through Util makes them follow later language
    // changes.
    Util::SetText(plain, "Language");
    Util::SetTextFormat(withArgs, "Offline time {0} min", {FormatArg(30)});
    EXPECT_EQ(plain->text, "Language");
    EXPECT_EQ(withArgs->text, "Offline time 30 min");
    // Ends on English, the language the test started in, so going back is covered as well as going
    // away.
    const int languages[] = {Language::French, Language::ChineseSimplified, Language::Thai,
                             Language::English};
    for (int lang : languages) {
        SettingsMgr::Instance().SetCurLang(lang);
        EXPECT_EQ(plain->text, In(lang, "Language")) << lang;
        // The argument is kept with the key: each change fetches the new pattern and fills in 30
        // again without another call to SetTextFormat.
        EXPECT_EQ(withArgs->text, StringFormat::Format(In(lang, "Offline time {0} min"), {FormatArg(30)}))
            << lang;
    }
    // Without this, the loop would also pass if each lookup simply gave back the key.
    EXPECT_NE(In(Language::French, "Language"), "Language");
}

TEST_F(LangProxyTest, AFreshInstallTakesTheDeviceLanguage) {
    const struct {
        // What the device reports, and what a fresh install should store for it. Plain Chinese
        // becomes the simplified form, and a language the game does not offer, such as Dutch,
        // becomes English.
        int device, stored;
    } cases[] = {{Language::Chinese, Language::ChineseSimplified},
                 {Language::Dutch, Language::English},
                 {Language::Japanese, Language::Japanese},
                 {Language::ChineseTraditional, Language::ChineseTraditional}};
    for (const auto& c : cases) {
        // Each case must look like a fresh install; otherwise the language stored by the case
        // before would win over the device's.
        LocalSave::DeleteAll();
        SetSystemLanguageOverride(c.device);
        engine::Text* label = Label("Settings");
        // The proxy exists before Init settles the language, so the text checked below shows that
        // labels made earlier follow the choice.
        label->gameObject()->AddComponent<LangProxy>();
        SettingsMgr::Instance().Init();
        EXPECT_EQ(LocalSave::GetInt(SettingsMgr::CUR_LANGUAGE_KEY, -1), c.stored) << c.device;
        EXPECT_EQ(label->text, In(c.stored, "Settings")) << c.device;
    }
    EXPECT_EQ(In(Language::ChineseSimplified, "Settings"), RefLanguage::GetRef("Settings")->CN);
}

TEST_F(LangProxyTest, ChoosingALanguageByTapsChangesEveryLabelAndClosesTheList) {
    SettingsMgr::Instance().Init();
    engine::Text* outside = Label("Language");
    outside->gameObject()->AddComponent<LangProxy>();
    WindowMgr::Instance().OpenWindow<SettingWindow>();
    // Gives the window time to finish opening before it is tapped.
    Frames(0.4f);
    SettingWindow* setting = SettingWindow::Instance();
    EXPECT_EQ(setting->txtLanguage->text, "English");
    ASSERT_TRUE(Tap("Win_SettingWindow/Root/BG/btnLanguage"));
    ASSERT_TRUE(WindowMgr::Instance().IsOpen("LanguageWindow"));
    Frames(0.4f);

    // Fifteen buttons in the order of the list, each named in its own language.
    LanguageWindow* list = LanguageWindow::Instance();
    ASSERT_EQ(list->viewList.size(), 15u);
    const auto& languages = SettingsMgr::SupportedLanguages();
    for (size_t i = 0; i < languages.size(); ++i) {
        EXPECT_EQ(list->viewList[i]->lang, languages[i].first);
        EXPECT_EQ(list->viewList[i]->txtName->text, languages[i].second);
        // The inactive template keeps place 0 under the layout, so the button for entry i sits at
        // i + 1.
        EXPECT_EQ(list->viewList[i]->ItemGO->transform().GetSiblingIndex(), static_cast<int>(i) + 1);
    }
    EXPECT_FALSE(list->btnTemplate->activeSelf());

    // The number in the name is the language's value and not its place in the list: German is
    // Button_15 but the fourth entry, viewList[3].
    ASSERT_TRUE(Tap("Win_LanguageWindow/Root/BG/Bg/Layout/Button_15"));
    EXPECT_EQ(SettingsMgr::Instance().CurLang(), Language::German);
    EXPECT_EQ(LocalSave::GetInt(SettingsMgr::CUR_LANGUAGE_KEY, -1), Language::German);
    EXPECT_FALSE(WindowMgr::Instance().IsOpen("LanguageWindow"));
    EXPECT_EQ(outside->text, "Sprache");
    EXPECT_EQ(Util::GetChildControl<engine::Text>(setting, "Root/BG/title")->text, "Einstellungen");
    EXPECT_EQ(setting->txtLanguage->text, "Deutsch") << "the settings show the new language at once";

    // Opened again, the list is the same fifteen buttons, the chosen one marked.
    WindowMgr::Instance().OpenWindow<LanguageWindow>();
    // The pointer from the first opening is still used here: closing keeps the window, and opening
    // it again must reuse its buttons.
    EXPECT_EQ(list->viewList.size(), 15u);
    // Fifteen buttons and the template make 16; building the list again without reuse would give
    // 31.
    EXPECT_EQ(list->btnTemplate->transform().parent()->childCount(), 16);
    EXPECT_EQ(list->viewList[3]->imgBG->sprite.name, LangBtnView::kSpriteSelected);
    EXPECT_EQ(list->viewList[0]->imgBG->sprite.name, LangBtnView::kSpriteNormal);
}

TEST_F(LangProxyTest, AStoredLanguageOutsideTheListShowsEnglish) {
    // Stored before Init, so Init meets an existing choice and does not consult the device
    // language.
    LocalSave::SetInt(SettingsMgr::CUR_LANGUAGE_KEY, Language::Dutch);
    SettingsMgr::Instance().Init();
    // The stored value is kept as it is; only what is displayed falls back to English.
    EXPECT_EQ(SettingsMgr::Instance().CurLang(), Language::Dutch);
    SettingWindow* setting = WindowMgr::Instance().OpenWindow<SettingWindow>();
    EXPECT_EQ(setting->txtLanguage->text, "English");
    EXPECT_EQ(Util::GetChildControl<engine::Text>(setting, "Root/BG/title")->text, "Settings");
}

TEST_F(LangProxyTest, AProxyStopsListeningWhenItGoes) {
    // Other listeners may already be registered, so the test compares against this count and not
    // against zero.
    const size_t before = Send::Instance().HandlerCount(SendType::LangChange);
    engine::Text* awake = Label("Settings");
    awake->gameObject()->AddComponent<LangProxy>();
    // A label under a hidden object never wakes, but setting its text starts the proxy.
    engine::GameObject* hidden = engine::Scene::Current().CreateGameObject("Hidden");
    hidden->SetActive(false);
    engine::GameObject* child = engine::Scene::Current().CreateGameObject("Label", &hidden->transform());
    auto* sleeping = child->AddComponent<engine::Text>();
    Util::SetText(sleeping, "Language");
    EXPECT_EQ(sleeping->text, "Language");
    // One handler for the label that woke and one for the label under the hidden object.
    EXPECT_EQ(Send::Instance().HandlerCount(SendType::LangChange), before + 2);

    engine::GameObject::Destroy(awake->gameObject());
    // Destroying the parent takes the sleeping label with it, and its handler must go too although
    // it never woke.
    engine::GameObject::Destroy(hidden);
    // Destroyed objects go at the end of a frame, so the count is read only after one tick.
    Frames(kFrame);
    EXPECT_EQ(Send::Instance().HandlerCount(SendType::LangChange), before);
    SettingsMgr::Instance().SetCurLang(Language::German);  // nothing left to call
}

// ------------------------------------------------------------------ sound

TEST_F(LangProxyTest, ASoundPlayedTwiceWithinItsCoolDownPlaysOnce) {
    // The resource root is shared by the whole process; it is kept here and put back at the end
    // for the tests that follow.
    const std::filesystem::path old = engine::Resources::Root();
    // The process id in the name keeps test processes running side by side out of each other's
    // folder.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("qs-sound-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "Sound");
    // The unnamed stream closes at the end of this statement, so the clip is on disk before
    // anything loads it.
    std::ofstream(dir / "Sound" / "click") << "clip";
    engine::Resources::SetRoot(dir);

    SoundMgr* sound = SoundMgr::Instance();
    // The audio sources are checked only after one frame has run.
    Frames(kFrame);
    ASSERT_NE(sound->soundSource, nullptr);
    EXPECT_EQ(sound->bgSource->gameObject()->name, "musicBg");
    EXPECT_EQ(sound->soundSource->gameObject()->name, "soundGo");
    sound->PlaySound("click");
    Frames(0.05f);
    sound->PlaySound("click");
    // The second call came 0.05 seconds after the first and is dropped. The third comes about 0.15
    // seconds after it and plays.
    EXPECT_EQ(sound->soundSource->playCount, 1);
    Frames(0.1f);
    sound->PlaySound("click");
    EXPECT_EQ(sound->soundSource->playCount, 2);

    // A missing clip is logged and nothing plays.
    sound->PlaySound("horn");
    EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Error, "Failed Load_Music from Sound/horn"));
    sound->PlayMusic("click");
    EXPECT_TRUE(sound->bgSource->isPlaying && sound->bgSource->loop);
    // The second argument mutes: true forces the volume to 0 whatever the first one says, and
    // false below lets 0.7 through.
    sound->SetMusicVol(0.7f, true);
    EXPECT_FLOAT_EQ(sound->bgSource->volume, 0);
    sound->SetSoundVo(0.7f, false);
    EXPECT_FLOAT_EQ(sound->soundSource->volume, 0.7f);

    engine::Resources::SetRoot(old);
    std::filesystem::remove_all(dir);
}

// ------------------------------------------------------- the whole game

class LangGameTest : public GameHarness {
protected:
    void SetUp() override {
        GameHarness::SetUp();
        // Set before any test calls Boot, so that the first start picks English whatever machine
        // runs the test.
        SetSystemLanguageOverride(Language::English);
    }
    void TearDown() override {
        SetSystemLanguageOverride(std::nullopt);
        GameHarness::TearDown();
    }
    bool Tap(const std::string& path) {
        Run(0.5);  // let the window finish opening
        return engine::EventSystem::Current().TapPath(path);
    }
};

TEST_F(LangGameTest, ALanguageChosenFromTheTopStripStaysChosenAfterARestart) {
    Boot();
    ASSERT_TRUE(Tap("Win_TopDataWindow/Root/up/btnSetting"));
    ASSERT_TRUE(Tap("Win_SettingWindow/Root/BG/btnLanguage"));
    ASSERT_TRUE(Tap("Win_LanguageWindow/Root/BG/Bg/Layout/Button_40"));
    EXPECT_EQ(SettingsMgr::Instance().CurLang(), Language::ChineseSimplified);
    Run(0.5);
    // The language list has closed itself, while the settings it was opened from stay on top.
    EXPECT_EQ(WindowMgr::Instance().OpenWindows(),
              (std::vector<std::string>{"MainWindow", "TopDataWindow", "SettingWindow"}));

    // Open windows do not survive a restart, so the settings are opened again below; only the
    // stored language carries over.
    Restart();
    EXPECT_EQ(SettingsMgr::Instance().CurLang(), Language::ChineseSimplified);
    ASSERT_TRUE(Tap("Win_TopDataWindow/Root/up/btnSetting"));
    SettingWindow* setting = SettingWindow::Instance();
    EXPECT_EQ(setting->txtLanguage->text, "简体中文");
    EXPECT_EQ(Util::GetChildControl<engine::Text>(setting, "Root/BG/title")->text,
              RefLanguage::GetRef("Settings")->CN);
    // The tap outside the dialog closes it and leaves the main screen.
    Run(0.5);
    // A tap by screen position and not by path, so the event system has to find what lies under
    // that point.
    engine::GameObject* hit = engine::EventSystem::Current().Tap({40, 700});
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->name, "EmptyClose");
    // Closing takes some time, so the list of open windows is read only after half a second.
    Run(0.5);
    EXPECT_EQ(WindowMgr::Instance().OpenWindows(), (std::vector<std::string>{"MainWindow", "TopDataWindow"}));
}

}  // namespace

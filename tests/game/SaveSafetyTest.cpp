// Saves as a player meets them: a save folder this build cannot read or
// write, a factory left moments before the game loses focus, a store the
// debug tools have wiped. Each runs the whole game on a data folder on disk.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>

#include "engine/prefs/PreferenceStore.h"
#include "game/core/GameApp.h"
#include "game/core/Launch.h"
#include "game/core/Send.h"
#include "game/data/RefLanguage.h"
#include "game/data/SystemLanguage.h"
#include "game/economy/CurrencyMgr.h"
#include "game/economy/EconomyActions.h"
#include "game/economy/FactoryInfo.h"
#include "game/economy/FactoryMgr.h"
#include "game/economy/FloorInfo.h"
#include "game/save/LocalSave.h"
#include "game/ui/MainWindow.h"
#include "game/ui/MsgTipWindow.h"
#include "game/ui/WindowMgr.h"
#include "support/FakeFileSystem.h"
#include "support/TestEnv.h"

namespace {

std::string Read(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}
void Write(const std::filesystem::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}
// A preferences file with `gold` in it, as this build writes it.
std::string SaveWithGold(int gold, int version = engine::FilePreferenceStore::kFormatVersion) {
    std::string text = engine::FilePreferenceStore::Encode({{"Gold", std::string(std::to_string(gold))}});
    if (version != engine::FilePreferenceStore::kFormatVersion)
        text.replace(text.find(" 1 "), 3, " " + std::to_string(version) + " ");
    return text;
}

class SaveSafetyTest : public GameHarness {
protected:
    void TearDown() override {
        GameHarness::TearDown();
        std::error_code ec;
        if (!m_folder.empty()) std::filesystem::remove_all(m_folder, ec);
        m_folder.clear();
        problemsHeard = 0;
    }
    // Each case of a table starts like a new install on a new machine.
    void NextCase() {
        TearDown();
        SetUp();
    }
    // Quit and start again on the same fake disk, as a new process would.
    void RestartOn(FakeFileSystem& disk) {
        GameApp::FocusChanged(false);
        GameApp::Quit();
        GameApp::CloseStore();
        GameApp::Shutdown();
        SetSystemLanguageOverride(Language::English);
        engine::Prefs::Set(std::make_unique<engine::FilePreferenceStore>("/data", &disk));
        Boot();
    }
    std::filesystem::path Folder() {
        if (m_folder.empty()) m_folder = TempDir();
        return m_folder;
    }
    int problemsHeard = 0;
    Subscription m_problems;
    void CountProblems() {
        m_problems = Send::RegisterMsg<SendType::SaveProblem>([this] { ++problemsHeard; });
    }
    // The text the message tip shows now, empty when it is closed.
    static std::string TipShown() {
        if (!WindowMgr::Instance().IsOpen("MsgTipWindow")) return "";
        MsgTipWindow* tip = MsgTipWindow::Instance();
        return tip && tip->txtTitle ? tip->txtTitle->text : "";
    }

    std::filesystem::path m_folder;
};

// A save that cannot be read, or that a newer version wrote, is left exactly
// as it is through whole sessions of play, and the player is told why their
// progress will not be kept.
TEST_F(SaveSafetyTest, SaveThisBuildCannotReadIsLeftAloneAndThePlayerIsTold) {
    struct Case {
        const char* name;
        bool onFakeDisk;  // a real file without permission cannot be made when the tests run as root
        std::function<void(const std::filesystem::path&, FakeFileSystem&)> make;
        const char* tip;
        double goldAtStart;
    };
    const Case cases[] = {
        {"prefs.dat from a newer version, an older backup", false,
         [](const std::filesystem::path& dir, FakeFileSystem&) {
             Write(dir / "prefs.dat", SaveWithGold(900, 2));
             Write(dir / "prefs.dat.bak", SaveWithGold(777));
         },
         MainWindow::kSaveNewer, 777},
        {"both files from a newer version", false,
         [](const std::filesystem::path& dir, FakeFileSystem&) {
             Write(dir / "prefs.dat", SaveWithGold(900, 3));
             Write(dir / "prefs.dat.bak", SaveWithGold(800, 3));
         },
         MainWindow::kSaveNewer, 0},
        {"prefs.dat without read permission", true,
         [](const std::filesystem::path&, FakeFileSystem& disk) {
             disk.Data("prefs.dat") = SaveWithGold(900);
             disk.readAs["/data/prefs.dat"] = engine::FileSystem::ReadStatus::Error;
             disk.Data("prefs.dat.bak") = SaveWithGold(777);
         },
         MainWindow::kSaveUnreadable, 777},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NextCase();
        const std::filesystem::path dir = Folder();
        ASSERT_FALSE(dir.empty());
        FakeFileSystem disk;
        c.make(dir, disk);
        const std::map<std::string, std::string> before = {{"prefs.dat", Read(dir / "prefs.dat")},
                                                           {"prefs.dat.bak", Read(dir / "prefs.dat.bak")}};
        const auto fakeBefore = disk.files;
        if (c.onFakeDisk) engine::Prefs::Set(std::make_unique<engine::FilePreferenceStore>("/data", &disk));
        SetSystemLanguageOverride(Language::German);  // the saves name no language: the device's is used
        CountProblems();
        Boot(c.onFakeDisk ? std::filesystem::path() : dir);
        EXPECT_EQ(CurrencyMgr::Instance().Gold(), c.goldAtStart);
        Run(1);
        EXPECT_EQ(TipShown(), RefLanguage::GetValue(c.tip));
        EXPECT_NE(TipShown(), c.tip) << "the tip shows the text in the player's language (German)";

        // Play on for two periodic saves and a focus change: told once, nothing written.
        CurrencyMgr::Instance().AddCoin(1000);
        Run(125);
        GameApp::FocusChanged(false);
        GameApp::FocusChanged(true);
        Run(1);
        EXPECT_EQ(problemsHeard, 1);
        if (c.onFakeDisk)
            RestartOn(disk);
        else
            Restart();
        CountProblems();
        EXPECT_EQ(CurrencyMgr::Instance().Gold(), c.goldAtStart) << "nothing of the session was kept";
        Run(1);
        EXPECT_EQ(TipShown(), RefLanguage::GetValue(c.tip)) << "told again in the next session";
        GameApp::FocusChanged(false);
        GameApp::Quit();
        GameApp::CloseStore();
        if (c.onFakeDisk) {
            EXPECT_EQ(disk.files.size(), fakeBefore.size());
            for (const auto& [path, file] : fakeBefore) EXPECT_EQ(disk.files[path].data, file.data) << path;
        } else {
            for (const auto& [name, text] : before) EXPECT_EQ(Read(dir / name), text) << name;
            EXPECT_FALSE(std::filesystem::exists(dir / "prefs.dat.tmp"));
        }
    }
}

// Saving that fails for good (a folder where the file goes) is reported to
// the player once, in the game; progress stays in memory and every save retries.
TEST_F(SaveSafetyTest, SavingThatKeepsFailingIsReportedOnce) {
    struct Case {
        const char* name;
        const char* blocked;  // made a folder with a file in it
    };
    const Case cases[] = {
        {"a folder at prefs.dat.tmp", "prefs.dat.tmp"},
        {"a folder at prefs.dat", "prefs.dat"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NextCase();
        const std::filesystem::path dir = Folder();
        ASSERT_FALSE(dir.empty());
        Write(dir / "prefs.dat.bak", SaveWithGold(777));
        if (std::string(c.blocked) == "prefs.dat.tmp") Write(dir / "prefs.dat", SaveWithGold(777));
        std::filesystem::create_directories(dir / c.blocked);
        Write(dir / c.blocked / "keep", "x");
        CountProblems();
        Boot(dir);
        EXPECT_EQ(CurrencyMgr::Instance().Gold(), 777);
        CurrencyMgr::Instance().AddCoin(1);
        Run(50);
        EXPECT_EQ(problemsHeard, 0) << "nothing has failed yet";
        Run(75);  // the saves at 60 and 120 seconds fail
        EXPECT_EQ(engine::Prefs::Get().Problem(), engine::StoreProblem::CannotWrite);
        EXPECT_EQ(problemsHeard, 1);
        EXPECT_EQ(TipShown(), RefLanguage::GetValue(MainWindow::kSaveFailing));
        Run(130);
        GameApp::FocusChanged(false);
        GameApp::FocusChanged(true);
        Run(1);
        EXPECT_EQ(problemsHeard, 1) << "told once";
        EXPECT_EQ(Read(dir / c.blocked / "keep"), "x") << "a folder that is not empty is never deleted";
        // Once the way is clear, the progress kept in memory reaches the disk.
        std::filesystem::remove_all(dir / c.blocked);
        Restart();
        EXPECT_EQ(CurrencyMgr::Instance().Gold(), 778);
        EXPECT_EQ(engine::Prefs::Get().Problem(), engine::StoreProblem::None);
    }
}

// A spread-out save writes one record per frame. Switching factory starts one
// for the factory left; a focus loss or a second switch a few frames later
// must not drop the records it had not reached yet.
TEST_F(SaveSafetyTest, RecordsOfAFactoryLeftDuringASpreadOutSaveAreWritten) {
    struct Case {
        const char* name;
        std::function<void()> leave;
    };
    const Case cases[] = {
        {"focus lost three frames after the switch",
         [this] {
             Run(3.0 / 30);
             Restart();
         }},
        {"switched back before the save ended, then the process was killed",
         [this] {
             Run(3.0 / 30);
             std::string message;
             ASSERT_TRUE(ApplyEconomyAction("switch prev", message)) << message;
             Run(2);  // the pass finishes and flushes; then nothing more is written
             GameApp::Shutdown();
             SetSystemLanguageOverride(Language::English);
             Boot(m_dataDir);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NextCase();
        const std::filesystem::path dir = Folder();
        ASSERT_FALSE(dir.empty());
        Boot(dir);
        std::string message;
        ASSERT_TRUE(ApplyEconomyAction("unlock 1", message)) << message;
        FactoryInfo* first = FactoryMgr::Instance().FindFactory(1);
        ASSERT_NE(first, nullptr);
        ASSERT_GE(first->FloorDic().size(), 10u);
        for (size_t i = 0; i < first->FloorDic().size(); ++i)
            first->FloorDic()[i]->SetContainerCount(static_cast<int>(i));
        ASSERT_TRUE(ApplyEconomyAction("switch next", message)) << message;
        c.leave();
        first = FactoryMgr::Instance().FindFactory(1);
        for (size_t i = 0; i < first->FloorDic().size(); ++i)
            EXPECT_EQ(first->FloorDic()[i]->ContainerCount(), static_cast<int>(i)) << "floor " << i + 1;
    }
}

// After the debug tools wipe the store, nothing reaches the disk again: no
// leave stamp, no records, no flush, whatever focus and quit do.
TEST_F(SaveSafetyTest, WipedStoreIsNeverWrittenAgain) {
    const std::filesystem::path dir = Folder();
    ASSERT_FALSE(dir.empty());
    Boot(dir);
    CurrencyMgr::Instance().AddCoin(50);
    Restart(10);
    const std::string saved = Read(dir / "prefs.dat");
    ASSERT_FALSE(saved.empty());

    LocalSave::DeleteAll();
    Launch::Instance()->IsDeleteKey = true;
    Run(65);  // past a periodic save
    GameApp::FocusChanged(false);
    GameApp::FocusChanged(true);
    GameApp::FocusChanged(false);
    GameApp::Quit();
    EXPECT_FALSE(LocalSave::HasKey("OfflineDate"));
    EXPECT_FALSE(LocalSave::HasKey("JsonSave"));
    GameApp::CloseStore();
    EXPECT_EQ(Read(dir / "prefs.dat"), saved);
}

}  // namespace

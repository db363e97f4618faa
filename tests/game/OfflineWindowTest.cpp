// The offline window on the whole game booted headless: it opens on the
// start after a long absence and pays the offer once (collect), twice (after
// a video) or three times (for diamonds), driven by taps through the engine's
// input; the same taps work from quayside-sim.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/scene/Scene.h"
#include "game/core/Finger.h"
#include "game/economy/CurrencyMgr.h"
#include "game/economy/EconomyActions.h"
#include "game/economy/FactoryMgr.h"
#include "game/economy/OfflineMgr.h"
#include "game/ui/OfflineWindow.h"
#include "game/ui/WindowMgr.h"
#include "game/view/FxCoinProxy.h"
#include "support/TestEnv.h"

namespace {

constexpr const char* kWindow = "Win_OfflineWindow/Root/BG/";

class OfflineWindowTest : public GameHarness {
protected:
    // A port that earns, closed for two hours (counted as 300 s), started again.
    void ComeBackAfterTwoHours() {
        Boot();
        std::string message;
        ASSERT_TRUE(ApplyEconomyAction("unlock 1", message)) << message;
        Run(1.0);
        Restart(7200);
        Run(0.6);  // the loading screen fades, the window scales in
    }
    bool Tap(const std::string& control) {
        Gesture g;
        g.path = std::string(kWindow) + control;
        const FingerResult r = Finger::Play(g, [this] { game().Frame(); });
        EXPECT_TRUE(r.ok) << r.message;
        return r.ok;
    }
    static bool Open() { return WindowMgr::Instance().IsOpen("OfflineWindow"); }
    static int CoinsInFlight() {
        return static_cast<int>(engine::Scene::Current().FindObjectsOfType<FxCoinProxy>().size());
    }
};

TEST_F(OfflineWindowTest, OpensAfterALongAbsenceWithTheWholeGamesIncomeForTheTimeAway) {
    ComeBackAfterTwoHours();
    ASSERT_TRUE(Open());
    OfflineWindow* window = OfflineWindow::Instance();
    const double income = FactoryMgr::Instance().FactorysPerSecondIncome();
    ASSERT_GT(income, 0);
    EXPECT_DOUBLE_EQ(window->reward, 300 * income);
    EXPECT_FALSE(window->txtReward->text.empty());
    EXPECT_FALSE(window->btnAD->interactable) << "no video can be shown";
    EXPECT_EQ(window->txtDiamondCost->text, std::to_string(window->diamondCost));
}

TEST_F(OfflineWindowTest, AShortAbsenceOpensNoWindow) {
    Boot();
    std::string message;
    ASSERT_TRUE(ApplyEconomyAction("unlock 1", message));
    Restart(200);
    Run(0.6);
    EXPECT_FALSE(Open());
}

// Collect pays once, diamonds three times, a watched video twice; each way
// closes the window and flies twenty coins. Too few diamonds keep the window
// and pay nothing; the video button does nothing while no video can be shown.
TEST_F(OfflineWindowTest, TheThreeCollectionsPayOnceTwiceAndThreeTimes) {
    struct Case {
        const char* what;
        double diamonds;
        const char* tap;  // the button tapped; null: the video's success callback runs
        int mul;          // 0: nothing paid, the window stays
    };
    const Case cases[] = {
        {"collect", 0, "btnCollect", 1},          {"diamonds", 25, "btnDiamond", 3},
        {"too few diamonds", 3, "btnDiamond", 0}, {"video button without a video", 0, "btnAD", 0},
        {"video watched", 0, nullptr, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameHarness::TearDown();
        GameHarness::SetUp();
        ComeBackAfterTwoHours();
        ASSERT_TRUE(Open());
        CurrencyMgr::Instance().AddDiamond(c.diamonds);
        const double gold = CurrencyMgr::Instance().Gold();
        const double reward = OfflineWindow::Instance()->reward;
        const int cost = OfflineWindow::Instance()->diamondCost;
        if (c.tap)
            Tap(c.tap);
        else
            OfflineWindow::Instance()->SuccessAD();
        game().Frame();
        // Balances are whole numbers.
        EXPECT_EQ(CurrencyMgr::Instance().Gold(), std::nearbyint(gold + reward * c.mul));
        EXPECT_EQ(Open(), c.mul == 0);
        EXPECT_EQ(CurrencyMgr::Instance().Diamond(), c.mul == 3 ? c.diamonds - cost : c.diamonds);
        EXPECT_EQ(CoinsInFlight() > 0, c.mul > 0);
        if (c.mul) {
            EXPECT_LT(CoinsInFlight(), 5) << "the coins set off one by one";
            Run(0.5);
            EXPECT_GT(CoinsInFlight(), 5);
            EXPECT_EQ(OfflineMgr::Instance().Offer().collectedMul, c.mul);
        }
        if (std::string(c.what) == "too few diamonds") {
            EXPECT_TRUE(WindowMgr::Instance().IsOpen("MsgTipWindow")) << "\"Not much diamonds\"";
        }
    }
}

// The player's path from the command line: a first session that earns, a
// second two hours later whose offer is taken by tapping the collect button.
TEST_F(OfflineWindowTest, QuaysideSimTapsTheCollectButtonAfterAnAbsence) {
    const auto dir = TempDir();
    ASSERT_FALSE(dir.empty());
    auto run = [&](const std::string& args) {
        const std::string command = std::string(QS_SIM_EXE) + " --quiet --dump --lang 10 --data-dir " +
                                    dir.string() + " " + args + " 2>/dev/null";
        FILE* pipe = popen(command.c_str(), "r");
        std::string out;
        char buf[4096];
        size_t n;
        while (pipe && (n = fread(buf, 1, sizeof buf, pipe)) > 0) out.append(buf, n);
        EXPECT_EQ(pipe ? pclose(pipe) : -1, 0) << command;
        return nlohmann::json::parse(out, nullptr, false);
    };
    const auto first = run("--now 1767268800 --seconds 2 --do \"unlock 1\"");
    ASSERT_FALSE(first.is_discarded());
    const auto second = run("--now 1767276000 --seconds 2 --at 1 --tap Win_OfflineWindow/Root/BG/btnCollect");
    ASSERT_FALSE(second.is_discarded());
    ASSERT_EQ(second["actions"].size(), 1u);
    EXPECT_TRUE(second["actions"][0]["ok"].get<bool>()) << second["actions"].dump();
    const auto& offer = second["economy"]["offline"]["offer"];
    EXPECT_EQ(offer["collectedMul"], 1);
    EXPECT_EQ(offer["offTime"], 300);
    EXPECT_EQ(second["openWindows"], (nlohmann::json{"MainWindow", "TopDataWindow"}));
    EXPECT_EQ(
        second["economy"]["balances"]["gold"].get<double>(),
        std::nearbyint(first["economy"]["balances"]["gold"].get<double>() + offer["reward"].get<double>()));
    std::filesystem::remove_all(dir);
}

}  // namespace

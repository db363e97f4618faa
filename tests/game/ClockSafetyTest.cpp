// The wall clock as a player can move it: set back, set far ahead, set
// before 1970, while the game is closed or while it runs. Boosts, the daily
// cycle and the start-up must come out right. Each case runs the whole game.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/prefs/PreferenceStore.h"
#include "game/core/GameApp.h"
#include "game/core/Send.h"
#include "game/core/TimeMgr.h"
#include "game/data/SystemLanguage.h"
#include "game/economy/BoostMgr.h"
#include "game/save/LocalSave.h"
#include "support/TestEnv.h"

namespace {

constexpr int64_t kYear = 365 * 86400;

class ClockSafetyTest : public GameHarness {
protected:
    void NextCase() {
        TearDown();
        SetUp();
        dailies = 0;
    }
    int dailies = 0;
    Subscription m_daily;
    void CountDailies() {
        m_daily = Send::RegisterMsg<SendType::RefreshDaily>([this] { ++dailies; });
    }
    static BoostTimer& X2() { return *BoostMgr::Instance().GetTimer(BoostType::Boost_x2); }
    // Seconds left as the game counts them (time stamps are rounded seconds).
    static int64_t Left() { return X2().TotalTime() - TimeMgr::GetTimeStamp(); }
};

// A 3600 s x2 boost (boost row 1) never has more than its length left, and
// time going backwards never gives time back, nor revives a boost that ended.
TEST_F(ClockSafetyTest, TurningTheClockBackNeverLengthensABoost) {
    struct Case {
        const char* name;
        double played;      // seconds of the boost used before the clock moves
        int64_t moved;      // how far the clock moves
        bool whilePlaying;  // moved while the game runs, else while it is closed
        int64_t left;       // seconds left afterwards; -1: not running
    };
    const Case cases[] = {
        {"back a year while closed", 100, -kYear, false, 3500},
        {"back ten seconds while closed", 100, -10, false, 3500},
        {"forward 1000 s while closed", 100, 1000, false, 2500},
        {"ended and saved, then back a year", 3700, -kYear, false, -1},
        {"back a year while playing", 100, -kYear, true, 3500},
        {"ended while playing, then back a year", 3700, -kYear, true, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NextCase();
        Boot();
        BoostMgr::Instance().AddBoost(1, true, false);
        ASSERT_TRUE(X2().inUse);
        ASSERT_EQ(Left(), 3600);
        Run(c.played, 0.5f);
        if (c.whilePlaying) {
            clock().SetUtcSeconds(clock().UtcSeconds() + c.moved);
            Run(2);
        } else {
            Restart(c.moved);
        }
        if (c.left < 0) {
            EXPECT_FALSE(X2().inUse);
            EXPECT_EQ(BoostMgr::Instance().GetTotalMul(), 1);
        } else {
            EXPECT_TRUE(X2().inUse);
            EXPECT_NEAR(static_cast<double>(Left()), static_cast<double>(c.left), 3);
            EXPECT_EQ(BoostMgr::Instance().GetTotalMul(), 2);
        }
        // Back at a normal clock two hours later, the offline reward counts no more boost than there was.
        Restart(2 * 3600);
        for (const auto& [mul, seconds] : BoostMgr::Instance().GetUseTimeDic()) {
            EXPECT_EQ(mul, 2);
            EXPECT_LE(seconds, c.left < 0 ? 0 : c.left + 3);
        }
        if (c.left < 0) {
            EXPECT_TRUE(BoostMgr::Instance().GetUseTimeDic().empty());
        }
    }
}

// An end stamp of 0 means "never used". Under a clock before 1970 every such
// stamp lies in the future; none may count as a running boost.
TEST_F(ClockSafetyTest, ClockBefore1970StartsNoBoost) {
    for (const int64_t when : {int64_t{-100000}, int64_t{-3600}, engine::Clock::kMinUtcSeconds}) {
        SCOPED_TRACE(when);
        NextCase();
        Boot();
        Run(1);
        Restart(when - clock().UtcSeconds());
        ASSERT_NEAR(static_cast<double>(TimeMgr::GetTimeStamp()), static_cast<double>(when), 1);
        Run(3);
        for (const auto& timer : BoostMgr::Instance().TimerList())
            EXPECT_FALSE(timer->inUse) << timer->TypeName();
        EXPECT_EQ(BoostMgr::Instance().GetTotalMul(), 1);
        EXPECT_TRUE(BoostMgr::Instance().GetUseTimeDic().empty());
        Restart(1767268800 - clock().UtcSeconds());
        EXPECT_EQ(BoostMgr::Instance().GetTotalMul(), 1);
        EXPECT_TRUE(BoostMgr::Instance().GetUseTimeDic().empty()) << "no boost time for the offline reward";
    }
}

// Start-up takes a few frames (a table per frame) before the time service
// reads its saved date. No day check may run in between, whatever the
// loading time: it would compare today with 1970, send RefreshDaily and
// overwrite the saved date before it is read.
TEST_F(ClockSafetyTest, NoDayCheckRunsBeforeTheSavedDateIsRead) {
    struct Case {
        const char* name;
        int64_t first, second;  // the clock of the two sessions
        const char* warned;     // logged at the second start-up, or empty
    };
    const Case cases[] = {
        {"a day change while the game was closed", 1767268800, 1767441600, ""},
        {"the clock set back four days", 1767614400, 1767268800, "lies after today"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NextCase();
        clock().SetUtcSeconds(c.first);
        Boot();
        GameApp::FocusChanged(false);
        GameApp::Quit();
        auto store = engine::Prefs::Release();
        GameApp::Shutdown();
        engine::Prefs::Set(std::move(store));
        SetSystemLanguageOverride(Language::English);
        // The second session starts slowly: a tenth of a second per frame.
        clock().SetUtcSeconds(c.second);
        engine::Log::Clear();
        CountDailies();
        GameApp::Boot({});
        int frames = 0;
        for (; frames < 200 && !GameApp::Started(); ++frames) {
            GameApp::Frame(0.1f);
            clock().AdvanceSeconds(0.1);
        }
        ASSERT_TRUE(GameApp::Started());
        ASSERT_GT(frames, 10) << "the start-up must outlast the one-second tick";
        Run(2);
        EXPECT_EQ(dailies, 0) << "a day change found at start-up is recorded, not announced";
        EXPECT_EQ(LocalSave::GetString("LAST_DATE_TIME"),
                  TimeMgr::FormatDate(engine::FromEpochSeconds(c.second / 86400 * 86400)));
        if (*c.warned) {
            EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Warning, c.warned));
        }
    }
}

}  // namespace

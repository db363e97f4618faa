#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "game/core/GameApp.h"
#include "game/core/Send.h"
#include "game/core/StateMachine.h"
#include "game/core/TimeDelayCtrl.h"
#include "game/core/TimeMgr.h"
#include "game/save/LocalSave.h"
#include "support/TestEnv.h"

namespace {

class TimeMgrTest : public FreshProcess {
protected:
    int dailies = 0;
    std::vector<std::string> countdowns;
    Subscriptions subs;
    void Listen() {
        subs.Add(Send::RegisterMsg<SendType::RefreshDaily>([this] { ++dailies; }));
        subs.Add(Send::RegisterMsg<SendType::RefreshSecondTime>(
            [this](const std::string& left) { countdowns.push_back(left); }));
    }
    void Tick(float seconds) {
        engine::Time::Advance(seconds);
        TimeMgr::Instance().Update();
    }
};

TEST_F(TimeMgrTest, DateTextRoundTrips) {
    const std::vector<std::pair<engine::LocalDateTime, std::string>> cases = {
        {{2026, 3, 7, 0, 0, 0}, "3/7/2026 12:00:00 AM"},
        {{2026, 12, 31, 12, 5, 9}, "12/31/2026 12:05:09 PM"},
        {{2027, 1, 2, 23, 59, 59}, "1/2/2027 11:59:59 PM"},
    };
    for (const auto& [date, text] : cases) {
        EXPECT_EQ(TimeMgr::FormatDate(date), text);
        engine::LocalDateTime back;
        ASSERT_TRUE(TimeMgr::ParseDate(text, back)) << text;
        EXPECT_EQ(TimeMgr::FormatDate(back), text);
    }
    engine::LocalDateTime ignored;
    for (const char* bad : {"", "yesterday", "13/1/2026 1:00:00 AM", "1/1/2026 13:00:00 PM"})
        EXPECT_FALSE(TimeMgr::ParseDate(bad, ignored)) << bad;
}

TEST_F(TimeMgrTest, FreshInstallRunsTheDailyCycleOnceStartupIsRecorded) {
    auto& time = TimeMgr::Instance();
    time.Init();
    EXPECT_EQ(time.DayInterval, 1);  // the default is yesterday
    time.CommitStartupDay();
    EXPECT_EQ(time.DayInterval, 0);
    EXPECT_EQ(LocalSave::GetString("LAST_DATE_TIME"), "1/1/2026 12:00:00 AM");
    Listen();
    Tick(1.0f);
    // 12:00 UTC with no offset: twelve hours left today.
    ASSERT_EQ(countdowns.size(), 1u);
    EXPECT_EQ(countdowns[0], "12:00:00");
}

TEST_F(TimeMgrTest, CrossingMidnightSendsRefreshDailyExactlyOnce) {
    auto& time = TimeMgr::Instance();
    time.Init();
    time.CommitStartupDay();
    Listen();
    clock().SetUtcSeconds(1767268800 + 12 * 3600 - 2);  // 23:59:58
    Tick(1.0f);
    EXPECT_EQ(countdowns.back(), "00:00:02");
    clock().AdvanceSeconds(3);
    Tick(1.0f);
    Tick(1.0f);
    Tick(1.0f);
    EXPECT_EQ(dailies, 1);
    EXPECT_EQ(LocalSave::GetString("LAST_DATE_TIME"), "1/2/2026 12:00:00 AM");
    EXPECT_EQ(countdowns.back(), "23:59:59");
}

// A stored date after today was written under a clock set ahead. Kept, it
// would hold the daily cycle back until that day comes (for good after a run
// a century ahead): today replaces it, and no daily reset is paid for it.
TEST_F(TimeMgrTest, StoredDateAfterTodayIsReplacedByTodayWithoutADailyReset) {
    struct Case {
        const char* name;
        const char* stored;  // at start-up; empty: stored today, then the clock goes back while playing
        int64_t clockBack;   // seconds the clock goes back while playing
        const char* today;
    };
    const Case cases[] = {
        {"four days ahead", "1/5/2026 12:00:00 AM", 0, "1/1/2026 12:00:00 AM"},
        {"a century ahead", "1/1/2126 12:00:00 AM", 0, "1/1/2026 12:00:00 AM"},
        {"the clock set back two days while playing", "", 2 * 86400, "12/30/2025 12:00:00 AM"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameApp::Shutdown();
        LocalSave::DeleteAll();
        clock().SetUtcSeconds(1767268800);  // 2026-01-01 12:00
        dailies = 0;
        countdowns.clear();
        if (*c.stored) LocalSave::SetString("LAST_DATE_TIME", c.stored);
        auto& time = TimeMgr::Instance();
        time.Init();
        time.CommitStartupDay();
        Listen();
        Tick(1.0f);
        clock().SetUtcSeconds(clock().UtcSeconds() - c.clockBack);
        Tick(1.0f);
        EXPECT_EQ(dailies, 0);
        EXPECT_EQ(time.DayInterval, 0);
        EXPECT_EQ(LocalSave::GetString("LAST_DATE_TIME"), c.today);
        EXPECT_EQ(countdowns.back(), "12:00:00") << "the countdown runs to the next midnight";
        // The daily cycle runs on from today: the next midnight resets once.
        clock().AdvanceSeconds(12 * 3600);
        Tick(1.0f);
        Tick(1.0f);
        EXPECT_EQ(dailies, 1);
    }
}

// The time service has no saved date to count against before Init (the
// loading screen runs for a few frames first): no day check, no countdown.
TEST_F(TimeMgrTest, NothingIsCheckedBeforeInit) {
    LocalSave::SetString("LAST_DATE_TIME", "12/25/2025 12:00:00 AM");
    Listen();
    for (int i = 0; i < 5; ++i) Tick(1.0f);
    EXPECT_EQ(dailies, 0);
    EXPECT_TRUE(countdowns.empty());
    EXPECT_FALSE(TimeMgr::Instance().IsDayInterval());
    EXPECT_EQ(LocalSave::GetString("LAST_DATE_TIME"), "12/25/2025 12:00:00 AM");
    TimeMgr::Instance().Init();
    EXPECT_EQ(TimeMgr::Instance().DayInterval, 7) << "the days away are still there for the managers' Init";
}

TEST_F(TimeMgrTest, SecondTickDropsTheRemainder) {
    TimeMgr::Instance().Init();
    TimeMgr::Instance().CommitStartupDay();
    Listen();
    Tick(0.7f);
    Tick(0.7f);  // 1.4 s: one tick, the extra 0.4 s is dropped
    Tick(0.7f);
    EXPECT_EQ(countdowns.size(), 1u);
    Tick(0.3f);
    EXPECT_EQ(countdowns.size(), 2u);
}

TEST_F(TimeMgrTest, TimeStampsAreWholeUtcSeconds) {
    clock().SetUtcSeconds(1767268800);
    clock().AdvanceSeconds(0.6);
    EXPECT_EQ(TimeMgr::GetTimeStamp(true), 1767268801);  // rounded to the nearest second
    EXPECT_EQ(TimeMgr::GetTimeStamp(false), 1767268800600);
    clock().SetOffsetSeconds(3600);
    EXPECT_EQ(TimeMgr::GetTimeStampNow(true), 1767268801 + 3600);
}

TEST(StateMachineTest, SwitchingToTheCurrentStateRunsBothCallbacks) {
    enum class S { A, B };
    StateMachine<S> sm;
    std::vector<std::string> calls;
    sm.stateExit = [&](S s) { calls.push_back(s == S::A ? "exitA" : "exitB"); };
    sm.stateEnter = [&](S s) { calls.push_back(s == S::A ? "enterA" : "enterB"); };
    sm.SetBeginState(S::B);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(sm.m_prviousState, S::A);
    sm.SwitchState(S::B);
    EXPECT_EQ(calls, (std::vector<std::string>{"exitB", "enterB"}));
    EXPECT_EQ(sm.m_prviousState, S::B);
}

class DelayTest : public FreshProcess {};

TEST_F(DelayTest, SameDelayFiresInListOrderAndChangeWorldDropsMarkedCalls) {
    auto* ctrl = TimeDelayCtrl::Instance();
    std::vector<std::string> fired;
    ctrl->AddDelay(
        0.5f, [&] { fired.push_back("first"); }, false);
    ctrl->AddDelay(
        0.5f, [&] { fired.push_back("second"); }, false);
    ctrl->AddDelay(
        0.5f, [&] { fired.push_back("dropped"); }, true);
    ctrl->ChangeWorldAllStop();
    for (int i = 0; i < 4; ++i) {
        engine::Time::Advance(0.2f);
        ctrl->Update();
    }
    EXPECT_EQ(fired, (std::vector<std::string>{"first", "second"}));
    // Fired and dropped proxies are idle and reused; the list does not grow.
    ctrl->AddDelay(
        1.0f, [] {}, false);
    EXPECT_EQ(ctrl->Count(), 3u);
}

// A call made during a frame waits its whole time from the next frame on,
// whether it was made before or after the scheduler's tick of that frame.
TEST_F(DelayTest, ACallCountsFromTheFrameAfterItWasMade) {
    auto* ctrl = TimeDelayCtrl::Instance();
    for (const bool beforeTick : {true, false}) {
        int frames = 0;
        bool ran = false;
        engine::Time::Advance(0.1f);
        if (!beforeTick) ctrl->Update();
        ctrl->AddDelay(0.3f, [&] { ran = true; });
        if (beforeTick) ctrl->Update();
        while (!ran && frames < 10) {
            engine::Time::Advance(0.1f);
            ctrl->Update();
            ++frames;
        }
        EXPECT_EQ(frames, 3) << (beforeTick ? "made before the tick" : "made after the tick");
    }
}

TEST_F(DelayTest, StoppedCallNeverRunsAndIntervalGateOpensOnSchedule) {
    auto* ctrl = TimeDelayCtrl::Instance();
    bool ran = false;
    TimeDelayProxy* p = ctrl->AddDelay(0.1f, [&] { ran = true; });
    ctrl->StopDelay(p);
    engine::Time::Advance(1.0f);
    ctrl->Update();
    EXPECT_FALSE(ran);

    TimeIntervalProxy gate(1.0f, true);
    EXPECT_TRUE(gate.CanCheck);  // starts open
    gate.CanCheck = false;
    gate.m_Update(0.6f);
    EXPECT_FALSE(gate.CanCheck);
    gate.m_Update(0.6f);
    EXPECT_TRUE(gate.CanCheck);
}

}  // namespace

// The wall clock of tests and of the simulator: steps shorter than a
// millisecond are carried, so simulated time and wall time agree.
TEST(FakeClockTest, StepsAreCarriedNotTruncated) {
    for (const double step : {1.0 / 30, 1.0 / 60, 1.0 / 7, 0.0004, 0.25}) {
        engine::FakeClock clock(1767268800);
        const long steps = std::lround(1000 / step);
        for (long i = 0; i < steps; ++i) clock.AdvanceSeconds(step);
        EXPECT_NEAR(static_cast<double>(clock.UtcMilliseconds() - 1767268800000), steps * step * 1000, 1.0)
            << "step " << step;
    }
    engine::FakeClock clock(100);
    clock.AdvanceSeconds(-0.0005);
    clock.AdvanceSeconds(-0.0005);
    EXPECT_EQ(clock.UtcMilliseconds(), 99999) << "backwards steps carry too";
}

// Every clock value stays within years 1 to 9999: stamps fit in
// milliseconds, sums of stamps cannot overflow, date text reads back.
TEST(FakeClockTest, ValuesOutsideTheSupportedSpanAreClamped) {
    using engine::Clock;
    struct Case {
        const char* name;
        std::function<void(engine::FakeClock&)> move;
        int64_t seconds;
    };
    const Case cases[] = {
        {"set to the largest 64-bit value", [](engine::FakeClock& c) { c.SetUtcSeconds(INT64_MAX); },
         Clock::kMaxUtcSeconds},
        {"set to the smallest", [](engine::FakeClock& c) { c.SetUtcSeconds(INT64_MIN); },
         Clock::kMinUtcSeconds},
        {"advanced by 1e19 s", [](engine::FakeClock& c) { c.AdvanceSeconds(1e19); }, Clock::kMaxUtcSeconds},
        {"advanced by -inf", [](engine::FakeClock& c) { c.AdvanceSeconds(-INFINITY); },
         Clock::kMinUtcSeconds},
        {"advanced by NaN", [](engine::FakeClock& c) { c.AdvanceSeconds(NAN); }, 1767268800},
        {"a century ahead, then 1e15 s more",
         [](engine::FakeClock& c) {
             c.SetUtcSeconds(4923000000);
             c.AdvanceSeconds(1e15);
         },
         Clock::kMaxUtcSeconds},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::FakeClock clock(1767268800, 14 * 3600);
        c.move(clock);
        EXPECT_EQ(clock.UtcSeconds(), c.seconds);
        const engine::LocalDateTime local = clock.LocalNow();
        EXPECT_GE(local.year, 1);
        EXPECT_LE(local.year, 9999);
        engine::LocalDateTime back;
        EXPECT_TRUE(TimeMgr::ParseDate(TimeMgr::FormatDate(local), back));
    }
    EXPECT_EQ(engine::FakeClock(static_cast<int64_t>(1e17)).UtcSeconds(), Clock::kMaxUtcSeconds);
    EXPECT_EQ(engine::FakeClock(0, INT64_MAX).LocalOffsetSeconds(), Clock::kMaxOffsetSeconds);
}

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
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

TEST_F(TimeMgrTest, ClockSetBackWaitsForTheStoredDate) {
    LocalSave::SetString("LAST_DATE_TIME", "1/5/2026 12:00:00 AM");
    auto& time = TimeMgr::Instance();
    time.Init();
    EXPECT_EQ(time.DayInterval, -4);
    time.CommitStartupDay();
    EXPECT_EQ(LocalSave::GetString("LAST_DATE_TIME"), "1/5/2026 12:00:00 AM");
    Listen();
    Tick(1.0f);
    EXPECT_EQ(dailies, 0);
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

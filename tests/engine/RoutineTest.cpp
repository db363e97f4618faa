// Routines: the waits, stopping by handle, name and owner, and routines that
// start or stop routines while the runner is ticking.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Routine.h"

using namespace engine;

namespace {

class RoutineTest : public ::testing::Test {
protected:
    RoutineRunner runner;
    std::vector<std::string> log;
    void Tick(float dt = 0.1f, float unscaled = 0.1f) { runner.Tick(dt, unscaled); }
};

Routine Steps(std::vector<std::string>* log, std::string tag, int steps) {
    for (int i = 0; i < steps; ++i) {
        log->push_back(tag + std::to_string(i));
        co_yield WaitFrame{};
    }
    log->push_back(tag + "end");
}

Routine Wait(std::vector<std::string>* log, RoutineWait wait) {
    log->push_back("before");
    if (auto* w = std::get_if<WaitSeconds>(&wait))
        co_yield *w;
    else if (auto* r = std::get_if<WaitSecondsRealtime>(&wait))
        co_yield *r;
    else if (auto* u = std::get_if<WaitUntil>(&wait))
        co_yield *u;
    else if (auto* h = std::get_if<WaitRoutine>(&wait))
        co_yield *h;
    else
        co_yield WaitFrame{};
    log->push_back("after");
}

}  // namespace

TEST_F(RoutineTest, FirstStepRunsAtStartThenOneStepPerTick) {
    RoutineHandle h = runner.Start(Steps(&log, "a", 2), "a");
    EXPECT_EQ(log, (std::vector<std::string>{"a0"}));
    EXPECT_TRUE(runner.IsRunning(h));
    Tick();
    Tick();
    EXPECT_EQ(log, (std::vector<std::string>{"a0", "a1", "aend"}));
    EXPECT_FALSE(runner.IsRunning(h));
    EXPECT_EQ(runner.Count(), 0u);
}

TEST_F(RoutineTest, RoutineThatEndsInItsFirstStepLeavesNothingBehind) {
    RoutineHandle h = runner.Start(Steps(&log, "a", 0));
    EXPECT_TRUE(h);
    EXPECT_FALSE(runner.IsRunning(h));
    EXPECT_EQ(runner.Count(), 0u);
    EXPECT_FALSE(runner.Start(Routine{}));
}

TEST_F(RoutineTest, WaitSecondsUsesScaledTimeAndRealtimeUsesUnscaled) {
    runner.Start(Wait(&log, WaitSeconds{0.25f}));
    runner.Start(Wait(&log, WaitSecondsRealtime{0.25f}));
    log.clear();
    // Game time stands still (time scale 0): only the real-time wait advances.
    Tick(0, 0.1f);
    Tick(0, 0.1f);
    EXPECT_TRUE(log.empty());
    Tick(0, 0.1f);
    EXPECT_EQ(log, (std::vector<std::string>{"after"}));
    Tick(0.2f, 0.2f);
    Tick(0.2f, 0.2f);
    EXPECT_EQ(log.size(), 2u);
}

TEST_F(RoutineTest, WaitUntilAndWaitRoutine) {
    bool ready = false;
    runner.Start(Wait(&log, WaitUntil{[&] { return ready; }}));
    RoutineHandle inner = runner.Start(Steps(&log, "in", 2));
    runner.Start(Wait(&log, WaitRoutine{inner}));
    log.clear();
    Tick();
    EXPECT_EQ(log, (std::vector<std::string>{"in1"}));
    ready = true;
    Tick();
    // In start order: the condition is met, the inner routine ends, and the
    // waiter sees it gone in the same tick because it comes later in the list.
    EXPECT_EQ(log, (std::vector<std::string>{"in1", "after", "inend", "after"}));
}

TEST_F(RoutineTest, StopByHandleNameAndOwner) {
    int owner = 0;
    RoutineHandle a = runner.Start(Steps(&log, "a", 5), "a");
    runner.Start(Steps(&log, "b", 5), "b");
    runner.Start(Steps(&log, "b", 5), "b");
    runner.Start(Steps(&log, "c", 5), "c", &owner);
    EXPECT_TRUE(runner.Stop(a));
    EXPECT_FALSE(runner.Stop(a));
    EXPECT_EQ(runner.Stop("b"), 2);
    EXPECT_EQ(runner.StopOwner(&owner), 1);
    EXPECT_EQ(runner.Count(), 0u);
    log.clear();
    Tick();
    EXPECT_TRUE(log.empty());
}

namespace {
Routine StopsItself(RoutineRunner* runner, std::vector<std::string>* log) {
    log->push_back("one");
    co_yield WaitFrame{};
    runner->Stop("self");
    log->push_back("rest of the step");
    co_yield WaitFrame{};
    log->push_back("never");
}

Routine Starter(RoutineRunner* runner, std::vector<std::string>* log) {
    co_yield WaitFrame{};
    runner->Start(Steps(log, "child", 1), "child");
    co_yield WaitFrame{};
}
}  // namespace

TEST_F(RoutineTest, RoutineStoppingItselfFinishesItsStepAndNeverResumes) {
    runner.Start(StopsItself(&runner, &log), "self");
    Tick();
    Tick();
    Tick();
    EXPECT_EQ(log, (std::vector<std::string>{"one", "rest of the step"}));
    EXPECT_EQ(runner.Count(), 0u);
}

TEST_F(RoutineTest, RoutineStartedDuringATickRunsItsFirstStepAtOnceAndTheNextOnTheNextTick) {
    runner.Start(Starter(&runner, &log));
    Tick();
    EXPECT_EQ(log, (std::vector<std::string>{"child0"}));
    Tick();
    EXPECT_EQ(log, (std::vector<std::string>{"child0", "childend"}));
}

namespace {
// Asks the runner to stop its own owner's routines while still in its first step.
Routine StopsOwnerAtOnce(RoutineRunner* runner, const void* owner, std::vector<std::string>* log) {
    runner->StopOwner(owner);
    co_yield WaitFrame{};
    log->push_back("resumed");
}
}  // namespace

TEST_F(RoutineTest, StopDuringTheFirstStepAlsoStopsTheRoutineBeingStarted) {
    int owner = 0;
    runner.Start(StopsOwnerAtOnce(&runner, &owner, &log), "x", &owner);
    EXPECT_EQ(runner.Count(), 0u);
    Tick();
    EXPECT_TRUE(log.empty());
}

TEST_F(RoutineTest, ClearStopsEverything) {
    runner.Start(Steps(&log, "a", 3));
    runner.Start(Steps(&log, "b", 3));
    runner.Clear();
    EXPECT_EQ(runner.Count(), 0u);
    log.clear();
    Tick();
    EXPECT_TRUE(log.empty());
}

namespace {
// Counts its frames alive: the guard lives in the coroutine's frame.
std::vector<int> g_freed;  // the start numbers of frames freed, in order
struct FrameGuard {
    int* alive;
    int number;
    FrameGuard(int* a, int n) : alive(a), number(n) { ++*alive; }
    ~FrameGuard() {
        --*alive;
        g_freed.push_back(number);
    }
};
Routine Guarded(int* alive, std::vector<std::string>* log, std::string tag, int number = 0) {
    FrameGuard guard(alive, number);
    for (;;) {
        co_yield WaitFrame{};
        log->push_back(tag);
    }
}
// Stops the routines of `owner` on its first tick.
Routine StopsOwnerLater(RoutineRunner* runner, const void* owner, int* alive, int* aliveAtStop) {
    co_yield WaitFrame{};
    runner->StopOwner(owner);
    *aliveAtStop = *alive;
}
}  // namespace

// Hundreds of routines of many owners, stopped owner by owner in another
// order: each stop ends exactly that owner's routines and frees their frames
// (at once, or after the tick when asked during one), and the others keep
// running in the order they were started.
TEST_F(RoutineTest, StoppingOwnersAmongManyEndsOnlyTheirsAndFreesTheirFrames) {
    constexpr int kOwners = 40, kEach = 10;
    int owners[kOwners] = {};
    int alive = 0;
    std::vector<RoutineHandle> handles;
    for (int i = 0; i < kOwners * kEach; ++i)
        handles.push_back(
            runner.Start(Guarded(&alive, &log, std::to_string(i % kOwners), i), {}, &owners[i % kOwners]));
    EXPECT_EQ(alive, kOwners * kEach);
    for (int k = 0; k < kOwners / 2; ++k) {
        const int owner = (k * 7) % kOwners;  // 0, 7, 14, ...: every owner once, out of order
        g_freed.clear();
        EXPECT_EQ(runner.StopOwner(&owners[owner]), kEach) << owner;
        std::vector<int> inStartOrder;
        for (int i = 0; i < kEach; ++i) inStartOrder.push_back(owner + i * kOwners);
        EXPECT_EQ(g_freed, inStartOrder) << "frames freed at once, in start order";
        EXPECT_EQ(runner.StopOwner(&owners[owner]), 0) << owner;
        EXPECT_FALSE(runner.IsRunning(handles[owner])) << owner;
    }
    EXPECT_EQ(runner.Count(), static_cast<size_t>(kOwners / 2 * kEach));
    EXPECT_EQ(alive, kOwners / 2 * kEach);
    std::vector<std::string> want;
    for (int i = 0; i < kOwners * kEach; ++i)
        if (runner.IsRunning(handles[i])) want.push_back(std::to_string(i % kOwners));
    EXPECT_EQ(want.size(), runner.Count());
    Tick();
    EXPECT_EQ(log, want);

    // Asked during a tick: the frames go when the tick is over.
    int stopper = 0, aliveAtStop = -1;
    const int last = static_cast<int>(want.size()) > 0 ? std::stoi(want.back()) : 0;
    runner.Start(StopsOwnerLater(&runner, &owners[last], &alive, &aliveAtStop), {}, &stopper);
    const int before = alive;
    Tick();
    EXPECT_EQ(aliveAtStop, before);
    EXPECT_EQ(alive, before - kEach);
    EXPECT_EQ(runner.Count(), static_cast<size_t>(kOwners / 2 * kEach - kEach));
    runner.Clear();
    EXPECT_EQ(alive, 0);
}

namespace {
// A frame whose destructor stops routines by name and starts a new one: code
// that runs while the runner is freeing frames.
struct Meddler {
    RoutineRunner* runner;
    std::vector<std::string>* log;
    ~Meddler() {
        runner->Stop("victim");
        runner->Start(Steps(log, "heir", 1), "heir");
    }
};
Routine Meddling(RoutineRunner* runner, std::vector<std::string>* log) {
    Meddler m{runner, log};
    for (;;) co_yield WaitFrame{};
}
}  // namespace

// Stopping routines whose frames stop and start others, by every way of
// stopping: each ends in a sound state, the heirs run and the victims do not.
TEST_F(RoutineTest, FramesThatStopAndStartRoutinesAsTheyAreFreedLeaveTheRunnerSound) {
    int owner = 0;
    for (int way = 0; way < 4; ++way) {
        SCOPED_TRACE(way);
        runner.Clear();
        log.clear();
        for (int i = 0; i < 20; ++i) runner.Start(Steps(&log, "v", 100), "victim");
        for (int i = 0; i < 3; ++i) runner.Start(Meddling(&runner, &log), "meddler", &owner);
        const size_t before = runner.Count();
        EXPECT_EQ(before, 23u);
        if (way == 0) {
            EXPECT_EQ(runner.StopOwner(&owner), 3);
        } else if (way == 1) {
            EXPECT_EQ(runner.Stop("meddler"), 3);
        } else if (way == 2) {
            runner.Clear();
        } else {
            // Asked by a routine during a tick: the frames go when the tick is over.
            int unused = 0, seen = 0;
            runner.Start(StopsOwnerLater(&runner, &owner, &unused, &seen), "stopper");
            runner.Tick(0.1f, 0.1f);  // the victims step once, the stopper stops the meddlers and ends
            log.clear();
        }
        EXPECT_EQ(runner.Count(), 3u) << "three heirs, no victim";
        log.clear();
        runner.Tick(0.1f, 0.1f);
        EXPECT_EQ(log, (std::vector<std::string>{"heirend", "heirend", "heirend"}))
            << "heirs run, victims do not";
    }
    runner.Clear();
}

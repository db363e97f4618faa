#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Singleton.h"
#include "game/core/Send.h"
#include "game/data/RefEnums.h"
#include "support/TestEnv.h"

namespace {

// A subscriber that records what it received and can act on the bus while handling.
struct Listener {
    Listener(std::vector<std::string>* l, std::string n) : log(l), name(std::move(n)) {}
    std::vector<std::string>* log = nullptr;
    std::string name;
    std::function<void()> during;
    Subscriptions subs;

    void OnGold(double delta, double) {
        log->push_back(name + ":" + std::to_string(static_cast<int>(delta)));
        if (during) during();
    }
    void OnAny() {
        log->push_back(name);
        if (during) during();
    }
    void Listen(SendType id);
};

void Listener::Listen(SendType id) {
    // Only the ids the cases use: each registration names its id at compile time.
    if (id == SendType::GoldChange)
        subs.Add(Send::RegisterMsg<SendType::GoldChange, &Listener::OnGold>(this));
    if (id == SendType::LangChange) subs.Add(Send::RegisterMsg<SendType::LangChange, &Listener::OnAny>(this));
    if (id == SendType::DiamondChange)
        subs.Add(Send::RegisterMsg<SendType::DiamondChange, &Listener::OnAny>(this));
}

class BusTest : public FreshProcess {
protected:
    std::vector<std::string> log;
    void Expect(std::vector<std::string> expected) {
        EXPECT_EQ(log, expected);
        log.clear();
    }
};

TEST_F(BusTest, DeliversInRegistrationOrderAndOnlyOncePerHandler) {
    Listener a{&log, "a"}, b{&log, "b"};
    b.Listen(SendType::GoldChange);
    a.Listen(SendType::GoldChange);
    b.Listen(SendType::GoldChange);  // same object and method: an empty handle, dropped
    EXPECT_EQ(b.subs.Size(), 1u);
    Send::SendMsg<SendType::GoldChange>(5.0, 5.0);
    Expect({"b:5", "a:5"});
}

TEST_F(BusTest, DroppingAHandleUnsubscribesAndUnknownIdsAreHarmless) {
    Listener a{&log, "a"};
    Subscription one = Send::RegisterMsg<SendType::FactoryChange, &Listener::OnAny>(&a);
    EXPECT_TRUE(one.Active());
    one.Reset();
    EXPECT_FALSE(one.Active());
    one.Reset();  // twice: harmless
    Send::SendMsg<SendType::FactoryChange>();
    Expect({});
    EXPECT_TRUE(Send::Instance().HasList(SendType::FactoryChange));  // the emptied list stays
    EXPECT_EQ(Send::Instance().HandlerCount(SendType::FactoryChange), 0u);
    Send::SendMsg<SendType::FloorUnlock>();  // nobody ever subscribed: harmless
    EXPECT_FALSE(Send::Instance().HasList(SendType::FloorUnlock));

    // A handle moved away from keeps nothing; the one moved to unsubscribes.
    Subscription first = Send::RegisterMsg<SendType::FactoryChange, &Listener::OnAny>(&a);
    Subscription second = std::move(first);
    first.Reset();
    Send::SendMsg<SendType::FactoryChange>();
    Expect({"a"});
    second = Subscription();
    Send::SendMsg<SendType::FactoryChange>();
    Expect({});
}

TEST_F(BusTest, ClearingTheMemberUnsubscribesEverything) {
    Listener a{&log, "a"};
    for (SendType id : {SendType::GoldChange, SendType::LangChange, SendType::DiamondChange}) a.Listen(id);
    for (SendType id : {SendType::GoldChange, SendType::LangChange, SendType::DiamondChange}) a.Listen(id);
    EXPECT_EQ(a.subs.Size(), 3u);  // subscribing again while subscribed adds nothing
    Send::SendMsg<SendType::GoldChange>(1.0, 1.0);
    Send::SendMsg<SendType::LangChange>();
    Expect({"a:1", "a"});

    a.subs.Clear();
    EXPECT_TRUE(a.subs.Empty());
    for (SendType id : {SendType::GoldChange, SendType::LangChange, SendType::DiamondChange})
        EXPECT_EQ(Send::Instance().HandlerCount(id), 0u) << SendTypeName(id);
    Send::SendMsg<SendType::GoldChange>(1.0, 1.0);
    Send::SendMsg<SendType::LangChange>();
    Send::SendMsg<SendType::DiamondChange>();
    Expect({});

    a.Listen(SendType::LangChange);  // cleared, it may subscribe again
    Send::SendMsg<SendType::LangChange>();
    Expect({"a"});
}

TEST_F(BusTest, HandlersRemovedDuringASendAreNotCalledAndAddedOnesWait) {
    Listener self{&log, "self"}, late{&log, "late"}, removed{&log, "removed"};
    self.during = [&] {
        self.subs.Clear();  // the handler now running: it finishes safely
        removed.subs.Clear();
        late.Listen(SendType::LangChange);
    };
    self.Listen(SendType::LangChange);
    removed.Listen(SendType::LangChange);
    Send::SendMsg<SendType::LangChange>();
    Expect({"self"});
    Send::SendMsg<SendType::LangChange>();
    Expect({"late"});
    EXPECT_EQ(Send::Instance().HandlerCount(SendType::LangChange), 1u);
}

TEST_F(BusTest, AnObjectDestroyedDuringASendIsNotCalled) {
    // The first handler destroys a later subscriber: its handle goes with it,
    // and the send must not reach the freed object.
    Listener killer{&log, "killer"};
    auto victim = std::make_unique<Listener>(&log, "victim");
    Listener after{&log, "after"};
    killer.during = [&] { victim.reset(); };
    killer.Listen(SendType::GoldChange);
    victim->Listen(SendType::GoldChange);
    after.Listen(SendType::GoldChange);
    Send::SendMsg<SendType::GoldChange>(2.0, 2.0);
    Expect({"killer:2", "after:2"});
    EXPECT_EQ(Send::Instance().HandlerCount(SendType::GoldChange), 2u);
}

TEST_F(BusTest, NestedSendsAreDeliveredAtOnce) {
    Listener outer{&log, "outer"}, inner{&log, "inner"};
    outer.during = [&] { Send::SendMsg<SendType::DiamondChange>(); };
    outer.Listen(SendType::GoldChange);
    inner.Listen(SendType::DiamondChange);
    Send::SendMsg<SendType::GoldChange>(1.0, 1.0);
    Expect({"outer:1", "inner"});
}

TEST_F(BusTest, RemovalInsideANestedSendOfTheSameIdHoldsForTheOuterOne) {
    Listener a{&log, "a"}, b{&log, "b"}, c{&log, "c"};
    bool nested = false;
    a.during = [&] {
        if (nested) return;
        nested = true;
        Send::SendMsg<SendType::LangChange>();
    };
    b.during = [&] { c.subs.Clear(); };
    a.Listen(SendType::LangChange);
    b.Listen(SendType::LangChange);
    c.Listen(SendType::LangChange);
    Send::SendMsg<SendType::LangChange>();
    // a, then the nested send (a, b removing c), then the outer send goes on with b.
    Expect({"a", "a", "b", "b"});
    Send::SendMsg<SendType::LangChange>();
    Expect({"a", "b"});
}

TEST_F(BusTest, AHandleThatOutlivesTheBusIsHarmless) {
    Listener a{&log, "a"};
    a.Listen(SendType::LangChange);
    Subscription loose = Send::RegisterMsg<SendType::GoldChange, &Listener::OnGold>(&a);
    engine::SingletonRegistry::ResetAll();  // the bus goes, the handles stay
    EXPECT_FALSE(loose.Active());
    EXPECT_FALSE(Send::HasInstance());
    Send::SendMsg<SendType::LangChange>();  // no bus: nothing happens, none is made
    EXPECT_FALSE(Send::HasInstance());

    // A new bus: the old handles neither reach it nor remove what is subscribed there.
    Listener b{&log, "b"};
    b.Listen(SendType::LangChange);
    a.subs.Clear();
    loose.Reset();
    Send::SendMsg<SendType::LangChange>();
    Expect({"b"});
    EXPECT_EQ(Send::Instance().HandlerCount(SendType::LangChange), 1u);
}

TEST_F(BusTest, ABusTornDownDuringASendFinishesItSafely) {
    Listener first{&log, "first"}, second{&log, "second"};
    first.during = [] { engine::SingletonRegistry::ResetAll(); };
    first.Listen(SendType::LangChange);
    second.Listen(SendType::LangChange);
    Send::SendMsg<SendType::LangChange>();
    // Both were subscribed when the send began and neither let go.
    Expect({"first", "second"});
    EXPECT_FALSE(Send::HasInstance());
    first.subs.Clear();
    second.subs.Clear();
}

TEST_F(BusTest, PayloadsArriveTyped) {
    double delta = 0, balance = 0;
    std::string left;
    MissionType kind = MissionType::Spend;
    double amount = 0;
    int extra = -1;
    engine::Vector3 at;
    int lookedAt = 0, ignored = 0;
    Subscriptions subs;
    subs.Add(Send::RegisterMsg<SendType::GoldChange>([&](double d, double g) {
        delta = d;
        balance = g;
    }));
    subs.Add(Send::RegisterMsg<SendType::GoldChange>([&] { ++ignored; }));  // the payload is not needed
    subs.Add(Send::RegisterMsg<SendType::RefreshSecondTime>([&](const std::string& s) { left = s; }));
    subs.Add(Send::RegisterMsg<SendType::MissionValueAdd>([&](MissionType t, double v, int i) {
        kind = t;
        amount = v;
        extra = i;
    }));
    subs.Add(Send::RegisterMsg<SendType::CameraLookPos>([&](const engine::Vector3& pos, const MsgDone& done) {
        at = pos;
        if (done) done();
    }));

    Send::SendMsg<SendType::GoldChange>(2.5, 2.0);
    EXPECT_EQ(delta, 2.5);
    EXPECT_EQ(balance, 2.0);
    EXPECT_EQ(ignored, 1);
    Send::SendMsg<SendType::RefreshSecondTime>("12:00:00");  // a literal arrives as std::string
    EXPECT_EQ(left, "12:00:00");
    Send::SendMsg<SendType::MissionValueAdd>(MissionType::Earn, 7.0, 3);
    EXPECT_EQ(kind, MissionType::Earn);
    EXPECT_EQ(amount, 7.0);
    EXPECT_EQ(extra, 3);
    Send::SendMsg<SendType::CameraLookPos>(engine::Vector3{1, 2, 3}, [&] { ++lookedAt; });
    Send::SendMsg<SendType::CameraLookPos>(engine::Vector3{4, 5, 6}, nullptr);  // no callback
    EXPECT_EQ(at.x, 4);
    EXPECT_EQ(lookedAt, 1);
}

// What the compiler accepts: the declared types in order, converted without narrowing.
template <SendType Id, class... A>
concept Sendable = requires(A&&... a) {
    Send::SendMsg<Id>(static_cast<A&&>(a)...);
};
template <SendType Id, class F>
concept Subscribable = requires(F f) {
    Send::RegisterMsg<Id>(f);
};

static_assert(Sendable<SendType::GoldChange, double, double>);
static_assert(Sendable<SendType::GoldChange, float, double>);  // widening is fine
static_assert(!Sendable<SendType::GoldChange, double>);        // one short
static_assert(!Sendable<SendType::GoldChange, double, double, double>);
static_assert(!Sendable<SendType::GoldChange, int, double>);  // an int is not silently a double
static_assert(!Sendable<SendType::LoadingProgress, double>);  // nor a double a float
static_assert(!Sendable<SendType::ADCarBack, int>);           // nor a number an enumeration
static_assert(!Sendable<SendType::AutoCollectOpen, int>);
static_assert(Sendable<SendType::RefreshSecondTime, const char (&)[9]>);
static_assert(!Sendable<SendType::RefreshSecondTime, std::string_view>);
static_assert(Sendable<SendType::FactoryChange>);
static_assert(!Sendable<SendType::FactoryChange, int>);

using GoldHandler = void (*)(double, double);
static_assert(Subscribable<SendType::GoldChange, GoldHandler>);
static_assert(Subscribable<SendType::GoldChange, void (*)(const double&, double)>);
static_assert(Subscribable<SendType::GoldChange, void (*)()>);
static_assert(!Subscribable<SendType::GoldChange, void (*)(double)>);           // a prefix is not enough
static_assert(!Subscribable<SendType::GoldChange, void (*)(int, int)>);         // other types
static_assert(!Subscribable<SendType::GoldChange, void (*)(double&, double)>);  // may not change it
static_assert(!Subscribable<SendType::FactoryChange, GoldHandler>);
static_assert(!Subscribable<SendType::GoldChange, decltype([](auto, auto) {})>);  // types must be named

TEST(SendTypeTest, EveryIdHasItsName) {
    int named = 0;
    for (int id = 1; id <= kSendTypeCount; ++id) named += !SendTypeName(static_cast<SendType>(id)).empty();
    EXPECT_EQ(named, 109);
    EXPECT_EQ(SendTypeName(SendType::RefreshLeftPanelLayout), "RefreshLeftPanelLayout");
    EXPECT_EQ(SendTypeName(SendType::SaveProblem), "SaveProblem");
    EXPECT_EQ(static_cast<int>(SendType::SaveGame), 44);
    EXPECT_EQ(SendTypeName(static_cast<SendType>(0)), "");
}

}  // namespace

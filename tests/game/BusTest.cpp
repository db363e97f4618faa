#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/core/Send.h"
#include "support/TestEnv.h"

namespace {

// A subscriber that records what it received and can act on the bus while handling.
struct Listener {
    Listener(std::vector<std::string>* l, std::string n) : log(l), name(std::move(n)) {}
    std::vector<std::string>* log = nullptr;
    std::string name;
    std::function<void()> during;
    void OnMsg(const MsgArgs& args) {
        log->push_back(name + (args.empty() ? "" : ":" + std::to_string(MsgArg<int>(args, 0))));
        if (during) during();
    }
    BroadcastCallBack Handler() { return BroadcastCallBack::Bind<&Listener::OnMsg>(this); }
};

class BusTest : public FreshProcess {
protected:
    std::vector<std::string> log;
};

TEST_F(BusTest, DeliversInRegistrationOrderAndOnlyOncePerHandler) {
    Listener a{&log, "a"}, b{&log, "b"};
    Send::RegisterMsg(SendType::GoldChange, b.Handler());
    Send::RegisterMsg(SendType::GoldChange, a.Handler());
    Send::RegisterMsg(SendType::GoldChange, b.Handler());  // same object and method: ignored
    Send::SendMsg(SendType::GoldChange, 5);
    EXPECT_EQ(log, (std::vector<std::string>{"b:5", "a:5"}));
}

TEST_F(BusTest, FreshHandlerForSameObjectAndMethodUnregisters) {
    Listener a{&log, "a"};
    Send::RegisterMsg(SendType::FactoryChange, a.Handler());
    Send::UnregisterMsg(SendType::FactoryChange, a.Handler());
    Send::SendMsg(SendType::FactoryChange);
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(Send::Instance().HasList(SendType::FactoryChange));  // the emptied list stays
    Send::UnregisterMsg(SendType::FloorUnlock, a.Handler());         // no list: harmless
    Send::SendMsg(SendType::FloorUnlock);                            // nobody registered: harmless
}

TEST_F(BusTest, DispatchWalksASnapshot) {
    Listener self{&log, "self"}, late{&log, "late"}, removed{&log, "removed"};
    self.during = [&] {
        Send::UnregisterMsg(SendType::LangChange, self.Handler());
        Send::UnregisterMsg(SendType::LangChange, removed.Handler());
        Send::RegisterMsg(SendType::LangChange, late.Handler());
    };
    Send::RegisterMsg(SendType::LangChange, self.Handler());
    Send::RegisterMsg(SendType::LangChange, removed.Handler());
    Send::SendMsg(SendType::LangChange);
    // Removed during the dispatch but still in the snapshot; added during it: not called.
    EXPECT_EQ(log, (std::vector<std::string>{"self", "removed"}));
    log.clear();
    Send::SendMsg(SendType::LangChange);
    EXPECT_EQ(log, (std::vector<std::string>{"late"}));
}

TEST_F(BusTest, NestedSendsAreDeliveredAtOnce) {
    Listener outer{&log, "outer"}, inner{&log, "inner"};
    outer.during = [&] { Send::SendMsg(SendType::DiamondChange); };
    Send::RegisterMsg(SendType::GoldChange, outer.Handler());
    Send::RegisterMsg(SendType::DiamondChange, inner.Handler());
    Send::SendMsg(SendType::GoldChange, 1);
    EXPECT_EQ(log, (std::vector<std::string>{"outer:1", "inner"}));
}

TEST_F(BusTest, PayloadIsTypedAndMismatchesAreReportedNotFatal) {
    double delta = 0, balance = 0;
    std::string text;
    int tag = 0;
    auto gold = BroadcastCallBack::Make(&tag, &delta, [&](const MsgArgs& a) {
        delta = MsgArg<double>(a, 0);
        balance = MsgArg<double>(a, 1);
    });
    auto second =
        BroadcastCallBack::Make(&tag, &text, [&](const MsgArgs& a) { text = MsgArg<std::string>(a, 0); });
    Send::RegisterMsg(SendType::GoldChange, gold);
    Send::RegisterMsg(SendType::RefreshSecondTime, second);
    Send::SendMsg(SendType::GoldChange, 2.5, 2.0);
    EXPECT_EQ(delta, 2.5);
    EXPECT_EQ(balance, 2.0);
    Send::SendMsg(SendType::RefreshSecondTime, "12:00:00");  // a literal arrives as std::string
    EXPECT_EQ(text, "12:00:00");
    Send::SendMsg(SendType::GoldChange, 1);  // int where doubles were expected, one element short
    EXPECT_EQ(delta, 0.0);
    EXPECT_EQ(engine::Log::Count(engine::LogLevel::Error), 2);
}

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

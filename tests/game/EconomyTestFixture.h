#pragma once
// The fixture of the economy tests: a fresh process with small fake tables
// whose numbers the worked examples use, the economy initialised by the
// start-up's own table of managers, and helpers to run frames, restart and read the bus.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "game/core/Send.h"
#include "game/core/SendType.h"
#include "game/data/D2TableMgr.h"
#include "support/TestEnv.h"

class FactoryInfo;
class FloorInfo;

class EconomyTest : public FreshProcess {
protected:
    void SetUp() override;

    // Replaces one table by `rows` (tab-separated, after the caption and field lines of `fields`).
    template <class R>
    static void LoadTable(const std::string& fields, const std::string& rows) {
        R::cacheMap.Clear();
        const std::string text = "caption\n" + fields + "\n" + rows;
        D2TableMgr::LoadByTable(R::cacheMap, D2TableMgr::LoadTableByText(R::TableName(), text, 2, 3));
    }
    // The fake tables: three factories of ten floors (worlds 100: 1-2, 101: 3, 104: 1-2),
    // three CEOs, three boosts, four research rows. Floor 2 has a 10-minute countdown.
    static void LoadFakeTables();
    static void LoadFloors(const std::string& rows);
    static std::string FloorRows(int firstFactory, int lastFactory, int grindRate = 1);

    // The start-up's managers through FactoryMgr, as the game runs them (the
    // tables are the fake ones; none are loaded here).
    void Boot();
    // What the start of play does: the offline check, then the pending reset or completion check.
    void StartPlay();
    // The player closes the game (focus loss: leave stamp, SaveGame, records) and
    // starts it again `awaySeconds` later on the same store.
    void Restart(double awaySeconds = 0, bool saveOnLeave = true);
    // A crash: the process ends with no focus loss or save; the store keeps what was written.
    void Crash(double awaySeconds = 0);
    // Frames of `step` seconds of game and wall time, ticking the factory and boost managers.
    void Run(double seconds, float step = 0.1f);

    static FloorInfo& Floor(int floorId);
    static FactoryInfo& Factory(int factoryId);
    static void SetGold(double gold);

    // Messages `Id` received since Listen<Id>(), each as its payload tuple.
    template <SendType Id>
    void Listen() {
        if (m_heard.count(Id)) return;
        auto heard = std::make_unique<HeardOf<Id>>();
        m_listening.Add(Send::RegisterMsg<Id>(Recorder<MsgArgsOf<Id>>{&heard->list}));
        m_heard[Id] = std::move(heard);
    }
    template <SendType Id>
    const std::vector<MsgArgsOf<Id>>& Heard() const {
        auto it = m_heard.find(Id);
        static const std::vector<MsgArgsOf<Id>> none;
        return it == m_heard.end() ? none : static_cast<const HeardOf<Id>&>(*it->second).list;
    }

private:
    struct HeardBase {
        virtual ~HeardBase() = default;
    };
    template <SendType Id>
    struct HeardOf : HeardBase {
        std::vector<MsgArgsOf<Id>> list;
    };
    // A handler keeping each payload it receives.
    template <class Args>
    struct Recorder;
    template <class... E>
    struct Recorder<std::tuple<E...>> {
        std::vector<std::tuple<E...>>* list;
        void operator()(const E&... values) const { list->emplace_back(values...); }
    };

    void Relaunch(double awaySeconds);
    std::map<SendType, std::unique_ptr<HeardBase>> m_heard;  // key Id holds a HeardOf<Id>
    Subscriptions m_listening;
};

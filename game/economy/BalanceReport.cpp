// The balance report.
//
//   Sandbox ........... a private fresh economy on the shipped tables
//   table values ...... per-floor costs, gains and incomes
//   greedy run ........ the progression through the first world
//   checks ............ the bounds the tables must keep
//   Markdown, Svg ..... the two documents
#include "game/economy/BalanceReport.h"
#include "game/economy/EconomyLimits.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <memory>
#include <sstream>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/prefs/PreferenceStore.h"
#include "game/core/GameApp.h"
#include "game/core/HeadlessGame.h"
#include "game/core/TimeMgr.h"
#include "game/data/RefBoost.h"
#include "game/data/RefCEO.h"
#include "game/data/RefDataMgr.h"
#include "game/data/RefFloor.h"
#include "game/data/RefUpgrade.h"
#include "game/data/RefWorld.h"
#include "game/economy/BoostMgr.h"
#include "game/economy/CEOMgr.h"
#include "game/economy/CurrencyMgr.h"
#include "game/economy/FactoryMgr.h"
#include "game/economy/UpgradeMgr.h"

namespace {

constexpr double kMax = std::numeric_limits<double>::max();
constexpr int kTop = EconomyLimits::MAX_FLOOR_LEVEL;
constexpr int kLevels[3] = {1, 10, kTop};
constexpr double kTimeLimit = 10.0 * 365 * 86400;  // a run that needs longer than ten years is stuck
constexpr int kStepLimit = 200000;

// ---------------------------------------------------------------- Sandbox

// A fresh process state with the shipped tables and the economy initialised by
// the start-up's own table of managers; the previous store and clock time are
// put back afterwards.
class Sandbox {
public:
    Sandbox() {
        GameApp::Shutdown();  // the caller's game ends on the caller's store
        m_savedStore = engine::Prefs::Release();
        if (const engine::FakeClock* clock = HeadlessGame::InstalledFakeClock()) {
            m_savedTime = clock->UtcMilliseconds();
            m_savedOffset = clock->LocalOffsetSeconds();
        } else {
            m_ownClock = true;
        }
        m_clock = &HeadlessGame::NewProcess({1767225600, std::nullopt});
        RefDataMgr::LoadAllNow();
        HeadlessGame::InitEconomy();
    }
    ~Sandbox() {
        GameApp::Shutdown();
        engine::Prefs::Set(std::move(m_savedStore));
        if (m_ownClock) {
            engine::Clock::Set(nullptr);
        } else {
            m_clock->SetUtcSeconds(m_savedTime / 1000);
            m_clock->SetOffsetSeconds(m_savedOffset);
        }
    }
    engine::FakeClock& Clock() { return *m_clock; }

private:
    std::unique_ptr<engine::PreferenceStore> m_savedStore;
    engine::FakeClock* m_clock = nullptr;
    bool m_ownClock = false;
    int64_t m_savedTime = 0;
    int64_t m_savedOffset = 0;
};

// ---------------------------------------------------------------- table values

void FillTableValues(BalanceData& data, const RefWorld* world) {
    for (const auto& factory : FactoryMgr::Instance().FactoryDic()) {
        data.lastFactory = std::max(data.lastFactory, factory->FactoryID);
        for (const auto& floor : factory->FloorDic()) {
            BalanceFloorRow row;
            row.floorId = floor->FloorID();
            row.factory = factory->FactoryID;
            row.number = floor->GetFloorID();
            row.inFirstWorld =
                world && row.factory >= world->StartFactory && row.factory <= world->EndFactory;
            row.unlockCost = floor->GetUnlockCost();
            row.unlockMinutes = floor->GetUnlockTime();
            for (int i = 0; i < 3; ++i) {
                row.gain[i] = floor->GainAtLevel(kLevels[i], 1.0);
                row.income[i] = floor->IncomeAtLevel(kLevels[i], 1.0);
            }
            for (int level = 1; level < kTop; ++level)
                row.upgradeCost.push_back(floor->UpgradeCostAtLevel(level, 1.0));
            row.upgradePayback.assign(kTop - 1, -1);
            data.floors.push_back(std::move(row));
        }
    }
}

BalanceFloorRow* RowOf(BalanceData& data, int floorId) {
    for (auto& row : data.floors)
        if (row.floorId == floorId) return &row;
    return nullptr;
}

// ---------------------------------------------------------------- greedy run

struct Candidate {
    enum Kind { Unlock, Upgrade, Research } kind = Upgrade;
    FactoryInfo* factory = nullptr;
    FloorInfo* floor = nullptr;
    UpgradeInfo* research = nullptr;
    double cost = 0;
    double gain = 0;      // income per second it adds
    double priority = 0;  // seconds until it pays for itself
};

bool Reachable(const FactoryMgr& factories, int id, const RefWorld& world) {
    if (id == world.StartFactory) return true;
    const FactoryInfo* previous = factories.FindFactory(id - 1);
    return previous && previous->IsUnlock();
}

void AddCandidate(std::vector<Candidate>& list, Candidate c, double paidTimes) {
    if (c.gain <= 0) return;
    c.priority = c.cost * paidTimes / c.gain;
    list.push_back(c);
}

std::vector<Candidate> Candidates(const RefWorld& world) {
    auto& factories = FactoryMgr::Instance();
    std::vector<Candidate> list;
    for (int id = world.StartFactory; id <= world.EndFactory; ++id) {
        FactoryInfo* factory = factories.FindFactory(id);
        if (!factory || !Reachable(factories, id, world)) continue;
        if (FloorInfo* next = factory->GetLastFloor(false)) {
            if (next->State == FloorState::Lock || next->State == FloorState::CompleteCutDown) {
                Candidate c{Candidate::Unlock,
                            factory,
                            next,
                            nullptr,
                            next->GetUnlockCost(),
                            next->IncomeAtLevel(1, next->CurPrestigeProfit),
                            0};
                // A countdown started from Lock is paid again when it is confirmed.
                const bool twice = next->State == FloorState::Lock && next->TotalUnlockTime > 0;
                AddCandidate(list, c, twice ? 2 : 1);
            }
        }
        double income13 = 0;
        for (const auto& floor : factory->FloorDic()) {
            if (floor->State != FloorState::Unlock) continue;
            const double now = floor->IncomeAtLevel(floor->Level(), floor->CurPrestigeProfit);
            if (floor->GetFloorID() <= 3) income13 += now;
            if (floor->IsMax()) continue;
            Candidate c{Candidate::Upgrade,
                        factory,
                        floor.get(),
                        nullptr,
                        floor->GetUpgradeCost(),
                        floor->IncomeAtLevel(floor->Level() + 1, floor->CurPrestigeProfit) - now,
                        0};
            AddCandidate(list, c, 1);
        }
        // Cash research that raises income: product price (every floor) and revenue (floors 1 to 3).
        auto& upgrades = UpgradeMgr::Instance();
        auto common = upgrades.UpgradeDic().find(UpgradeType::Common);
        if (common == upgrades.UpgradeDic().end()) continue;
        for (const auto& copy : common->second) {
            UpgradeInfo* info = copy.get();
            if (info->FactoryID() != id) continue;
            const RefUpgrade& row = info->GetRefUpgrade();
            if (info->IsMax() || !info->IsUnLock() || row.Profit <= 0) continue;
            double base = 0;
            if (row.ProfitType == ProfitType::ProductPrice)
                base = factory->FloorsPerSecondIncome();
            else if (row.ProfitType == ProfitType::Revenue)
                base = income13;
            else
                continue;
            const double bonus = upgrades.GetProfit(row.ProfitType, id);
            Candidate c{Candidate::Research,
                        factory,
                        nullptr,
                        info,
                        info->GetCost(),
                        base * row.Profit / (1.0 + bonus),
                        0};
            AddCandidate(list, c, 1);
        }
    }
    return list;
}

bool WorldDone(const RefWorld& world) {
    auto& factories = FactoryMgr::Instance();
    for (int id = world.StartFactory; id <= world.EndFactory; ++id) {
        const FactoryInfo* factory = factories.FindFactory(id);
        if (!factory) continue;
        for (const auto& floor : factory->FloorDic())
            if (floor->Level() < FactoryInfo::MAX_FLOOR_LEVEL) return false;
    }
    return true;
}

// The floor of the first world whose countdown ends soonest, and in how many seconds.
FloorInfo* NextCountdown(const RefWorld& world, double& seconds) {
    auto& factories = FactoryMgr::Instance();
    FloorInfo* best = nullptr;
    seconds = std::numeric_limits<double>::infinity();
    const int64_t now = TimeMgr::GetTimeStamp();
    for (int id = world.StartFactory; id <= world.EndFactory; ++id) {
        const FactoryInfo* factory = factories.FindFactory(id);
        if (!factory) continue;
        for (const auto& floor : factory->FloorDic()) {
            if (floor->State != FloorState::WaitCutDown) continue;
            const double left =
                static_cast<double>(floor->UnlockTime()) + floor->TotalUnlockTime * 60.0 - now;
            if (left < seconds) {
                seconds = std::max(0.0, left);
                best = floor.get();
            }
        }
    }
    return best;
}

class GreedyRun {
public:
    GreedyRun(BalanceData& data, const RefWorld& world, engine::FakeClock& clock)
        : m_data(data), m_world(world), m_clock(clock) {}

    void Run() {
        auto& factories = FactoryMgr::Instance();
        factories.SetCurFactoryID(m_world.StartFactory);
        // The first hire is free: the player takes it at once.
        auto& ceos = CEOMgr::Instance();
        if (ceos.HasCEOLock() && ceos.CanHire(0) && ceos.GetHireCost(0) == 0) {
            const double before = Income();
            if (const HireResult hire = ceos.RandomHire(false); hire.hired)
                Record("hire", 0, hire.hired->GetRefCEO().Index, hire.hired->Lv(), 0, before, 0);
        }
        for (int guard = 0; guard < kStepLimit && m_time < kTimeLimit; ++guard) {
            if (WorldDone(m_world)) {
                m_data.finishedAt = m_time;
                return;
            }
            std::vector<Candidate> list = Candidates(m_world);
            const Candidate* best = nullptr;
            for (const auto& c : list)
                if (!best || c.priority < best->priority ||
                    (c.priority == best->priority && c.cost < best->cost))
                    best = &c;
            double countdown = 0;
            FloorInfo* counting = NextCountdown(m_world, countdown);
            const double income = Income();
            const double cash = CurrencyMgr::Instance().Gold();
            double wait = std::numeric_limits<double>::infinity();
            if (best) wait = best->cost <= cash ? 0 : (income > 0 ? (best->cost - cash) / income : wait);
            if (counting && countdown <= wait) {
                Advance(countdown + 1);
                const int before = counting->Level();
                const double incomeBefore = Income();
                counting->CheckUnlockTimeProgress();
                if (counting->Level() > before)  // a factory's first floor confirms itself
                    RecordUnlock("confirm", counting, counting->GetUnlockCost(), incomeBefore);
                continue;
            }
            if (!best) {
                m_data.problems.push_back(
                    "the greedy player has nothing left to buy before the first world is complete");
                return;
            }
            if (!std::isfinite(wait)) {
                m_data.problems.push_back("the greedy player has no income and cannot afford the next step");
                return;
            }
            if (wait > 0) Advance(wait);
            Buy(*best);
        }
        m_data.problems.push_back(
            "the greedy player did not finish the first world within ten years of play");
    }

private:
    static double Income() { return FactoryMgr::Instance().FactorysPerSecondIncome(); }

    // Time passes at the current income (cranes deliver, piles are collected).
    void Advance(double seconds) {
        const double income = Income();
        m_time += seconds;
        m_clock.AdvanceSeconds(seconds);
        if (income > 0) CurrencyMgr::Instance().AddCoin(std::ceil(income * seconds) + 1);
    }

    void Buy(const Candidate& c) {
        auto& factories = FactoryMgr::Instance();
        if (factories.CurFactoryID() != c.factory->FactoryID) factories.SetCurFactoryID(c.factory->FactoryID);
        const double before = Income();
        switch (c.kind) {
            case Candidate::Unlock: {
                const bool confirm = c.floor->State == FloorState::CompleteCutDown;
                const ActionResult result = c.floor->TryUnlock(false, false);
                if (result.IsDone())
                    RecordUnlock(confirm ? "confirm" : "unlock", c.floor, c.cost, before);
                else if (result.outcome == ActionOutcome::CountdownStarted)
                    Record("countdown", c.factory->FactoryID, c.floor->FloorID(), 0, c.cost, before,
                           2 * c.cost / c.gain);
                else
                    Stuck(c);
                break;
            }
            case Candidate::Upgrade:
                if (c.floor->TryUpgrade()) {
                    const double payback = c.cost / c.gain;
                    Record("upgrade", c.factory->FactoryID, c.floor->FloorID(), c.floor->Level(), c.cost,
                           before, payback);
                    if (BalanceFloorRow* row = RowOf(m_data, c.floor->FloorID()))
                        row->upgradePayback[static_cast<size_t>(c.floor->Level() - 2)] = payback;
                } else {
                    Stuck(c);
                }
                break;
            case Candidate::Research:
                if (c.research->Upgrade(false)) {
                    Record("research", c.factory->FactoryID, c.research->GetRefUpgrade().Index,
                           c.research->Lv(), c.cost, before, c.cost / c.gain);
                } else {
                    Stuck(c);
                }
                break;
        }
    }

    void Stuck(const Candidate& c) {
        // Cash was short after rounding: wait one more second.
        (void)c;
        Advance(1);
    }

    void RecordUnlock(const char* kind, FloorInfo* floor, double cost, double before) {
        BalanceFloorRow* row = RowOf(m_data, floor->FloorID());
        const double gain = floor->IncomeAtLevel(1, floor->CurPrestigeProfit);
        // A confirmed countdown paid twice in all.
        const double paid = std::string(kind) == "confirm" ? 2 * cost : cost;
        const double payback = gain > 0 ? paid / gain : 0;
        Record(kind, floor->GetFactoryInfo()->FactoryID, floor->FloorID(), floor->Level(), cost, before,
               std::string(kind) == "confirm" ? cost / gain : payback);
        if (row) {
            row->reachedAt = m_time;
            row->unlockPayback = paid > 0 ? payback : 0;
        }
    }

    void Record(const char* kind, int factory, int floorId, int level, double cost, double before,
                double payback) {
        BalanceStep step;
        step.time = m_time;
        step.kind = kind;
        step.factory = factory;
        step.floorId = floorId;
        step.level = level;
        step.cost = cost;
        step.incomeBefore = before;
        step.incomeAfter = Income();
        step.payback = cost > 0 ? payback : 0;
        m_data.steps.push_back(step);
    }

    BalanceData& m_data;
    const RefWorld& m_world;
    engine::FakeClock& m_clock;
    double m_time = 0;
};

// ---------------------------------------------------------------- checks

void CheckFinite(BalanceData& data) {
    // The largest multiplier boosts can reach: every boost kind running at once.
    double boostAll = 0;
    for (const auto& [key, row] : RefBoost::cacheMap) {
        (void)key;
        boostAll += RefBoost::Row(row)->Multiple;
    }
    boostAll = std::max(1.0, boostAll);
    for (const auto& factory : FactoryMgr::Instance().FactoryDic()) {
        for (const auto& floor : factory->FloorDic()) {
            const double prestige = floor->GetPrestigeProfit(floor->GetFloorID());
            const double values[] = {
                floor->GetUnlockCost(), floor->UpgradeCostAtLevel(kTop - 1, prestige),
                floor->GainAtLevel(kTop, prestige) * boostAll,
                floor->IncomeAtLevel(kTop, prestige) * boostAll * FloorInfo::INCOME_BOOST_MUL};
            for (double v : values)
                if (!(std::fabs(v) < kMax)) {
                    data.problems.push_back(
                        "floor " + std::to_string(floor->FloorID()) +
                        ": a price or income at the top level and stage leaves the range of a double");
                    break;
                }
        }
    }
    for (const auto& [type, copies] : UpgradeMgr::Instance().UpgradeDic()) {
        (void)type;
        for (const auto& info : copies) {
            const int top = std::max(0, info->GetRefUpgrade().Max - 1);
            if (!(info->CostAtLevel(top) < kMax)) {
                data.problems.push_back("research " + std::to_string(info->GetRefUpgrade().Index) +
                                        " in factory " + std::to_string(info->FactoryID()) +
                                        ": its last price leaves the range of a double");
            }
        }
    }
}

void CheckProgression(BalanceData& data) {
    const BalanceFloorRow* first = nullptr;
    const BalanceFloorRow* second = nullptr;
    for (const auto& row : data.floors) {
        if (!row.inFirstWorld) continue;
        if (row.factory == data.worldStart && row.number == 1) first = &row;
        if (row.factory == data.worldStart && row.number == 2) second = &row;
    }
    if (!first || first->reachedAt < 0 || first->reachedAt > 1)
        data.problems.push_back("floor 1 does not unlock at once");
    if (!second || second->reachedAt < 0 || second->reachedAt > BalanceReport::FLOOR2_TARGET_SECONDS)
        data.problems.push_back("floor 2 is not reached within " +
                                std::to_string(static_cast<int>(BalanceReport::FLOOR2_TARGET_SECONDS)) +
                                " s");
    const BalanceStep* previous = nullptr;
    for (size_t i = 0; i < data.steps.size(); ++i) {
        const BalanceStep& step = data.steps[i];
        if (step.cost <= 0 || step.payback <= 0) continue;
        if (previous) {
            const double ratio = step.payback / previous->payback;
            if (ratio > data.worstPaybackRatio) {
                data.worstPaybackRatio = ratio;
                data.worstPaybackStep = static_cast<int>(i);
            }
        }
        previous = &step;
    }
    if (data.worstPaybackRatio > BalanceReport::MAX_PAYBACK_RATIO) {
        const BalanceStep& s = data.steps[static_cast<size_t>(data.worstPaybackStep)];
        std::ostringstream text;
        text << "step " << data.worstPaybackStep << " (" << s.kind << " of " << s.floorId << ") pays back "
             << data.worstPaybackRatio << " times slower than the step before";
        data.problems.push_back(text.str());
    }
    for (const auto& row : data.floors)
        if (row.inFirstWorld && row.reachedAt < 0)
            data.problems.push_back("floor " + std::to_string(row.floorId) +
                                    " of the first world is never reached");
}

// ---------------------------------------------------------------- text helpers

std::string Num(double v) {
    char buf[48];
    if (v < 0) return "-";
    if (v == 0) return "0";
    if (v < 1e6)
        std::snprintf(buf, sizeof buf, v < 100 ? "%.2f" : "%.0f", v);
    else
        std::snprintf(buf, sizeof buf, "%.3g", v);
    return buf;
}

std::string Duration(double seconds) {
    if (seconds < 0) return "-";
    char buf[48];
    const long long s = static_cast<long long>(std::llround(seconds));
    if (s < 60)
        std::snprintf(buf, sizeof buf, "%llds", s);
    else if (s < 3600)
        std::snprintf(buf, sizeof buf, "%lldm %02llds", s / 60, s % 60);
    else if (s < 86400)
        std::snprintf(buf, sizeof buf, "%lldh %02lldm", s / 3600, s / 60 % 60);
    else
        std::snprintf(buf, sizeof buf, "%lldd %02lldh", s / 86400, s / 3600 % 24);
    return buf;
}

}  // namespace

// ---------------------------------------------------------------- Compute

void BalanceReport::Check(BalanceData& data) {
    CheckProgression(data);
}

BalanceData BalanceReport::Compute() {
    BalanceData data;
    Sandbox sandbox;
    const RefWorld* world = RefWorld::GetRef(FactoryMgr::FIRST_WORLD);
    data.firstWorld = FactoryMgr::FIRST_WORLD;
    if (world) {
        data.worldStart = world->StartFactory;
        data.worldEnd = world->EndFactory;
    }
    FillTableValues(data, world);
    CheckFinite(data);
    if (!world) {
        data.problems.push_back("the world table has no row " + std::to_string(FactoryMgr::FIRST_WORLD));
        return data;
    }
    GreedyRun(data, *world, sandbox.Clock()).Run();
    Check(data);
    return data;
}

// ---------------------------------------------------------------- Markdown

std::string BalanceReport::Markdown(const BalanceData& data) {
    std::ostringstream md;
    md << "# Balance report\n\n"
       << "Written by `quayside-sim balance` from the tables in `content/refdata`. Do not edit by hand:\n"
       << "change the tables and run it again.\n\n";

    const BalanceFloorRow* floor2 = nullptr;
    for (const auto& row : data.floors)
        if (row.inFirstWorld && row.factory == data.worldStart && row.number == 2) floor2 = &row;
    md << "## Summary\n\n"
       << "- Floors: " << data.floors.size() << " in " << data.lastFactory << " factories; the first world ("
       << data.firstWorld << ") runs from factory " << data.worldStart << " to " << data.worldEnd << ".\n"
       << "- Floor 2 is reached after " << Duration(floor2 ? floor2->reachedAt : -1)
       << " (bound: " << Duration(FLOOR2_TARGET_SECONDS) << ").\n"
       << "- Every floor of the first world at level 25 after " << Duration(data.finishedAt)
       << " of greedy play (" << data.steps.size() << " purchases).\n"
       << "- Largest payback ratio between one step and the one before: " << Num(data.worstPaybackRatio)
       << " (bound: " << Num(MAX_PAYBACK_RATIO) << ").\n"
       << "- Checks: " << (data.problems.empty() ? "all bounds hold." : "**bounds broken**:") << "\n";
    for (const auto& p : data.problems) md << "  - " << p << "\n";

    md << "\n## How the numbers are made\n\n"
       << "Table values use the floor formulas with no research, CEO, achievement or prestige bonus. Income "
          "is\n"
       << "gain / cycle time, the rate a floor earns while its crane keeps working.\n\n"
       << "The greedy player starts a new game with no cash, hires the free first CEO, and then always buys "
          "the\n"
       << "step (floor unlock, floor upgrade, or cash research that raises income) that pays for itself "
          "soonest:\n"
       << "its cost divided by the income per second it adds, with the research and CEO levels the player "
          "has when\n"
       << "the step becomes affordable. That quotient is the step's **payback**. A floor with an unlock "
          "countdown is\n"
       << "paid when the countdown starts and again when it is confirmed; its payback counts both payments. "
          "The\n"
       << "player's income is the game-wide income per second (every unlocked floor of the world earning at "
          "its\n"
       << "rate, as the offline reward and time warps count it); rewarded videos, boosts, missions and gifts "
          "are left\n"
       << "out, so real players go faster. The bounds: floor 1 unlocks at once, floor 2 within "
       << Duration(FLOOR2_TARGET_SECONDS) << ", no step's\n"
       << "payback is more than " << Num(MAX_PAYBACK_RATIO)
       << " times the payback of the paid step before it, and every price and income stays\n"
       << "within the range of a double up to the last factory (at level 25, the top prestige stage and "
          "every boost).\n\n"
       << "![Time to reach each floor](balance.svg)\n\n";

    md << "## Floors\n\n";
    int factory = -1;
    for (const auto& row : data.floors) {
        if (row.factory != factory) {
            factory = row.factory;
            md << "\n### Factory " << factory << (row.inFirstWorld ? "" : " (later world)") << "\n\n"
               << "| Floor | Unlock cost | Countdown | Gain L1 | Gain L10 | Gain L25 | Income/s L1 | "
                  "Income/s L10 | "
                  "Income/s L25 | Reached at | Unlock payback |\n"
               << "|---|---|---|---|---|---|---|---|---|---|---|\n";
        }
        md << "| " << row.floorId << " | " << Num(row.unlockCost) << " | " << Num(row.unlockMinutes)
           << " min | " << Num(row.gain[0]) << " | " << Num(row.gain[1]) << " | " << Num(row.gain[2]) << " | "
           << Num(row.income[0]) << " | " << Num(row.income[1]) << " | " << Num(row.income[2]) << " | "
           << Duration(row.reachedAt) << " | " << Duration(row.unlockPayback) << " |\n";
    }

    md << "\n## Upgrade cost curve\n\n"
       << "Price of going from level L to L + 1, and the payback of that upgrade in the greedy run.\n\n"
       << "| Floor | L1 | L2 | L5 | L10 | L15 | L20 | L24 | Payback L1 | Payback L10 | Payback L24 |\n"
       << "|---|---|---|---|---|---|---|---|---|---|---|\n";
    for (const auto& row : data.floors) {
        if (!row.inFirstWorld) continue;
        md << "| " << row.floorId;
        for (int level : {1, 2, 5, 10, 15, 20, 24})
            md << " | " << Num(row.upgradeCost[static_cast<size_t>(level - 1)]);
        for (int level : {1, 10, 24})
            md << " | " << Duration(row.upgradePayback[static_cast<size_t>(level - 1)]);
        md << " |\n";
    }

    md << "\n## The first purchases of the greedy run\n\n"
       << "| # | Time | Step | Factory | Floor or row | Level | Cost | Income/s before | Income/s after | "
          "Payback |\n"
       << "|---|---|---|---|---|---|---|---|---|---|\n";
    const size_t shown = std::min<size_t>(data.steps.size(), 80);
    for (size_t i = 0; i < shown; ++i) {
        const BalanceStep& s = data.steps[i];
        md << "| " << i << " | " << Duration(s.time) << " | " << s.kind << " | " << s.factory << " | "
           << s.floorId << " | " << s.level << " | " << Num(s.cost) << " | " << Num(s.incomeBefore) << " | "
           << Num(s.incomeAfter) << " | " << Duration(s.payback) << " |\n";
    }
    return md.str();
}

// ---------------------------------------------------------------- Svg

std::string BalanceReport::Svg(const BalanceData& data) {
    struct Point {
        int floor;
        double t;
    };
    std::vector<Point> points;
    for (const auto& row : data.floors)
        if (row.inFirstWorld && row.reachedAt >= 0) points.push_back({row.floorId, row.reachedAt});
    const double W = 800, H = 480, left = 80, right = 20, top = 40, bottom = 50;
    const int maxFloor = points.empty() ? 1 : std::max(1, points.back().floor);
    double maxT = 60;
    for (const auto& p : points) maxT = std::max(maxT, p.t);
    const double yMax = std::log10(maxT + 1) * 1.05;
    auto X = [&](double floor) {
        return left + (W - left - right) * (floor - 1) / std::max(1, maxFloor - 1);
    };
    auto Y = [&](double t) { return H - bottom - (H - top - bottom) * std::log10(t + 1) / yMax; };

    std::ostringstream svg;
    char buf[160];
    svg << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << W << "\" height=\"" << H
        << "\" viewBox=\"0 0 " << W << " " << H << "\" font-family=\"sans-serif\" font-size=\"12\">\n"
        << "<rect width=\"100%\" height=\"100%\" fill=\"#ffffff\"/>\n"
        << "<text x=\"" << W / 2
        << "\" y=\"22\" text-anchor=\"middle\" font-size=\"15\">Time to reach each floor of world "
        << data.firstWorld << " (greedy play)</text>\n";
    const std::pair<double, const char*> marks[] = {
        {1, "1 s"},      {10, "10 s"},   {60, "1 min"},   {600, "10 min"},   {3600, "1 h"},
        {36000, "10 h"}, {86400, "1 d"}, {604800, "1 w"}, {2592000, "30 d"}, {31536000, "1 y"}};
    for (const auto& [t, label] : marks) {
        if (std::log10(t + 1) > yMax) break;
        std::snprintf(buf, sizeof buf,
                      "<line x1=\"%.1f\" y1=\"%.1f\" x2=\"%.1f\" y2=\"%.1f\" stroke=\"#dddddd\"/>", left,
                      Y(t), W - right, Y(t));
        svg << buf << "\n";
        std::snprintf(buf, sizeof buf, "<text x=\"%.1f\" y=\"%.1f\" text-anchor=\"end\">%s</text>", left - 6,
                      Y(t) + 4, label);
        svg << buf << "\n";
    }
    for (int f = 1; f <= maxFloor; f += (maxFloor > 30 ? 10 : 1)) {
        std::snprintf(buf, sizeof buf, "<text x=\"%.1f\" y=\"%.1f\" text-anchor=\"middle\">%d</text>", X(f),
                      H - bottom + 18, f);
        svg << buf << "\n";
    }
    svg << "<text x=\"" << (left + W - right) / 2 << "\" y=\"" << H - 12
        << "\" text-anchor=\"middle\">floor (FloorID)</text>\n";
    svg << "<line x1=\"" << left << "\" y1=\"" << H - bottom << "\" x2=\"" << W - right << "\" y2=\""
        << H - bottom << "\" stroke=\"#333333\"/>\n<line x1=\"" << left << "\" y1=\"" << top << "\" x2=\""
        << left << "\" y2=\"" << H - bottom << "\" stroke=\"#333333\"/>\n";
    svg << "<polyline fill=\"none\" stroke=\"#1f77b4\" stroke-width=\"2\" points=\"";
    for (const auto& p : points) {
        std::snprintf(buf, sizeof buf, "%.1f,%.1f ", X(p.floor), Y(p.t));
        svg << buf;
    }
    svg << "\"/>\n";
    for (const auto& p : points) {
        std::snprintf(buf, sizeof buf, "<circle cx=\"%.1f\" cy=\"%.1f\" r=\"3\" fill=\"#1f77b4\"/>",
                      X(p.floor), Y(p.t));
        svg << buf << "\n";
    }
    svg << "</svg>\n";
    return svg.str();
}

std::string BalanceMarkdown() {
    return BalanceReport::Markdown(BalanceReport::Compute());
}

std::string BalanceSvg() {
    return BalanceReport::Svg(BalanceReport::Compute());
}

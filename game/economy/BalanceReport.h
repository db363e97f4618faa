#pragma once
// The balance report: what the tables make of the economy, computed by the
// real models on the shipped content.
//
//   BalanceReport::Compute ... per floor: unlock cost and countdown, gain and
//                              income at levels 1, 10 and 25, the upgrade cost
//                              curve; the greedy progression through the first
//                              world with the payback of every step; the checks
//   BalanceMarkdown .......... docs/balance.md
//   BalanceSvg ............... docs/balance.svg: time to reach each floor
//
// The greedy player starts with nothing, hires the free first CEO, and then
// always buys the step that pays for itself soonest (cost / income it adds, at
// the research and CEO levels the player has when the step becomes
// affordable), waiting for the cash when needed. Its income is the game-wide
// income per second. Compute runs the economy in a private, fresh state and
// leaves a fresh state behind: call it only while no game is running.
#include <string>
#include <vector>

struct BalanceFloorRow {
    int floorId = 0;
    int factory = 0;
    int number = 0;  // 1..10 inside the factory
    bool inFirstWorld = false;
    double unlockCost = 0;
    float unlockMinutes = 0;
    double gain[3] = {0, 0, 0};       // levels 1, 10, 25
    double income[3] = {0, 0, 0};     // per second, same levels
    std::vector<double> upgradeCost;  // from level L to L + 1, L = 1..24
    // From the greedy run (negative: not reached).
    double reachedAt = -1;
    double unlockPayback = -1;
    std::vector<double> upgradePayback;  // per level as above, -1 when not bought
};

struct BalanceStep {
    double time = 0;   // seconds since the start when it was bought
    std::string kind;  // unlock, countdown, confirm, upgrade, research, hire
    int factory = 0;
    int floorId = 0;  // the floor, or the research row for research
    int level = 0;    // level reached
    double cost = 0;
    double incomeBefore = 0;
    double incomeAfter = 0;
    double payback = 0;  // cost / income added, seconds (0 for free steps)
};

struct BalanceData {
    std::vector<BalanceFloorRow> floors;
    std::vector<BalanceStep> steps;
    int firstWorld = 100;
    int worldStart = 0, worldEnd = 0;
    double finishedAt = -1;  // every floor of the first world at level 25
    int lastFactory = 0;
    // Bounds the tables must keep, as text; empty when all hold.
    std::vector<std::string> problems;
    // The largest ratio between one step's payback and the one before, and where.
    double worstPaybackRatio = 0;
    int worstPaybackStep = -1;
};

class BalanceReport {
public:
    static constexpr double FLOOR2_TARGET_SECONDS = 150;  // "about two minutes"
    static constexpr double MAX_PAYBACK_RATIO = 10;

    static BalanceData Compute();
    // The progression bounds (floor 1 at once, floor 2 in time, payback ratios,
    // every first-world floor reached) on a computed run; adds to data.problems.
    static void Check(BalanceData& data);
    static std::string Markdown(const BalanceData& data);
    static std::string Svg(const BalanceData& data);
};

std::string BalanceMarkdown();
std::string BalanceSvg();

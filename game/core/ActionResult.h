#pragma once
// What a player action answers: whether it happened, what it cost and, when it
// was refused, why. The reason is a language key, so a window shows it in its
// tip (MsgTipWindow::ShowRefusal), and quayside-sim prints the same key.
//
//   ActionOutcome ...... Refused / Done / CountdownStarted
//   ActionResult ....... outcome, cost, currency, reasonKey, and the helpers
//   ActionReason ....... every reason key a model gives (all in language.txt)
//
// A refused action changed nothing. The model answers the same result without
// acting through its Can… operation, so a button can be greyed out for the
// same reason the action would give.
//
// The result converts explicitly to bool: true when the action was taken
// (Done or CountdownStarted). `if (floor->TryUpgrade())` reads as before; a
// floor unlock that starts its countdown is taken (it has paid), which the
// outcome tells apart from a finished unlock.
#include <array>
#include <cstdint>
#include <string>
#include <utility>

#include "game/core/CurrencyType.h"

enum class ActionOutcome : int32_t {
    Refused = 0,           // nothing changed; reasonKey says why
    Done = 1,              // the action happened
    CountdownStarted = 2,  // paid; the floor opens when its unlock countdown ends
};

// "Refused", "Done", "CountdownStarted".
inline const char* ActionOutcomeName(ActionOutcome outcome) {
    switch (outcome) {
        case ActionOutcome::Refused:
            return "Refused";
        case ActionOutcome::Done:
            return "Done";
        case ActionOutcome::CountdownStarted:
            return "CountdownStarted";
    }
    return "?";
}

struct ActionResult {
    ActionOutcome outcome = ActionOutcome::Refused;
    // The price: paid when the action was taken, asked when it was refused
    // (0 when the refusal has nothing to do with money).
    double cost = 0;
    CurrencyType currency = CurrencyType::Cash;
    // Language key of the refusal ("Not much cash"); empty unless refused.
    std::string reasonKey;

    static ActionResult Done(double cost = 0, CurrencyType currency = CurrencyType::Cash) {
        return {ActionOutcome::Done, cost, currency, {}};
    }
    static ActionResult CountdownStarted(double cost, CurrencyType currency = CurrencyType::Cash) {
        return {ActionOutcome::CountdownStarted, cost, currency, {}};
    }
    static ActionResult Refuse(std::string reasonKey, double cost = 0,
                               CurrencyType currency = CurrencyType::Cash) {
        return {ActionOutcome::Refused, cost, currency, std::move(reasonKey)};
    }

    // Taken: Done or CountdownStarted.
    bool IsOk() const { return outcome != ActionOutcome::Refused; }
    bool IsDone() const { return outcome == ActionOutcome::Done; }
    bool IsRefused() const { return outcome == ActionOutcome::Refused; }
    explicit operator bool() const { return IsOk(); }
};

// The reasons the models give. Each is a key of the language table.
namespace ActionReason {
inline constexpr const char* NotMuchCash = "Not much cash";
inline constexpr const char* NotMuchDiamonds = "Not much diamonds";
// A level (floor, research, CEO, vehicles) or the prestige stages are at
// their top, or every vehicle of a kind is unlocked.
inline constexpr const char* Max = "Max";
// The lock panel offers one floor: the first of its factory still locked.
inline constexpr const char* UnlockFloorsBelowFirst = "Unlock the floors below first";
inline constexpr const char* AlreadyUnlocked = "Already unlocked";
// Upgrading or prestiging a floor that is still locked.
inline constexpr const char* UnlockThisFloorFirst = "Unlock this floor first";
// Prestige below the top level.
inline constexpr const char* ReachTopLevelFirst = "Reach the top level first";
inline constexpr const char* EveryCEOHired = "Every CEO is hired";
// Levelling a CEO that was never hired.
inline constexpr const char* HireThisCEOFirst = "Hire this CEO first";
inline constexpr const char* NoBoostsLeft = "No boosts left";
// The offline offer was taken already, or there is none.
inline constexpr const char* NothingToCollect = "Nothing to collect";
// The dock arrows: no neighbour that way, or the next dock waits for this one's first floor.
inline constexpr const char* NoDockThatWay = "No dock that way";
inline constexpr const char* UnlockThisDockFirst = "Unlock this dock first";
// A vehicle for a dock with no floor open: nothing to deliver to yet.
inline constexpr const char* UnlockAFloorFirst = "Unlock a floor first";

inline constexpr std::array All{NotMuchCash,
                                NotMuchDiamonds,
                                Max,
                                UnlockFloorsBelowFirst,
                                AlreadyUnlocked,
                                UnlockThisFloorFirst,
                                ReachTopLevelFirst,
                                EveryCEOHired,
                                HireThisCEOFirst,
                                NoBoostsLeft,
                                NothingToCollect,
                                NoDockThatWay,
                                UnlockThisDockFirst,
                                UnlockAFloorFirst};
}  // namespace ActionReason

#pragma once
// The offer the offline window shows after a long absence: the whole game's
// income for the time away, collected once (closing the window), twice (after
// a rewarded video) or three times (for diamonds). An offer pays once; after
// that, or when a new absence replaces it, collecting again pays nothing.
#include <cstdint>

#include "game/core/ActionResult.h"

class OfflineOffer {
public:
    // Diamonds the triple collection costs unless the window's layout sets its own.
    static constexpr int DEFAULT_DIAMOND_COST = 10;

    // A new offer for `offTime` seconds at `incomePerSecond`; Available() when it is worth anything.
    void Open(int64_t offTime, double incomePerSecond);
    bool Available() const { return m_open && reward > 0; }
    // Refused "Nothing to collect" unless an offer is open.
    ActionResult CanCollect() const;
    // Pays reward x mul into the cash balance and closes the offer.
    ActionResult Collect(int mul);
    ActionResult CollectOnce() { return Collect(1); }
    // Call from the rewarded video's success callback.
    ActionResult CollectVideo() { return Collect(2); }
    // What CollectDiamond would answer: CanCollect, then refused "Not much
    // diamonds" (the price in the result) when the balance is short.
    ActionResult CanCollectDiamond() const;
    // Pays diamondCost and collects three times; when refused the offer stays open.
    ActionResult CollectDiamond();
    void Close() { m_open = false; }

    int64_t offTime = 0;
    double reward = 0;
    int diamondCost = DEFAULT_DIAMOND_COST;
    // How the last offer was taken: 0 not yet, else the multiplier paid.
    int collectedMul = 0;

private:
    bool m_open = false;
};

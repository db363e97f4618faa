#pragma once
// The offer the offline window shows after a long absence: the whole game's
// income for the time away, collected once (closing the window), twice (after
// a rewarded video) or three times (for diamonds). An offer pays once; after
// that, or when a new absence replaces it, collecting again pays nothing.
#include <cstdint>
#include <string>

class OfflineOffer {
public:
    // Diamonds the triple collection costs unless the window's layout sets its own.
    static constexpr int DEFAULT_DIAMOND_COST = 10;

    // A new offer for `offTime` seconds at `incomePerSecond`; Available() when it is worth anything.
    void Open(int64_t offTime, double incomePerSecond);
    bool Available() const { return m_open && reward > 0; }
    // Pays reward x mul into the cash balance and closes the offer; false when nothing is on offer.
    bool Collect(int mul);
    bool CollectOnce() { return Collect(1); }
    // Call from the rewarded video's success callback.
    bool CollectVideo() { return Collect(2); }
    // Pays diamondCost and collects three times; false with "Not much diamonds" in
    // `message` when the balance is short (the offer stays open).
    bool CollectDiamond(std::string& message);
    void Close() { m_open = false; }

    int64_t offTime = 0;
    double reward = 0;
    int diamondCost = DEFAULT_DIAMOND_COST;
    // How the last offer was taken: 0 not yet, else the multiplier paid.
    int collectedMul = 0;

private:
    bool m_open = false;
};

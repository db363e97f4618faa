#pragma once
// The player's two balances: cash (Gold) and diamonds (Diamond). Every earning
// and spending path goes through here; each change is rounded to a whole
// number (halves to even), stored at once and announced on the bus.
//
// No path stores a negative balance: a spend larger than the balance is
// refused ("Not much cash", "Not much diamonds") and logged, and so is a
// negative addition or a setter value that would go below 0. Spenders still
// ask first (CanSpend, or their own Can… operation) so the player sees why.
#include "game/core/ActionResult.h"
#include "game/core/Singleton.h"

class CurrencyMgr : public Singleton<CurrencyMgr> {
public:
    static constexpr const char* GOLD = "Gold";
    static constexpr const char* DIAMOND_KEY = "Diamond";

    // Loads both balances ("0" when absent, 0 when the text does not parse). Sends nothing.
    void Init();
    void InitMsg() {}
    void Clear() {}
    void ClearMsg() {}

    double Gold() const { return m_gold; }
    // The single write path for cash: rounds, stores "Gold", sends GoldChange [delta, gold].
    // A value that rounds below 0 is logged and ignored.
    void SetGold(double value);
    double Diamond() const { return m_diamond; }
    // The single write path for diamonds: rounds, stores "Diamond", sends DiamondChange.
    // A value that rounds below 0 is logged and ignored.
    void SetDiamond(double value);
    double Balance(CurrencyType currency) const {
        return currency == CurrencyType::Diamond ? m_diamond : m_gold;
    }

    // Whether `value` can be paid from the balance of `currency`: Done with the
    // price, or Refused "Not much cash" / "Not much diamonds" with the price.
    // A negative value is a gain and always passes.
    ActionResult CanSpend(CurrencyType currency, double value) const;

    // Gold + value, then MissionValueAdd [Earn, value, 0]. A negative value the
    // balance cannot cover is refused like MinusCoin.
    ActionResult AddCoin(double value);
    // Gold - value, then MissionValueAdd [Spend, |value|, 0]; refused (logged,
    // nothing stored or sent) when the balance is short.
    ActionResult MinusCoin(double value);
    ActionResult AddDiamond(double value);
    ActionResult MinusDiamond(double value);

private:
    // The refusal of a spend, logged: the caller skipped its own check.
    ActionResult Short(const char* what, CurrencyType currency, double value) const;

    double m_gold = 0;
    double m_diamond = 0;
};

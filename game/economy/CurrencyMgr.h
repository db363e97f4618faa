#pragma once
// The player's two balances: cash (Gold) and diamonds (Diamond). Every earning
// and spending path goes through here; each change is rounded to a whole
// number (halves to even), stored at once and announced on the bus. Spenders
// check affordability themselves before calling a Minus operation.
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
    void SetGold(double value);
    double Diamond() const { return m_diamond; }
    // The single write path for diamonds: rounds, stores "Diamond", sends DiamondChange.
    void SetDiamond(double value);

    // Gold + value, then MissionValueAdd [Earn, value, 0].
    void AddCoin(double value);
    // Gold - value, then MissionValueAdd [Spend, |value|, 0].
    void MinusCoin(double value);
    void AddDiamond(double value);
    void MinusDiamond(double value);

private:
    double m_gold = 0;
    double m_diamond = 0;
};

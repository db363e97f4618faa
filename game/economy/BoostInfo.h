#pragma once
// The stock of one boost row: items bought or won and not used yet. Using an
// item adds its time to the wall-clock timer of its kind.
#include "game/core/ActionResult.h"
#include "game/data/RefEnums.h"

class RefBoost;

class BoostInfo {
public:
    static constexpr const char* BOOST_BACKPACK_KEY = "BoostBackpack_";

    explicit BoostInfo(const RefBoost* _ref);

    const RefBoost& GetRefBoost() const { return *refBoost; }
    int BoostBackpack() const { return m_boostBackpack; }
    // Stores, saves and sends BoostBackpackChange.
    void SetBoostBackpack(int value);
    // What Use(count) would answer: refused "No boosts left" when the stock is short.
    ActionResult CanUse(int count) const;
    // Uses `count` items, adding their time to the timer of the row's kind.
    // Refused (and logged "Not much boost_" + index) when the stock is short.
    ActionResult Use(int count);
    // One more item in stock (showTip is not used).
    void Add(bool showTip);

    int index = 0;

private:
    const RefBoost* refBoost = nullptr;
    int m_boostBackpack = 0;
};

#pragma once
// RefSpin: one segment of the spin wheel.
// Asset "refdata/spin", key column Index; every listed column must be in the field line.
#include <string>
#include <string_view>

#include "game/data/RefEnums.h"
#include "game/data/RefRow.h"

class RefSpin : public RefRow<RefSpin> {
public:
    static constexpr std::string_view TYPE_NAME = "RefSpin";

    int Index = 0;
    ::RewardType RewardType = ::RewardType{};
    int Value = 0;        // seconds of income (Coin) or diamonds (Diamond)
    int Probability = 0;  // weight of the segment

    std::string GetFirstKeyName() const override { return "Index"; }
    void LoadByLine(const RowMap& _value, int _line) override;
};

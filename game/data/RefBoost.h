#pragma once
// RefBoost: one boost item: a multiplier for a stretch of time.
// Asset "refdata/boost", key column Index; every listed column must be in the field line.
#include <string>
#include <string_view>

#include "game/data/RefEnums.h"
#include "game/data/RefRow.h"

class RefBoost : public RefRow<RefBoost> {
public:
    static constexpr std::string_view TYPE_NAME = "RefBoost";

    int Index = 0;
    ::BoostType BoostType = ::BoostType{};  // kind (one timer per kind)
    float Multiple = 0;                     // the multiplier
    int Time = 0;                           // seconds one item grants
    std::string IconStr;                    // icon sprite name

    std::string GetFirstKeyName() const override { return "Index"; }
    void LoadByLine(const RowMap& _value, int _line) override;
};

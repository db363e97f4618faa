#pragma once
// RefSign: one day of the sign-in calendar (the table is not loaded at start-up).
// Asset "refdata/sign", key column Day; every listed column must be in the field line.
#include <string>
#include <string_view>

#include "game/data/RefEnums.h"
#include "game/data/RefRow.h"

class RefSign : public RefRow<RefSign> {
public:
    static constexpr std::string_view TYPE_NAME = "RefSign";

    int Day = 0;
    ::RewardType RewardType = ::RewardType{};
    int RewardNum = 0;

    std::string GetFirstKeyName() const override { return "Day"; }
    void LoadByLine(const RowMap& _value, int _line) override;
};

#pragma once
// RefTipGift: one gift tip (cash gift or treasure chest).
// Asset "refdata/tipgift", key column Index; every listed column must be in the field line.
#include <string>
#include <string_view>

#include "game/data/RefEnums.h"
#include "game/data/RefRow.h"

class RefTipGift : public RefRow<RefTipGift> {
public:
    static constexpr std::string_view TYPE_NAME = "RefTipGift";

    int Index = 0;
    ::TipGiftType TipGiftType = ::TipGiftType{};
    std::string Desc;  // language key

    std::string GetFirstKeyName() const override { return "Index"; }
    void LoadByLine(const RowMap& _value, int _line) override;
};

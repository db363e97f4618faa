#pragma once
// RefShop: one shop item.
// Asset "refdata/shop", key column ItemId; every listed column must be in the field line.
#include <string>
#include <string_view>

#include "game/data/RefEnums.h"
#include "game/data/RefRow.h"

class RefShop : public RefRow<RefShop> {
public:
    static constexpr std::string_view TYPE_NAME = "RefShop";

    int ItemId = 0;
    ::UnLockType UnLockType = ::UnLockType{};  // how the item is paid
    ::ItemType ItemType = ::ItemType{};        // time warp or boost
    int Param = 0;                             // the price, read according to UnLockType
    int Value = 0;                             // seconds of income (time warp) or the RefBoost index (boost)
    std::string Desc;                          // language key

    std::string GetFirstKeyName() const override { return "ItemId"; }
    void LoadByLine(const RowMap& _value, int _line) override;
};

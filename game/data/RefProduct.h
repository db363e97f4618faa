#pragma once
// RefProduct: product level speeds (loaded; no rule reads them).
// Asset "refdata/product", key column Lv; every listed column must be in the field line.
#include <string>
#include <string_view>

#include "game/data/RefEnums.h"
#include "game/data/RefRow.h"

class RefProduct : public RefRow<RefProduct> {
public:
    static constexpr std::string_view TYPE_NAME = "RefProduct";

    int Lv = 0;
    float Speed = 0;

    std::string GetFirstKeyName() const override { return "Lv"; }
    void LoadByLine(const RowMap& _value, int _line) override;
};

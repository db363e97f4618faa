#pragma once
// RefUnits: unit suffixes: row k-1 is written after amounts divided by 1000^k.
// Asset "refdata/units", key column UnitsID; every listed column must be in the field line.
#include <string>
#include <string_view>

#include "game/data/RefEnums.h"
#include "game/data/RefRow.h"

class RefUnits : public RefRow<RefUnits> {
public:
    static constexpr std::string_view TYPE_NAME = "RefUnits";

    int UnitsID = 0;   // 0 for thousands, 1 for millions, ...
    std::string Part;  // the suffix

    std::string GetFirstKeyName() const override { return "UnitsID"; }
    void LoadByLine(const RowMap& _value, int _line) override;
};

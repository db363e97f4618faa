#pragma once
// RefMap: the map of one factory, keyed by factory id.
// Asset "refdata/map", key column Index; every listed column must be in the field line.
#include <string>
#include <string_view>

#include "game/data/RefEnums.h"
#include "game/data/RefRow.h"

class RefMap : public RefRow<RefMap> {
public:
    static constexpr std::string_view TYPE_NAME = "RefMap";

    int Index = 0;                                // factory id
    std::string MapName;                          // name of the factory's map (texts and icons)
    bool ShowZoo = false;                         // map flag; no rule reads it
    ::FactoryType FactoryType = ::FactoryType{};  // kind of station

    std::string GetFirstKeyName() const override { return "Index"; }
    void LoadByLine(const RowMap& _value, int _line) override;
};

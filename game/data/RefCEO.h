#pragma once
// RefCEO: one hireable CEO.
// Asset "refdata/ceo", key column Index; every listed column must be in the field line.
#include <string>
#include <string_view>

#include "game/data/RefEnums.h"
#include "game/data/RefRow.h"

class RefCEO : public RefRow<RefCEO> {
public:
    static constexpr std::string_view TYPE_NAME = "RefCEO";

    int Index = 0;             // CEO id
    std::string Name;          // language key of the name
    std::string Skills;        // comma-separated RefCEOSkill indexes
    int Probability = 0;       // hire weight
    int Cost = 0;              // diamond price base of a level
    std::string Icon;          // portrait sprite name
    std::string Desc;          // language key of the description
    int BuildingID = 0;        // building shown with the CEO
    std::string BuildingName;  // language key of the building's name

    std::string GetFirstKeyName() const override { return "Index"; }
    void LoadByLine(const RowMap& _value, int _line) override;
};

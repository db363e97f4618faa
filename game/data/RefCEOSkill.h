#pragma once
// RefCEOSkill: one CEO skill: an addition per CEO level to one parameter.
// Asset "refdata/ceoskill", key column Index; every listed column must be in the field line.
#include <string>
#include <string_view>

#include "game/data/RefEnums.h"
#include "game/data/RefRow.h"

class RefCEOSkill : public RefRow<RefCEOSkill> {
public:
    static constexpr std::string_view TYPE_NAME = "RefCEOSkill";

    int Index = 0;
    ::CEOSkillType CEOSkillType = ::CEOSkillType{};  // what the skill changes
    std::string Desc;                                // language key of a text with one placeholder
    float Add = 0;                                   // addition per level (negative for reductions)

    std::string GetFirstKeyName() const override { return "Index"; }
    void LoadByLine(const RowMap& _value, int _line) override;
};

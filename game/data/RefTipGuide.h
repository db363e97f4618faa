#pragma once
// RefTipGuide: one guide tip: a hint pointing at a feature.
// Asset "refdata/tipguide", key column Index; every listed column must be in the field line.
#include <string>
#include <string_view>

#include "game/data/RefEnums.h"
#include "game/data/RefRow.h"

class RefTipGuide : public RefRow<RefTipGuide> {
public:
    static constexpr std::string_view TYPE_NAME = "RefTipGuide";

    int Index = 0;
    ::TipGuideType TipGuideType = ::TipGuideType{};
    std::string IconStr;  // icon sprite name
    std::string Desc;     // language key
    ::TipGuildShowType TipGuildShowType = ::TipGuildShowType{};
    float Time = 0;  // seconds before the hint becomes available

    std::string GetFirstKeyName() const override { return "Index"; }
    void LoadByLine(const RowMap& _value, int _line) override;
};

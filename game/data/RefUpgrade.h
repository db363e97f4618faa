#pragma once
// RefUpgrade: one research upgrade.
// Asset "refdata/upgrade", key column Index; every listed column must be in the field line.
#include <string>
#include <string_view>

#include "game/data/RefEnums.h"
#include "game/data/RefRow.h"

class RefUpgrade : public RefRow<RefUpgrade> {
public:
    static constexpr std::string_view TYPE_NAME = "RefUpgrade";

    int Index = 0;                                // upgrade id
    int WorldID = 0;                              // world in which it is available; 0: every world
    ::UpgradeType UpgradeType = ::UpgradeType{};  // Common (cash, per factory) or Epic (diamonds, global)
    std::string Name;                             // language key
    std::string Icon;                             // icon sprite name
    std::string Desc;                             // language key with one placeholder
    int BaseCost = 0;                             // cost of the first level
    float Profit = 0;                             // effect per level
    ::ProfitType ProfitType = ::ProfitType{};     // what the upgrade improves
    int Max = 0;                                  // maximum level
    float GrindRate = 0;                          // exponent factor of the cost growth

    std::string GetFirstKeyName() const override { return "Index"; }
    void LoadByLine(const RowMap& _value, int _line) override;
};

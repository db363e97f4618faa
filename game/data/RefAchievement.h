#pragma once
// RefAchievement: one production achievement of a factory.
// Asset "refdata/achievement", key column Index; every listed column must be in the field line.
#include <string>
#include <string_view>

#include "game/data/RefEnums.h"
#include "game/data/RefRow.h"

class RefAchievement : public RefRow<RefAchievement> {
public:
    static constexpr std::string_view TYPE_NAME = "RefAchievement";

    int Index = 0;
    int WorldID = 0;
    ::AchievementType AchievementType = ::AchievementType{};
    std::string Desc;   // language key with placeholders
    int ProductID = 0;  // 0: any product
    int Condition = 0;  // base goal
    int FactoryID = 0;
    float Profit = 0;      // multiplier added when claimed
    float Difficulty = 0;  // goal factor

    std::string GetFirstKeyName() const override { return "Index"; }
    void LoadByLine(const RowMap& _value, int _line) override;
};

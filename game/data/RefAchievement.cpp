/*
 * Fills one achievement row from its cells; the base call comes first because the getters read the
 * row map it stores.
 */
#include "game/data/RefAchievement.h"

void RefAchievement::LoadByLine(const RowMap& _value, int _line) {
    RefBase::LoadByLine(_value, _line);
    Index = GetInt("Index");
    WorldID = GetInt("WorldID");
    AchievementType = GetEnum<::AchievementType>("AchievementType");
    Desc = GetString("Desc");
    ProductID = GetInt("ProductID");
    Condition = GetInt("Condition");
    FactoryID = GetInt("FactoryID");
    Profit = GetFloat("Profit");
    Difficulty = GetFloat("Difficulty");
}

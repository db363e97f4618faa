/*
 * Reads a day, its reward type and amount from a line.
 */
#include "game/data/RefSign.h"

void RefSign::LoadByLine(const RowMap& _value, int _line) {
    RefBase::LoadByLine(_value, _line);
    Day = GetInt("Day");
    RewardType = GetEnum<::RewardType>("RewardType");
    RewardNum = GetInt("RewardNum");
}

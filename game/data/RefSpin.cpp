/*
 * Fills one wheel segment from a table line, with its weight as an integer.
 */
#include "game/data/RefSpin.h"

void RefSpin::LoadByLine(const RowMap& _value, int _line) {
    RefBase::LoadByLine(_value, _line);
    Index = GetInt("Index");
    RewardType = GetEnum<::RewardType>("RewardType");
    Value = GetInt("Value");
    Probability = GetInt("Probability");
}

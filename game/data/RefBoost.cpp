/*
 * Copies one boost row's cells into typed fields once the base call has made the row current.
 */
#include "game/data/RefBoost.h"

void RefBoost::LoadByLine(const RowMap& _value, int _line) {
    RefBase::LoadByLine(_value, _line);
    Index = GetInt("Index");
    BoostType = GetEnum<::BoostType>("BoostType");
    Multiple = GetFloat("Multiple");
    Time = GetInt("Time");
    IconStr = GetString("IconStr");
}

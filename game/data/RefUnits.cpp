/*
 * Reads a unit's integer key and suffix from a line.
 */
#include "game/data/RefUnits.h"

void RefUnits::LoadByLine(const RowMap& _value, int _line) {
    RefBase::LoadByLine(_value, _line);
    UnitsID = GetInt("UnitsID");
    Part = GetString("Part");
}

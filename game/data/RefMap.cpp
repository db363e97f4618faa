/*
 * Fills one factory map row from a table line, matching columns by name.
 */
#include "game/data/RefMap.h"

void RefMap::LoadByLine(const RowMap& _value, int _line) {
    RefBase::LoadByLine(_value, _line);
    Index = GetInt("Index");
    MapName = GetString("MapName");
    ShowZoo = GetBool("ShowZoo");
    FactoryType = GetEnum<::FactoryType>("FactoryType");
}

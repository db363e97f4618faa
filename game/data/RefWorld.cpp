/*
 * Fills one world row from a table line.
 */
#include "game/data/RefWorld.h"

void RefWorld::LoadByLine(const RowMap& _value, int _line) {
    RefBase::LoadByLine(_value, _line);
    Index = GetInt("Index");
    WorldID = GetInt("WorldID");
    // The column is called MapName, unlike the field.
    WorldName = GetString("MapName");
    StartFactory = GetInt("StartFactory");
    EndFactory = GetInt("EndFactory");
}

/*
 * Reads one CEO row into typed fields; Skills is kept as its raw comma-separated text, neither
 * split nor checked here.
 */
#include "game/data/RefCEO.h"

void RefCEO::LoadByLine(const RowMap& _value, int _line) {
    RefBase::LoadByLine(_value, _line);
    Index = GetInt("Index");
    Name = GetString("Name");
    Skills = GetString("Skills");
    Probability = GetInt("Probability");
    Cost = GetInt("Cost");
    Icon = GetString("Icon");
    Desc = GetString("Desc");
    BuildingID = GetInt("BuildingID");
    BuildingName = GetString("BuildingName");
}

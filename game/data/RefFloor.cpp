/*
 * Fills one floor row from named columns of a table line.
 */
#include "game/data/RefFloor.h"

void RefFloor::LoadByLine(const RowMap& _value, int _line) {
    // The getters below receive only a column name, so the base must take the row map first.
    RefBase::LoadByLine(_value, _line);
    FloorID = GetInt("FloorID");
    Factory = GetInt("Factory");
    GrindRate = GetInt("GrindRate");
    UnlockTime = static_cast<float>(GetInt("UnlockTime"));
    FactoryType = GetEnum<::FactoryType>("FactoryType");
    ProductID = GetInt("ProductID");
    ProductType = GetEnum<::LineProductType>("ProductType");
    TipModel = GetInt("TipModel");
}

/*
 * Fills one shop row; Param and Value are read as plain integers whatever the item's types.
 */
#include "game/data/RefShop.h"

void RefShop::LoadByLine(const RowMap& _value, int _line) {
    RefBase::LoadByLine(_value, _line);
    ItemId = GetInt("ItemId");
    UnLockType = GetEnum<::UnLockType>("UnLockType");
    ItemType = GetEnum<::ItemType>("ItemType");
    Param = GetInt("Param");
    Value = GetInt("Value");
    Desc = GetString("Desc");
}

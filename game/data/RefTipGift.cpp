/*
 * Reads a gift tip's key, type and description key from a line.
 */
#include "game/data/RefTipGift.h"

void RefTipGift::LoadByLine(const RowMap& _value, int _line) {
    RefBase::LoadByLine(_value, _line);
    Index = GetInt("Index");
    TipGiftType = GetEnum<::TipGiftType>("TipGiftType");
    Desc = GetString("Desc");
}

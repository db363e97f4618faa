/*
 * Reads a level and its fractional speed from a table line.
 */
#include "game/data/RefProduct.h"

void RefProduct::LoadByLine(const RowMap& _value, int _line) {
    RefBase::LoadByLine(_value, _line);
    Lv = GetInt("Lv");
    Speed = GetFloat("Speed");
}

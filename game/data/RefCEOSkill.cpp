/*
 * Reads one skill row; a CEOSkillType name that does not parse becomes AwayTime, value 0.
 */
#include "game/data/RefCEOSkill.h"

void RefCEOSkill::LoadByLine(const RowMap& _value, int _line) {
    RefBase::LoadByLine(_value, _line);
    Index = GetInt("Index");
    CEOSkillType = GetEnum<::CEOSkillType>("CEOSkillType");
    Desc = GetString("Desc");
    Add = GetFloat("Add");
}

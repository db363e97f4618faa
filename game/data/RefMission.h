#pragma once
// RefMission: one mission of the mission board, used once per run in table order.
// Asset "refdata/mission", key column MissionId; every listed column must be in the field line.
#include <string>
#include <string_view>

#include "game/data/RefEnums.h"
#include "game/data/RefRow.h"

class RefMission : public RefRow<RefMission> {
public:
    static constexpr std::string_view TYPE_NAME = "RefMission";

    int MissionId = 0;
    ::MissionType MissionType = ::MissionType{};
    ::MissionMethod MissionMethod = ::MissionMethod{};
    int FactorId = 0;   // factory the mission concerns (0: none)
    int Condition = 0;  // target value
    std::string Desc;   // language key with placeholders
    ::RewardType RewardType = ::RewardType{};
    int RewardValue = 0;  // reward in diamonds

    std::string GetFirstKeyName() const override { return "MissionId"; }
    void LoadByLine(const RowMap& _value, int _line) override;
};

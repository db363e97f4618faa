#pragma once
// RefTask: one task (the table is not loaded at start-up).
// Asset "refdata/task", key column TaskId; every listed column must be in the field line.
#include <string>
#include <string_view>

#include "game/data/RefEnums.h"
#include "game/data/RefRow.h"

class RefTask : public RefRow<RefTask> {
public:
    static constexpr std::string_view TYPE_NAME = "RefTask";

    int TaskId = 0;
    ::TaskType TaskType = ::TaskType{};
    int Condition = 0;

    std::string GetFirstKeyName() const override { return "TaskId"; }
    void LoadByLine(const RowMap& _value, int _line) override;
};

#pragma once
// RefWorld: one world: a range of factories played in one run.
// Asset "refdata/world", key column Index; every listed column must be in the field line.
#include <string>
#include <string_view>

#include "game/data/RefEnums.h"
#include "game/data/RefRow.h"

class RefWorld : public RefRow<RefWorld> {
public:
    static constexpr std::string_view TYPE_NAME = "RefWorld";

    int Index = 0;          // world key (the first world is 100)
    int WorldID = 0;        // world number
    std::string WorldName;  // the world's name
    int StartFactory = 0;   // first factory id
    int EndFactory = 0;     // last factory id (inclusive)

    std::string GetFirstKeyName() const override { return "Index"; }
    void LoadByLine(const RowMap& _value, int _line) override;
};

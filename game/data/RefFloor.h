#pragma once
// RefFloor: one production floor (a crane on the quay) of a factory.
// Asset "refdata/floor", key column FloorID; every listed column must be in the field line.
#include <string>
#include <string_view>

#include "game/data/RefEnums.h"
#include "game/data/RefRow.h"

class RefFloor : public RefRow<RefFloor> {
public:
    static constexpr std::string_view TYPE_NAME = "RefFloor";

    int FloorID = 0;       // global floor id; factory f owns (f-1)*10+1 .. f*10
    int Factory = 0;       // factory (dock) id
    int GrindRate = 0;     // cost parameter of this floor's upgrades and of the next floor's unlock
    float UnlockTime = 0;  // unlock countdown in minutes (whole-number text; a fraction reads as 0)
    ::FactoryType FactoryType = ::FactoryType{};          // kind of station
    int ProductID = 0;                                    // product made by the floor
    ::LineProductType ProductType = ::LineProductType{};  // kind of output of the line
    int TipModel = 0;                                     // model shown by the new-floor window

    std::string GetFirstKeyName() const override { return "FloorID"; }
    void LoadByLine(const RowMap& _value, int _line) override;
};

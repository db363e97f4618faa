#pragma once
// RefDataMgr: loads the sixteen reference tables at start-up, one after
// another, each in its own routine on CoDelegator:
//   floor, product, units, world, map, ceo, ceoskill, boost, shop, mission,
//   spin, upgrade, language, tipgift, tipguide, achievement
// RefSign and RefTask have row types but no table is loaded for them.
//
//   co_yield engine::WaitRoutine{CoDelegator::Coroutine(RefDataMgr::Instance().Init())};
//   RefDataMgr::LoadAllNow();   // the same loads, synchronously (tests, benchmarks, tools)
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Routine.h"
#include "game/data/BaseRefDataMgr.h"

class RefDataMgr : public BaseRefDataMgr<RefDataMgr> {
public:
    struct TableLoad {
        std::string name;                       // asset name, "floor"
        std::function<engine::Routine()> load;  // a fresh Co_LoadGeneric routine for the table
    };
    // The tables loaded at start-up, in loading order.
    static const std::vector<TableLoad>& Tables();

    // The start-up routine: logs "RefDataMgr Init Start!!!", loads every table
    // (at least one frame each), logs "RefDataMgr Init End!!!".
    engine::Routine Init();
    void InitBasic() {}

    // Loads every table at once, with the same messages, without frames.
    static void LoadAllNow();
};

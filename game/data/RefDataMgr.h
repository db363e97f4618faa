#pragma once
// RefDataMgr: loads the sixteen reference tables at start-up, one after
// another, each in its own routine on CoDelegator:
//   floor, product, units, world, map, ceo, ceoskill, boost, shop, mission,
//   spin, upgrade, language, tipgift, tipguide, achievement
// RefSign and RefTask have row types but no table is loaded for them.
//
// Every table is checked the same way (D2TableMgr). A table the game reads
// (floor, units, world, map, ceo, ceoskill, boost, upgrade, language) is
// required: when one of them has no rows the loads still finish, so every
// damaged table is reported, then Complete() is false, the error names the
// tables and the content folder, and start-up goes no further.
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
        bool required = false;                  // the game cannot start without its rows
        std::function<size_t()> rows;           // rows the table holds now
    };
    // The tables loaded at start-up, in loading order.
    static const std::vector<TableLoad>& Tables();

    // The start-up routine: logs "RefDataMgr Init Start!!!", loads every table
    // (at least one frame each), logs "RefDataMgr Init End!!!".
    engine::Routine Init();
    void InitBasic() {}

    // Loads every table at once, with the same messages, without frames.
    static void LoadAllNow();

    // After a load: true when every required table has rows.
    bool Complete() const { return m_emptyRequired.empty(); }
    // The required tables that had no rows in the last load, in loading order.
    const std::vector<std::string>& EmptyRequired() const { return m_emptyRequired; }

private:
    // Starts and finishes the checks of one load of all tables.
    void BeginLoad();
    void Checked(const TableLoad& table);
    void EndLoad();

    std::vector<std::string> m_emptyRequired;
};

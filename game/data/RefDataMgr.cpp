/*
 * Loads the reference tables in a fixed order and records which required ones ended up empty. Init
 * does this as a routine that waits for each table and reports progress, while LoadAllNow steps
 * the same table routines to their end in place. Both run BeginLoad, then Checked after each
 * table, then EndLoad, so Complete() gives the same answer either way.
 */
#include "game/data/RefDataMgr.h"

#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "game/core/CoDelegator.h"
#include "game/core/Send.h"
#include "game/data/RefAchievement.h"
#include "game/data/RefBoost.h"
#include "game/data/RefCEO.h"
#include "game/data/RefCEOSkill.h"
#include "game/data/RefFloor.h"
#include "game/data/RefLanguage.h"
#include "game/data/RefMap.h"
#include "game/data/RefMission.h"
#include "game/data/RefProduct.h"
#include "game/data/RefShop.h"
#include "game/data/RefSpin.h"
#include "game/data/RefTipGift.h"
#include "game/data/RefTipGuide.h"
#include "game/data/RefUnits.h"
#include "game/data/RefUpgrade.h"
#include "game/data/RefWorld.h"

namespace {
enum class Need { Optional, Required };
// Builds the list entry for row type R. Both lambdas defer their work: load makes a new routine at
// each call, and rows counts the cache map at the time of asking.
template <class R>
RefDataMgr::TableLoad Load(Need need) {
    return {R::TableName(), [] { return RefDataMgr::Co_LoadGeneric(R::cacheMap); }, need == Need::Required,
            [] { return R::cacheMap.size(); }};
}
}  // namespace

const std::vector<RefDataMgr::TableLoad>& RefDataMgr::Tables() {
    // Required: the tables the game reads today. The others are loaded for
    // subsystems still to come (product is read by nothing).
    static const std::vector<TableLoad> tables = {
        Load<RefFloor>(Need::Required),    Load<RefProduct>(Need::Optional),
        Load<RefUnits>(Need::Required),    Load<RefWorld>(Need::Required),
        Load<RefMap>(Need::Required),      Load<RefCEO>(Need::Required),
        Load<RefCEOSkill>(Need::Required), Load<RefBoost>(Need::Required),
        Load<RefShop>(Need::Optional),     Load<RefMission>(Need::Optional),
        Load<RefSpin>(Need::Optional),     Load<RefUpgrade>(Need::Required),
        Load<RefLanguage>(Need::Required), Load<RefTipGift>(Need::Optional),
        Load<RefTipGuide>(Need::Optional), Load<RefAchievement>(Need::Optional),
    };
    // The list is built on the first call and lives until the program ends, so Init can hold a
    // reference to it across its yields.
    return tables;
}

// Forgets the result of an earlier load, so a repeated load does not report old names. Complete()
// is also true before the first load, because the list starts empty.
void RefDataMgr::BeginLoad() {
    m_emptyRequired.clear();
}

// Must run after the table's load has finished, since it looks at the rows held at that moment.
void RefDataMgr::Checked(const TableLoad& table) {
    if (table.required && table.rows() == 0) m_emptyRequired.push_back(table.name);
}

void RefDataMgr::EndLoad() {
    if (Complete()) return;
    std::string names;
    // The separator is left out only while names is still empty, giving for example "floor, map".
    for (const std::string& name : m_emptyRequired) names += (names.empty() ? "" : ", ") + name;
    engine::Log::Error("The game cannot start: the table" +
                       std::string(m_emptyRequired.size() > 1 ? "s " : " ") + names +
                       " must have rows. Content folder: " + engine::Resources::Root().string() +
                       " (set QUAYSIDE_CONTENT to choose another)");
}

engine::Routine RefDataMgr::Init() {
    engine::Log::Info("RefDataMgr Init Start!!!");
    BeginLoad();
    const auto& tables = Tables();
    for (size_t i = 0; i < tables.size(); ++i) {
        const engine::RoutineHandle handle =
            CoDelegator::Coroutine(tables[i].load(), "Co_LoadGeneric." + tables[i].name);
        // Waits for this table before the next one starts, which keeps the loading order and lets
        // the row check below see the finished table.
        co_yield engine::WaitRoutine{handle};
        Checked(tables[i]);
        // The loading window's bar follows the tables.
        Send::SendMsg<SendType::LoadingProgress>(static_cast<float>(i + 1) /
                                                 static_cast<float>(tables.size()));
    }
    EndLoad();
    engine::Log::Info("RefDataMgr Init End!!!");
}

// Sends no LoadingProgress messages, unlike Init.
void RefDataMgr::LoadAllNow() {
    RefDataMgr& self = Instance();
    engine::Log::Info("RefDataMgr Init Start!!!");
    self.BeginLoad();
    for (const TableLoad& table : Tables()) {
        // A routine does nothing until it is stepped, so the loop below must run before Checked.
        engine::Routine routine = table.load();
        // Every step of a table load runs at once; the loader is synchronous, so
        // this is a single step.
        while (routine.Step()) {
        }
        self.Checked(table);
    }
    self.EndLoad();
    engine::Log::Info("RefDataMgr Init End!!!");
}

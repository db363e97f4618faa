#include "game/data/RefDataMgr.h"

#include "engine/core/Log.h"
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
template <class R>
RefDataMgr::TableLoad Load() {
    return {R::TableName(), [] { return RefDataMgr::Co_LoadGeneric(R::cacheMap); }};
}
}  // namespace

const std::vector<RefDataMgr::TableLoad>& RefDataMgr::Tables() {
    static const std::vector<TableLoad> tables = {
        Load<RefFloor>(),    Load<RefProduct>(), Load<RefUnits>(),    Load<RefWorld>(),
        Load<RefMap>(),      Load<RefCEO>(),     Load<RefCEOSkill>(), Load<RefBoost>(),
        Load<RefShop>(),     Load<RefMission>(), Load<RefSpin>(),     Load<RefUpgrade>(),
        Load<RefLanguage>(), Load<RefTipGift>(), Load<RefTipGuide>(), Load<RefAchievement>(),
    };
    return tables;
}

engine::Routine RefDataMgr::Init() {
    engine::Log::Info("RefDataMgr Init Start!!!");
    const auto& tables = Tables();
    for (size_t i = 0; i < tables.size(); ++i) {
        const engine::RoutineHandle handle =
            CoDelegator::Coroutine(tables[i].load(), "Co_LoadGeneric." + tables[i].name);
        co_yield engine::WaitRoutine{handle};
        // The loading window's bar follows the tables.
        Send::SendMsg<SendType::LoadingProgress>(static_cast<float>(i + 1) /
                                                 static_cast<float>(tables.size()));
    }
    engine::Log::Info("RefDataMgr Init End!!!");
}

void RefDataMgr::LoadAllNow() {
    Instance();
    engine::Log::Info("RefDataMgr Init Start!!!");
    for (const TableLoad& table : Tables()) {
        engine::Routine routine = table.load();
        // Every step of a table load runs at once; the loader is synchronous, so
        // this is a single step.
        while (routine.Step()) {
        }
    }
    engine::Log::Info("RefDataMgr Init End!!!");
}

#pragma once
// BaseRefDataMgr<T>: the generic table loader. Co_LoadGeneric is a routine
// that loads one table into a row type's cacheMap:
//   1. pendings + 1
//   2. asset name = the row type's name without "Ref", in lower case
//   3. LocalAssetMgr::Load_RefData(name, ...) - synchronous; a missing asset is
//      logged there and yields an empty table
//   4. parse (field line 2, content from line 3), build the rows, pendings - 1
//   5. wait a frame at a time while pendings > 0 (with the synchronous loader
//      the routine ends in its first step)
#include <string>

#include "engine/core/Routine.h"
#include "game/core/LocalAssetMgr.h"
#include "game/core/Singleton.h"
#include "game/data/D2TableMgr.h"
#include "game/data/RefCacheMap.h"

template <class T>
class BaseRefDataMgr : public Singleton<T> {
public:
    // Table loads started and not yet parsed.
    static inline int pendings = 0;

    template <class K, class R>
    static engine::Routine Co_LoadGeneric(RefCacheMap<K, R>& _table) {
        ++pendings;
        const std::string name = R::TableName();
        LocalAssetMgr::Load_RefData(name, [&_table, &name](const std::string* text) {
            const TableData parsed = D2TableMgr::LoadTable(name, text, 2, 3);
            if (D2TableMgr::LoadByTable(_table, parsed)) --pendings;
        });
        while (pendings > 0) co_yield engine::WaitFrame{};
    }
};

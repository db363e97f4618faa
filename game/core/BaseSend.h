#pragma once
// The generic bus core: per key, an ordered list of handlers. Dispatch walks a
// snapshot of the list, so handlers may register or unregister (themselves
// included) while a message is being delivered without changing that delivery.
#include <map>
#include <vector>

#include "game/core/BroadcastCallBack.h"
#include "game/core/Singleton.h"

template <class TKey, class K>
class BaseSend : public Singleton<K> {
public:
    void BaseRegisterMsg(TKey type, const BroadcastCallBack& callback) {
        auto& list = broadcastTable[type];
        for (const auto& cb : list)
            if (cb == callback) return;
        list.push_back(callback);
    }

    void BaseUnregisterMsg(TKey type, const BroadcastCallBack& callback) {
        auto it = broadcastTable.find(type);
        if (it == broadcastTable.end()) return;
        auto& list = it->second;
        for (auto cb = list.begin(); cb != list.end(); ++cb)
            if (*cb == callback) {
                list.erase(cb);
                return;
            }
    }

    void BaseSendMsg(TKey type, const MsgArgs& objs) {
        auto it = broadcastTable.find(type);
        if (it == broadcastTable.end()) return;
        const std::vector<BroadcastCallBack> snapshot = it->second;
        for (const auto& cb : snapshot) cb(objs);
    }

    // Handlers currently registered for `type` (tests and diagnostics).
    size_t HandlerCount(TKey type) const {
        auto it = broadcastTable.find(type);
        return it == broadcastTable.end() ? 0 : it->second.size();
    }
    bool HasList(TKey type) const { return broadcastTable.count(type) != 0; }

protected:
    std::map<TKey, std::vector<BroadcastCallBack>> broadcastTable;
};

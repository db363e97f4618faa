#pragma once
// The generic bus core: per key, an ordered list of handlers (BroadcastList).
// A key gets its list on its first subscription and keeps it, empty or not.
// Lists are held through shared pointers and subscriptions watch them through
// weak ones, so neither a handle outliving the bus nor a bus destroyed while
// handles (or a dispatch) are alive leaves anything dangling.
#include <cstddef>
#include <map>
#include <memory>
#include <utility>

#include "game/core/BroadcastCallBack.h"
#include "game/core/BroadcastList.h"
#include "game/core/Singleton.h"
#include "game/core/Subscription.h"

template <class TKey, class K>
class BaseSend : public Singleton<K> {
public:
    // Subscribes `callback` to `type`; an empty handle when an equal handler is there already.
    Subscription BaseRegisterMsg(TKey type, BroadcastCallBack callback) {
        std::shared_ptr<BroadcastList>& list = broadcastTable[type];
        if (!list) list = std::make_shared<BroadcastList>();
        const BroadcastCallBack* handler = list->Add(std::move(callback));
        if (!handler) return {};
        return Subscription(list, handler);
    }

    // Calls the handlers of `type` with `payload` (the id's payload tuple).
    // Sending a key nobody subscribed to does nothing.
    void BaseSendMsg(TKey type, const void* payload) {
        auto it = broadcastTable.find(type);
        if (it == broadcastTable.end()) return;
        // Our own reference: a handler may tear the whole bus down.
        const std::shared_ptr<BroadcastList> list = it->second;
        list->Dispatch(payload);
    }

    // Handlers currently subscribed to `type` (tests and diagnostics).
    size_t HandlerCount(TKey type) const {
        auto it = broadcastTable.find(type);
        return it == broadcastTable.end() ? 0 : it->second->Count();
    }
    bool HasList(TKey type) const { return broadcastTable.count(type) != 0; }

protected:
    std::map<TKey, std::shared_ptr<BroadcastList>> broadcastTable;
};

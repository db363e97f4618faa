#pragma once
// The ordered handlers of one message id.
//
// Dispatch calls the handlers that were subscribed when it started, in
// subscription order. A handler removed meanwhile (its subscription dropped,
// perhaps with the object that owned it) is skipped from then on, so no
// handler runs after its owner let go of it. A handler added meanwhile waits
// for the next message. Handlers may send messages; those are dispatched at
// once, nested inside this one.
//
// Entries are only erased when no dispatch of the list is running, so the
// handler being called, and the positions a running dispatch walks, stay put.
// The bus holds each list through a shared pointer and a dispatch holds its
// own, so a list outlives a bus torn down by one of its handlers; a
// subscription holds a weak pointer and finds the list gone with the bus.
#include <cstddef>
#include <memory>
#include <vector>

#include "game/core/BroadcastCallBack.h"

class BroadcastList {
public:
    // Appends `callback` and returns where it is kept, or null when an equal
    // handler is already subscribed (a message reaches a handler once).
    const BroadcastCallBack* Add(BroadcastCallBack callback);
    // Stops calling `handler`; removing one that is not here does nothing.
    void Remove(const BroadcastCallBack* handler);
    // Calls every handler with the payload. The caller keeps the list alive
    // (holds a shared pointer to it) for the whole call.
    void Dispatch(const void* payload);
    // Handlers subscribed and not removed.
    size_t Count() const;

private:
    struct Entry {
        BroadcastCallBack callback;
        bool removed = false;
    };
    void EraseRemoved();

    std::vector<std::unique_ptr<Entry>> m_entries;
    int m_dispatching = 0;  // running dispatches, nested ones included
    bool m_hasRemoved = false;
};

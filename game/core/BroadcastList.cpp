/*
 * Keeps handlers in a vector of separately allocated entries and puts off erasing while a dispatch
 * runs. Add and Remove edit the vector, Dispatch walks it by index, and m_dispatching with
 * m_hasRemoved decides whether a removal erases at once or waits for the outermost dispatch to
 * end.
 */
#include "game/core/BroadcastList.h"

#include <algorithm>

const BroadcastCallBack* BroadcastList::Add(BroadcastCallBack callback) {
    // Entries marked removed are passed over, so a handler dropped during a dispatch can subscribe
    // again before its old entry is erased.
    for (const auto& entry : m_entries)
        if (!entry->removed && entry->callback == callback) return nullptr;
    m_entries.push_back(std::make_unique<Entry>(Entry{std::move(callback)}));
    // This address identifies the handler for Remove; it survives growth of the vector because
    // each Entry has its own allocation.
    return &m_entries.back()->callback;
}

void BroadcastList::Remove(const BroadcastCallBack* handler) {
    auto it = std::find_if(m_entries.begin(), m_entries.end(),
                           [handler](const auto& entry) { return &entry->callback == handler; });
    if (it == m_entries.end() || (*it)->removed) return;
    if (m_dispatching == 0) {
        m_entries.erase(it);
        return;
    }
    // A dispatch may be calling this very handler: mark it, erase it later.
    (*it)->removed = true;
    m_hasRemoved = true;
}

void BroadcastList::Dispatch(const void* payload) {
    struct Running {
        BroadcastList& list;
        explicit Running(BroadcastList& l) : list(l) { ++list.m_dispatching; }
        ~Running() {
            // A nested dispatch brings the count down to 1 or more, so its end erases nothing
            // under the outer loop.
            if (--list.m_dispatching == 0 && list.m_hasRemoved) list.EraseRemoved();
        }
    } running(*this);
    // Handlers appended from here on wait for the next message.
    const size_t count = m_entries.size();
    for (size_t i = 0; i < count; ++i) {
        const Entry& entry = *m_entries[i];
        if (!entry.removed) entry.callback(payload);
    }
}

size_t BroadcastList::Count() const {
    return static_cast<size_t>(
        std::count_if(m_entries.begin(), m_entries.end(), [](const auto& entry) { return !entry->removed; }));
}

void BroadcastList::EraseRemoved() {
    std::erase_if(m_entries, [](const auto& entry) { return entry->removed; });
    m_hasRemoved = false;
}

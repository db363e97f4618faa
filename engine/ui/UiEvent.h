#pragma once
// UiEvent: a list of callbacks that an interface element calls (a button's
// onClick, an event trigger's entries, a scroll area's onValueChanged).
//
// Listeners are removed by the id AddListener returned, or all at once by the
// owner given when adding, since callbacks themselves cannot be compared.
// Invoke calls the listeners present when it starts, in the order added; one
// removed meanwhile is skipped, one added meanwhile waits for the next Invoke.
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace engine {

using ListenerId = uint64_t;

template <class... Args>
class UiEvent {
public:
    using Callback = std::function<void(Args...)>;

    ListenerId AddListener(Callback callback, const void* owner = nullptr) {
        if (!callback) return 0;
        const ListenerId id = NextId()++;
        m_listeners.push_back({id, owner, std::move(callback)});
        return id;
    }
    bool RemoveListener(ListenerId id) {
        for (auto it = m_listeners.begin(); it != m_listeners.end(); ++it)
            if (it->id == id) {
                m_listeners.erase(it);
                return true;
            }
        return false;
    }
    // Removes every listener added with this owner; returns how many.
    int RemoveListeners(const void* owner) {
        const size_t before = m_listeners.size();
        std::erase_if(m_listeners, [owner](const Listener& l) { return l.owner == owner; });
        return static_cast<int>(before - m_listeners.size());
    }
    void RemoveAllListeners() { m_listeners.clear(); }
    int listenerCount() const { return static_cast<int>(m_listeners.size()); }
    bool empty() const { return m_listeners.empty(); }

    void Invoke(Args... args) {
        std::vector<ListenerId> ids;
        ids.reserve(m_listeners.size());
        for (const Listener& l : m_listeners) ids.push_back(l.id);
        for (ListenerId id : ids) {
            Callback cb;
            for (const Listener& l : m_listeners)
                if (l.id == id) {
                    cb = l.callback;  // a copy: the listener may remove itself
                    break;
                }
            if (cb) cb(args...);
        }
    }

private:
    struct Listener {
        ListenerId id;
        const void* owner;
        Callback callback;
    };
    static ListenerId& NextId() {
        static ListenerId next = 1;
        return next;
    }
    std::vector<Listener> m_listeners;
};

}  // namespace engine

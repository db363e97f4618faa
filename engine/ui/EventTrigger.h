#pragma once
// EventTrigger: per-event lists of listeners on any interface element. It
// only takes the pointer events it has listeners for, so a trigger with click
// listeners inside a scroll area still lets drags reach the scroll area.
#include <map>

#include "engine/scene/Component.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class EventTrigger : public Component, public PointerHandler {
public:
    using Event = UiEvent<PointerEventData&>;

    // The listener list for `type`, created when missing.
    Event& Entry(PointerEventType type) { return m_entries[type]; }
    ListenerId AddListener(PointerEventType type, Event::Callback callback, const void* owner = nullptr) {
        return Entry(type).AddListener(std::move(callback), owner);
    }
    bool RemoveListener(PointerEventType type, ListenerId id) {
        auto it = m_entries.find(type);
        return it != m_entries.end() && it->second.RemoveListener(id);
    }
    int RemoveListeners(PointerEventType type, const void* owner) {
        auto it = m_entries.find(type);
        return it == m_entries.end() ? 0 : it->second.RemoveListeners(owner);
    }
    // Empties the lists (kept, so a listener may call this while its list runs).
    void RemoveAllListeners() {
        for (auto& [type, entry] : m_entries) entry.RemoveAllListeners();
    }

    bool Handles(PointerEventType type) const override {
        auto it = m_entries.find(type);
        return it != m_entries.end() && !it->second.empty();
    }
    void OnPointerDown(PointerEventData& e) override { Fire(PointerEventType::PointerDown, e); }
    void OnPointerUp(PointerEventData& e) override { Fire(PointerEventType::PointerUp, e); }
    void OnPointerClick(PointerEventData& e) override { Fire(PointerEventType::PointerClick, e); }
    void OnInitializePotentialDrag(PointerEventData& e) override {
        Fire(PointerEventType::InitializePotentialDrag, e);
    }
    void OnBeginDrag(PointerEventData& e) override { Fire(PointerEventType::BeginDrag, e); }
    void OnDrag(PointerEventData& e) override { Fire(PointerEventType::Drag, e); }
    void OnEndDrag(PointerEventData& e) override { Fire(PointerEventType::EndDrag, e); }

private:
    void Fire(PointerEventType type, PointerEventData& e) {
        if (auto it = m_entries.find(type); it != m_entries.end()) it->second.Invoke(e);
    }
    std::map<PointerEventType, Event> m_entries;
};

}  // namespace engine

/*
 * Combines a component's own enabled and removed flags with the state of its object, and sends
 * enable changes on to the object and scene.
 */
#include "engine/scene/Component.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace engine {

Component::~Component() = default;

Transform& Component::transform() const {
    return m_gameObject->transform();
}

bool Component::isActiveAndEnabled() const {
    return m_enabled && !m_removed && m_gameObject && m_gameObject->activeInHierarchy() &&
           !m_gameObject->destroyed();
}

bool Component::destroyed() const {
    return m_removed || (m_gameObject && m_gameObject->destroyed());
}

void Component::SetEnabled(bool enabled) {
    if (m_enabled == enabled) return;
    m_enabled = enabled;
    // Without an object only the flag is stored.
    if (!m_gameObject) return;
    if (enabled) m_gameObject->scene()->m_startCheck = true;  // it may start now
    if (enabled) {
        // Awake has run already if the object is active; OnEnable follows now.
        if (m_gameObject->activeInHierarchy()) m_gameObject->WakeComponent(*this);
    } else if (m_enableCalled) {
        // OnDisable runs only if the enable call was recorded, and the record is cleared first so
        // that one enable is not answered twice.
        m_enableCalled = false;
        m_gameObject->scene()->Disabled(this);
        OnDisable();
    }
}

}  // namespace engine

/*
 * Drives component callbacks as objects gain components and switch between active and inactive.
 * AttachComponent and RefreshActive both wake components through WakeComponent, which runs Awake
 * once and then OnEnable if the state still allows it. Callbacks may re-enter these methods, so
 * flags are set before the callback they describe. Destruction and removal are only queued with
 * the scene here.
 */
#include "engine/scene/GameObject.h"

#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "engine/scene/Scene.h"

namespace engine {

GameObject::GameObject(Key, Scene* scene, std::string name_, uint64_t id)
    : name(std::move(name_)), m_scene(scene), m_id(id), m_transform(this) {}

GameObject::~GameObject() = default;

// The owner pointer and the scene registration come before waking, because Awake may already use
// both. The remembered look-ups are dropped since a stored nullptr may now be wrong.
void GameObject::AttachComponent(std::unique_ptr<Component> component) {
    Component& c = *component;
    c.m_gameObject = this;
    m_components.push_back(std::move(component));
    m_lookups.clear();
    m_scene->RegisterComponent(&c);
    if (m_activeInHierarchy && !m_destroyed) WakeComponent(c);
}

void GameObject::WakeComponent(Component& c) {
    if (m_destroyed || c.m_removed) return;
    if (!c.m_awoken) {
        c.m_awoken = true;
        c.Awake();
    }
    // Awake may have disabled it or deactivated the object; check again.
    if (c.m_enabled && !c.m_enableCalled && !c.m_removed && m_activeInHierarchy && !m_destroyed) {
        c.m_enableCalled = true;
        m_scene->Enabled(&c);
        c.OnEnable();
    }
}

void GameObject::SetActive(bool active) {
    if (m_activeSelf == active) return;
    m_activeSelf = active;
    RefreshActive();
}

void GameObject::RefreshActive() {
    const Transform* parent = m_transform.parent();
    // An own flag of true is not enough: under an inactive parent the object stays inactive, and
    // SetActive(true) then only records the flag.
    const bool now = m_activeSelf && (!parent || parent->gameObject()->m_activeInHierarchy);
    if (now == m_activeInHierarchy) return;  // nothing below changes either
    m_activeInHierarchy = now;
    if (now) m_scene->m_startCheck = true;  // its components may start now
    // Callbacks may add components or change the hierarchy: walk by index and
    // re-check the state at every step.
    for (size_t i = 0; i < m_components.size(); ++i) {
        Component& c = *m_components[i];
        if (m_activeInHierarchy != now) return;  // a callback flipped us back; that call handled the rest
        if (now) {
            WakeComponent(c);
        } else {
            if (c.m_enableCalled) {
                c.m_enableCalled = false;
                m_scene->Disabled(&c);
                c.OnDisable();
            }
            RoutineRunner::Main().StopOwner(&c);
        }
    }
    if (!now) RoutineRunner::Main().StopOwner(this);
    // A copy, because callbacks below may add, move or detach children while the loop runs. The
    // parent check skips a child that has since moved elsewhere.
    std::vector<Transform*> children = m_transform.m_children;
    for (Transform* child : children)
        if (m_scene->IsAlive(child->gameObject()) && child->parent() == &m_transform)
            child->gameObject()->RefreshActive();
}

void GameObject::Destroy(GameObject* go) {
    if (!go || go->m_destroyed) return;
    if (!go->m_scene->IsAlive(go)) return;
    go->m_scene->QueueDestroy(go);
}

bool GameObject::RemoveComponent(Component* component) {
    if (!component || component->m_gameObject != this) return false;
    if (component->m_removed) return false;
    // GetComponent skips flagged components at once, though the memory stays until the scene
    // handles its queue; clearing the look-ups stops a remembered answer from returning it.
    component->m_removed = true;
    m_lookups.clear();
    m_scene->QueueRemove(component);
    return true;
}

Component* GameObject::GetComponentAt(int index) const {
    if (index < 0 || index >= static_cast<int>(m_components.size())) return nullptr;
    return m_components[static_cast<size_t>(index)].get();
}

GameObject* GameObject::Find(std::string_view path) const {
    Transform* t = m_transform.Find(path);
    return t ? t->gameObject() : nullptr;
}

GameObject* GameObject::FindRecursive(std::string_view childName) const {
    Transform* t = m_transform.FindRecursive(childName);
    return t ? t->gameObject() : nullptr;
}

}  // namespace engine

#pragma once
// GameObject: a named node of the scene with a Transform, components and
// children. The Scene owns every GameObject and each GameObject owns its
// components; game code keeps raw observer pointers and never deletes.
//
// Destroy and RemoveComponent are deferred to the end of the frame
// (Scene::FlushDestroyed): OnDisable, OnDestroy, then the memory is freed.
// Until then the object stays in the hierarchy but reports destroyed() and
// its components no longer update.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"

namespace engine {

class Scene;

class GameObject {
public:
    // Only a Scene makes GameObjects (Scene::CreateGameObject).
    class Key {
        friend class Scene;
        Key() = default;
    };
    GameObject(Key, Scene* scene, std::string name, uint64_t id);
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;
    ~GameObject();

    std::string name;
    int layer = 0;

    Transform& transform() { return m_transform; }
    const Transform& transform() const { return m_transform; }
    Scene* scene() const { return m_scene; }
    // Unique for the life of the process; never reused.
    uint64_t instanceId() const { return m_id; }

    bool activeSelf() const { return m_activeSelf; }
    bool activeInHierarchy() const { return m_activeInHierarchy; }
    // Changes the own active flag. When that changes activeInHierarchy of this
    // object and its descendants, their components get Awake/OnEnable or
    // OnDisable, parents before children.
    void SetActive(bool active);

    // Destroys the object and its children at the end of the frame. Safe to
    // call twice and with nullptr.
    static void Destroy(GameObject* go);
    bool destroyed() const { return m_destroyed; }

    // Adds a new T (constructed from args), wakes it if the object is active.
    template <class T, class... A>
    T* AddComponent(A&&... args) {
        auto owned = std::make_unique<T>(std::forward<A>(args)...);
        T* raw = owned.get();
        // A class that leaves Update or LateUpdate as Component's is never
        // asked for it: the scene walks only the components that have one.
        Component& base = *raw;
        base.m_updates = !std::is_same_v<decltype(&T::Update), void (Component::*)()>;
        base.m_lateUpdates = !std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>;
        AttachComponent(std::move(owned));
        return raw;
    }
    // First component of type T (or derived from T), nullptr if none. The
    // answer is remembered per type until a component is added or removed:
    // layout and drawing ask the same object for the same types every frame,
    // and a failing dynamic_cast walks the whole class tree.
    template <class T>
    T* GetComponent() const {
        const std::type_info* type = &typeid(T);
        for (const Lookup& l : m_lookups)
            if (l.type == type) return static_cast<T*>(l.found);
        T* found = nullptr;
        for (const auto& c : m_components)
            if (!c->m_removed)
                if (T* t = dynamic_cast<T*>(c.get())) {
                    found = t;
                    break;
                }
        if (m_lookups.size() >= kMaxLookups) m_lookups.clear();
        m_lookups.push_back({type, found});
        return found;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : m_components)
            if (!c->m_removed)
                if (T* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    template <class T>
    T* GetOrAddComponent() {
        if (T* t = GetComponent<T>()) return t;
        return AddComponent<T>();
    }
    // This object first, then its descendants depth first in sibling order.
    // Inactive objects are skipped unless includeInactive.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (const Transform* child : m_transform.m_children)
            if (T* t = child->gameObject()->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    // This object first, then its ancestors.
    template <class T>
    T* GetComponentInParent() const {
        for (const Transform* t = &m_transform; t; t = t->parent())
            if (T* c = t->gameObject()->GetComponent<T>()) return c;
        return nullptr;
    }
    // Removes the first component of type T at the end of the frame; false if none.
    template <class T>
    bool RemoveComponent() {
        return RemoveComponent(GetComponent<T>());
    }
    // Removes `component` (which must belong to this object) at the end of the frame.
    bool RemoveComponent(Component* component);

    int componentCount() const { return static_cast<int>(m_components.size()); }
    Component* GetComponentAt(int index) const;

    // Descendant by child path ("Root/BG/btnClose"), see Transform::Find.
    GameObject* Find(std::string_view path) const;
    // First descendant with this name, depth first in sibling order.
    GameObject* FindRecursive(std::string_view name) const;

private:
    friend class Scene;
    friend class Component;
    friend class Transform;

    void AttachComponent(std::unique_ptr<Component> component);
    // Recomputes activeInHierarchy from the own flag and the parent, running
    // the callbacks of this object and its descendants when it flips.
    void RefreshActive();
    void WakeComponent(Component& c);
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy()) return;
        for (const auto& c : m_components)
            if (!c->m_removed)
                if (T* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        for (const Transform* child : m_transform.m_children)
            child->gameObject()->CollectInChildren<T>(out, includeInactive);
    }

    Scene* m_scene;
    uint64_t m_id;
    Transform m_transform;
    std::vector<std::unique_ptr<Component>> m_components;
    // GetComponent's answers by type (the T* as void*), forgotten whenever
    // the components change.
    struct Lookup {
        const std::type_info* type;
        void* found;
    };
    static constexpr size_t kMaxLookups = 8;
    mutable std::vector<Lookup> m_lookups;
    size_t m_slot = 0;  // index in the scene's object list
    bool m_activeSelf = true;
    bool m_activeInHierarchy = true;
    bool m_destroyed = false;
};

}  // namespace engine

#pragma once
// Scene: owns every GameObject, keeps the ordered list of roots, runs the
// per-frame component callbacks and frees destroyed objects at the end of a
// frame, and holds the lists its components join: the renderables (see
// Renderables.h) and the colliders of its physics world (PhysicsWorld.h). The game uses one scene,
// Scene::Current(): the scene of the current engine context. A scratch scene may be made on its own.
//
// Frame use (see Engine::Tick): RunStart, RunUpdate, ..., RunLateUpdate, ...,
// FlushDestroyed.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/Renderables.h"

namespace engine {

class PhysicsWorld;

class Scene {
public:
    Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
    // Frees what is left without calling any component callback.
    ~Scene();

    // The scene of the current engine context.
    static Scene& Current();

    // A new active object, the last child of `parent` (or the last root).
    GameObject* CreateGameObject(std::string name, Transform* parent = nullptr);

    // Roots in sibling order.
    const std::vector<Transform*>& roots() const { return m_roots; }
    int rootCount() const { return static_cast<int>(m_roots.size()); }
    // Object by path from the roots ("Pool/Ship(Clone)"); the first step names a root.
    GameObject* Find(std::string_view path) const;
    // First object with this name, roots and their subtrees in order.
    GameObject* FindRecursive(std::string_view name) const;

    // True while `go` belongs to this scene and has not been freed (it may be
    // marked destroyed and waiting for the end of the frame).
    bool IsAlive(const GameObject* go) const;
    // The object with this instance id, nullptr once it has been freed.
    GameObject* FindById(uint64_t id) const;
    int objectCount() const { return static_cast<int>(m_alive.size()); }

    // First component of type T in creation order; by default only on
    // objects active in the hierarchy.
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (Component* c : m_components)
            if (c && !c->m_removed && !c->gameObject()->destroyed() &&
                (includeInactive || c->gameObject()->activeInHierarchy()))
                if (T* t = dynamic_cast<T*>(c)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (Component* c : m_components)
            if (c && !c->m_removed && !c->gameObject()->destroyed() &&
                (includeInactive || c->gameObject()->activeInHierarchy()))
                if (T* t = dynamic_cast<T*>(c)) out.push_back(t);
        return out;
    }

    // Cameras, meshes and canvases that are active and enabled, for the renderer.
    Renderables& renderables() { return m_renderables; }
    const Renderables& renderables() const { return m_renderables; }

    // Colliders that are active and enabled, and the overlaps of its trigger volumes.
    PhysicsWorld& physics() { return *m_physics; }
    const PhysicsWorld& physics() const { return *m_physics; }

    // Destroys everything at once: OnDisable and OnDestroy of every component,
    // then frees all objects. For tests and shutdown.
    void Clear();

    // Frame steps.
    // Start of every component that is active and enabled and not yet started
    // (also those added while this runs).
    void RunStart();
    // Update of started, active and enabled components in creation order.
    void RunUpdate();
    void RunLateUpdate();
    // Frees the objects and components destroyed during the frame.
    void FlushDestroyed();

private:
    friend class GameObject;
    friend class Transform;
    friend class Component;

    void RegisterComponent(Component* c);
    void QueueDestroy(GameObject* go);
    void QueueRemove(Component* c);
    void DestroyNow(GameObject* go);
    void FreeComponent(GameObject* go, Component* c);
    void Compact();

    // Components in creation order, each knowing its place (`slot`), so one
    // leaves in constant time; the holes are swept once they are many.
    struct CallList {
        std::vector<Component*> items;
        size_t holes = 0;
    };
    static void Join(CallList& list, Component* c, size_t Component::*slot);
    static void Leave(CallList& list, Component* c, size_t Component::*slot);
    static void Sweep(CallList& list, size_t Component::*slot, bool always);
    // Out of every list: the component is being freed.
    void Unlist(Component* c);

    // The components whose Update (or LateUpdate) the frame calls: those of
    // them between OnEnable and OnDisable, in creation order. A pooled object
    // parked inactive costs the frame nothing. `changes` counts joins and
    // leaves, so a walk knows when to find its place again.
    struct EnabledList {
        std::vector<Component*> items;  // by creation index
        uint64_t changes = 0;
    };
    static void Enter(EnabledList& list, Component* c);
    static void Exit(EnabledList& list, Component* c);
    // Update or LateUpdate of each started, active and enabled member.
    void RunEnabled(EnabledList& list, void (Component::*call)());
    // The component's OnEnable is about to run / its OnDisable.
    void Enabled(Component* c);
    void Disabled(Component* c);

    std::unique_ptr<PhysicsWorld> m_physics;  // before the objects: their colliders leave it when freed
    std::vector<std::unique_ptr<GameObject>> m_objects;  // creation order; freed slots are null
    std::unordered_map<const GameObject*, uint64_t> m_alive;
    std::unordered_map<uint64_t, GameObject*> m_byId;
    std::vector<Transform*> m_roots;
    std::vector<Component*> m_components;  // creation order; freed slots are null
    size_t m_componentHoles = 0;
    EnabledList m_updaters;      // enabled components with an Update of their own
    EnabledList m_lateUpdaters;  // ... with a LateUpdate
    CallList m_pendingStart;     // not yet started
    // Something may have become ready to start (a component added or enabled,
    // an object activated) since RunStart last found none: until then it has
    // nothing to look at.
    bool m_startCheck = false;
    std::vector<GameObject*> m_destroyQueue;
    std::vector<std::pair<GameObject*, Component*>> m_removeQueue;
    Renderables m_renderables;
    uint64_t m_nextCreationIndex = 1;
    int m_freedSlots = 0;
    bool m_clearing = false;
};

}  // namespace engine

#pragma once
// Component: a behaviour attached to a GameObject, owned by it.
//
// Lifecycle, driven by the GameObject and the Scene:
//   Awake      once, when the component is added to an object that is active in
//              the hierarchy, else when the object first becomes active;
//   OnEnable   after Awake, and whenever it becomes active and enabled again;
//   Start      once, at the start of the first frame in which it is active and
//              enabled, before its first Update;
//   Update / LateUpdate  every frame while active and enabled, in creation order;
//   OnDisable  when it stops being active and enabled (also before destruction);
//   OnDestroy  once, when it is freed (only if it was ever awoken).
// Routines started on RoutineRunner::Main() with the component (or its
// GameObject) as owner are stopped when the object becomes inactive in the
// hierarchy and when the component or object is destroyed, so a routine never
// resumes on a dead or hidden owner.
// The constructor runs before the component is attached: gameObject() is null
// there, so set-up that needs the object belongs in Awake.
#include <cstddef>
#include <cstdint>

namespace engine {

class GameObject;
class Transform;

class Component {
public:
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    virtual ~Component();

    GameObject* gameObject() const { return m_gameObject; }
    Transform& transform() const;

    bool enabled() const { return m_enabled; }
    void SetEnabled(bool enabled);
    // Enabled, and its object is active in the hierarchy and not being destroyed.
    bool isActiveAndEnabled() const;
    // True once RemoveComponent or Destroy of its object has been asked for.
    bool destroyed() const;
    // Rank of this component in its scene's creation order (later components rank higher).
    uint64_t creationIndex() const { return m_creationIndex; }

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

private:
    friend class GameObject;
    friend class Scene;

    GameObject* m_gameObject = nullptr;
    bool m_enabled = true;
    bool m_awoken = false;
    bool m_enableCalled = false;  // OnEnable ran and OnDisable has not yet
    bool m_started = false;
    bool m_removed = false;  // RemoveComponent asked; freed at the end of the frame
    size_t m_slot = 0;       // index in the scene's creation-order list
    // Whether its class has an Update / LateUpdate of its own: the scene
    // calls only those, and only while enabled (set by GameObject::AddComponent
    // from the type).
    bool m_updates = true;
    bool m_lateUpdates = true;
    size_t m_pendingSlot = 0;  // index in the scene's list of components waiting for Start
    uint64_t m_creationIndex = 0;
};

}  // namespace engine

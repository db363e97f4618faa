#pragma once
// PhysicsWorld: the colliders of one scene that are active and enabled, and
// the overlaps of its trigger volumes. Each scene owns one
// (Scene::physics()), so two games in one process never see each other's
// colliders; Physics's rays read the current scene's.
//
// The trigger step (UpdateTriggers) runs once a frame, after LateUpdate
// (Engine.h). It finds every pair of colliders of different objects that
// overlap where at least one is a trigger whose triggerMask takes the other's
// layer (touching counts), compares them with the pairs of the step before,
// and tells the TriggerHandler components of both objects (TriggerHandler.h):
//
//   order   exits first, then enters, then stays; within each, pairs in the
//           order their colliders were made (the earlier collider first),
//           and the earlier collider's object hears before the other's
//   leave   a collider that is disabled, deactivated or destroyed ends its
//           overlaps at once, with an exit to both objects; one on an object
//           marked destroyed counts as gone in the step of that frame
//   safety  a handler may move, disable or destroy anything: an overlap
//           ended meanwhile gets no further stay, and nothing is told about
//           an object that was freed
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/physics/Collider.h"

namespace engine {

class Scene;

class PhysicsWorld {
public:
    explicit PhysicsWorld(Scene& scene);
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // Listed colliders, in no particular order.
    const std::vector<Collider*>& colliders() const { return m_colliders; }
    size_t colliderCount() const { return m_colliders.size(); }

    // Joins a collider (Collider::OnEnable); nothing when it is listed already.
    void Add(Collider* collider);
    // Leaves, ending its overlaps with exits (Collider::OnDisable).
    void Remove(Collider* collider);
    // Leaves without telling anybody (a collider freed without OnDisable).
    void Forget(Collider* collider);

    // The trigger step of the frame.
    void UpdateTriggers();

    // Overlapping pairs found by the last step and still going on.
    size_t overlapCount() const { return m_pairs.size(); }
    bool Overlapping(const Collider* a, const Collider* b) const;

private:
    struct Pair {
        Collider* a;  // made first
        Collider* b;
        uint64_t ka, kb;      // their creation indices: the sort key
        uint64_t ida, idb;    // their objects' instance ids, to tell a freed object
        uint8_t entered = 0;  // bit 0: a's object heard enter, bit 1: b's
    };
    enum class Kind { Exit, Enter, Stay };  // the order a step tells them in
    struct Event {
        Kind kind;
        Pair pair;
    };
    static bool Less(const Pair& x, const Pair& y) { return x.ka != y.ka ? x.ka < y.ka : x.kb < y.kb; }
    Pair* Find(const Pair& key);
    void Dispatch(const Event& e);
    // Tells the handlers of `self`'s object; false when that object is gone meanwhile.
    bool Tell(Kind kind, Collider* self, uint64_t selfId, Collider* other, uint64_t otherId);
    void Unlist(Collider* c);

    Scene& m_scene;
    std::vector<Collider*> m_colliders;
    std::vector<Pair> m_pairs;  // sorted by Less
    bool m_stepping = false;
    // Per step, kept to reuse their memory.
    struct Entry {
        Collider* c;
        ColliderShape shape;
    };
    // The world box round an entry's shape, small so the sweep runs through memory quickly.
    struct Bounds {
        Vector3 min, max;
        uint32_t entry;
    };
    std::vector<Entry> m_entries;
    std::vector<Bounds> m_bounds;
    std::vector<Pair> m_found;
    std::vector<Event> m_events;
};

}  // namespace engine

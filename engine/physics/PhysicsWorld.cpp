// PhysicsWorld: the list of colliders, the overlap tests of the shapes, and
// the trigger step.
//
//   the list       - Add, Remove, Forget
//   overlap tests  - Overlap (ball and ball, box and ball, box and box)
//   trigger step   - UpdateTriggers, Dispatch, Tell
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/TriggerHandler.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace engine {

PhysicsWorld::PhysicsWorld(Scene& scene) : m_scene(scene) {}

PhysicsWorld::~PhysicsWorld() {
    for (Collider* c : m_colliders) c->m_world = nullptr;
}

// --------------------------------------------------------------- the list

void PhysicsWorld::Add(Collider* c) {
    if (!c || c->m_world) return;
    c->m_world = this;
    c->m_slot = m_colliders.size();
    m_colliders.push_back(c);
}

void PhysicsWorld::Unlist(Collider* c) {
    Collider* last = m_colliders.back();
    m_colliders[c->m_slot] = last;
    last->m_slot = c->m_slot;
    m_colliders.pop_back();
    c->m_world = nullptr;
}

void PhysicsWorld::Remove(Collider* c) {
    if (!c || c->m_world != this) return;
    Unlist(c);
    std::vector<Pair> ended;
    std::erase_if(m_pairs, [&](const Pair& p) {
        if (p.a != c && p.b != c) return false;
        ended.push_back(p);
        return true;
    });
    for (const Pair& p : ended) Dispatch(Event{Kind::Exit, p});
}

void PhysicsWorld::Forget(Collider* c) {
    if (!c || c->m_world != this) return;
    Unlist(c);
    std::erase_if(m_pairs, [&](const Pair& p) { return p.a == c || p.b == c; });
}

bool PhysicsWorld::Overlapping(const Collider* a, const Collider* b) const {
    return std::any_of(m_pairs.begin(), m_pairs.end(),
                       [&](const Pair& p) { return (p.a == a && p.b == b) || (p.a == b && p.b == a); });
}

// ---------------------------------------------------------- overlap tests

namespace {

bool BallBall(const ColliderShape& a, const ColliderShape& b) {
    const float r = a.radius + b.radius;
    return (a.center - b.center).sqrMagnitude() <= r * r;
}

bool BoxBall(const ColliderShape& box, const ColliderShape& ball) {
    // The point of the box nearest to the ball's centre.
    const Vector3 d = ball.center - box.center;
    Vector3 nearest = box.center;
    for (int i = 0; i < 3; ++i)
        nearest += box.axes[i] * Mathf::Clamp(Vector3::Dot(d, box.axes[i]), -box.half[i], box.half[i]);
    return (nearest - ball.center).sqrMagnitude() <= ball.radius * ball.radius;
}

// Separating axes: the three faces of each box and the nine crossings of
// their edges. The small allowance keeps nearly parallel edges from making
// a meaningless axis out of rounding.
bool BoxBox(const ColliderShape& a, const ColliderShape& b) {
    constexpr float kAllowance = 1e-6f;
    float r[3][3], absR[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            r[i][j] = Vector3::Dot(a.axes[i], b.axes[j]);
            absR[i][j] = std::fabs(r[i][j]) + kAllowance;
        }
    const Vector3 d = b.center - a.center;
    const float t[3] = {Vector3::Dot(d, a.axes[0]), Vector3::Dot(d, a.axes[1]), Vector3::Dot(d, a.axes[2])};
    const Vector3& ea = a.half;
    const Vector3& eb = b.half;
    for (int i = 0; i < 3; ++i) {
        const float rb = eb[0] * absR[i][0] + eb[1] * absR[i][1] + eb[2] * absR[i][2];
        if (std::fabs(t[i]) > ea[i] + rb) return false;
    }
    for (int j = 0; j < 3; ++j) {
        const float ra = ea[0] * absR[0][j] + ea[1] * absR[1][j] + ea[2] * absR[2][j];
        if (std::fabs(t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j]) > ra + eb[j]) return false;
    }
    for (int i = 0; i < 3; ++i) {
        const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            // The axis a.axes[i] x b.axes[j].
            const float ra = ea[i1] * absR[i2][j] + ea[i2] * absR[i1][j];
            const float rb = eb[j1] * absR[i][j2] + eb[j2] * absR[i][j1];
            if (std::fabs(t[i2] * r[i1][j] - t[i1] * r[i2][j]) > ra + rb) return false;
        }
    }
    return true;
}

bool Overlap(const ColliderShape& a, const ColliderShape& b) {
    using K = ColliderShape::Kind;
    if (a.kind == K::Sphere && b.kind == K::Sphere) return BallBall(a, b);
    if (a.kind == K::Box && b.kind == K::Box) return BoxBox(a, b);
    return a.kind == K::Box ? BoxBall(a, b) : BoxBall(b, a);
}

// Whether the two react to each other at all: a trigger that takes the other's layer.
bool Reacts(const Collider& a, const Collider& b) {
    return (a.isTrigger && b.OnLayers(a.triggerMask)) || (b.isTrigger && a.OnLayers(b.triggerMask));
}

}  // namespace

// ----------------------------------------------------------- trigger step

PhysicsWorld::Pair* PhysicsWorld::Find(const Pair& key) {
    auto it = std::lower_bound(m_pairs.begin(), m_pairs.end(), key, Less);
    return it != m_pairs.end() && !Less(key, *it) ? &*it : nullptr;
}

void PhysicsWorld::UpdateTriggers() {
    if (m_stepping) return;  // a handler asked for a step inside a step
    // Only triggers and colliders on a layer some trigger takes can make a pair.
    uint32_t wanted = 0;
    bool anyTrigger = false;
    for (const Collider* c : m_colliders)
        if (c->isTrigger && !c->gameObject()->destroyed()) {
            wanted |= c->triggerMask;
            anyTrigger = true;
        }
    m_entries.clear();
    m_bounds.clear();
    m_found.clear();
    if (anyTrigger)
        for (Collider* c : m_colliders) {
            if (c->gameObject()->destroyed() || (!c->isTrigger && !c->OnLayers(wanted))) continue;
            const ColliderShape shape = c->WorldShape();
            const Vector3 ext = shape.Extents();
            m_bounds.push_back(
                {shape.center - ext, shape.center + ext, static_cast<uint32_t>(m_entries.size())});
            m_entries.push_back({c, shape});
        }
    // Sweep along x: only boxes whose x ranges meet are looked at further.
    std::sort(m_bounds.begin(), m_bounds.end(), [&](const Bounds& x, const Bounds& y) {
        if (x.min.x != y.min.x) return x.min.x < y.min.x;
        return m_entries[x.entry].c->creationIndex() < m_entries[y.entry].c->creationIndex();
    });
    for (size_t i = 0; i < m_bounds.size(); ++i) {
        const Bounds& p = m_bounds[i];
        for (size_t j = i + 1; j < m_bounds.size() && m_bounds[j].min.x <= p.max.x; ++j) {
            const Bounds& q = m_bounds[j];
            if (q.min.y > p.max.y || q.max.y < p.min.y || q.min.z > p.max.z || q.max.z < p.min.z) continue;
            const Entry& ep = m_entries[p.entry];
            const Entry& eq = m_entries[q.entry];
            if (ep.c->gameObject() == eq.c->gameObject() || !Reacts(*ep.c, *eq.c)) continue;
            if (!Overlap(ep.shape, eq.shape)) continue;
            const bool pFirst = ep.c->creationIndex() < eq.c->creationIndex();
            Collider* a = pFirst ? ep.c : eq.c;
            Collider* b = pFirst ? eq.c : ep.c;
            m_found.push_back(Pair{a, b, a->creationIndex(), b->creationIndex(),
                                   a->gameObject()->instanceId(), b->gameObject()->instanceId(), 0});
        }
    }
    std::sort(m_found.begin(), m_found.end(), Less);

    // What changed since the last step.
    m_events.clear();
    size_t i = 0, j = 0;
    while (i < m_pairs.size() || j < m_found.size()) {
        if (j == m_found.size() || (i < m_pairs.size() && Less(m_pairs[i], m_found[j]))) {
            m_events.push_back(Event{Kind::Exit, m_pairs[i++]});
        } else if (i == m_pairs.size() || Less(m_found[j], m_pairs[i])) {
            m_events.push_back(Event{Kind::Enter, m_found[j++]});
        } else {
            m_found[j].entered = m_pairs[i].entered;
            m_events.push_back(Event{Kind::Stay, m_found[j]});
            ++i;
            ++j;
        }
    }
    std::stable_sort(m_events.begin(), m_events.end(),
                     [](const Event& x, const Event& y) { return x.kind < y.kind; });
    m_pairs.swap(m_found);

    m_stepping = true;
    for (size_t k = 0; k < m_events.size(); ++k) Dispatch(m_events[k]);
    m_stepping = false;
}

void PhysicsWorld::Dispatch(const Event& e) {
    const Pair& p = e.pair;
    if (e.kind == Kind::Exit) {
        // An ended pair is no longer listed: tell the sides that heard its enter.
        if ((p.entered & 1) && !Tell(e.kind, p.a, p.ida, p.b, p.idb)) return;
        if (p.entered & 2) Tell(e.kind, p.b, p.idb, p.a, p.ida);
        return;
    }
    // Enter and stay only while the pair still stands; each side's handlers
    // may end it, so it is looked up again before the other side.
    const uint8_t bits[2] = {1, 2};
    for (int side = 0; side < 2; ++side) {
        Pair* now = Find(p);
        if (!now) return;
        if (e.kind == Kind::Enter)
            now->entered |= bits[side];
        else if (!(now->entered & bits[side]))
            continue;
        const bool told =
            side == 0 ? Tell(e.kind, p.a, p.ida, p.b, p.idb) : Tell(e.kind, p.b, p.idb, p.a, p.ida);
        if (!told) return;
    }
}

bool PhysicsWorld::Tell(Kind kind, Collider* self, uint64_t selfId, Collider* other, uint64_t otherId) {
    // An object found by its id has not been freed, nor have its components
    // (they are freed with it or at the end of the frame).
    GameObject* go = m_scene.FindById(selfId);
    if (!go || !m_scene.FindById(otherId)) return false;
    const std::vector<TriggerHandler*> handlers = go->GetComponents<TriggerHandler>();
    for (size_t i = 0; i < handlers.size(); ++i) {
        // A handler before this one may have freed either object (a cleared scene).
        if (i > 0 && (!m_scene.FindById(selfId) || !m_scene.FindById(otherId))) return false;
        TriggerHandler* h = handlers[i];
        switch (kind) {
            case Kind::Enter:
                h->OnTriggerEnter(*self, *other);
                break;
            case Kind::Stay:
                h->OnTriggerStay(*self, *other);
                break;
            case Kind::Exit:
                h->OnTriggerExit(*self, *other);
                break;
        }
    }
    return handlers.empty() || (m_scene.FindById(selfId) && m_scene.FindById(otherId));
}

}  // namespace engine

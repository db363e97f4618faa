// Scene: object ownership, the frame callbacks and deferred destruction.
//
//   creation and lookup   - CreateGameObject, Find, IsAlive
//   frame steps           - RunStart, RunUpdate, RunLateUpdate
//   destruction           - QueueDestroy, FlushDestroyed, DestroyNow, Clear
#include "engine/scene/Scene.h"

#include <algorithm>
#include <unordered_set>

#include "engine/core/EngineContext.h"
#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

namespace {
uint64_t g_nextObjectId = 1;  // process-wide so ids never repeat across scenes, contexts or Clear
}

Scene::Scene() : m_physics(std::make_unique<PhysicsWorld>(*this)) {}

Scene::~Scene() {
    // No callbacks here: at process exit other systems may already be gone.
    m_renderables.Clear();
    m_roots.clear();
    m_components.clear();
    m_pendingStart = {};
    m_updaters = {};
    m_lateUpdaters = {};
    m_objects.clear();
}

Scene& Scene::Current() {
    return EngineContext::Current().scene();
}

// ---------------------------------------------------- creation and lookup

GameObject* Scene::CreateGameObject(std::string name, Transform* parent) {
    if (parent && parent->gameObject()->scene() != this) {
        Log::Error("Scene.CreateGameObject: parent of \"" + name +
                   "\" belongs to another scene; created as a root");
        parent = nullptr;
    }
    const uint64_t id = g_nextObjectId++;
    auto owned = std::make_unique<GameObject>(GameObject::Key{}, this, std::move(name), id);
    GameObject* go = owned.get();
    go->m_slot = m_objects.size();
    m_objects.push_back(std::move(owned));
    m_alive.emplace(go, id);
    m_byId.emplace(id, go);
    Transform& t = go->transform();
    t.m_parent = parent;
    t.SiblingList().push_back(&t);
    go->m_activeInHierarchy = !parent || parent->gameObject()->activeInHierarchy();
    return go;
}

GameObject* Scene::Find(std::string_view path) const {
    if (path.empty()) return nullptr;
    size_t slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    for (Transform* root : m_roots)
        if (root->gameObject()->name == first) {
            if (slash == std::string_view::npos) return root->gameObject();
            return root->gameObject()->Find(path.substr(slash + 1));
        }
    return nullptr;
}

GameObject* Scene::FindRecursive(std::string_view name) const {
    for (Transform* root : m_roots) {
        if (root->gameObject()->name == name) return root->gameObject();
        if (Transform* t = root->FindRecursive(name)) return t->gameObject();
    }
    return nullptr;
}

bool Scene::IsAlive(const GameObject* go) const {
    return go && m_alive.count(go) != 0;
}

GameObject* Scene::FindById(uint64_t id) const {
    auto it = m_byId.find(id);
    return it == m_byId.end() ? nullptr : it->second;
}

void Scene::RegisterComponent(Component* c) {
    c->m_creationIndex = m_nextCreationIndex++;
    c->m_slot = m_components.size();
    m_components.push_back(c);
    Join(m_pendingStart, c, &Component::m_pendingSlot);
    m_startCheck = true;
}

namespace {
bool EarlierMade(const Component* a, uint64_t index) {
    return a->creationIndex() < index;
}
}  // namespace

void Scene::Enter(EnabledList& list, Component* c) {
    auto it = std::lower_bound(list.items.begin(), list.items.end(), c->m_creationIndex, EarlierMade);
    if (it != list.items.end() && *it == c) return;
    list.items.insert(it, c);  // most often at the end: the component is new
    ++list.changes;
}

void Scene::Exit(EnabledList& list, Component* c) {
    auto it = std::lower_bound(list.items.begin(), list.items.end(), c->m_creationIndex, EarlierMade);
    if (it == list.items.end() || *it != c) return;
    list.items.erase(it);
    ++list.changes;
}

void Scene::Enabled(Component* c) {
    if (c->m_updates) Enter(m_updaters, c);
    if (c->m_lateUpdates) Enter(m_lateUpdaters, c);
}

void Scene::Disabled(Component* c) {
    if (c->m_updates) Exit(m_updaters, c);
    if (c->m_lateUpdates) Exit(m_lateUpdaters, c);
}

void Scene::RunEnabled(EnabledList& list, void (Component::*call)()) {
    // Components made during the walk have not started and wait for the next
    // frame. A call may enable or disable others (and so move the list): then
    // the walk goes on after the last one it visited, in creation order, as a
    // walk of every component would.
    const uint64_t madeBefore = m_nextCreationIndex;
    size_t i = 0;
    while (i < list.items.size()) {
        Component* c = list.items[i];
        const uint64_t at = c->m_creationIndex;
        if (at >= madeBefore) break;
        const uint64_t changes = list.changes;
        if (c->m_started && c->isActiveAndEnabled()) (c->*call)();
        if (list.changes == changes) {
            ++i;
        } else {
            i = static_cast<size_t>(std::upper_bound(list.items.begin(), list.items.end(), at,
                                                     [](uint64_t index, const Component* b) {
                                                         return index < b->creationIndex();
                                                     }) -
                                    list.items.begin());
        }
    }
}

void Scene::Join(CallList& list, Component* c, size_t Component::*slot) {
    c->*slot = list.items.size();
    list.items.push_back(c);
}

void Scene::Leave(CallList& list, Component* c, size_t Component::*slot) {
    const size_t i = c->*slot;
    if (i < list.items.size() && list.items[i] == c) {
        list.items[i] = nullptr;
        ++list.holes;
    }
}

void Scene::Sweep(CallList& list, size_t Component::*slot, bool always) {
    if (list.holes == 0 || (!always && (list.holes <= 64 || list.holes * 2 < list.items.size()))) return;
    list.items.erase(std::remove(list.items.begin(), list.items.end(), nullptr), list.items.end());
    for (size_t i = 0; i < list.items.size(); ++i) list.items[i]->*slot = i;
    list.holes = 0;
}

void Scene::Unlist(Component* c) {
    if (c->m_slot < m_components.size() && m_components[c->m_slot] == c) {
        m_components[c->m_slot] = nullptr;
        ++m_componentHoles;
    }
    Leave(m_pendingStart, c, &Component::m_pendingSlot);
    Disabled(c);
}

// ------------------------------------------------------------ frame steps

void Scene::RunStart() {
    // Nothing became ready since the last look: the ones waiting sit on
    // inactive objects or are disabled, and stay so.
    if (!m_startCheck) return;
    m_startCheck = false;  // set again by what this pass activates, for the next frame
    // Index loop: a Start may add components, whose Start then runs in this pass.
    std::vector<Component*>& pending = m_pendingStart.items;
    for (size_t i = 0; i < pending.size(); ++i) {
        Component* c = pending[i];
        if (!c) continue;
        if (c->m_started || c->m_removed) {
            Leave(m_pendingStart, c, &Component::m_pendingSlot);
            continue;
        }
        if (!c->isActiveAndEnabled()) continue;  // waits until it is
        c->m_started = true;
        Leave(m_pendingStart, c, &Component::m_pendingSlot);
        c->Start();
    }
    Sweep(m_pendingStart, &Component::m_pendingSlot, true);
}

void Scene::RunUpdate() {
    RunEnabled(m_updaters, &Component::Update);
}

void Scene::RunLateUpdate() {
    RunEnabled(m_lateUpdaters, &Component::LateUpdate);
}

// ------------------------------------------------------------ destruction

void Scene::QueueDestroy(GameObject* go) {
    // Mark the whole subtree now so nothing in it updates for the rest of the frame.
    std::vector<GameObject*> stack{go};
    while (!stack.empty()) {
        GameObject* g = stack.back();
        stack.pop_back();
        g->m_destroyed = true;
        for (Transform* child : g->transform().m_children) stack.push_back(child->gameObject());
    }
    m_destroyQueue.push_back(go);
}

void Scene::QueueRemove(Component* c) {
    m_removeQueue.emplace_back(c->gameObject(), c);
}

void Scene::FlushDestroyed() {
    // Callbacks may destroy more; keep going until both queues are empty.
    while (!m_destroyQueue.empty() || !m_removeQueue.empty()) {
        std::vector<GameObject*> objects;
        objects.swap(m_destroyQueue);
        for (GameObject* go : objects)
            if (IsAlive(go)) DestroyNow(go);
        std::vector<std::pair<GameObject*, Component*>> removed;
        removed.swap(m_removeQueue);
        for (auto [go, c] : removed)
            if (IsAlive(go)) FreeComponent(go, c);
    }
    Compact();
}

static void CollectSubtree(GameObject* go, std::vector<GameObject*>& out,
                           std::unordered_set<GameObject*>& seen) {
    if (!seen.insert(go).second) return;
    out.push_back(go);
    for (Transform* child : go->transform().children()) CollectSubtree(child->gameObject(), out, seen);
}

void Scene::DestroyNow(GameObject* root) {
    std::vector<GameObject*> doomed;
    std::unordered_set<GameObject*> seen;
    CollectSubtree(root, doomed, seen);
    // OnDisable, then OnDestroy, for every object of the subtree, parents
    // first. A callback may hang new children on a dying object: collect
    // again until nothing new appears, and give the newcomers the same calls.
    size_t done = 0;
    while (done < doomed.size()) {
        const size_t end = doomed.size();
        for (size_t i = done; i < end; ++i) {
            GameObject* go = doomed[i];
            go->m_destroyed = true;
            for (size_t k = 0; k < go->m_components.size(); ++k) {
                Component& c = *go->m_components[k];
                if (c.m_enableCalled) {
                    c.m_enableCalled = false;
                    Disabled(&c);
                    c.OnDisable();
                }
            }
        }
        for (size_t i = done; i < end; ++i) {
            GameObject* go = doomed[i];
            for (size_t k = 0; k < go->m_components.size(); ++k) {
                Component& c = *go->m_components[k];
                if (c.m_awoken) {
                    c.m_awoken = false;  // OnDestroy once
                    c.OnDestroy();
                }
                RoutineRunner::Main().StopOwner(&c);
            }
            RoutineRunner::Main().StopOwner(go);
        }
        done = end;
        for (size_t i = 0; i < end; ++i)
            for (Transform* child : doomed[i]->transform().children())
                CollectSubtree(child->gameObject(), doomed, seen);
    }
    // Unhook everything from the hierarchy before anything is freed.
    for (GameObject* go : doomed) go->transform().DetachFromParent();
    for (GameObject* go : doomed) {
        for (auto& c : go->m_components) Unlist(c.get());
        m_alive.erase(go);
        m_byId.erase(go->m_id);
    }
    for (GameObject* go : doomed) {
        const size_t slot = go->m_slot;
        if (slot < m_objects.size() && m_objects[slot].get() == go) {
            m_objects[slot].reset();
            ++m_freedSlots;
        }
    }
}

void Scene::FreeComponent(GameObject* go, Component* c) {
    auto it = std::find_if(go->m_components.begin(), go->m_components.end(),
                           [&](const std::unique_ptr<Component>& p) { return p.get() == c; });
    if (it == go->m_components.end()) return;
    if (c->m_enableCalled) {
        c->m_enableCalled = false;
        Disabled(c);
        c->OnDisable();
    }
    if (c->m_awoken) {
        c->m_awoken = false;
        c->OnDestroy();
    }
    RoutineRunner::Main().StopOwner(c);
    Unlist(c);
    // The callbacks may have added components (moving the vector): look it up again.
    it = std::find_if(go->m_components.begin(), go->m_components.end(),
                      [&](const std::unique_ptr<Component>& p) { return p.get() == c; });
    if (it != go->m_components.end()) go->m_components.erase(it);
    go->m_lookups.clear();
}

void Scene::Compact() {
    // Drop freed slots once they are many, renumbering the survivors.
    if (m_freedSlots > 64 && m_freedSlots * 2 > static_cast<int>(m_objects.size())) {
        m_objects.erase(std::remove(m_objects.begin(), m_objects.end(), nullptr), m_objects.end());
        for (size_t i = 0; i < m_objects.size(); ++i) m_objects[i]->m_slot = i;
        m_freedSlots = 0;
    }
    const size_t liveComponents = m_components.size() - m_componentHoles;
    if (m_components.size() > 64 && liveComponents * 2 < m_components.size()) {
        m_components.erase(std::remove(m_components.begin(), m_components.end(), nullptr),
                           m_components.end());
        for (size_t i = 0; i < m_components.size(); ++i) m_components[i]->m_slot = i;
        m_componentHoles = 0;
    }
    Sweep(m_pendingStart, &Component::m_pendingSlot, false);
}

void Scene::Clear() {
    if (m_clearing) return;
    m_clearing = true;
    // Callbacks may create objects while we clear; a few rounds catch those,
    // anything made after that is freed without callbacks.
    for (int round = 0; round < 8 && !m_roots.empty(); ++round) {
        std::vector<Transform*> roots = m_roots;
        for (Transform* r : roots)
            if (IsAlive(r->gameObject())) {
                QueueDestroy(r->gameObject());
            }
        FlushDestroyed();
    }
    m_destroyQueue.clear();
    m_removeQueue.clear();
    m_renderables.Clear();  // what the rounds above did not reach is freed without OnDisable
    m_roots.clear();
    m_components.clear();
    m_componentHoles = 0;
    m_pendingStart = {};
    m_updaters = {};
    m_lateUpdaters = {};
    m_startCheck = false;
    m_alive.clear();
    m_byId.clear();
    m_objects.clear();
    m_freedSlots = 0;
    m_clearing = false;
}

}  // namespace engine

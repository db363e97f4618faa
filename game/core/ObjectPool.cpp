/*
 * Hands out scene objects by name, taking a parked one first and instantiating a template only
 * when none is usable. The object's name links the two directions: fetching sets it to the key,
 * and recycling files the object under whatever name it bears then, so renaming one in use sends
 * it to another queue. The scene can destroy objects behind the pool's raw pointers, so each
 * pointer is stored with its instance id and checked against the current scene before reuse.
 */
#include "game/core/ObjectPool.h"

#include "engine/core/Log.h"
#include "engine/resources/Template.h"
#include "engine/scene/Scene.h"
#include "game/core/LocalAssetMgr.h"

using engine::GameObject;
using engine::Scene;
using engine::Transform;

void ObjectPool::Init() {
    GetTrans();
}

Transform* ObjectPool::GetTrans() {
    Scene& scene = Scene::Current();
    // The id lookup must come before destroyed(): when it fails, the short circuit keeps a stale
    // pointer from being dereferenced.
    if (!m_poolGO || scene.FindById(m_poolId) != m_poolGO || m_poolGO->destroyed()) {
        m_poolGO = scene.CreateGameObject("Pool");
        m_poolId = m_poolGO->instanceId();
    }
    return &m_poolGO->transform();
}

GameObject* ObjectPool::GetGO(const std::string& path, const std::string& name, Transform* parentTrans,
                              bool isResetPos) {
    Scene& scene = Scene::Current();
    const std::string key = name + "(Clone)";
    GameObject* go = nullptr;
    auto listIt = poolDic.find(key);
    if (listIt != poolDic.end()) {
        auto& list = listIt->second;
        // Skip parked objects that were destroyed meanwhile (say, with a parent).
        while (!list.empty() && !go) {
            Parked p = list.front();
            list.pop_front();
            // Same order as for the root: the id is looked up before the pointer is followed. A
            // rejected entry has already been popped, so it is dropped for good.
            if (scene.FindById(p.id) == p.go && !p.go->destroyed()) go = p.go;
        }
        if (go) go->transform().SetParent(parentTrans, true);
    }
    if (!go) {
        auto cached = GODic.find(name);
        const engine::Template* tpl = cached != GODic.end() ? cached->second : nullptr;
        if (!tpl) {
            // The folder matters only on a cache miss. Failures are not cached, so a missing
            // template is looked up and logged again at each request.
            tpl = LocalAssetMgr::Load_Prefab(path.empty() ? name : path + "/" + name);
            if (!tpl) return nullptr;  // logged by the loader
            GODic[name] = tpl;
        }
        go = tpl->Instantiate(parentTrans);
        if (!go) return nullptr;
    }
    // Set on new and reused objects alike, because Recycle uses this name as the key: "Ship" is
    // filed under "Ship(Clone)".
    go->name = key;
    if (isResetPos)
        go->transform().SetLocalPositionAndRotation(engine::Vector3::zero(), engine::Quaternion::identity());
    // A reused object was deactivated when parked; it is switched on only once its name, parent
    // and any position reset are in place.
    go->SetActive(true);
    return go;
}

GameObject* ObjectPool::Get(const std::string& name, Transform* parentTrans, bool isResetPos) {
    return GetGO("", name, parentTrans, isResetPos);
}

GameObject* ObjectPool::Get(const std::string& name, bool isResetPos) {
    return GetGO("", name, GetTrans(), isResetPos);
}

GameObject* ObjectPool::Get(const std::string& path, const std::string& name, Transform* parentTrans,
                            bool isResetPos) {
    return GetGO(path, name, parentTrans, isResetPos);
}

GameObject* ObjectPool::Get(const std::string& path, const std::string& name, bool isResetPos) {
    return GetGO(path, name, GetTrans(), isResetPos);
}

// Searches every queue for `o`, not just the one under its present name, so an object renamed
// after parking is still recognised. The cost grows with the total number of parked objects.
GameObject* ObjectPool::Recycle(GameObject* o, bool isResetParent) {
    if (!o || !Scene::Current().IsAlive(o) || o->destroyed()) {
        engine::Log::Error("ObjectPool.Recycle: the object is missing or destroyed");
        return nullptr;
    }
    // An object parked already (recycled twice for one fetch) would be handed
    // out twice, to two owners at once: the second recycle is refused.
    for (const auto& [key, list] : poolDic)
        for (const Parked& p : list)
            if (p.go == o && p.id == o->instanceId()) {
                engine::Log::Error("ObjectPool.Recycle: " + o->name +
                                   " is parked already; recycled twice, ignored");
                return o;
            }
    poolDic[o->name].push_back(Parked{o, o->instanceId()});
    if (isResetParent) o->transform().SetParent(GetTrans(), true);
    o->SetActive(false);
    return o;
}

void ObjectPool::Clear() {
    // The root object is not forgotten, so later recycles still use it, while later fetches load
    // templates and build objects afresh.
    poolDic.clear();
    GODic.clear();
    allPoolDic.clear();
}

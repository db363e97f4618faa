#pragma once
// ObjectPool: scene objects made from "Prefab/" templates, parked when
// recycled and handed out again instead of being destroyed and rebuilt.
//
// A pooled object is named template name + "(Clone)"; that name is its pool
// key, so an object keeps its name while in use. Parked objects hang,
// inactive, under the root object "Pool" made by Init. The template cache is
// keyed by name alone: the first "Ship" loaded serves every folder.
#include <cstdint>
#include <deque>
#include <map>
#include <string>

#include "engine/scene/GameObject.h"
#include "game/core/Singleton.h"

namespace engine {
class Template;
}

class ObjectPool : public Singleton<ObjectPool> {
public:
    struct Parked {
        engine::GameObject* go = nullptr;
        uint64_t id = 0;  // the object's instance id, to notice objects destroyed meanwhile
    };

    // Parked objects by object name, oldest first.
    std::map<std::string, std::deque<Parked>> poolDic;
    // Loaded templates by template name.
    std::map<std::string, const engine::Template*> GODic;
    // Kept for the pool's bookkeeping; only ever cleared.
    std::map<std::string, std::deque<Parked>> allPoolDic;

    // Makes the root object "Pool".
    void Init();

    // An object of template `name` (loaded from "Prefab/" + path + "/" + name,
    // or "Prefab/" + name without a path), under `parentTrans`, active. A parked
    // one is reused, keeping its world placement; with isResetPos its local
    // position and rotation are zeroed. nullptr when the template is missing.
    engine::GameObject* GetGO(const std::string& path, const std::string& name,
                              engine::Transform* parentTrans, bool isResetPos);
    engine::GameObject* Get(const std::string& name, engine::Transform* parentTrans, bool isResetPos);
    engine::GameObject* Get(const std::string& name, bool isResetPos);
    engine::GameObject* Get(const std::string& path, const std::string& name, engine::Transform* parentTrans,
                            bool isResetPos);
    engine::GameObject* Get(const std::string& path, const std::string& name, bool isResetPos);
    // Without this a forgotten isResetPos would turn the parent pointer into a bool.
    engine::GameObject* Get(const std::string& name, engine::Transform* parentTrans) = delete;

    // Parks `o` under its name, under the pool root when isResetParent, and
    // deactivates it; returns it. An object that is parked already is left as
    // it is and the second recycle is logged: it is never handed out twice.
    engine::GameObject* Recycle(engine::GameObject* o, bool isResetParent = true);

    // Forgets all three maps; the objects stay in the scene.
    void Clear();

    engine::Transform* PoolTrans() { return GetTrans(); }
    // The pool root, made again if it has gone from the scene.
    engine::Transform* GetTrans();

private:
    engine::GameObject* m_poolGO = nullptr;
    uint64_t m_poolId = 0;
};

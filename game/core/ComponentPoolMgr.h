#pragma once
// ComponentPoolMgr<T>: one process-wide BaseComponentPool per item type, made
// on first use (and dropped by SingletonRegistry::ResetAll in tests).
#include <memory>
#include <string>

#include "engine/core/Singleton.h"
#include "game/core/BaseComponentPool.h"
#include "game/core/ObjectPool.h"

template <class T>
class ComponentPoolMgr {
public:
    static BaseComponentPool<T>& GetPool() {
        if (!s_pool) {
            s_pool = std::make_unique<BaseComponentPool<T>>();
            engine::SingletonRegistry::Register([] { s_pool.reset(); });
        }
        return *s_pool;
    }

    static T* Get() { return GetPool().Get(); }

    // An item with a scene object under `parent` (the pool root when nullptr).
    // An item fetched again keeps the object it had; only an item without a
    // live object gets one from ObjectPool. nullptr if the template is missing
    // (the item stays in use without an object).
    static T* GetWithGO(const std::string& path, const std::string& name, engine::Transform* parent) {
        T* item = Get();
        if (!parent) parent = ObjectPool::Instance().GetTrans();
        if (!item->HasLiveGO()) {
            engine::GameObject* go = ObjectPool::Instance().Get(path, name, parent, false);
            if (!go) return item;
            item->SetGO(go);
        }
        item->ItemGO->transform().SetParent(parent, true);
        return item;
    }

    static void Recylce(T* t) { GetPool().Recycle(t); }
    static void Recycle(T* t) { GetPool().Recycle(t); }

private:
    static inline std::unique_ptr<BaseComponentPool<T>> s_pool;
};

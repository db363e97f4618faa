#pragma once
// ComponentItem: base of the plain objects kept in component pools. An item
// may own one scene object (ItemGO) that stays with it while it is parked.
// Subclasses extend Show and ClearData to reset their own state (and hide or
// move their object where needed), calling the base versions.
#include <cstdint>

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

class ComponentItem {
public:
    virtual ~ComponentItem() = default;

    engine::GameObject* ItemGO = nullptr;
    bool isUsing = false;

    virtual void SetGO(engine::GameObject* _itemGO) {
        ItemGO = _itemGO;
        m_itemGOId = _itemGO ? _itemGO->instanceId() : 0;
    }
    virtual void Show() { isUsing = true; }
    virtual void ClearData() { isUsing = false; }

    // True while ItemGO is set and still in the scene.
    bool HasLiveGO() const {
        if (!ItemGO) return false;
        engine::GameObject* alive = engine::Scene::Current().FindById(m_itemGOId);
        return m_itemGOId ? alive == ItemGO : engine::Scene::Current().IsAlive(ItemGO);
    }

private:
    uint64_t m_itemGOId = 0;
};

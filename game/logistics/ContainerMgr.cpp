/*
 * Pairs pooled container items with scene objects and counts those handed out. An item keeps its
 * object between uses, so the object pool is asked only when the item has no live one.
 */
#include "game/logistics/ContainerMgr.h"

#include "game/core/ComponentPoolMgr.h"
#include "game/core/ObjectPool.h"
#include "game/logistics/Container.h"

Container* ContainerMgr::GetContainer(int level, engine::Transform* root) {
    Container* c = ComponentPoolMgr<Container>::Get();
    if (!c->HasLiveGO()) {
        engine::GameObject* go = ObjectPool::Instance().Get(Container::PATH, Container::NAME, root, true);
        if (!go) {
            // The item goes back to its pool when no object can be made, and m_inUse stays
            // unchanged.
            ComponentPoolMgr<Container>::Recycle(c);
            return nullptr;
        }
        c->SetGO(go);
    } else {
        c->ItemGO->SetActive(true);
        c->ItemGO->transform().SetParent(root, false);
    }
    c->ItemGO->transform().SetLocalEulerAngles(engine::Vector3::zero());
    c->SetLevel(level);
    ++m_inUse;
    return c;
}

void ContainerMgr::RecycleContainer(Container* container) {
    // A container returned twice is ignored the second time, which keeps m_inUse from dropping too
    // far.
    if (!container || !container->isUsing) return;
    --m_inUse;
    // Read before Recycle, after which the item belongs to the pool again.
    engine::GameObject* go = container->ItemGO;
    ComponentPoolMgr<Container>::Recycle(container);
    // The item keeps its object while parked; it is hidden under the pool root.
    if (go) {
        go->transform().SetParent(ObjectPool::Instance().GetTrans(), false);
        go->SetActive(false);
    }
}

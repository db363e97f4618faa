#pragma once
// ContainerMgr: hands out pooled containers with a look and takes them back.
#include "game/core/Singleton.h"

namespace engine {
class Transform;
}
class Container;

class ContainerMgr : public Singleton<ContainerMgr> {
public:
    // A container from the pool under `root`, showing look `level`; nullptr without the template.
    Container* GetContainer(int level, engine::Transform* root);
    // Back to the pool: state cleared, its object parked in the object pool.
    void RecycleContainer(Container* container);
    // Containers handed out and not yet returned.
    int InUseCount() const { return m_inUse; }

private:
    int m_inUse = 0;
};

#include "game/view/PlayFxProxy.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "game/core/ObjectPool.h"
#include "game/core/TimeDelayCtrl.h"

engine::GameObject* PlayFxProxy::PlayFx(const std::string& name, engine::Vector3 pos, engine::Vector3 angle,
                                        float durTime) {
    engine::GameObject* fx = ObjectPool::Instance().Get(kPoolFolder, name, false);
    if (!fx) return nullptr;  // logged by the pool
    const uint64_t id = fx->instanceId();
    // Not dropped by a factory switch (changeWorldStop false): the effect lives its life out.
    TimeDelayCtrl::Instance()->AddDelay(
        durTime,
        [fx, id] {
            // Gone with a destroyed parent meanwhile: nothing to take back.
            if (engine::Scene::Current().FindById(id) != fx || fx->destroyed()) return;
            ObjectPool::Instance().Recycle(fx);
        },
        false);
    fx->transform().SetPositionAndRotation(pos, engine::Quaternion::FromEuler(angle));
    return fx;
}

#include "game/view/TipUpgradeProxy.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "game/economy/FloorInfo.h"
#include "game/view/FloorView.h"
#include "game/view/ViewCamera.h"

void TipUpgradeProxy::RefreshShow() {
    const FloorInfo* info = floorView ? floorView->floorInfo : nullptr;
    const bool want = info && !info->IsOpenUpgradeUI && info->CanUpgrade();
    engine::GameObject* go = gameObject();
    if (!go || go->activeSelf() == want) return;
    go->SetActive(want);
    if (want) {
        go->transform().SetLocalScale(engine::Vector3::zero());
        engine::Tweens::Scale(go, 1.5f, 0.3f).SetEase(engine::Ease::OutBack);
    }
}

void TipUpgradeProxy::Update() {
    transform().SetEulerAngles(ViewCamera::EulerAngles());
}

void TipUpgradeProxy::Register() {
    engine::ComponentRegistry::Register<TipUpgradeProxy>("TipUpgradeProxy");
}

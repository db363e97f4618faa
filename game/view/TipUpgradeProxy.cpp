#include "game/view/TipUpgradeProxy.h"

#include <cstring>

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/MeshRenderer.h"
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

namespace {
bool SameBits(const engine::Quaternion& a, const engine::Quaternion& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}
}  // namespace

void TipUpgradeProxy::Update() {
    // The rotation set depends only on the camera's and the parent's world
    // rotations; while neither turns and nothing else turned the hint, it is
    // the one set last frame, and the round trip through Euler angles is skipped.
    engine::Transform& t = transform();
    engine::Camera* cam = ViewCamera::Main();
    const engine::Quaternion camRot = cam ? cam->gameObject()->transform().rotation() : engine::Quaternion();
    const engine::Quaternion parentRot = t.parent() ? t.parent()->rotation() : engine::Quaternion();
    if (m_facingValid && SameBits(camRot, m_camRot) && SameBits(parentRot, m_parentRot) &&
        SameBits(t.localRotation(), m_facing))
        return;
    t.SetEulerAngles(ViewCamera::EulerAngles());
    m_facingValid = cam != nullptr;
    m_camRot = camRot;
    m_parentRot = parentRot;
    m_facing = t.localRotation();
}

void TipUpgradeProxy::Register() {
    engine::ComponentRegistry::Register<TipUpgradeProxy>("TipUpgradeProxy");
}

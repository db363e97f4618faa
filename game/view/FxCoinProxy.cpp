#include "game/view/FxCoinProxy.h"

#include <cmath>

#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "game/core/ObjectPool.h"
#include "game/core/ToolMgr.h"
#include "game/core/Util.h"

using engine::Vector3;

void FxCoinProxy::SetData(const std::string& iconStr) {
    imgCoin = Util::GetChildControl<engine::Image>(gameObject(), kIconPath);
    Util::SetSprite(imgCoin, iconStr, kIconAtlas);
    canCollect = false;
    gameObject()->SetActive(true);
}

float FxCoinProxy::UnitScale() const {
    const engine::Canvas* canvas = gameObject()->GetComponentInParent<engine::Canvas>();
    if (!canvas || canvas->effectiveRenderMode() != engine::RenderMode::ScreenSpace) return 1;
    // The scale factor is the screen canvas's pixels per canvas unit.
    return canvas->scaleFactor() * kCanvasUnitsPerUnit;
}

void FxCoinProxy::Spawn(Vector3 _spawnPos, Vector3 _targetPos, float radius, float size) {
    engine::Transform& t = transform();
    t.SetPosition(_spawnPos);
    spawnPos = _spawnPos;
    targetPos = _targetPos;
    t.SetLocalScale({size, size, size});
    const float unit = UnitScale();
    const float a = static_cast<float>(ToolMgr::RangeWithMax(0, 360)) * engine::Mathf::Deg2Rad;
    // The point straight above, turned by a about the spawn point in the screen's plane.
    const float r = radius * unit;
    flyPos = {spawnPos.x - r * std::sin(a), spawnPos.y + r * std::cos(a), spawnPos.z};
    if (tweener) tweener.Kill();
    tweener = engine::Tweens::Move(gameObject(), flyPos, 0.5f * (flyPos - spawnPos).magnitude() / unit)
                  .SetEase(engine::Ease::OutBack)
                  .OnComplete([this] {
                      canCollect = true;
                      Collect();
                  });
}

void FxCoinProxy::Collect() {
    if (!canCollect) return;
    canCollect = false;
    if (tweener) tweener.Kill();
    const Vector3 from = transform().position();
    const float v = speed * UnitScale();
    tweener = engine::Tweens::Move(gameObject(), targetPos, v > 0 ? (targetPos - from).magnitude() / v : 0)
                  .OnComplete([this] { ClearData(); });
}

void FxCoinProxy::ClearData() {
    if (tweener) tweener.Kill();
    tweener = {};
    // Parked already (an extra call): recycling again would hand it out twice.
    if (!gameObject()->activeSelf()) return;
    ObjectPool::Instance().Recycle(gameObject());
}

void FxCoinProxy::OnDestroy() {
    // The tweens die with the object; this also covers the component alone being removed.
    if (tweener) tweener.Kill();
}

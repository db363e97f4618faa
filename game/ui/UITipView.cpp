#include "game/ui/UITipView.h"

#include <optional>

#include "engine/tween/Tweens.h"
#include "game/core/Send.h"
#include "game/guide/GuideQuery.h"
#include "game/logistics/FleetQuery.h"
#include "game/ui/UIRootTwoD.h"
#include "game/view/FactoryView.h"
#include "game/view/FactoryViewMgr.h"
#include "game/view/TransformHelper.h"

namespace {

// World position of the current dock's forklift unlock sign, none without a
// dock view. The signs are the children of the dock's "UnlockCarUI", one per
// vehicle kind in child order: the forklift's first.
std::optional<engine::Vector3> ForkliftSignPos() {
    const FactoryView* view = FactoryViewMgr::Instance().GetCurFactoryView();
    if (!view || !view->UnlockCarUIGO) return std::nullopt;
    const engine::Transform* sign = view->UnlockCarUIGO->transform().GetChild(0);
    if (!sign) return std::nullopt;
    return sign->position();
}

}  // namespace

void UITipView::InitCtrl() {
    if (btnTruckTip) btnTruckTip->gameObject()->SetActive(false);
}

void UITipView::InitMsg() {
    if (btnTruckTip) btnTruckTip->onClick.AddListener([this] { OnTruckTipClick(); }, this);
}

void UITipView::ClearMsg() {
    if (btnTruckTip) btnTruckTip->onClick.RemoveListeners(this);
}

void UITipView::RefreshTip() {
    if (!truckTipRT) return;
    engine::GameObject* hint = truckTipRT->gameObject();
    const UIRootTwoD* root = UIRootTwoD::Instance();
    // The cheap questions first: the projection runs only when the hint could show.
    std::optional<engine::Vector3> sign;
    if (FleetQuery::HasCanUpgrade() && !GuideQuery::HasCurrentStep() && root && root->normalCanvasRT)
        sign = ForkliftSignPos();
    bool show = false;
    engine::Vector3 c;
    engine::Vector2 size;
    const float b = boardOffset;
    if (sign) {
        c = TransformHelper::WorldToCanvas(*sign);
        size = root->normalCanvasRT->size();
        show = !TransformHelper::IsInView(*sign, false) && c.x > size.x / 2 - b;
    }
    if (show != hint->activeSelf()) {
        hint->SetActive(show);
        if (show) {
            scaleTW.Kill();
            hint->transform().SetLocalScale(engine::Vector3::zero());
            scaleTW = engine::Tweens::Scale(hint, 1.0f, 0.3f).SetEase(engine::Ease::OutBack);
        }
    }
    if (!show) return;
    truckTipRT->SetAnchoredPosition({engine::Mathf::Clamp(c.x, -size.x / 2 + b, size.x / 2 - b),
                                     engine::Mathf::Clamp(c.y, -size.y / 2 + b + 100, size.y / 2 - b)});
}

void UITipView::OnTruckTipClick() {
    if (const std::optional<engine::Vector3> sign = ForkliftSignPos())
        Send::SendMsg<SendType::CameraLookPos_Far>(*sign, MsgDone{});
}

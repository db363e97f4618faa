/*
 * Runs an entrance animation as a routine that OnEnable starts afresh. PlayIn puts the element in
 * its start state, waits, then hands the motion to a tween kept in m_tween. At any moment either
 * the routine or the tween may be the live part, so OnEnable and OnDisable stop both. Position
 * also relies on the rt that Awake fetches.
 */
#include "game/ui/UIEnableAnim.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"

void UIEnableAnim::Awake() {
    rt = gameObject()->GetComponent<engine::RectTransform>();
}

void UIEnableAnim::OnEnable() {
    // A tween left from an earlier run would drive the same property as the new one.
    m_tween.Kill();
    engine::RoutineRunner::Main().Stop(m_routine);
    m_routine = engine::RoutineRunner::Main().Start(PlayIn(), "UIEnableAnim", this);
}

void UIEnableAnim::OnDisable() {
    // Routines of this owner stop by themselves when it goes inactive; the
    // tween would otherwise finish on a hidden element.
    engine::RoutineRunner::Main().Stop(m_routine);
    m_tween.Kill();
}

engine::Routine UIEnableAnim::PlayIn() {
    switch (animType) {
        case UIAnimType::Position:
            // With no RectTransform the element stays where it is, though the delay still runs.
            if (rt) rt->SetAnchoredPosition(StartPos);
            break;
        case UIAnimType::Scale:
            transform().SetLocalScale(engine::Vector3::zero());
            break;
        case UIAnimType::None:
            break;
    }
    co_yield engine::WaitSecondsRealtime{DelayTime};
    switch (animType) {
        case UIAnimType::Position:
            if (rt) m_tween = engine::Tweens::AnchorPos(rt, EndPos, AnimTime).SetUpdate(true);
            break;
        case UIAnimType::Scale:
            // The end scale is fixed at 1; a different scale authored in the template is not
            // restored.
            m_tween = engine::Tweens::Scale(gameObject(), 1.0f, AnimTime).SetUpdate(true);
            break;
        case UIAnimType::None:
            break;
    }
}

void UIEnableAnim::Register() {
    engine::ComponentRegistry::Register<UIEnableAnim>("UIEnableAnim", [](UIEnableAnim& a,
                                                                         engine::FieldReader& f) {
        f.ReadEnum(
            "UIAnimType", a.animType,
            {{"None", UIAnimType::None}, {"Scale", UIAnimType::Scale}, {"Position", UIAnimType::Position}});
        f.Read("StartPos", a.StartPos);
        f.Read("EndPos", a.EndPos);
        f.Read("DelayTime", a.DelayTime);
        f.Read("AnimTime", a.AnimTime);
    });
}

/*
 * Alternates two clips on a timer of its own and fires one callback near the end of each. The
 * constructor reads the clip lengths, SetView derives the event times from them and starts the
 * loop, and m_Update then switches clips. Each switch goes through Play, which zeroes the timer
 * and re-arms the event.
 */
#include "game/logistics/CraneAnimCtrl.h"

#include "engine/anim/Animator.h"
#include "game/view/CraneView.h"

CraneAnimCtrl::CraneAnimCtrl(engine::Animator* _anim) : anim(_anim) {
    const engine::AnimatorController* c = anim ? anim->controller() : nullptr;
    if (!c) return;
    for (const engine::AnimationClip& clip : c->clips) {
        if (clip.name.find("Put") != std::string::npos) {
            putAnimName = "Put";
            putAnimLength = clip.length;
        } else if (clip.name.find("Get") != std::string::npos) {
            getAnimName = "Get";
            getAnimLength = clip.length;
        }
    }
}

void CraneAnimCtrl::SetView(CraneView* view) {
    craneView = view;
    // A 2 s clip puts the event at 1.8 s.
    getEvent = {false, [view] { view->CraneTryGet(); }, EVENT_POINT * getAnimLength};
    putEvent = {false, [view] { view->CranePutOver(); }, EVENT_POINT * putAnimLength};
    PlayGetAnim();
}

void CraneAnimCtrl::Play(const std::string& name, AnimEvent& event) {
    if (anim && !name.empty()) anim->Play(name, 0);
    curAnimName = name;
    animTimer = 0;
    event.Reset();
}

void CraneAnimCtrl::PlayGetAnim() {
    Play(getAnimName, getEvent);
}

void CraneAnimCtrl::PlayPutAnim() {
    Play(putAnimName, putEvent);
}

void CraneAnimCtrl::m_Update(float dt) {
    if (curAnimName.empty()) return;
    animTimer += dt * (anim ? anim->speed : 1.0f);
    if (curAnimName == putAnimName) {
        putEvent.CheckEvent(animTimer);
        if (animTimer >= putAnimLength) PlayGetAnim();
    } else if (curAnimName == getAnimName) {
        getEvent.CheckEvent(animTimer);
        // While CanPut is false the timer runs on, so the put starts in the first update after it
        // is set.
        if (animTimer >= getAnimLength && CanPut) PlayPutAnim();
    }
}

#pragma once
// ToastWindow<T>: a short self-closing text tip. T is the concrete toast
// class (MsgTipWindow, VqMsgTipWindow); each closes itself by its own class.
//
// ShowTip sets the text (a language key with arguments) and opens the
// window. 1.5 s (or the time asked for) after opening the animator on "Root/imgBG" gets the trigger
// "Close" and the window closes 0.5 s later; the close button skips the rest
// of the wait. A tip shown while one is open only replaces the text. All of
// it runs on unscaled time, so a toast also closes while the game is paused.
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/Util.h"
#include "game/data/StringFormat.h"
#include "game/ui/BaseWindowWrapper.h"

template <class T>
class ToastWindow : public BaseWindowWrapper<T> {
public:
    // Seconds of the close animation before the window closes.
    static constexpr float kCloseAnimTime = 0.5f;

    Control<engine::Text> txtTitle{this, "Root/imgBG/txtTitle"};
    Control<engine::Animator> m_anim{this, "Root/imgBG"};
    Control<engine::Button> btnClose{this, "Root/btnClose"};
    static constexpr float kShowTime = 1.5f;
    float curTime = 0;
    float closeTime = kShowTime;
    // The running close routine, empty when none.
    engine::RoutineHandle coDelay;

    // Shows language key `titleStr` formatted with `objs`, opening the tip,
    // for `showSeconds` before it starts closing (longer for a sentence).
    void ShowTip(const std::string& titleStr, const FormatArgs& objs = {}, float showSeconds = kShowTime) {
        closeTime = showSeconds;
        Util::SetTextFormat(txtTitle, titleStr, objs);
        WindowMgr::Instance().OpenWindow<T>();
    }

    void InitCtrl() override {
        // The button lives for the whole run; the toast is its only user.
        if (btnClose) btnClose->onClick.AddListener([this] { OnCloseClick(); }, this);
    }

    void OnPreOpen() override {
        curTime = 0;
        // The last tip may have ended in its shrunk close pose: show the
        // resting pose from the first frame of the opening, not after it.
        if (m_anim) m_anim->Rebind();
    }

    void OnOpen() override {
        BaseWindow::OnOpen();
        if (m_anim) m_anim->Rebind();
        StopDelay();
    }

    void Update() override {
        if (CloseRunning()) return;
        curTime += engine::Time::unscaledDeltaTime();
        if (curTime < closeTime) return;
        curTime = 0;
        if (m_anim) m_anim->SetTrigger("Close");
        coDelay = engine::RoutineRunner::Main().Start(CloseAfterAnim(), "ToastClose", this);
    }

    // The close button: start closing on the next frame.
    void OnCloseClick() {
        if (!CloseRunning()) curTime = closeTime;
    }

    bool CloseRunning() {
        // A routine stopped from outside (the window was closed while fading
        // out) no longer counts, so the next showing times out again.
        if (coDelay && !engine::RoutineRunner::Main().IsRunning(coDelay)) coDelay = {};
        return static_cast<bool>(coDelay);
    }

private:
    engine::Routine CloseAfterAnim() {
        co_yield engine::WaitSecondsRealtime{kCloseAnimTime};
        coDelay = {};
        WindowMgr::Instance().CloseWindow<T>();
    }

    void StopDelay() {
        if (coDelay) engine::RoutineRunner::Main().Stop(coDelay);
        coDelay = {};
    }
};

#pragma once
// BaseWindow: the component on the root of every window, base of every
// concrete window class. WindowMgr drives it; a concrete window overrides the
// virtual steps it needs (and calls the base OnOpen / OnClose when it
// overrides those).
//
//   controls     - the Control<T> members the window declares, bound at creation
//   creation     - Create: the "EmptyClose" catcher, the controls, InitCtrl, a CanvasGroup
//   opening      - DoOpen: reset, OnPreOpen, InitMsg, activate, animation, OnOpen, mask
//   closing      - DoClose: ClearMsg, OnPreClose, animation, OnClose
//   animations   - by WindowInfo.openAnimType / closeAnimType, on unscaled time
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"
#include "game/ui/Control.h"

namespace engine {
class CanvasGroup;
class GameObject;
}  // namespace engine

class MaskItemView;
class WindowInfo;

class BaseWindow : public engine::Component {
public:
    // The full-screen button behind the content that catches taps outside it
    // (made once, when closeOnEmpty is set).
    engine::GameObject* emptyClose = nullptr;
    // The mask in use, null when none.
    MaskItemView* mask = nullptr;
    // True from the start of opening to the start of closing.
    bool hasOpen = false;
    // True from the end of the opening animation to the end of the closing one.
    bool IsOpen = false;
    // The running open or close animation.
    engine::Tween tweener;
    engine::CanvasGroup* canvasGroup = nullptr;
    // The class name the window is known by (set by WindowMgr when it builds it).
    std::string windowName;

    // The window's WindowInfo, looked up once (a default one is added, and the
    // template reported, when it has none).
    WindowInfo* windowInfo();

    // Binds every control the window declares (in the order of declaration)
    // below the window's object; one line per control that is missing or
    // lacks its type.
    std::vector<std::string> BindControls();

    // The creation step; runs once however often it is called.
    void Create();
    void Awake() override { Create(); }
    void OnDestroy() override { DestroyUI(); }

    virtual void InitCtrl() {}
    virtual void DestroyUI() {}
    virtual void OnPreOpen() {}
    // The opening animation has ended.
    virtual void OnOpen();
    virtual void OnPreClose() {}
    // The closing animation has ended: releases the mask, deactivates the window.
    virtual void OnClose();
    virtual void InitMsg() {}
    virtual void ClearMsg() {}
    virtual void InitBtn() {}
    // Asks WindowMgr to close this window by its class name.
    virtual void CloseWindow();

    void DoOpen();
    // With `anim` false the window closes at once.
    void DoClose(bool anim);
    void AddClose();

    // The class name: windowName, or the C++ class name before WindowMgr set it.
    std::string ClassName() const;

private:
    friend class ControlDecl;

    void PlayOpenAnim();
    void PlayCloseAnim();
    void KillAnim();
    void AddMask();
    void ReleaseMask();

    std::vector<ControlDecl*> m_controls;
    WindowInfo* m_windowInfo = nullptr;
    // The fade running beside the scale tween of ScaleAndAlpha animations.
    engine::Tween m_alphaTweener;
    bool m_created = false;
};

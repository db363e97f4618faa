/*
 * Carries a window through creation, opening and closing, with a tween or an immediate step
 * between the start and end of each phase. Create must have run before DoOpen, because it supplies
 * the CanvasGroup that opening writes to. DoOpen and DoClose do the immediate work and hand over
 * to PlayOpenAnim or PlayCloseAnim, whose completion callbacks reach OnOpen or OnClose. Both
 * directions share tweener and m_alphaTweener, and KillAnim empties them first, so a reversed
 * animation does not compete with the one it replaces. The mask is borrowed from WindowMgr on
 * opening and handed back in OnClose.
 */
#include "game/ui/BaseWindow.h"

#include "engine/core/Log.h"
#include "engine/resources/Template.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "game/core/LocalAssetMgr.h"
#include "game/core/Util.h"
#include "game/ui/MaskItemView.h"
#include "game/ui/WindowInfo.h"
#include "game/ui/WindowMgr.h"

using engine::Tweens;
using engine::Vector3;

WindowInfo* BaseWindow::windowInfo() {
    if (!m_windowInfo) {
        m_windowInfo = gameObject()->GetComponent<WindowInfo>();
        if (!m_windowInfo) {
            engine::Log::Error("window " + ClassName() + " has no WindowInfo; the default values are used");
            m_windowInfo = gameObject()->AddComponent<WindowInfo>();
        }
    }
    return m_windowInfo;
}

std::string BaseWindow::ClassName() const {
    // typeid(*this) gives the dynamic class, so a derived window reports its own name and not
    // BaseWindow.
    return windowName.empty() ? Util::SimpleTypeName(typeid(*this)) : windowName;
}

std::vector<std::string> BaseWindow::BindControls() {
    std::vector<std::string> problems;
    // Keeps going after a failure, so one pass reports every missing control; an empty result
    // means all of them were bound.
    for (ControlDecl* control : m_controls)
        if (std::string problem = control->Bind(*gameObject()); !problem.empty())
            problems.push_back(std::move(problem));
    return problems;
}

void BaseWindow::Create() {
    if (m_created) return;
    // Set before the work, so a nested call from InitCtrl returns at once and does not bind
    // everything twice.
    m_created = true;
    AddClose();
    // The window keeps working without a missing control; each one is reported.
    for (const std::string& problem : BindControls())
        engine::Log::Error(ClassName() + ": control " + problem);
    // Overrides can use their bound controls here, but the base sets canvasGroup only after this
    // call.
    InitCtrl();
    canvasGroup = gameObject()->GetOrAddComponent<engine::CanvasGroup>();
}

void BaseWindow::AddClose() {
    if (!windowInfo()->closeOnEmpty || emptyClose) return;
    const engine::Template* tpl = LocalAssetMgr::Load_UIPrefab("WindowClose");
    if (!tpl) return;
    engine::GameObject* go = tpl->Instantiate(&transform());
    if (!go) return;
    go->layer = gameObject()->layer;
    go->name = "EmptyClose";
    // First child: drawn, and hit, behind all of the window's content.
    go->transform().SetAsFirstSibling();
    if (auto* button = go->GetComponent<engine::Button>()) {
        button->onClick.RemoveAllListeners();
        button->onClick.AddListener([this] { CloseWindow(); }, this);
    } else {
        engine::Log::Error("ui/Prefab/WindowClose has no Button: taps outside " + ClassName() +
                           " do nothing");
    }
    emptyClose = go;
}

void BaseWindow::OnOpen() {
    IsOpen = true;
}

void BaseWindow::OnClose() {
    ReleaseMask();
    gameObject()->SetActive(false);
    IsOpen = false;
}

void BaseWindow::CloseWindow() {
    WindowMgr::Instance().CloseWindow(ClassName());
}

void BaseWindow::DoOpen() {
    // A close animation still running would end in OnClose and deactivate the window just
    // reopened.
    KillAnim();
    hasOpen = true;
    WindowInfo* info = windowInfo();
    // An earlier animation may have stopped half way or left scale or alpha at 0, so all three
    // return to their open values; the animation then changes only what it needs.
    transform().SetLocalPosition(info->openPos);
    transform().SetLocalScale(Vector3::one());
    canvasGroup->alpha = 1;
    OnPreOpen();
    InitMsg();
    gameObject()->SetActive(true);
    PlayOpenAnim();
    // With OpenAnimType::None, OnOpen has already run by now, so an OnOpen override cannot rely on
    // mask being set.
    if (info->mask) AddMask();
}

void BaseWindow::DoClose(bool anim) {
    KillAnim();
    hasOpen = false;
    ClearMsg();
    OnPreClose();
    if (anim)
        PlayCloseAnim();
    else
        OnClose();
}

void BaseWindow::KillAnim() {
    tweener.Kill();
    m_alphaTweener.Kill();
    tweener = {};
    m_alphaTweener = {};
}

void BaseWindow::PlayOpenAnim() {
    KillAnim();
    WindowInfo* info = windowInfo();
    const float time = info->animTime;
    engine::GameObject* go = gameObject();
    auto done = [this] {
        // The handle is emptied before OnOpen, so an override that closes the window from there
        // finds no finished tween in it.
        tweener = {};
        OnOpen();
    };
    switch (info->openAnimType) {
        case OpenAnimType::Position:
            // Starts away from the place DoOpen has just set: with defaultPos.y -800 and openPos.y
            // 0 the window slides from -800 to 0.
            transform().SetLocalPosition(info->defaultPos);
            tweener = Tweens::LocalMove(go, info->openPos, time).SetUpdate(true).OnComplete(done);
            break;
        case OpenAnimType::Scale:
            transform().SetLocalScale(Vector3::zero());
            tweener = Tweens::Scale(go, 1.0f, time).SetUpdate(true).OnComplete(done);
            break;
        case OpenAnimType::Alpha:
            canvasGroup->alpha = 0;
            tweener = Tweens::Fade(canvasGroup, 1, time).SetUpdate(true).OnComplete(done);
            break;
        case OpenAnimType::ScaleAndAlpha:
            canvasGroup->alpha = 0;
            transform().SetLocalScale(Vector3::zero());
            // Has no callback of its own, since a second one would run OnOpen twice.
            m_alphaTweener = Tweens::Fade(canvasGroup, 1, time).SetUpdate(true);
            // The end of the opening is taken from the scale tween.
            tweener = Tweens::Scale(go, 1.0f, time).SetUpdate(true).OnComplete(done);
            break;
        case OpenAnimType::Custom:
            transform().SetLocalScale(Vector3::zero());
            tweener =
                Tweens::Scale(go, 1.0f, time).SetEase(engine::Ease::OutBack).SetUpdate(true).OnComplete(done);
            break;
        case OpenAnimType::None:
        default:
            OnOpen();
            break;
    }
}

void BaseWindow::PlayCloseAnim() {
    KillAnim();
    WindowInfo* info = windowInfo();
    const float time = info->animTime;
    engine::GameObject* go = gameObject();
    auto done = [this] {
        tweener = {};
        OnClose();
    };
    switch (info->closeAnimType) {
        case OpenAnimType::Position:
            // Snaps to openPos first, so the slide covers the full way even when closing
            // interrupts an opening; the scale and alpha cases below start from their current
            // values instead, such as 0.4 down to 0.
            transform().SetLocalPosition(info->openPos);
            tweener = Tweens::LocalMove(go, info->defaultPos, time).SetUpdate(true).OnComplete(done);
            break;
        case OpenAnimType::Scale:
            tweener = Tweens::Scale(go, 0.0f, time).SetUpdate(true).OnComplete(done);
            break;
        case OpenAnimType::Alpha:
            tweener = Tweens::Fade(canvasGroup, 0, time).SetUpdate(true).OnComplete(done);
            break;
        case OpenAnimType::ScaleAndAlpha:
            m_alphaTweener = Tweens::Fade(canvasGroup, 0, time).SetUpdate(true);
            tweener = Tweens::Scale(go, 0.0f, time).SetUpdate(true).OnComplete(done);
            break;
        case OpenAnimType::Custom:
            tweener =
                Tweens::Scale(go, 0.0f, time).SetEase(engine::Ease::InBack).SetUpdate(true).OnComplete(done);
            break;
        case OpenAnimType::None:
        default:
            OnClose();
            break;
    }
}

void BaseWindow::AddMask() {
    // Gives back a mask still held from an opening repeated without OnClose in between, so the
    // pointer is not overwritten while in use.
    ReleaseMask();
    MaskItemView* free = WindowMgr::Instance().GetMask();
    if (!free) return;
    free->SetData(&transform());
    mask = free;
}

void BaseWindow::ReleaseMask() {
    if (!mask) return;
    mask->Release();
    mask = nullptr;
}

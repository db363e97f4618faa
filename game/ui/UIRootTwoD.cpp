/*
 * Keeps one live interface root in s_instance and finds its layer canvases by child name. Ensure
 * instantiates the template and then asks Instance again, because it is Awake that claims
 * s_instance. Awake also sets the frame rate and fills the canvas pointers, which CanvasTransform
 * and SortWindow depend on. ApplyScalers stores the screen size it worked with, and Update calls
 * it again once the current size differs.
 */
#include "game/ui/UIRootTwoD.h"

#include <algorithm>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/resources/Template.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "game/core/LocalAssetMgr.h"
#include "game/ui/BaseWindow.h"
#include "game/ui/WindowMgr.h"

namespace {

UIRootTwoD* s_instance = nullptr;

}  // namespace

UIRootTwoD::~UIRootTwoD() {
    // A second root turned away by Awake never held the slot, so its end must not clear the live
    // root's entry.
    if (s_instance == this) s_instance = nullptr;
}

UIRootTwoD* UIRootTwoD::Instance() {
    // A root already marked destroyed counts as none even while s_instance still points at it, so
    // Ensure builds a new one instead of returning it.
    return s_instance && !s_instance->destroyed() ? s_instance : nullptr;
}

UIRootTwoD* UIRootTwoD::Ensure() {
    if (UIRootTwoD* root = Instance()) return root;
    if (const engine::Template* tpl = LocalAssetMgr::Load_UIPrefab("UIRootTwoD")) tpl->Instantiate(nullptr);
    if (UIRootTwoD* root = Instance()) return root;
    engine::Log::Error("UIRootTwoD: the interface root template gave no root, a bare root is used");
    return BuildBare();
}

UIRootTwoD* UIRootTwoD::BuildBare() {
    engine::Scene& scene = engine::Scene::Current();
    engine::GameObject* go = scene.CreateGameObject("UIRootTwoD");
    // Held inactive while it is put together, so that Awake runs at SetActive(true) with all the
    // layers in place. Run any earlier, its Find calls would miss layers and leave canvas pointers
    // null.
    go->SetActive(false);
    int order = 0;
    for (const char* name : kCanvasNames) {
        engine::GameObject* layer = scene.CreateGameObject(name, &go->transform());
        layer->AddComponent<engine::RectTransform>();
        // Counts 0 to 4 along kCanvasNames, which puts NormalPanel lowest and SystemPanel on top.
        layer->AddComponent<engine::Canvas>()->sortingOrder = order++;
        layer->AddComponent<engine::CanvasScaler>();
    }
    UIRootTwoD* root = go->AddComponent<UIRootTwoD>();
    go->SetActive(true);
    return root;
}

void UIRootTwoD::Awake() {
    if (UIRootTwoD* other = Instance(); other && other != this) {
        engine::Log::Error("UIRootTwoD already exists");
        engine::GameObject::Destroy(gameObject());
        return;
    }
    s_instance = this;
    // The interface is the game's pace: no faster than MaxRate, nor than the display refreshes.
    const int refresh = engine::Screen::refreshRate();
    // With MaxRate 60, a 144 Hz display gives 60 and a 50 Hz display gives 50. A reported rate of
    // 0 or less is ignored and MaxRate is used.
    engine::Application::SetTargetFrameRate(refresh > 0 ? std::min(MaxRate, refresh) : MaxRate);
    // Paired with kCanvasNames by index, so both lists must keep the same order and length.
    engine::Canvas** slots[] = {&normalCanvas, &modalCanvas, &tipCanvas, &guideCanvas, &systemCanvas};
    for (size_t i = 0; i < std::size(kCanvasNames); ++i) {
        engine::Transform* t = transform().Find(kCanvasNames[i]);
        *slots[i] = t ? t->gameObject()->GetComponent<engine::Canvas>() : nullptr;
        if (!*slots[i]) engine::Log::Error(std::string("UIRootTwoD: no canvas \"") + kCanvasNames[i] + "\"");
    }
    normalCanvasRT =
        normalCanvas ? normalCanvas->gameObject()->GetComponent<engine::RectTransform>() : nullptr;
    ApplyScalers();
}

float UIRootTwoD::MatchFor(float screenWidth, float screenHeight) {
    // A 1080 x 1920 screen gives 0.56 and matches width; 1536 x 2048 gives 0.75 and matches
    // height. A height of 0 returns 0 before any division.
    return screenHeight > 0 && screenWidth / screenHeight > 0.7f ? 1.0f : 0.0f;
}

void UIRootTwoD::ApplyScalers() {
    m_screenW = engine::Screen::width();
    m_screenH = engine::Screen::height();
    const float match = MatchFor(static_cast<float>(m_screenW), static_cast<float>(m_screenH));
    for (engine::CanvasScaler* scaler : gameObject()->GetComponentsInChildren<engine::CanvasScaler>(true))
        scaler->matchWidthOrHeight = match;
}

void UIRootTwoD::Update() {
    // The desktop window can change shape at any time; follow it.
    if (engine::Screen::width() != m_screenW || engine::Screen::height() != m_screenH) ApplyScalers();
    // One press closes at most one window: CloseTopWindow takes the topmost open Normal or Modal
    // window and passes over the two resident ones.
    if (engine::Input::GetKeyDown(engine::KeyCode::Escape)) WindowMgr::Instance().CloseTopWindow();
}

// No WindowType leads to guideCanvas, so SortWindow cannot place a window there.
engine::Transform* UIRootTwoD::CanvasTransform(WindowType type) const {
    engine::Canvas* canvas = nullptr;
    switch (type) {
        case WindowType::Normal:
            canvas = normalCanvas;
            break;
        case WindowType::Modal:
            canvas = modalCanvas;
            break;
        case WindowType::Tips:
            canvas = tipCanvas;
            break;
        case WindowType::System:
            canvas = systemCanvas;
            break;
    }
    return canvas ? &canvas->transform() : nullptr;
}

void UIRootTwoD::SortWindow(BaseWindow* window) {
    if (!window) return;
    // Any other layer value leaves the window where it is.
    if (engine::Transform* canvas = CanvasTransform(window->windowInfo()->windowType))
        window->transform().SetParent(canvas, false);
}

void UIRootTwoD::Register() {
    engine::ComponentRegistry::Register<UIRootTwoD>(
        "UIRootTwoD", [](UIRootTwoD& r, engine::FieldReader& f) { f.Read("MaxRate", r.MaxRate); });
}

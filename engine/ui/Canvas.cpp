// Canvas: the list of canvases, screen placement, sorting groups, the
// layout pass and the draw list.
//
//   list             - All, OnEnable/OnDisable (the scene's renderables)
//   hierarchy        - root canvas, sorting group, scale, spaces
//   screen placement - ApplyScreen
//   sorting          - SortingGroupsInDrawOrder
//   layout pass      - UpdateLayout
//   drawing          - BuildDrawList
#include "engine/ui/Canvas.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/input/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutController.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"

namespace engine {

// --------------------------------------------------------------------- list

namespace {

// Sibling indices from the scene root down: the order of the hierarchy.
std::vector<int> HierarchyKey(const Transform* t) {
    std::vector<int> key;
    for (; t; t = t->parent()) key.push_back(t->GetSiblingIndex());
    std::reverse(key.begin(), key.end());
    return key;
}

}  // namespace

void Canvas::Awake() {
    gameObject()->GetOrAddComponent<RectTransform>();
}

void Canvas::OnEnable() {
    gameObject()->scene()->renderables().Join(this);
}

void Canvas::OnDisable() {
    gameObject()->scene()->renderables().Leave(this);
}

void Canvas::LateUpdate() {
    if (isRootCanvas()) {
        LayOutAsRoot();
        m_laidOutInFrame = Time::frameCount();
    }
}

const std::vector<Canvas*>& Canvas::All() {
    return Scene::Current().renderables().canvases();
}

// ---------------------------------------------------------------- hierarchy

RectTransform* Canvas::rectTransform() const {
    return gameObject() ? gameObject()->GetComponent<RectTransform>() : nullptr;
}

bool Canvas::isRootCanvas() const {
    const Transform* parent = gameObject() ? gameObject()->transform().parent() : nullptr;
    return !parent || !parent->gameObject()->GetComponentInParent<Canvas>();
}

Canvas* Canvas::rootCanvas() const {
    Canvas* root = const_cast<Canvas*>(this);
    for (const Transform* t = gameObject() ? gameObject()->transform().parent() : nullptr; t; t = t->parent())
        if (Canvas* c = t->gameObject()->GetComponent<Canvas>()) root = c;
    return root;
}

Canvas* Canvas::sortingGroup() const {
    for (const Transform* t = gameObject() ? &gameObject()->transform() : nullptr; t; t = t->parent())
        if (Canvas* c = t->gameObject()->GetComponent<Canvas>();
            c && (c->overrideSorting || c->isRootCanvas()))
            return c;
    return const_cast<Canvas*>(this);
}

RenderMode Canvas::effectiveRenderMode() const {
    return rootCanvas()->renderMode;
}

float Canvas::scaleFactor() const {
    const Canvas* root = rootCanvas();
    if (root->renderMode != RenderMode::ScreenSpace) return 1.0f;
    const CanvasScaler* scaler = root->gameObject()->GetComponent<CanvasScaler>();
    return scaler && scaler->enabled() ? scaler->scaleFactor() : 1.0f;
}

Vector2 Canvas::size() const {
    Canvas* root = rootCanvas();
    root->ApplyScreen();
    const RectTransform* rt = root->rectTransform();
    return rt ? rt->size() : Vector2{};
}

Matrix4 Canvas::RootToCanvasSpace() const {
    Canvas* root = rootCanvas();
    root->ApplyScreen();
    const RectTransform* rt = root->rectTransform();
    const UiRect r = rt ? rt->rect() : UiRect{};
    return Matrix4::Translate({-r.x, -r.y, 0});
}

Matrix4 Canvas::WorldToCanvasSpace() const {
    return RootToCanvasSpace() * rootCanvas()->gameObject()->transform().worldToLocalMatrix();
}

Matrix4 Canvas::CanvasToWorld() const {
    const Matrix4 toCanvas = RootToCanvasSpace();
    return rootCanvas()->gameObject()->transform().localToWorldMatrix() *
           Matrix4::Translate({-toCanvas.At(0, 3), -toCanvas.At(1, 3), 0});
}

// --------------------------------------------------------- screen placement

void Canvas::ApplyScreen() {
    if (!gameObject() || !isRootCanvas() || renderMode != RenderMode::ScreenSpace) return;
    RectTransform* rt = gameObject()->GetOrAddComponent<RectTransform>();
    const float s = scaleFactor();
    const Vector2 screen = Screen::size();
    const Vector2 size = screen / s;
    if (rt->anchorMin() != Vector2::zero() || rt->anchorMax() != Vector2::zero())
        rt->SetAnchors(Vector2::zero(), Vector2::zero());
    if (rt->pivot() != Vector2{0.5f, 0.5f}) rt->SetPivot({0.5f, 0.5f});
    if (rt->sizeDelta() != size) rt->SetSizeDelta(size);

    // The canvas covers the screen: its centre at the screen's centre, one
    // canvas unit = `s` pixels, so world positions under it are pixels.
    Transform& t = gameObject()->transform();
    const Vector3 centre{screen.x * 0.5f, screen.y * 0.5f, 0};
    Vector3 localPos = centre;
    Vector3 localScale{s, s, s};
    Quaternion localRot = Quaternion::identity();
    if (const Transform* parent = t.parent()) {
        localPos = parent->InverseTransformPoint(centre);
        const Vector3 ps = parent->lossyScale();
        localScale = {ps.x != 0 ? s / ps.x : s, ps.y != 0 ? s / ps.y : s, ps.z != 0 ? s / ps.z : s};
        localRot = parent->rotation().Inverse();
    }
    if (t.localPosition() != localPos) t.SetLocalPosition(localPos);
    if (t.localScale() != localScale) t.SetLocalScale(localScale);
    if (!Quaternion::Approximately(t.localRotation(), localRot, 1e-7f)) t.SetLocalRotation(localRot);
    rt->SyncTransform();
}

// ------------------------------------------------------------------ sorting

std::vector<Canvas*> Canvas::SortingGroupsInDrawOrder() {
    return SortingGroupsInDrawOrder(Scene::Current());
}

std::vector<Canvas*> Canvas::SortingGroupsInDrawOrder(const Scene& scene) {
    struct Entry {
        Canvas* canvas;
        bool screen;
        int order;
        std::vector<int> key;
    };
    std::vector<Entry> groups;
    for (Canvas* c : scene.renderables().canvases()) {
        if (!c->isActiveAndEnabled() || c->sortingGroup() != c) continue;
        groups.push_back({c, c->effectiveRenderMode() == RenderMode::ScreenSpace, c->sortingOrder,
                          HierarchyKey(&c->gameObject()->transform())});
    }
    std::stable_sort(groups.begin(), groups.end(), [](const Entry& a, const Entry& b) {
        if (a.screen != b.screen) return !a.screen;
        if (a.order != b.order) return a.order < b.order;
        return a.key < b.key;
    });
    std::vector<Canvas*> out;
    out.reserve(groups.size());
    for (const Entry& e : groups) out.push_back(e.canvas);
    return out;
}

// -------------------------------------------------------------- layout pass

namespace {

// `parentRect` is the rectangle of the parent as laid out just before: what
// RectTransform::parentRect would find by walking up, handed down instead.
void LayoutNode(GameObject* go, const UiRect& parentRect) {
    if (!go->activeInHierarchy() || go->destroyed()) return;
    std::vector<LayoutController*> controllers;
    // Most nodes have no layout controller: one remembered lookup says so.
    const int count = go->GetComponent<LayoutController>() ? go->componentCount() : 0;
    for (int i = 0; i < count; ++i) {
        Component* c = go->GetComponentAt(i);
        if (!c || !c->isActiveAndEnabled()) continue;
        if (auto* lc = dynamic_cast<LayoutController*>(c)) controllers.push_back(lc);
    }
    std::stable_sort(controllers.begin(), controllers.end(),
                     [](const LayoutController* a, const LayoutController* b) {
                         return a->layoutPriority() < b->layoutPriority();
                     });
    for (LayoutController* lc : controllers) lc->SetLayout();
    UiRect own;  // zero for children of an object without a RectTransform
    if (RectTransform* rt = go->GetComponent<RectTransform>()) {
        rt->SyncTransformIn(parentRect);
        own = rt->RectIn(parentRect);
    }
    // A controller may add or remove children (recycling lists): walk a copy.
    // The copies of every level share one stack (read by index, as deeper
    // levels push onto it), so the pass allocates nothing once it has grown.
    static thread_local std::vector<Transform*> stack;
    const std::vector<Transform*>& children = go->transform().children();
    const size_t begin = stack.size();
    stack.insert(stack.end(), children.begin(), children.end());
    const size_t end = stack.size();
    for (size_t i = begin; i < end; ++i) LayoutNode(stack[i]->gameObject(), own);
    stack.resize(begin);
}

}  // namespace

void Canvas::UpdateLayout() {
    rootCanvas()->LayOutAsRoot();
}

void Canvas::LayOutAsRoot() {
    ApplyScreen();
    const RectTransform* rt = rectTransform();
    LayoutNode(gameObject(), rt ? rt->parentRect() : UiRect{});
}

void Canvas::UpdateAllLayouts() {
    const std::vector<Canvas*> all = All();
    for (Canvas* c : all)
        if (c->isActiveAndEnabled() && c->isRootCanvas()) c->UpdateLayout();
}

// ------------------------------------------------------------------ drawing

namespace {

float GroupAlphaStep(const GameObject* go, float inherited) {
    for (CanvasGroup* g : go->GetComponents<CanvasGroup>()) {
        if (!g->enabled()) continue;
        inherited = g->ignoreParentGroups ? g->alpha : inherited * g->alpha;
    }
    return inherited;
}

// `toCanvas` takes `go`'s own space to canvas space; each child composes its
// local placement onto it. Going from the world and back instead (the root's
// inverse times each element's world matrix) leaves turns of a few times 1e-8
// in the elements of a canvas turned in the world (a panel facing the
// camera), and their rectangles would no longer be exact.
void DrawNode(GameObject* go, const Canvas* group, const Matrix4& toCanvas, float alpha, UiDrawList& out) {
    if (!go->activeInHierarchy() || go->destroyed()) return;
    if (const Canvas* c = go->GetComponent<Canvas>(); c && c != group && c->sortingGroup() == c) return;
    alpha = GroupAlphaStep(go, alpha);
    if (alpha <= 0) return;
    const RectTransform* rt = go->GetComponent<RectTransform>();
    const Mask* mask = go->GetComponent<Mask>();
    const RectMask2D* rectMask = go->GetComponent<RectMask2D>();
    const bool clips = rt && ((mask && mask->enabled()) || (rectMask && rectMask->enabled()));
    const bool drawOwn = !(mask && mask->enabled() && !mask->showMaskGraphic);
    const UiAffine affine = UiAffine::FromMatrix(toCanvas);
    if (rt && drawOwn)
        for (Graphic* g : go->GetComponents<Graphic>())
            if (g->enabled()) g->AddToDrawList(out, affine, alpha);
    if (clips) out.PushClip(rt->RectUnder(affine));
    const std::vector<Transform*> children = go->transform().children();
    for (Transform* child : children) {
        const Transform& t = *child;
        DrawNode(child->gameObject(), group,
                 toCanvas * Matrix4::TRS(t.localPosition(), t.localRotation(), t.localScale()), alpha, out);
    }
    if (clips) out.PopClip();
}

}  // namespace

void Canvas::BuildDrawList(UiDrawList& out) {
    if (!gameObject()) return;
    if (rootCanvas()->m_laidOutInFrame != Time::frameCount()) UpdateLayout();
    // Alpha of groups above a nested sorting group still applies to it.
    const Transform* parent = gameObject()->transform().parent();
    const float inherited = parent ? CanvasGroup::EffectiveAlpha(parent->gameObject()) : 1.0f;
    // The root's own space is canvas space moved by its rect's corner; a
    // nested group starts from its place in the world.
    const Matrix4 toCanvas = rootCanvas() == this
                                 ? RootToCanvasSpace()
                                 : WorldToCanvasSpace() * gameObject()->transform().localToWorldMatrix();
    DrawNode(gameObject(), this, toCanvas, inherited, out);
}

}  // namespace engine

// RectTransform: anchors and offsets, the rectangle, the link to the
// Transform, and the placement in canvas space.
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"

namespace engine {

namespace {

// Each axis has its own fraction, and a pivot outside 0..1 extrapolates beyond the anchors.
Vector2 LerpUnclamped(Vector2 a, Vector2 b, Vector2 t) {
    return {a.x + (b.x - a.x) * t.x, a.y + (b.y - a.y) * t.y};
}

}  // namespace

// ----------------------------------------------------------- anchors, size

Vector2 RectTransform::anchoredPosition() const {
    // A move made directly on the Transform since the last sync is taken over first, so the caller
    // never reads a stale position.
    Absorb();
    return m_anchoredPosition;
}

void RectTransform::SetAnchorMin(Vector2 v) {
    Absorb();
    m_anchorMin = v;
    SyncTransform();
}

void RectTransform::SetAnchorMax(Vector2 v) {
    Absorb();
    m_anchorMax = v;
    SyncTransform();
}

void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
    Absorb();
    m_anchorMin = min;
    m_anchorMax = max;
    SyncTransform();
}

void RectTransform::SetPivot(Vector2 v) {
    Absorb();
    m_pivot = v;
    SyncTransform();
}

void RectTransform::SetSizeDelta(Vector2 v) {
    Absorb();
    m_sizeDelta = v;
    SyncTransform();
}

// Absorb has to come before the assignment. If a tween moved the Transform by 5 and v.x is 20, a
// pending move would otherwise be absorbed inside SyncTransform and turn 20 into 25.
void RectTransform::SetAnchoredPosition(Vector2 v) {
    Absorb();
    m_anchoredPosition = v;
    SyncTransform();
}

Vector2 RectTransform::offsetMin() const {
    const Vector2 ap = anchoredPosition();
    return {ap.x - m_sizeDelta.x * m_pivot.x, ap.y - m_sizeDelta.y * m_pivot.y};
}

Vector2 RectTransform::offsetMax() const {
    const Vector2 ap = anchoredPosition();
    return {ap.x + m_sizeDelta.x * (1 - m_pivot.x), ap.y + m_sizeDelta.y * (1 - m_pivot.y)};
}

// Moves the lower-left corner while offsetMax stays put. On x, with position 10, sizeDelta 100 and
// pivot 0.5, the offsets are -40 and 60; setting the minimum to -20 gives sizeDelta 80 and
// position 20, so the maximum is still 20 + 40 = 60. The call to offsetMin() also absorbs pending
// moves before the fields change.
void RectTransform::SetOffsetMin(Vector2 v) {
    const Vector2 change = v - offsetMin();
    m_sizeDelta -= change;
    m_anchoredPosition += Vector2{change.x * (1 - m_pivot.x), change.y * (1 - m_pivot.y)};
    SyncTransform();
}

void RectTransform::SetOffsetMax(Vector2 v) {
    const Vector2 change = v - offsetMax();
    m_sizeDelta += change;
    m_anchoredPosition += Vector2{change.x * m_pivot.x, change.y * m_pivot.y};
    SyncTransform();
}

// Solves the size formula for sizeDelta: in a parent 400 wide with anchors 0 and 1, asking for 300
// stores -100. The result holds for the parent's present size; a stretched element changes again
// when the parent does.
void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    Absorb();
    const UiRect pr = parentRect();
    if (axis == Axis::Horizontal)
        m_sizeDelta.x = size - pr.width * (m_anchorMax.x - m_anchorMin.x);
    else
        m_sizeDelta.y = size - pr.height * (m_anchorMax.y - m_anchorMin.y);
    SyncTransform();
}

void RectTransform::Stretch() {
    Absorb();
    m_anchorMin = {0, 0};
    m_anchorMax = {1, 1};
    m_sizeDelta = {0, 0};
    m_anchoredPosition = {0, 0};
    SyncTransform();
}

// ------------------------------------------------------------- rectangles

RectTransform* RectTransform::parentRectTransform() const {
    // Looks at the direct parent only. A plain Transform in between ends the chain, and the
    // element is then laid out against a zero-size parent.
    if (!gameObject()) return nullptr;
    const Transform* parent = gameObject()->transform().parent();
    return parent ? parent->gameObject()->GetComponent<RectTransform>() : nullptr;
}

// The parent's rect() asks for its own parent's in turn, so one call climbs the whole chain of
// RectTransforms.
UiRect RectTransform::parentRect() const {
    const RectTransform* p = parentRectTransform();
    return p ? p->rect() : UiRect{};
}

Vector2 RectTransform::size() const {
    return SizeIn(parentRect());
}

Vector2 RectTransform::SizeIn(const UiRect& pr) const {
    return {pr.width * (m_anchorMax.x - m_anchorMin.x) + m_sizeDelta.x,
            pr.height * (m_anchorMax.y - m_anchorMin.y) + m_sizeDelta.y};
}

UiRect RectTransform::rect() const {
    return RectIn(parentRect());
}

UiRect RectTransform::RectIn(const UiRect& parentRect) const {
    const Vector2 s = SizeIn(parentRect);
    return {-m_pivot.x * s.x, -m_pivot.y * s.y, s.x, s.y};
}

Vector2 RectTransform::PivotPositionInParent(const UiRect& pr) const {
    const Vector2 reference = LerpUnclamped(m_anchorMin, m_anchorMax, m_pivot);
    return {pr.x + pr.width * reference.x + m_anchoredPosition.x,
            pr.y + pr.height * reference.y + m_anchoredPosition.y};
}

// ------------------------------------------------- link to the Transform

void RectTransform::Absorb() const {
    // Before the first sync m_lastLocal holds no position written by layout, so a difference from
    // it would not be a move.
    if (!m_synced || !gameObject()) return;
    const Vector3 lp = gameObject()->transform().localPosition();
    const Vector2 now{lp.x, lp.y};
    if (now == m_lastLocal) return;
    // Only the difference is added, because the local position also contains the anchor part: if
    // layout wrote 50 and a tween set 65, the anchored position grows by 15.
    m_anchoredPosition += now - m_lastLocal;
    m_lastLocal = now;
}

void RectTransform::SyncTransform() {
    if (!gameObject()) return;
    SyncTransformIn(parentRect());
}

// Recomputes the pivot position from the stored fields, so a resized parent moves the element
// while its anchored position stays the same. Outside moves are absorbed first, or this write
// would undo them.
void RectTransform::SyncTransformIn(const UiRect& parentRect) {
    if (!gameObject()) return;
    Absorb();
    Transform& t = gameObject()->transform();
    const Vector2 p = PivotPositionInParent(parentRect);
    const Vector3 lp = t.localPosition();
    // The local z belongs to whoever set it and is carried over.
    if (lp.x != p.x || lp.y != p.y) t.SetLocalPosition({p.x, p.y, lp.z});
    // Remembering what layout wrote is what lets Absorb tell it from an outside move; without
    // this, the next Absorb would add layout's own change to the anchored position.
    m_lastLocal = p;
    m_synced = true;
}

void RectTransform::GetLocalCorners(Vector3 out[4]) const {
    const UiRect r = rect();
    out[0] = {r.x, r.y, 0};
    out[1] = {r.x, r.yMax(), 0};
    out[2] = {r.xMax(), r.yMax(), 0};
    out[3] = {r.xMax(), r.y, 0};
}

void RectTransform::UpdatePlacement() const {
    // Parents may have changed size since the last layout pass.
    if (s_laidOut > 0 || !gameObject()) return;
    std::vector<RectTransform*> chain;
    // The chain starts with this element, so it is never empty and its back is the topmost
    // RectTransform. The layout pass runs only if that one carries a root canvas; the chain is
    // synced from the top down either way.
    for (RectTransform* r = const_cast<RectTransform*>(this); r; r = r->parentRectTransform())
        chain.push_back(r);
    if (Canvas* c = chain.back()->gameObject()->GetComponent<Canvas>(); c && c->isRootCanvas())
        c->UpdateLayout();
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) (*it)->SyncTransform();
}

void RectTransform::GetWorldCorners(Vector3 out[4]) const {
    GetLocalCorners(out);
    if (!gameObject()) return;
    UpdatePlacement();
    const Transform& t = gameObject()->transform();
    for (int i = 0; i < 4; ++i) out[i] = t.TransformPoint(out[i]);
}

// ------------------------------------------------------------ canvas space

Canvas* RectTransform::canvas() const {
    return gameObject() ? gameObject()->GetComponentInParent<Canvas>() : nullptr;
}

// Without a canvas the result maps to world space instead. Under a nested canvas the root canvas
// sets the space, so elements of both can be compared.
UiAffine RectTransform::ToCanvasSpace() const {
    UpdatePlacement();
    const Canvas* c = canvas();
    if (!c) return UiAffine::FromMatrix(gameObject()->transform().localToWorldMatrix());
    return ToCanvasSpace(c->rootCanvas()->WorldToCanvasSpace());
}

UiAffine RectTransform::ToCanvasSpace(const Matrix4& worldToCanvas) const {
    return UiAffine::FromMatrix(worldToCanvas * gameObject()->transform().localToWorldMatrix());
}

UiRect RectTransform::RectInCanvas() const {
    UpdatePlacement();
    const Canvas* c = canvas();
    return RectInCanvas(c ? c->rootCanvas()->WorldToCanvasSpace() : Matrix4::Identity());
}

UiRect RectTransform::RectInCanvas(const Matrix4& worldToCanvas) const {
    return RectUnder(ToCanvasSpace(worldToCanvas));
}

// All four corners are needed because a rotation can make any of them the outermost: a 100 by 100
// square turned by 45 degrees has bounds about 141 wide.
UiRect RectTransform::RectUnder(const UiAffine& a) const {
    const UiRect r = rect();
    const Vector2 p[4] = {a.Apply({r.x, r.y}), a.Apply({r.x, r.yMax()}), a.Apply({r.xMax(), r.yMax()}),
                          a.Apply({r.xMax(), r.y})};
    float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
    for (const Vector2& q : p) {
        x0 = std::min(x0, q.x);
        x1 = std::max(x1, q.x);
        y0 = std::min(y0, q.y);
        y1 = std::max(y1, q.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace engine

#pragma once
// RectTransform: the rectangle of an interface element, laid out against the
// rectangle of its parent.
//
// The element's corners sit at the anchors (fractions of the parent's rect,
// anchorMin bottom-left, anchorMax top-right) plus offsets; sizeDelta is how
// much bigger than the anchored area the element is, and anchoredPosition is
// where its pivot lies relative to the anchors' reference point:
//
//   size     = (anchorMax - anchorMin) * parentSize + sizeDelta
//   pivotPos = parentRect.min + parentSize * lerp(anchorMin, anchorMax, pivot) + anchoredPosition
//
// pivotPos is written into the GameObject's Transform as its local x and y,
// so rotation and scale of the Transform apply around the pivot and world
// positions of interface elements are real world positions (screen pixels on
// a screen-space canvas). Moving the Transform directly (a tween of the local
// or world position) moves the anchored position with it.
//
// Without a parent RectTransform (a canvas root) the parent size is zero: the
// size is sizeDelta and the anchored position is the local position.
#include "engine/core/Math.h"
#include "engine/render/UiDrawList.h"
#include "engine/scene/Component.h"

namespace engine {

class Canvas;

class RectTransform : public Component {
public:
    enum class Axis { Horizontal = 0, Vertical = 1 };

    Vector2 anchorMin() const { return m_anchorMin; }
    Vector2 anchorMax() const { return m_anchorMax; }
    Vector2 pivot() const { return m_pivot; }
    Vector2 sizeDelta() const { return m_sizeDelta; }
    Vector2 anchoredPosition() const;
    void SetAnchorMin(Vector2 v);
    void SetAnchorMax(Vector2 v);
    void SetAnchors(Vector2 min, Vector2 max);
    // The anchored position is kept: the rectangle moves so the pivot stays put.
    void SetPivot(Vector2 v);
    void SetSizeDelta(Vector2 v);
    void SetAnchoredPosition(Vector2 v);
    // Offsets of the lower-left and upper-right corners from their anchors.
    Vector2 offsetMin() const;
    Vector2 offsetMax() const;
    void SetOffsetMin(Vector2 v);
    void SetOffsetMax(Vector2 v);
    // Sets the size along one axis, keeping the anchors (and the pivot in place).
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    // Anchors 0..1 with zero offsets: the element fills its parent.
    void Stretch();

    // The rectangle in the element's own space: the pivot is the origin.
    UiRect rect() const;
    Vector2 size() const;
    // The same with the parent's rectangle given: a pass from the root down
    // knows it already, where asking walks up to the canvas for every element.
    UiRect RectIn(const UiRect& parentRect) const;
    Vector2 SizeIn(const UiRect& parentRect) const;
    // Rectangle of the parent in its own space; zero size without a parent RectTransform.
    UiRect parentRect() const;
    RectTransform* parentRectTransform() const;

    // Corners in world space: bottom-left, top-left, top-right, bottom-right.
    // Lays the canvas out first (parents may have changed size), unless a
    // LaidOut scope says it was just done.
    void GetWorldCorners(Vector3 out[4]) const;
    // While one lives, every canvas counts as laid out: a pass over many
    // elements right after Canvas::UpdateAllLayouts (hit testing) does not
    // lay the canvas out again for each of them.
    class LaidOut {
    public:
        LaidOut() { ++s_laidOut; }
        ~LaidOut() { --s_laidOut; }
        LaidOut(const LaidOut&) = delete;
        LaidOut& operator=(const LaidOut&) = delete;
    };
    void GetLocalCorners(Vector3 out[4]) const;

    // Nearest Canvas on this object or above, nullptr outside any canvas.
    Canvas* canvas() const;
    // From the element's own space to the space of its root canvas (origin at
    // the canvas's bottom-left corner, canvas units), as drawn.
    UiAffine ToCanvasSpace() const;
    // Axis-aligned bounds of the element in its root canvas's space.
    UiRect RectInCanvas() const;
    // The same as placed by the last layout pass, given the root canvas's
    // Canvas::WorldToCanvasSpace (no layout pass per element).
    UiAffine ToCanvasSpace(const Matrix4& worldToCanvas) const;
    UiRect RectInCanvas(const Matrix4& worldToCanvas) const;
    // Axis-aligned bounds of the element's rect under `toCanvas` (its own space to canvas space).
    UiRect RectUnder(const UiAffine& toCanvas) const;

    // Writes the pivot position into the Transform (done by every setter and
    // by each layout pass of the canvas, so parents that changed size are followed).
    void SyncTransform();
    // SyncTransform with the parent's rectangle given (the layout pass).
    void SyncTransformIn(const UiRect& parentRect);

private:
    static inline int s_laidOut = 0;
    // Lays the canvas out and syncs the chain of parents, unless a LaidOut scope is open.
    void UpdatePlacement() const;
    // Takes over moves made to the Transform behind the RectTransform's back.
    void Absorb() const;
    Vector2 PivotPositionInParent(const UiRect& parentRect) const;

    Vector2 m_anchorMin{0.5f, 0.5f};
    Vector2 m_anchorMax{0.5f, 0.5f};
    Vector2 m_pivot{0.5f, 0.5f};
    Vector2 m_sizeDelta{100, 100};
    mutable Vector2 m_anchoredPosition;
    mutable Vector2 m_lastLocal;
    mutable bool m_synced = false;
};

}  // namespace engine

// LayoutGroup: the children list, the placing helper and alignment; and
// LayoutUtility, which reads element sizes for every group.
#include "engine/ui/LayoutGroup.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutUtility.h"
#include "engine/ui/RectTransform.h"

namespace engine {

RectTransform* LayoutGroup::rectTransform() const {
    return gameObject() ? gameObject()->GetComponent<RectTransform>() : nullptr;
}

// Keeps the order of the Transform's child list, which groups can rely on when they place children
// one after another. A child with a disabled LayoutElement still takes part, even with
// ignoreLayout set, and a child without a RectTransform is skipped.
std::vector<RectTransform*> LayoutGroup::LayoutChildren() const {
    std::vector<RectTransform*> out;
    if (!gameObject()) return out;
    for (Transform* child : gameObject()->transform().children()) {
        GameObject* go = child->gameObject();
        if (!go->activeInHierarchy() || go->destroyed()) continue;
        RectTransform* rt = go->GetComponent<RectTransform>();
        if (!rt) continue;
        const LayoutElement* le = go->GetComponent<LayoutElement>();
        if (le && le->enabled() && le->ignoreLayout) continue;
        out.push_back(rt);
    }
    return out;
}

// Pins both anchors to the left or top edge, so sizeDelta becomes the whole size along the axis
// and the other axis keeps its values. With pos 10, size 100 and pivot 0.5, ap.x is 60, which puts
// the left edge at 60 - 50 = 10. Vertically y grows upwards, so ap.y is -10 - 50 = -60 and the top
// edge lies 10 below the parent's top.
void LayoutGroup::SetChildAlongAxis(RectTransform* child, int axis, float pos, float size) {
    if (!child) return;
    // Read before the anchors collapse: a child stretched over a 200 wide parent with sizeDelta 0
    // must keep 200, not 0.
    const Vector2 current = child->size();
    if (size < 0) size = axis == 0 ? current.x : current.y;
    Vector2 aMin = child->anchorMin(), aMax = child->anchorMax(), sd = child->sizeDelta(),
            ap = child->anchoredPosition();
    const Vector2 pivot = child->pivot();
    if (axis == 0) {
        aMin.x = aMax.x = 0;
        sd.x = size;
        ap.x = pos + size * pivot.x;
    } else {
        aMin.y = aMax.y = 1;
        sd.y = size;
        ap.y = -pos - size * (1 - pivot.y);
    }
    // Each setter writes through to the Transform, so values that did not change are left alone.
    if (aMin != child->anchorMin() || aMax != child->anchorMax()) child->SetAnchors(aMin, aMax);
    if (sd != child->sizeDelta()) child->SetSizeDelta(sd);
    if (ap != child->anchoredPosition()) child->SetAnchoredPosition(ap);
}

float LayoutGroup::AlignmentOnAxis(int axis) const {
    const Vector2 f = AnchorFraction(childAlignment);
    return axis == 0 ? f.x : 1.0f - f.y;
}

// For a width of 300, padding 10 left and 20 right, and a block of 200, the surplus is 270 - 200 =
// 70; centred, the block starts at 10 + 35 = 45. A block too big for the group gives a negative
// surplus, so centring lets it overflow both sides equally.
float LayoutGroup::StartOffset(int axis, float requiredSpace) const {
    const RectTransform* rt = rectTransform();
    const Vector2 size = rt ? rt->size() : Vector2{};
    const float available = (axis == 0 ? size.x : size.y) - PaddingAlong(axis);
    const float surplus = available - requiredSpace;
    return (axis == 0 ? padding.left : padding.top) + surplus * AlignmentOnAxis(axis);
}

// ------------------------------------------------------------ LayoutUtility

namespace {

enum class SizeKind { Min, Preferred, Flexible };

float ElementSize(RectTransform* rt, int axis, SizeKind kind) {
    if (!rt || !rt->gameObject()) return 0;
    GameObject* go = rt->gameObject();
    if (const LayoutElement* le = go->GetComponent<LayoutElement>(); le && le->enabled()) {
        const float v = kind == SizeKind::Min         ? (axis == 0 ? le->minWidth : le->minHeight)
                        : kind == SizeKind::Preferred ? (axis == 0 ? le->preferredWidth : le->preferredHeight)
                                                      : (axis == 0 ? le->flexibleWidth : le->flexibleHeight);
        // A negative value means the LayoutElement leaves this size unset, and the search goes on
        // to the groups and graphics. Zero counts as set and ends it.
        if (v >= 0)
            return kind == SizeKind::Preferred ? std::max(v, ElementSize(rt, axis, SizeKind::Min)) : v;
    }
    float best = 0;
    for (LayoutGroup* g : go->GetComponents<LayoutGroup>()) {
        if (!g->enabled()) continue;
        best = std::max(best, kind == SizeKind::Min         ? g->MinSize(axis)
                              : kind == SizeKind::Preferred ? g->PreferredSize(axis)
                                                            : g->FlexibleSize(axis));
    }
    if (kind == SizeKind::Preferred)
        for (Graphic* gr : go->GetComponents<Graphic>())
            if (gr->enabled())
                best = std::max(best, axis == 0 ? gr->PreferredWidth() : gr->PreferredHeight());
    return best;
}

}  // namespace

float LayoutUtility::GetMinSize(RectTransform* rt, int axis) {
    return ElementSize(rt, axis, SizeKind::Min);
}

// The minimum is applied again because a preferred size found on a group or graphic has not met it
// yet: with minWidth 80, no preferredWidth and a text that wants 50, the result is 80.
float LayoutUtility::GetPreferredSize(RectTransform* rt, int axis) {
    return std::max(GetMinSize(rt, axis), ElementSize(rt, axis, SizeKind::Preferred));
}

float LayoutUtility::GetFlexibleSize(RectTransform* rt, int axis) {
    return ElementSize(rt, axis, SizeKind::Flexible);
}

}  // namespace engine

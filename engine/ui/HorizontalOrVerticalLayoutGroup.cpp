/*
 * Measures and places children one axis at a time. ChildSizes gives the minimum, preferred and
 * flexible size of one child, Totals combines them into what the size queries report, and
 * SetChildrenAlongAxis uses both to share out the group's actual size. Along the run sizes add up
 * and space is divided; across it each child is fitted alone, and totals are maxima.
 */
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"

#include <algorithm>

#include "engine/ui/LayoutUtility.h"
#include "engine/ui/RectTransform.h"

namespace engine {

HorizontalOrVerticalLayoutGroup::Sizes HorizontalOrVerticalLayoutGroup::ChildSizes(RectTransform* child,
                                                                                   int axis) const {
    const bool control = axis == 0 ? childControlWidth : childControlHeight;
    const bool expand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    Sizes s;
    if (!control) {
        const Vector2 size = child->size();
        // Equal minimum and preferred sizes keep an uncontrolled child's slot from shrinking below
        // its own size.
        s.min = s.preferred = axis == 0 ? size.x : size.y;
    } else {
        s.min = LayoutUtility::GetMinSize(child, axis);
        s.preferred = LayoutUtility::GetPreferredSize(child, axis);
        s.flexible = LayoutUtility::GetFlexibleSize(child, axis);
    }
    if (expand) s.flexible = std::max(s.flexible, 1.0f);
    return s;
}

HorizontalOrVerticalLayoutGroup::Sizes HorizontalOrVerticalLayoutGroup::Totals(int axis) const {
    const float pad = PaddingAlong(axis);
    // True for the width of a column and the height of a row.
    const bool acrossAxis = m_vertical != (axis == 1);
    Sizes total{pad, pad, 0};
    const std::vector<RectTransform*> children = LayoutChildren();
    for (RectTransform* child : children) {
        const Sizes s = ChildSizes(child, axis);
        if (acrossAxis) {
            total.min = std::max(total.min, s.min + pad);
            total.preferred = std::max(total.preferred, s.preferred + pad);
            total.flexible = std::max(total.flexible, s.flexible);
        } else {
            total.min += s.min + spacing;
            total.preferred += s.preferred + spacing;
            total.flexible += s.flexible;
        }
    }
    // The loop added one gap per child, one too many: three children of 50 with spacing 10 reach
    // 180 and need 170. An empty group added none.
    if (!acrossAxis && !children.empty()) {
        total.min -= spacing;
        total.preferred -= spacing;
    }
    // A child's minimum may exceed its preferred size; this keeps the divisor in
    // SetChildrenAlongAxis from going negative.
    total.preferred = std::max(total.preferred, total.min);
    return total;
}

void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int axis) {
    const RectTransform* rt = rectTransform();
    if (!rt) return;
    const float size = axis == 0 ? rt->size().x : rt->size().y;
    const bool control = axis == 0 ? childControlWidth : childControlHeight;
    const float alignment = AlignmentOnAxis(axis);
    const bool acrossAxis = m_vertical != (axis == 1);
    const std::vector<RectTransform*> children = LayoutChildren();

    if (acrossAxis) {
        const float inner = size - PaddingAlong(axis);
        for (RectTransform* child : children) {
            const Sizes s = ChildSizes(child, axis);
            // A child that can grow takes the inner size, others stop at their preferred size:
            // inner 200, minimum 50 and preferred 120 give 200 or 120.
            const float required =
                std::clamp(inner, s.min, s.flexible > 0 ? size : std::max(s.min, s.preferred));
            const float start = StartOffset(axis, required);
            if (control) {
                SetChildAlongAxis(child, axis, start, required);
            } else {
                const float own = axis == 0 ? child->size().x : child->size().y;
                // The child keeps its size and is shifted within its slot: slot 200, own size 100
                // and alignment 0.5 move it by 50.
                SetChildAlongAxis(child, axis, start + (required - own) * alignment);
            }
        }
        return;
    }

    const Sizes total = Totals(axis);
    float pos = axis == 0 ? padding.left : padding.top;
    float flexibleMultiplier = 0;
    // Only space beyond the preferred total is shared out: size 400, preferred 300 and flexible
    // sizes 1 and 3 give a multiplier of 25, so the children gain 25 and 75.
    const float surplus = size - total.preferred;
    if (surplus > 0) {
        if (total.flexible == 0)
            pos = StartOffset(axis, total.preferred - PaddingAlong(axis));
        else
            flexibleMultiplier = surplus / total.flexible;
    }
    // Tells how far every child moves from minimum to preferred: size 150 between totals of 100
    // and 200 gives 0.5. Below the minimum total it stays 0, and the children run past the group's
    // end.
    float minToPreferred = 0;
    if (total.min != total.preferred)
        minToPreferred = Mathf::Clamp01((size - total.min) / (total.preferred - total.min));
    for (RectTransform* child : children) {
        const Sizes s = ChildSizes(child, axis);
        const float childSize =
            Mathf::LerpUnclamped(s.min, s.preferred, minToPreferred) + s.flexible * flexibleMultiplier;
        if (control) {
            SetChildAlongAxis(child, axis, pos, childSize);
        } else {
            const float own = axis == 0 ? child->size().x : child->size().y;
            SetChildAlongAxis(child, axis, pos + (childSize - own) * alignment);
        }
        pos += childSize + spacing;
    }
}

// Width goes first, so that heights are measured with the new widths in place.
void HorizontalOrVerticalLayoutGroup::SetLayout() {
    SetChildrenAlongAxis(0);
    SetChildrenAlongAxis(1);
}

}  // namespace engine

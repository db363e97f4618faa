/*
 * Sizes an element along each constrained axis from what LayoutUtility measures, width before
 * height, and writes only a size that differs.
 */
#include "engine/ui/ContentSizeFitter.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/LayoutUtility.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void ContentSizeFitter::SetLayout() {
    RectTransform* rt = gameObject()->GetComponent<RectTransform>();
    if (!rt) return;
    for (int axis = 0; axis < 2; ++axis) {
        const FitMode mode = axis == 0 ? horizontalFit : verticalFit;
        if (mode == FitMode::Unconstrained) continue;
        const float size = mode == FitMode::MinSize ? LayoutUtility::GetMinSize(rt, axis)
                                                    : LayoutUtility::GetPreferredSize(rt, axis);
        // Read again for each axis: on the vertical turn the new width is already set, so the
        // height is measured with it in place.
        const Vector2 now = rt->size();
        if ((axis == 0 ? now.x : now.y) != size)
            rt->SetSizeWithCurrentAnchors(
                axis == 0 ? RectTransform::Axis::Horizontal : RectTransform::Axis::Vertical, size);
    }
}

}  // namespace engine

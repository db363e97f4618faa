#pragma once
// LayoutGroup: base of the components that place their children (horizontal,
// vertical, grid). Children that are inactive or whose LayoutElement ignores
// layout are left alone. Positions are measured from the group's left and
// top edges, inside the padding; childAlignment places the children as a
// block when they do not fill the group.
#include <vector>

#include "engine/scene/Component.h"
#include "engine/ui/LayoutController.h"
#include "engine/ui/TextAnchor.h"

namespace engine {

class RectTransform;

struct RectOffset {
    float left = 0, right = 0, top = 0, bottom = 0;
    float horizontal() const { return left + right; }
    float vertical() const { return top + bottom; }
};

class LayoutGroup : public Component, public LayoutController {
public:
    RectOffset padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    // Sizes of the group itself, computed from its children.
    virtual float MinSize(int axis) = 0;
    virtual float PreferredSize(int axis) = 0;
    virtual float FlexibleSize(int /*axis*/) { return 0; }

    RectTransform* rectTransform() const;
    std::vector<RectTransform*> LayoutChildren() const;

protected:
    // Places `child` at `pos` from the left (axis 0) or top (axis 1) edge with
    // `size` along that axis; a negative size keeps the child's current size.
    static void SetChildAlongAxis(RectTransform* child, int axis, float pos, float size = -1);
    // Where a block of `requiredSpace` starts along `axis` for the alignment.
    float StartOffset(int axis, float requiredSpace) const;
    // Alignment along an axis as a fraction: 0 left/top, 1 right/bottom.
    float AlignmentOnAxis(int axis) const;
    float PaddingAlong(int axis) const { return axis == 0 ? padding.horizontal() : padding.vertical(); }
};

}  // namespace engine

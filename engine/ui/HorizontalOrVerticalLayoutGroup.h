#pragma once
// HorizontalOrVerticalLayoutGroup: children in one row (horizontal) or one
// column (vertical, from the top), `spacing` apart.
//
// Along an axis whose child size is controlled, children get a size between
// their minimum and preferred size (as much as fits), plus a share of any
// space left over in proportion to their flexible size; childForceExpand
// gives every child a flexible size of at least 1. Uncontrolled children keep
// their own size. When the children do not fill the group and none can grow,
// childAlignment places them as a block.
#include "engine/ui/LayoutGroup.h"

namespace engine {

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float spacing = 0;
    bool childControlWidth = false;
    bool childControlHeight = false;
    bool childForceExpandWidth = false;
    bool childForceExpandHeight = false;

    void SetLayout() override;
    float MinSize(int axis) override { return Totals(axis).min; }
    float PreferredSize(int axis) override { return Totals(axis).preferred; }
    float FlexibleSize(int axis) override { return Totals(axis).flexible; }

protected:
    explicit HorizontalOrVerticalLayoutGroup(bool vertical) : m_vertical(vertical) {}

private:
    struct Sizes {
        float min = 0, preferred = 0, flexible = 0;
    };
    Sizes ChildSizes(RectTransform* child, int axis) const;
    Sizes Totals(int axis) const;
    void SetChildrenAlongAxis(int axis);

    bool m_vertical;
};

}  // namespace engine

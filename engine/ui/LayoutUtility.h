#pragma once
// LayoutUtility: the minimum, preferred and flexible size of an element along
// one axis (0 horizontal, 1 vertical), as layout groups and content size
// fitters read them: a LayoutElement's values where set, else the largest
// answer of the layout group and the graphics on the element, else 0.
namespace engine {

class RectTransform;

class LayoutUtility {
public:
    static float GetMinSize(RectTransform* rt, int axis);
    static float GetPreferredSize(RectTransform* rt, int axis);
    static float GetFlexibleSize(RectTransform* rt, int axis);
};

}  // namespace engine

#pragma once
// LayoutController: a component that sizes or places interface elements in
// the layout pass of its canvas (Canvas::UpdateLayout). The pass walks the
// tree from the root down; on each object it runs the controllers with the
// lower layoutPriority first (a ContentSizeFitter sizes its own object before
// a layout group places the children in it).
namespace engine {

class LayoutController {
public:
    virtual ~LayoutController() = default;
    virtual void SetLayout() = 0;
    virtual int layoutPriority() const { return 1; }
};

}  // namespace engine

#pragma once
// ContentSizeFitter: sizes its own element to its content's minimum or
// preferred size along each axis (a label that grows with its text, a list
// content that grows with its rows). It runs before the layout group on the
// same object places the children.
#include "engine/scene/Component.h"
#include "engine/ui/LayoutController.h"

namespace engine {

class ContentSizeFitter : public Component, public LayoutController {
public:
    enum class FitMode { Unconstrained = 0, MinSize = 1, PreferredSize = 2 };

    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;

    void SetLayout() override;
    int layoutPriority() const override { return 0; }
};

}  // namespace engine

#pragma once
// LayoutElement: overrides the sizes a layout group reads for this element
// (a negative value means "not set": the element's own content decides), or
// takes the element out of its parent's layout altogether.
#include "engine/scene/Component.h"

namespace engine {

class LayoutElement : public Component {
public:
    bool ignoreLayout = false;
    float minWidth = -1, minHeight = -1;
    float preferredWidth = -1, preferredHeight = -1;
    float flexibleWidth = -1, flexibleHeight = -1;
};

}  // namespace engine

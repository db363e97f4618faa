#pragma once
// Mask: children of this element are drawn and hit only inside its rect.
// With showMaskGraphic off the element's own graphic is not drawn (it only
// gives the shape). Clipping is by the rectangle's bounds in canvas space.
#include "engine/scene/Component.h"

namespace engine {

class Mask : public Component {
public:
    bool showMaskGraphic = true;
};

}  // namespace engine

#pragma once
// RaycastFilter: a component that decides, point by point, whether the
// graphic on its object catches a tap (a guide overlay that lets taps through
// its hole). Every enabled filter on the object must agree.
#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace engine {

class RaycastFilter : public Component {
public:
    virtual bool IsRaycastLocationValid(Vector2 screenPoint) const = 0;
};

}  // namespace engine

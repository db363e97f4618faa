#pragma once
// RectMask2D: clips the children of this element to its rectangle, for
// drawing and for taps (scroll viewports). The element's own graphic is drawn.
#include "engine/scene/Component.h"

namespace engine {

class RectMask2D : public Component {};

}  // namespace engine

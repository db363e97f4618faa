#pragma once
// TextAnchor: the nine ways to place content in a rectangle, used for text
// alignment and for the alignment of children in layout groups.
#include "engine/core/Math.h"

namespace engine {

enum class TextAnchor {
    UpperLeft = 0,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

// Horizontal (0 left .. 1 right) and vertical (0 bottom .. 1 top) fraction of an anchor.
inline Vector2 AnchorFraction(TextAnchor a) {
    const int i = static_cast<int>(a);
    return {(i % 3) * 0.5f, 1.0f - (i / 3) * 0.5f};
}

}  // namespace engine

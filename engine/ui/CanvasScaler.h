#pragma once
// CanvasScaler: how big the interface is drawn on a screen of any size.
//
// The canvas is designed for referenceResolution (720 x 1280, portrait). On
// another screen the scale is the blend, in log space, of the width ratio
// and the height ratio:
//
//   scale = 2 ^ lerp(log2(screenW / refW), log2(screenH / refH), matchWidthOrHeight)
//
// so matchWidthOrHeight 0 keeps the design's width on screen, 1 its height,
// and 0.5 the geometric mean of both. The interface root picks 1 (match the
// height) when the screen is wider than 0.7 of its height, else 0.
#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace engine {

class CanvasScaler : public Component {
public:
    Vector2 referenceResolution{720, 1280};
    float matchWidthOrHeight = 0;

    // The scale on a screen of `screen` pixels; 1 for degenerate sizes.
    float ScaleFactorFor(Vector2 screen) const {
        return ScaleFor(screen, referenceResolution, matchWidthOrHeight);
    }
    // The scale on the current screen.
    float scaleFactor() const;
    static float ScaleFor(Vector2 screen, Vector2 reference, float match);
};

}  // namespace engine

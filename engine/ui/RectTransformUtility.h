#pragma once
// RectTransformUtility: conversions between screen points (pixels, origin
// bottom-left) and interface elements.
//
// A screen-space canvas maps world positions straight to screen pixels; a
// world-space canvas is seen through its worldCamera (a view-projection
// matrix), and a screen point becomes a ray from that camera. Everything
// below answers false / a default when the element is not under a canvas or
// a world-space canvas has no camera.
#include "engine/core/Math.h"

namespace engine {

class Canvas;
class RectTransform;

class RectTransformUtility {
public:
    // The ray under a screen point for elements of `canvas`.
    static bool ScreenPointToRay(const Canvas* canvas, Vector2 screenPoint, Vector3& origin,
                                 Vector3& direction);
    // Where the ray under `screenPoint` meets the element's plane, in the
    // element's own space (pivot at the origin).
    static bool ScreenPointToLocalPointInRectangle(const RectTransform& rt, Vector2 screenPoint,
                                                   Vector2& localPoint);
    static bool ScreenPointToWorldPointInRectangle(const RectTransform& rt, Vector2 screenPoint,
                                                   Vector3& worldPoint);
    static bool RectangleContainsScreenPoint(const RectTransform& rt, Vector2 screenPoint);
    // Screen point of a world position seen as part of `canvas`.
    static Vector2 WorldToScreenPoint(const Canvas* canvas, Vector3 world);
    // Screen point of a world position seen through a camera (GL clip space).
    static Vector2 WorldToScreenPoint(const Matrix4& viewProjection, Vector3 world);
    // Screen point of the centre of an element.
    static bool ElementCenterOnScreen(const RectTransform& rt, Vector2& screenPoint);
};

}  // namespace engine

#pragma once
// TransformHelper: the geometry the port, the camera, the income effects and
// the tutorial hand share.
//
//   ground distance ....... Distance (height ignored)
//   screen and interface .. ScreenToCanvas, WorldToCanvas, CanvasToCanvasWorldPos,
//                           WorldToCanvasWorldPos, ScreenToCanvasWorldPos, IsInView
//   random placement ...... GetRandomAngle, GetAreaRandomPos (the game's one generator)
//   flight paths .......... TransToTargetY, GetBezierPath, BezierPoint
//   effects ............... PuddingEffect (squash and stretch)
//   children .............. FindChildByRecursion
//
// "Canvas" positions are in units of the interface root's normal canvas,
// measured from its centre; "canvas world" positions are world positions of
// elements on that canvas (screen pixels for the engine's screen canvases).
// The camera is the scene's main camera.
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

namespace engine {
class MeshRenderer;
class Transform;
}  // namespace engine

class TransformHelper {
public:
    // √((aₓ − bₓ)² + (a_z − b_z)²): the distance over the ground.
    static float Distance(engine::Vector3 a, engine::Vector3 b);

    // A screen point (pixels, origin bottom-left) on the normal canvas of size
    // w × h over a W × H screen: (x·w/W − w/2, y·h/H − h/2, 0).
    static engine::Vector3 ScreenToCanvas(engine::Vector3 screenPos);
    static engine::Vector3 ScreenToCanvas(engine::Vector2 screenPos) {
        return ScreenToCanvas(engine::Vector3(screenPos));
    }
    // Where the main camera shows `worldPos`, on the normal canvas.
    static engine::Vector3 WorldToCanvas(engine::Vector3 worldPos);
    // canvasPos × the canvas's scale (x) + the canvas's world position.
    static engine::Vector3 CanvasToCanvasWorldPos(engine::Vector3 canvasPos);
    static engine::Vector3 WorldToCanvasWorldPos(engine::Vector3 worldPos);
    static engine::Vector3 ScreenToCanvasWorldPos(engine::Vector3 screenPos);

    // The point lies on the main camera's screen (viewport 0..1 in x and y)
    // and, unless isOrthograhic, in front of the camera. False without a camera.
    static bool IsInView(engine::Vector3 worldPos, bool isOrthograhic);

    // (vₓ, y, v_z).
    static engine::Vector3 TransToTargetY(engine::Vector3 v, float y);
    // (r₁, needY ? r₂ : 0, r₃), each uniform in 0..360 degrees.
    static engine::Vector3 GetRandomAngle(bool needY);
    // A point over the renderer's world box, kept `offset` inside its x and z
    // edges, at the box's centre height. The origin (logged) without a renderer.
    static engine::Vector3 GetAreaRandomPos(const engine::MeshRenderer* renderer, float offset);

    // start, the midpoint raised to (startBase ? start : end) height + height, end.
    static std::vector<engine::Vector3> GetBezierPath(engine::Vector3 start, engine::Vector3 end,
                                                      float height, bool startBase);
    // (1 − t)³ p0 + 3 (1 − t)² t p1 + 3 (1 − t) t² p2 + t³ p3.
    static engine::Vector3 BezierPoint(float t, engine::Vector3 p0, engine::Vector3 p1, engine::Vector3 p2,
                                       engine::Vector3 p3);

    // Squash and stretch: the scale jumps to startScale, then eases to
    // originScale + (−degree, +degree, −degree), to originScale + (degree/2,
    // −degree/2, degree/2) and to originScale, each stage `time` seconds
    // with `ease`. One tween on the object (it dies with it); an empty handle
    // (logged) without an object.
    static engine::Tween PuddingEffect(engine::Transform* tf, engine::Vector3 originScale,
                                       engine::Vector3 startScale, float degree, float time,
                                       engine::Ease ease = engine::Ease::OutQuad);

    // The child at path `name` below `parent`, else the first descendant so
    // named, depth first in sibling order; nullptr when there is none.
    static engine::Transform* FindChildByRecursion(engine::Transform* parent, std::string_view name);
};

/*
 * Converts points between world, screen and interface canvas, and supplies random positions, curve
 * points, a scale wobble and a child search. The conversions chain: world to screen, screen to
 * canvas units measured from the canvas centre, and those to the canvas's world position. Camera,
 * screen size and canvas are read on each call and no state is kept, so a result holds only for
 * the view at that moment.
 */
#include "game/view/TransformHelper.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/input/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/MeshRenderer.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "game/ui/UIRootTwoD.h"

using engine::Vector3;

namespace {

// The interface root's normal canvas; null before the interface exists.
engine::Canvas* NormalCanvas() {
    UIRootTwoD* root = UIRootTwoD::Instance();
    return root ? root->normalCanvas : nullptr;
}

}  // namespace

// Measured on the ground plane, height ignored: from (0, 0, 0) to (3, 9, 4) is 5.
float TransformHelper::Distance(Vector3 a, Vector3 b) {
    const float dx = a.x - b.x, dz = a.z - b.z;
    return std::sqrt(dx * dx + dz * dz);
}

Vector3 TransformHelper::ScreenToCanvas(Vector3 screenPos) {
    const engine::Vector2 screen = engine::Screen::size();
    // Without an interface the canvas is the screen itself.
    const engine::Canvas* canvas = NormalCanvas();
    const engine::Vector2 size = canvas ? canvas->size() : screen;
    // Scales pixels to canvas units, then moves the origin from the screen's corner to the canvas
    // centre. On a screen 1000 wide with a canvas 2000 wide, x 750 becomes 1500 - 1000 = 500.
    return {screenPos.x * size.x / screen.x - size.x / 2, screenPos.y * size.y / screen.y - size.y / 2, 0};
}

Vector3 TransformHelper::WorldToCanvas(Vector3 worldPos) {
    const engine::Camera* camera = engine::Camera::Main();
    if (!camera) {
        engine::Log::Warning("TransformHelper.WorldToCanvas: no camera");
        return Vector3::zero();
    }
    const Vector3 screen = camera->WorldToScreenPoint(worldPos);
    return ScreenToCanvas(Vector3{screen.x, screen.y, 0});
}

Vector3 TransformHelper::CanvasToCanvasWorldPos(Vector3 canvasPos) {
    engine::Canvas* canvas = NormalCanvas();
    if (!canvas) {
        // The screen stands in for the canvas: its centre, one unit a pixel.
        const engine::Vector2 screen = engine::Screen::size();
        // Undoes the centring of ScreenToCanvas: on a 1000 by 500 screen, canvas point (0, 0)
        // lands at (500, 250).
        return canvasPos + Vector3{screen.x / 2, screen.y / 2, 0};
    }
    canvas->size();  // brings the canvas's placement up to the current screen
    const engine::Transform& t = canvas->transform();
    // The x scale serves all axes and rotation is left out, so this holds for an evenly scaled,
    // unrotated canvas. With scale 0.5 and the canvas at x 500, canvas x 200 becomes 600.
    return canvasPos * t.localScale().x + t.position();
}

Vector3 TransformHelper::WorldToCanvasWorldPos(Vector3 worldPos) {
    return CanvasToCanvasWorldPos(WorldToCanvas(worldPos));
}

Vector3 TransformHelper::ScreenToCanvasWorldPos(Vector3 screenPos) {
    return CanvasToCanvasWorldPos(ScreenToCanvas(screenPos));
}

bool TransformHelper::IsInView(Vector3 worldPos, bool isOrthograhic) {
    const engine::Camera* camera = engine::Camera::Main();
    if (!camera) return false;
    const Vector3 v = camera->WorldToViewportPoint(worldPos);
    // Written as a negated range test so that a NaN coordinate also counts as out of view; the
    // edges 0 and 1 are in view.
    if (!(v.x >= 0 && v.x <= 1 && v.y >= 0 && v.y <= 1)) return false;
    if (isOrthograhic) return true;
    // A point behind the camera projects through it and can land on the screen too.
    const engine::Transform& t = camera->transform();
    // A positive dot product means less than 90 degrees from the camera's forward direction, which
    // puts the point in front.
    return Vector3::Dot((worldPos - t.position()).normalized(), t.forward()) > 0;
}

Vector3 TransformHelper::TransToTargetY(Vector3 v, float y) {
    return {v.x, y, v.z};
}

Vector3 TransformHelper::GetRandomAngle(bool needY) {
    const float x = engine::Random::Range(0.0f, 360.0f);
    const float y = needY ? engine::Random::Range(0.0f, 360.0f) : 0.0f;
    const float z = engine::Random::Range(0.0f, 360.0f);
    return {x, y, z};
}

Vector3 TransformHelper::GetAreaRandomPos(const engine::MeshRenderer* renderer, float offset) {
    if (!renderer) {
        engine::Log::Error("TransformHelper.GetAreaRandomPos: no renderer");
        return Vector3::zero();
    }
    const engine::Bounds b = renderer->bounds();
    // The offset narrows the range at both ends: centre 10, extent 4 and offset 1 give 7 to 13. It
    // must not exceed the extents, or the ends change places.
    const float x =
        engine::Random::Range(b.center.x - b.extents.x + offset, b.center.x + b.extents.x - offset);
    const float z =
        engine::Random::Range(b.center.z - b.extents.z + offset, b.center.z + b.extents.z - offset);
    // The height is that of the box's centre, not of its top or floor.
    return {x, b.center.y, z};
}

std::vector<Vector3> TransformHelper::GetBezierPath(Vector3 start, Vector3 end, float height,
                                                    bool startBase) {
    Vector3 middle = (start + end) * 0.5f;
    // The middle point's height counts from one end, not from the midpoint: with start y 2, end y
    // 6 and height 3 it is 5 when startBase is set, else 9.
    middle.y = (startBase ? start.y : end.y) + height;
    return {start, middle, end};
}

Vector3 TransformHelper::BezierPoint(float t, Vector3 p0, Vector3 p1, Vector3 p2, Vector3 p3) {
    const float u = 1 - t;
    // The cubic Bernstein weights add up to 1: t 0 gives p0, t 1 gives p3, and t 0.5 weighs the
    // points 1/8, 3/8, 3/8 and 1/8.
    return p0 * (u * u * u) + p1 * (3 * u * u * t) + p2 * (3 * u * t * t) + p3 * (t * t * t);
}

engine::Tween TransformHelper::PuddingEffect(engine::Transform* tf, Vector3 originScale, Vector3 startScale,
                                             float degree, float time, engine::Ease ease) {
    if (!tf) {
        engine::Log::Warning("TransformHelper.PuddingEffect: no object");
        return {};
    }
    engine::GameObject* go = tf->gameObject();
    tf->SetLocalScale(startScale);
    // Each stage runs from one entry to the next: stretched tall, squashed by half as much, then
    // at rest. With an original scale of 1 and degree 0.2 the entries after the start are (0.8,
    // 1.2, 0.8), (1.1, 0.9, 1.1) and (1, 1, 1).
    const Vector3 stages[4] = {startScale, originScale + Vector3{-degree, degree, -degree},
                               originScale + Vector3{degree / 2, -degree / 2, degree / 2}, originScale};
    // The three stages as one tween of their total length, so no time is
    // lost between them and the end lands exactly after 3 × time.
    return engine::Tweens::Value(
               0.0f, 3.0f, 3 * time,
               [tf, stages, ease](float s) {
                   // The whole part of s picks the stage and the rest is the progress in it: 1.25
                   // is stage 1 at 0.25. At s 3 the stage is held at 2 with progress 1, since
                   // stage 3 would read past the array.
                   const int stage = s >= 3 ? 2 : static_cast<int>(s);
                   const float t = engine::Easing::Evaluate(ease, s - static_cast<float>(stage));
                   // Unclamped, so an ease that overshoots 1 carries the scale past the stage's
                   // end and back.
                   tf->SetLocalScale(Vector3::LerpUnclamped(stages[stage], stages[stage + 1], t));
               })
        .SetEase(engine::Ease::Linear)
        .SetTarget(go);
}

engine::Transform* TransformHelper::FindChildByRecursion(engine::Transform* parent, std::string_view name) {
    if (!parent) return nullptr;
    // The plain lookup goes first, so its match wins over one that only the recursive search would
    // reach.
    if (engine::Transform* direct = parent->Find(name)) return direct;
    return parent->FindRecursive(name);
}

/*
 * Converts between screen pixels and interface elements by way of world space. Going in, a screen
 * point becomes a ray, the ray is met with the element's plane, and the hit is brought into the
 * element's own space, where the containment test compares it with the rect. Going out, a world
 * position is projected through the root canvas's camera, or taken as pixels on a screen-space
 * canvas. The inward steps return false as soon as one has no answer, and their output is then not
 * to be used.
 */
#include "engine/ui/RectTransformUtility.h"

#include <cmath>

#include "engine/input/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

// The root canvas decides, so a nested canvas follows its root's mode and camera. On a
// screen-space canvas x and y are pixels already, and the ray starts at the point itself, far back
// along z.
bool RectTransformUtility::ScreenPointToRay(const Canvas* canvas, Vector2 sp, Vector3& origin,
                                            Vector3& direction) {
    if (!canvas) return false;
    const Canvas* root = canvas->rootCanvas();
    if (root->renderMode == RenderMode::ScreenSpace) {
        origin = {sp.x, sp.y, -100000.0f};
        direction = Vector3::forward();
        return true;
    }
    if (!root->worldCamera) return false;
    bool ok = false;
    const Matrix4 inverse = root->worldCamera().Inverse(&ok);
    if (!ok) return false;
    // Pixels become clip coordinates from -1 to 1: x = 600 on a screen 800 wide gives 0.5.
    // Unprojecting that point at depths -1 and 1 yields two world points, and the ray runs from
    // the near one to the far one.
    const float nx = 2.0f * sp.x / Screen::width() - 1.0f;
    const float ny = 2.0f * sp.y / Screen::height() - 1.0f;
    const Vector3 nearPoint = inverse.MultiplyPoint({nx, ny, -1});
    const Vector3 farPoint = inverse.MultiplyPoint({nx, ny, 1});
    origin = nearPoint;
    direction = (farPoint - nearPoint).normalized();
    return direction != Vector3::zero();
}

bool RectTransformUtility::ScreenPointToWorldPointInRectangle(const RectTransform& rt, Vector2 sp,
                                                              Vector3& world) {
    Vector3 origin, dir;
    if (!ScreenPointToRay(rt.canvas(), sp, origin, dir)) return false;
    Vector3 corners[4];
    rt.GetWorldCorners(corners);  // also brings the placement up to date
    // A rectangle scaled to nothing (a panel popping in from scale 0) has no
    // plane to hit; its inverse placement would put every point inside it.
    const Vector3 area = Vector3::Cross(corners[1] - corners[0], corners[3] - corners[0]);
    if (area.sqrMagnitude() < 1e-12f) return false;
    const Transform& t = rt.gameObject()->transform();
    const Vector3 normal = t.rotation() * Vector3::forward();
    const Vector3 onPlane = t.position();
    const float denom = Vector3::Dot(normal, dir);
    // The ray runs parallel to the element, which is seen edge-on, and the division below would
    // blow up.
    if (std::fabs(denom) < 1e-8f) return false;
    const float dist = Vector3::Dot(normal, onPlane - origin) / denom;
    world = origin + dir * dist;
    return true;
}

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform& rt, Vector2 sp,
                                                              Vector2& local) {
    Vector3 world;
    if (!ScreenPointToWorldPointInRectangle(rt, sp, world)) return false;
    const Vector3 p = rt.gameObject()->transform().InverseTransformPoint(world);
    local = {p.x, p.y};
    return true;
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform& rt, Vector2 sp) {
    Vector2 local;
    return ScreenPointToLocalPointInRectangle(rt, sp, local) && rt.rect().Contains(local);
}

Vector2 RectTransformUtility::WorldToScreenPoint(const Matrix4& viewProjection, Vector3 world) {
    const Vector4 clip = viewProjection * Vector4(world, 1);
    // A point in the camera's own plane has no projection; it answers (0, 0), which callers cannot
    // tell from the screen's corner.
    if (std::fabs(clip.w) < 1e-8f) return {0, 0};
    const float nx = clip.x / clip.w, ny = clip.y / clip.w;
    return {(nx + 1) * 0.5f * Screen::width(), (ny + 1) * 0.5f * Screen::height()};
}

Vector2 RectTransformUtility::WorldToScreenPoint(const Canvas* canvas, Vector3 world) {
    if (!canvas) return {world.x, world.y};
    const Canvas* root = canvas->rootCanvas();
    if (root->renderMode == RenderMode::ScreenSpace || !root->worldCamera) return {world.x, world.y};
    return WorldToScreenPoint(root->worldCamera(), world);
}

bool RectTransformUtility::ElementCenterOnScreen(const RectTransform& rt, Vector2& sp) {
    const Canvas* canvas = rt.canvas();
    if (!canvas) return false;
    // Checked here because WorldToScreenPoint would fall back to the raw world x and y without a
    // camera, which are not pixels on a world-space canvas.
    if (canvas->effectiveRenderMode() == RenderMode::WorldSpace && !canvas->rootCanvas()->worldCamera)
        return false;
    Vector3 c[4];
    rt.GetWorldCorners(c);
    // The midpoint of two opposite corners is the centre wherever the pivot lies.
    sp = WorldToScreenPoint(canvas, (c[0] + c[2]) * 0.5f);
    return true;
}

}  // namespace engine

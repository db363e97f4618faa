/*
 * Asks for the scene's main camera on each call instead of keeping a pointer, so a changed camera
 * is picked up at once.
 */
#include "game/view/ViewCamera.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/MeshRenderer.h"

engine::Camera* ViewCamera::Main() {
    return engine::Camera::Main();
}

engine::Vector3 ViewCamera::EulerAngles() {
    engine::Camera* cam = Main();
    return cam ? cam->gameObject()->transform().eulerAngles() : engine::Vector3::zero();
}

engine::Matrix4 ViewCamera::ViewProjection() {
    engine::Camera* cam = Main();
    return cam ? cam->ViewProjection() : engine::Matrix4::Identity();
}

bool ViewCamera::WorldToScreenPoint(engine::Vector3 world, engine::Vector2& screen) {
    engine::Camera* cam = Main();
    if (!cam) return false;
    const engine::Vector3 p = cam->WorldToScreenPoint(world);
    // Written even when the point is behind the camera and the result is false; left untouched
    // when there is no camera.
    screen = {p.x, p.y};
    return p.z > 0;
}

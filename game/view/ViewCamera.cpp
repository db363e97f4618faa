#include "game/view/ViewCamera.h"

#include "engine/input/Screen.h"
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
    if (!cam) return engine::Matrix4::Identity();
    const engine::Transform& t = cam->gameObject()->transform();
    const engine::Vector3 pos = t.position();
    const engine::Quaternion rot = t.rotation();
    const float w = static_cast<float>(engine::Screen::width());
    const float h = static_cast<float>(engine::Screen::height());
    const float aspect = h > 0 ? w / h : 1.0f;
    const engine::Matrix4 view =
        engine::Matrix4::LookAt(pos, pos + rot * engine::Vector3::forward(), rot * engine::Vector3::up());
    return engine::Matrix4::Perspective(cam->fieldOfView, aspect, cam->nearClip, cam->farClip) * view;
}

bool ViewCamera::WorldToScreenPoint(engine::Vector3 world, engine::Vector2& screen) {
    const engine::Vector4 clip = ViewProjection() * engine::Vector4{world.x, world.y, world.z, 1};
    if (clip.w <= 1e-6f) return false;
    screen = {(clip.x / clip.w * 0.5f + 0.5f) * static_cast<float>(engine::Screen::width()),
              (clip.y / clip.w * 0.5f + 0.5f) * static_cast<float>(engine::Screen::height())};
    return true;
}

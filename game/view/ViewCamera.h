#pragma once
// ViewCamera: the scene camera the port is seen through, as the views need
// it: its Euler angles (panels, hints and popups copy them to face the
// player) and its view projection (world-space panels use it to be tapped).
// All answers are neutral when the scene has no camera.
#include "engine/core/Math.h"

namespace engine {
class Camera;
}

class ViewCamera {
public:
    // The first enabled camera of the scene, or null.
    static engine::Camera* Main();
    // The camera's world Euler angles in degrees; zero without a camera.
    static engine::Vector3 EulerAngles();
    // View projection (GL clip space) of the camera for the current screen; identity without one.
    static engine::Matrix4 ViewProjection();
    // Where a world point lands on the screen, in pixels (origin bottom-left); false behind the camera.
    static bool WorldToScreenPoint(engine::Vector3 world, engine::Vector2& screen);
};

#pragma once
// What a scene object looks like in the 3D world: a mesh by name ("Box",
// "Cylinder", "Cone", "Plane" or a content mesh "Mesh/crane") drawn with the
// object's world transform and a tint, optionally with a blob shadow under it.
// The renderer reads these; nothing here needs a GPU. While active and
// enabled each one is listed in its scene's renderables (joined in OnEnable,
// left in OnDisable): a subclass that overrides those calls them too.
#include <string>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace engine {

class Scene;

class MeshRenderer : public Component {
public:
    std::string mesh = "Box";
    Color color = Color::white();
    // Radius of the soft shadow on the ground under the object; 0 for none.
    float shadowRadius = 0;
    float shadowStrength = 0.35f;

    void OnEnable() override;
    void OnDisable() override;
};

// The camera the 3D world is seen through: its object's position and
// rotation, a vertical field of view, clip planes, the sky colour and fog.
class Camera : public Component {
public:
    float fieldOfView = 40;  // degrees, vertical
    float nearClip = 0.3f;
    float farClip = 1000;
    Color backgroundColor = {0.62f, 0.80f, 0.93f, 1};
    bool fog = true;
    float fogStart = 60;
    float fogEnd = 220;

    void OnEnable() override;
    void OnDisable() override;

    // The first camera made of those active and enabled in the current scene, or nullptr.
    static Camera* Main();
    // The same in `scene`.
    static Camera* Main(const Scene& scene);
};

// Registers MeshRenderer and Camera for templates.
void RegisterWorldComponents();

}  // namespace engine

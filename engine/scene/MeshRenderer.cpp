#include "engine/scene/MeshRenderer.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Scene.h"

namespace engine {

void MeshRenderer::OnEnable() {
    gameObject()->scene()->renderables().Join(this);
}

void MeshRenderer::OnDisable() {
    gameObject()->scene()->renderables().Leave(this);
}

void Camera::OnEnable() {
    gameObject()->scene()->renderables().Join(this);
}

void Camera::OnDisable() {
    gameObject()->scene()->renderables().Leave(this);
}

Camera* Camera::Main() {
    return Main(Scene::Current());
}

Camera* Camera::Main(const Scene& scene) {
    // Listed means enabled; an object marked destroyed stays listed until the end of the frame.
    for (Camera* c : scene.renderables().cameras())
        if (c->isActiveAndEnabled()) return c;
    return nullptr;
}

void RegisterWorldComponents() {
    ComponentRegistry::Register<MeshRenderer>("MeshRenderer", [](MeshRenderer& m, FieldReader& f) {
        f.Read("mesh", m.mesh);
        f.Read("color", m.color);
        f.Read("shadowRadius", m.shadowRadius);
        f.Read("shadowStrength", m.shadowStrength);
    });
    ComponentRegistry::Register<Camera>("Camera", [](Camera& c, FieldReader& f) {
        f.Read("fieldOfView", c.fieldOfView);
        f.Read("nearClip", c.nearClip);
        f.Read("farClip", c.farClip);
        f.Read("backgroundColor", c.backgroundColor);
        f.Read("fog", c.fog);
        f.Read("fogStart", c.fogStart);
        f.Read("fogEnd", c.fogEnd);
    });
}

}  // namespace engine

#include "engine/scene/MeshRenderer.h"

#include "engine/physics/Physics.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Scene.h"

namespace engine {

Camera* Camera::Main() {
    return Scene::Current().FindObjectOfType<Camera>();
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
    RegisterPhysicsComponents();
}

}  // namespace engine

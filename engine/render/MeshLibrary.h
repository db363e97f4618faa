#pragma once
// Meshes by name, uploaded once: the primitives "Box", "Cylinder", "Cone" and
// "Plane", and low-poly models from content, named by their resource path:
// glTF models ("Models/crane.gltf", or "Models/crane" when that finds a .gltf
// or .glb, see GltfLoader) and meshes in the older JSON face format
// ("Mesh/crane" finds content/Mesh/crane.json). Each name is loaded once. A
// name that cannot be loaded is reported once and then answered with null
// every time, cheaply.
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/render/Mesh.h"

namespace engine {

class MeshLibrary {
public:
    MeshLibrary();
    ~MeshLibrary();

    // Null when the mesh is unknown or malformed (logged the first time).
    const Mesh* Get(std::string_view name);
    // Registers (or replaces) a mesh under `name`; false when it has no triangles.
    bool Add(std::string_view name, const MeshData& data);
    void Clear();

private:
    std::unordered_map<std::string, std::unique_ptr<Mesh>> m_meshes;  // null: known to be missing
};

}  // namespace engine

/*
 * Get serves meshes from one map and, on a miss, builds or loads the triangles and passes them to
 * Add for upload. The map owns the meshes, so callers hold plain pointers. A failure is stored as
 * a null entry, which a later Add can replace.
 */
#include "engine/render/MeshLibrary.h"

#include "engine/core/Log.h"
#include "engine/render/GltfLoader.h"
#include "engine/resources/Resources.h"

namespace engine {

MeshLibrary::MeshLibrary() = default;
MeshLibrary::~MeshLibrary() = default;

bool MeshLibrary::Add(std::string_view name, const MeshData& data) {
    auto mesh = std::make_unique<Mesh>();
    if (!mesh->Upload(data)) {
        Log::Error("MeshLibrary: mesh \"" + std::string(name) + "\" has no triangles");
        return false;
    }
    // Destroys any mesh already under this name, so pointers Get returned for it dangle.
    m_meshes[std::string(name)] = std::move(mesh);
    return true;
}

const Mesh* MeshLibrary::Get(std::string_view name) {
    const std::string key(name);
    // Runs before the built-in names, so a mesh added as "Box" wins over the primitive.
    if (auto it = m_meshes.find(key); it != m_meshes.end()) return it->second.get();

    MeshData data;
    bool ok = false;
    if (key == "Box") {
        data = MeshData::Box(), ok = true;
    } else if (key == "Cylinder") {
        data = MeshData::Cylinder(), ok = true;
    } else if (key == "Cone") {
        data = MeshData::Cone(), ok = true;
    } else if (key == "Plane") {
        data = MeshData::Plane(), ok = true;
    } else if (GltfLoader::IsModelPath(key) || GltfLoader::IsModelPath(Resources::Find(key).string())) {
        ok = GltfLoader::LoadResource(key, data);
    } else if (auto text = Resources::LoadText(key)) {
        ok = MeshData::FromJson(*text, key, data);
    } else {
        Log::Error("MeshLibrary: no mesh \"" + key + "\"");
    }
    if (ok && Add(key, data)) return m_meshes[key].get();
    // Also reached when loading worked but Add found no triangles.
    m_meshes[key] = nullptr;
    return nullptr;
}

void MeshLibrary::Clear() {
    // Drops the null entries too, so failed names are tried again.
    m_meshes.clear();
}

}  // namespace engine

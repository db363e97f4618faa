#pragma once
// A mesh on the GPU: flat-shaded triangles as one buffer of distinct vertices
// and one of indices (the two triangles of a flat quad share two corners, so
// a box's faces take 24 vertices to shade instead of 36), and the vertex array
// that describes them. Owned by one object, moves only.
#include <cstdint>

#include "engine/render/MeshData.h"

namespace engine {

class Mesh {
public:
    Mesh() = default;
    ~Mesh();
    Mesh(Mesh&& o) noexcept;
    Mesh& operator=(Mesh&& o) noexcept;
    Mesh(const Mesh&) = delete;
    Mesh& operator=(const Mesh&) = delete;

    bool Upload(const MeshData& data);
    void Draw() const;
    // Draws `instances` copies with the vertex array bound (per-instance attributes set by the caller).
    void DrawInstanced(int instances) const;
    // Binds the vertex array (for a caller that adds attributes and draws itself).
    void Bind() const;
    void Destroy();
    // Triangle corners (three a triangle), and the distinct vertices among them.
    int VertexCount() const { return m_vertexCount; }
    int UniqueVertexCount() const { return m_uniqueCount; }
    // Distance from the mesh's origin to its farthest vertex.
    float Radius() const { return m_radius; }

private:
    uint32_t m_vao = 0;
    uint32_t m_vbo = 0;
    uint32_t m_ibo = 0;
    uint32_t m_indexType = 0;  // GL_UNSIGNED_SHORT or GL_UNSIGNED_INT
    int m_vertexCount = 0;
    int m_uniqueCount = 0;
    float m_radius = 0;
};

}  // namespace engine

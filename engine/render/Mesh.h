#pragma once
// A mesh on the GPU: one vertex buffer of flat-shaded triangles and the
// vertex array that describes it. Owned by one object, moves only. The
// triangles stay on the CPU too, for the mesh pass to cut a large mesh where
// the fog starts and ends (see MeshPass).
#include <cstdint>
#include <vector>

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
    // Binds the vertex array (for a caller that adds attributes and draws itself).
    void Bind() const;
    // Points attributes 0 to 2 (position, normal, colour) of the bound vertex
    // array at the MeshVertex data in the bound GL_ARRAY_BUFFER.
    static void PointAttributesAtBoundBuffer();
    void Destroy();
    int VertexCount() const { return m_vertexCount; }
    // Distance from the mesh's origin to its farthest vertex.
    float Radius() const { return m_radius; }
    // The box around the vertices, in the mesh's own space: its centre and half its size.
    Vector3 BoxCentre() const { return m_boxCentre; }
    Vector3 BoxHalfSize() const { return m_boxHalf; }
    // The triangles as uploaded, three vertices each.
    const std::vector<MeshVertex>& Vertices() const { return m_vertices; }

private:
    uint32_t m_vao = 0;
    uint32_t m_vbo = 0;
    int m_vertexCount = 0;
    float m_radius = 0;
    Vector3 m_boxCentre, m_boxHalf;
    std::vector<MeshVertex> m_vertices;
};

}  // namespace engine

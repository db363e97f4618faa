/*
 * Puts a MeshData's triangles into one vertex buffer with a vertex array describing its layout,
 * and keeps the bounds and a CPU copy beside them. Upload replaces whatever the mesh held, and
 * Draw then needs only the vertex array. A zero handle means nothing is owned, which lets Destroy
 * run repeatedly and on moved-from meshes. Upload, Draw, Bind and the destruction of a filled mesh
 * need the GL context current.
 */
#include "engine/render/Mesh.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <utility>

#include "engine/render/Gl.h"

namespace engine {

Mesh::~Mesh() {
    Destroy();
}

// The members start at their zero defaults, so the Destroy inside the assignment has nothing to
// delete.
Mesh::Mesh(Mesh&& o) noexcept {
    *this = std::move(o);
}

Mesh& Mesh::operator=(Mesh&& o) noexcept {
    if (this != &o) {
        // Frees this mesh's own GL objects first; overwriting the handles would leak them.
        Destroy();
        m_vao = std::exchange(o.m_vao, 0);
        m_vbo = std::exchange(o.m_vbo, 0);
        m_vertexCount = std::exchange(o.m_vertexCount, 0);
        m_radius = std::exchange(o.m_radius, 0.0f);
        m_boxCentre = std::exchange(o.m_boxCentre, Vector3{});
        m_boxHalf = std::exchange(o.m_boxHalf, Vector3{});
        m_vertices = std::exchange(o.m_vertices, {});
    }
    return *this;
}

bool Mesh::Upload(const MeshData& data) {
    Destroy();
    if (data.vertices.empty()) return false;
    GLuint vao = 0, vbo = 0;
    glGenVertexArrays(1, &vao);
    glGenBuffers(1, &vbo);
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
                 data.vertices.data(), GL_STATIC_DRAW);
    // glVertexAttribPointer records the buffer bound at that moment into the bound vertex array,
    // so both are bound before this call.
    Mesh::PointAttributesAtBoundBuffer();
    glBindVertexArray(0);
    m_vao = vao;
    m_vbo = vbo;
    m_vertexCount = static_cast<int>(data.vertices.size());
    // Compares squared lengths and takes one root at the end: a unit box centred on the origin
    // gives 0.75, so a radius of about 0.866.
    float r2 = 0;
    for (const MeshVertex& v : data.vertices) r2 = std::max(r2, v.position.sqrMagnitude());
    m_radius = std::sqrt(r2);
    Vector3 lo, hi;
    data.Bounds(&lo, &hi);
    m_boxCentre = (lo + hi) * 0.5f;
    m_boxHalf = (hi - lo) * 0.5f;
    m_vertices = data.vertices;
    return GlCheck("Mesh::Upload");
}

void Mesh::PointAttributesAtBoundBuffer() {
    const GLsizei stride = sizeof(MeshVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(MeshVertex, normal)));
    glEnableVertexAttribArray(2);
    // Normalised, so the shader reads each colour byte 0 to 255 as 0.0 to 1.0.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<const void*>(offsetof(MeshVertex, color)));
}

void Mesh::Draw() const {
    if (!m_vao) return;
    glBindVertexArray(m_vao);
    glDrawArrays(GL_TRIANGLES, 0, m_vertexCount);
}

void Mesh::Bind() const {
    glBindVertexArray(m_vao);
}

void Mesh::Destroy() {
    if (m_vbo) {
        GLuint b = m_vbo;
        glDeleteBuffers(1, &b);
    }
    if (m_vao) {
        GLuint a = m_vao;
        glDeleteVertexArrays(1, &a);
    }
    m_vao = m_vbo = 0;
    m_vertexCount = 0;
    m_radius = 0;
    m_boxCentre = m_boxHalf = Vector3{};
    m_vertices.clear();
}

}  // namespace engine

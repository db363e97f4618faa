#include "engine/render/Mesh.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/render/Gl.h"

namespace engine {

Mesh::~Mesh() {
    Destroy();
}

Mesh::Mesh(Mesh&& o) noexcept {
    *this = std::move(o);
}

Mesh& Mesh::operator=(Mesh&& o) noexcept {
    if (this != &o) {
        Destroy();
        m_vao = std::exchange(o.m_vao, 0);
        m_vbo = std::exchange(o.m_vbo, 0);
        m_ibo = std::exchange(o.m_ibo, 0);
        m_indexType = std::exchange(o.m_indexType, 0);
        m_vertexCount = std::exchange(o.m_vertexCount, 0);
        m_uniqueCount = std::exchange(o.m_uniqueCount, 0);
        m_radius = std::exchange(o.m_radius, 0.0f);
    }
    return *this;
}

namespace {

// Each vertex once, in order of first use, and the corners as indices into
// them. Vertices are the same when all their bytes are (position, normal and
// colour): a shared corner is shaded once and comes out as it did on each
// triangle, the flat colour included (whichever corner provokes it).
void Deduplicate(const std::vector<MeshVertex>& corners, std::vector<MeshVertex>& unique,
                 std::vector<uint32_t>& indices) {
    static_assert(sizeof(MeshVertex) == 28, "MeshVertex is compared byte by byte");
    std::unordered_map<std::string_view, uint32_t> seen;
    seen.reserve(corners.size());
    unique.reserve(corners.size());
    indices.reserve(corners.size());
    for (const MeshVertex& v : corners) {
        const std::string_view key(reinterpret_cast<const char*>(&v), sizeof(MeshVertex));
        auto [it, added] = seen.try_emplace(key, static_cast<uint32_t>(unique.size()));
        if (added) unique.push_back(v);
        indices.push_back(it->second);
    }
}

}  // namespace

bool Mesh::Upload(const MeshData& data) {
    Destroy();
    if (data.vertices.empty()) return false;
    std::vector<MeshVertex> unique;
    std::vector<uint32_t> indices;
    Deduplicate(data.vertices, unique, indices);
    GLuint vao = 0, vbo = 0, ibo = 0;
    glGenVertexArrays(1, &vao);
    glGenBuffers(1, &vbo);
    glGenBuffers(1, &ibo);
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(unique.size() * sizeof(MeshVertex)), unique.data(),
                 GL_STATIC_DRAW);
    // The element buffer belongs to the vertex array.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
    if (unique.size() <= 0xffff) {
        const std::vector<uint16_t> shorts(indices.begin(), indices.end());
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(shorts.size() * sizeof(uint16_t)),
                     shorts.data(), GL_STATIC_DRAW);
        m_indexType = GL_UNSIGNED_SHORT;
    } else {
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)),
                     indices.data(), GL_STATIC_DRAW);
        m_indexType = GL_UNSIGNED_INT;
    }
    const GLsizei stride = sizeof(MeshVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(MeshVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<const void*>(offsetof(MeshVertex, color)));
    glBindVertexArray(0);
    m_vao = vao;
    m_vbo = vbo;
    m_ibo = ibo;
    m_vertexCount = static_cast<int>(indices.size());
    m_uniqueCount = static_cast<int>(unique.size());
    float r2 = 0;
    for (const MeshVertex& v : unique) r2 = std::max(r2, v.position.sqrMagnitude());
    m_radius = std::sqrt(r2);
    return GlCheck("Mesh::Upload");
}

void Mesh::Draw() const {
    if (!m_vao) return;
    glBindVertexArray(m_vao);
    glDrawElements(GL_TRIANGLES, m_vertexCount, m_indexType, nullptr);
}

void Mesh::DrawInstanced(int instances) const {
    if (!m_vao) return;
    glDrawElementsInstanced(GL_TRIANGLES, m_vertexCount, m_indexType, nullptr, instances);
}

void Mesh::Bind() const {
    glBindVertexArray(m_vao);
}

void Mesh::Destroy() {
    if (m_vbo || m_ibo) {
        GLuint b[2] = {m_vbo, m_ibo};
        glDeleteBuffers(2, b);
    }
    if (m_vao) {
        GLuint a = m_vao;
        glDeleteVertexArrays(1, &a);
    }
    m_vao = m_vbo = m_ibo = 0;
    m_indexType = 0;
    m_vertexCount = m_uniqueCount = 0;
    m_radius = 0;
}

}  // namespace engine

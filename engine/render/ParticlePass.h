#pragma once
// ParticlePass: the particles of the 3D pass in one draw call. Each particle
// is a camera-facing quad whose outline (soft puff, sparkle, square) is worked
// out per pixel rather than fetched from a texture, which is cheaper on a
// software rasteriser. Quads are sorted farthest first so that overlapping
// puffs blend in order; additive ones add their light. Depth-tested against
// the meshes, never written, and fogged like them.
#include <cstdint>
#include <vector>

#include "engine/render/SceneDrawList.h"
#include "engine/render/ShaderProgram.h"

namespace engine {

class ParticlePass {
public:
    ParticlePass() = default;
    ~ParticlePass();
    ParticlePass(const ParticlePass&) = delete;
    ParticlePass& operator=(const ParticlePass&) = delete;

    // Draws the scene's particles (blending and depth state as the caller set
    // them: premultiplied, depth test on, depth writes off). Returns the
    // triangles drawn; none and no call when there are no particles.
    int Draw(const SceneDrawList& scene);

private:
    struct Vertex {
        float x, y, z;
        float u, v;
        uint32_t color;  // premultiplied RGBA8; alpha 0 adds the colour
        float shape;
    };
    bool Build();

    ShaderProgram m_shader;
    uint32_t m_vao = 0, m_vbo = 0;
    int m_state = 0;  // 0 not built yet, 1 built, -1 failed (reported)
    std::vector<uint32_t> m_order;
    std::vector<float> m_depth;
    std::vector<Vertex> m_vertices;
};

}  // namespace engine

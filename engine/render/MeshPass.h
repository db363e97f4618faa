#pragma once
// The opaque meshes of the 3D pass, in as few draw calls as the meshes allow.
//
// Every draw of one mesh that wants the same program is one instanced call
// (glDrawArraysInstanced, GLES 3.0 and WebGL 2): the draws' model matrices,
// normal matrices and tints go to the GPU as per-instance attributes in one
// buffer streamed once a frame. A port of a hundred containers, ten cranes
// and a dozen trucks is then a handful of calls, whatever it holds.
//
//   culling   a draw whose bounding sphere (the mesh's radius times the
//             draw's largest scale) lies wholly outside the view is skipped
//   order     draws are ranked by the far side of their sphere (view depth
//             plus radius), batches drawn in the order of their first draw
//             and draws in that order inside a batch, so the depth test
//             still rejects most hidden pixels before they are shaded, and
//             the big ground goes after what stands on it
//   fog       a draw whose box (the mesh's bounds, placed) ends before the
//             fog starts uses the fog-free program (same pixels, less work
//             per pixel); one whose box lies wholly inside the fog's band
//             has its fog worked out
//             per vertex (exact there: nothing is clamped, and the fogged
//             colour is linear in depth); the rest, straddling the start or
//             the end, are fogged per pixel, under a perspective camera from
//             gl_FragCoord.w instead of a varying. So a mesh may be up to
//             three batches
//
// The caller (Renderer::DrawScene) sets depth, culling and blending; the pass
// sets its programs, uniforms and vertex arrays.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/render/MeshLibrary.h"
#include "engine/render/SceneDrawList.h"
#include "engine/render/ShaderProgram.h"

namespace engine {

struct RenderStats;

class MeshPass {
public:
    MeshPass() = default;
    ~MeshPass();
    MeshPass(const MeshPass&) = delete;
    MeshPass& operator=(const MeshPass&) = delete;

    // Programs and the instance buffer; false (logged) when they cannot be made.
    bool Build();
    // Draws the meshes of `scene`, looking them up in `meshes`, and counts
    // what it did into `stats` (meshDraws, meshBatches, meshesCulled,
    // drawCalls, triangles).
    void Draw(const SceneDrawList& scene, MeshLibrary& meshes, RenderStats& stats);

private:
    // What one draw hands the vertex program, in attribute order.
    struct Instance {
        float model[16];
        float normal[9];  // inverse transpose of the model's upper 3x3
        float tint[4];
    };
    struct Batch {
        const Mesh* mesh = nullptr;
        int program = 0;  // 0 fogged, 1 clear of the fog, 2 fogged by gl_FragCoord.w, 3 fogged per vertex
        uint32_t first = 0, count = 0;
    };
    static constexpr int kFogByVertex = 3, kPrograms = 4;

    ShaderProgram m_programs[kPrograms];
    uint32_t m_instanceBuffer = 0;
    // Per frame, kept to reuse their memory.
    std::vector<uint32_t> m_order;      // draws, nearest first
    std::vector<float> m_depth;         // view depth of each draw
    std::vector<float> m_radius;        // bounding sphere radius of each draw
    std::vector<float> m_nearest;       // view depth of the nearest and the farthest
    std::vector<float> m_farthest;      //   corner of each draw's box
    std::vector<int32_t> m_batchOf;     // each draw's batch, -1 when skipped
    std::vector<const Mesh*> m_meshOf;  // each draw's mesh
    std::vector<Batch> m_batches;
    std::vector<uint32_t> m_cursor;
    std::vector<Instance> m_instances;
    std::unordered_map<uintptr_t, uint32_t> m_batchIndex;  // mesh | program -> batch
};

}  // namespace engine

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
//   cutting   a draw across the fog's start or end whose depth range spans
//             more than kCutDepthSpan (the quay's ground, whose triangles
//             reach 250 units) is instead cut on the CPU, every frame, where
//             the fog starts and where it ends: the pieces nearer than the
//             start are drawn fog-free, the rest fogged per vertex (exact on
//             each piece, none of which crosses a clamp), two calls over one
//             buffer streamed a frame. Only two new edges cross the picture,
//             along the fog's start and end
//
// The caller (Renderer::DrawScene) sets depth, culling and blending; the pass
// sets its programs, uniforms and vertex arrays.
#include <cstdint>
#include <span>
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

    // Cuts flat-shaded triangles (three vertices each) where the depth
    // dot(depth.xyz, position) + depth.w crosses cuts[0] and cuts[1] (in
    // that order): the pieces nearer than cuts[0] go to bands[0], those
    // between to bands[1], the farther ones to bands[2], each as triangles in
    // its face's winding, normal and colour. A triangle within one band is
    // kept as it is. A triangle wholly on the negative side of one of the
    // planes `keepInside` (xyz . position + w < 0) is left out.
    static void CutIntoBands(const std::vector<MeshVertex>& vertices, Vector4 depth, const float cuts[2],
                             std::vector<MeshVertex> bands[3], std::span<const Vector4> keepInside = {});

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
        int firstVertex = 0, vertexCount = 0;
        uint32_t first = 0, count = 0;  // its run of the instance buffer
        bool cut = false;               // vertices from the cut buffer, not the mesh's
    };
    // One instance of a draw in a batch.
    struct Slot {
        uint32_t batch, draw;
    };
    static constexpr int kFogByVertex = 3, kPrograms = 4;
    // Depth spans (view units) above which a draw across the fog's start or end is cut.
    static constexpr float kCutDepthSpan = 16.0f;

    ShaderProgram m_programs[kPrograms];
    uint32_t m_instanceBuffer = 0;
    uint32_t m_cutBuffer = 0, m_cutVao = 0;
    // Per frame, kept to reuse their memory.
    std::vector<uint32_t> m_order;      // draws, nearest first
    std::vector<float> m_depth;         // view depth of each draw
    std::vector<float> m_radius;        // bounding sphere radius of each draw
    std::vector<float> m_nearest;       // view depth of the nearest and the farthest
    std::vector<float> m_farthest;      //   corner of each draw's box
    std::vector<Slot> m_slots;          // the draws' instances, nearest draw first
    std::vector<const Mesh*> m_meshOf;  // each draw's mesh
    std::vector<Batch> m_batches;
    std::vector<uint32_t> m_cursor;
    std::vector<Instance> m_instances;
    std::vector<MeshVertex> m_bands[3];                    // one draw's pieces, by fog band
    std::vector<MeshVertex> m_cutVertices;                 // the cut draws' pieces, streamed to m_cutBuffer
    std::unordered_map<uintptr_t, uint32_t> m_batchIndex;  // mesh | program -> batch
};

}  // namespace engine

#pragma once
// glTF 2.0 models (.gltf text with embedded or side-by-side buffers, and
// binary .glb), read with tinygltf and flattened into one flat-shaded
// MeshData: every triangle of every primitive of every node of the scene,
// placed by the node transforms, each face one colour.
//
// What a model may use, so that a Blender export loads as it is:
//   - positions (float), indices of 8, 16 or 32 bits or none, triangles,
//     strips and fans; normals when present (one per face: the mean of the
//     face's three), else the face normal from the winding
//   - colour = vertex colour COLOR_0 (float, or normalised 8/16 bits; RGB or
//     RGBA) x the material's base colour factor x its base colour texture,
//     read on the CPU at the face's middle (a small palette image, one cell
//     per face); a face's three colours are averaged, so a face is one colour
//   - node matrices or translation/rotation/scale, nested; sparse accessors
// Points, lines, skins, morph targets, cameras, lights and animation are
// ignored; a model that needs an extension we do not read is refused.
//
// glTF is right-handed (+Y up, an asset's front toward +Z, its right toward
// -X); the engine is left-handed (forward +z, right +x). A model is mirrored
// in x on the way in, so its front becomes the engine's forward (the way an
// object faces when its rotation is identity), its right stays its right,
// and its triangles come out clockwise seen from the front. Colours in glTF
// are linear; the engine's are sRGB values, so they are converted.
//
// A broken file (bad JSON, a truncated buffer, an index out of range, a
// node tree with a loop) is logged with the model's name and answered with
// false, never a crash.
#include <filesystem>
#include <string_view>

#include "engine/render/MeshData.h"

namespace engine {

class GltfLoader {
public:
    // Whether `name` names a glTF file by its extension (".gltf", ".glb").
    static bool IsModelPath(std::string_view name);

    // The model in the content file `name` ("Models/crane.gltf", see Resources).
    static bool LoadResource(std::string_view name, MeshData& out);
    // The model in `bytes` (text or binary, told apart by the "glTF" magic);
    // `name` names it in messages, `baseDir` is where external buffers and
    // images are looked up. False (logged) with `out` empty when unusable.
    static bool Load(std::string_view bytes, std::string_view name, const std::filesystem::path& baseDir,
                     MeshData& out);

    // Most triangles a model may have: a low-poly game needs far fewer, and a
    // count from a broken file must not exhaust memory.
    static constexpr size_t kMaxTriangles = 1u << 20;
};

}  // namespace engine

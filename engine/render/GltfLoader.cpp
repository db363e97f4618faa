// glTF to MeshData.
//
//   accessors   - an accessor's elements as numbers, every offset checked
//   colours     - linear and sRGB, the palette texture
//   primitives  - triangles of one primitive, placed and coloured
//   nodes       - the scene's node tree, its transforms, loops refused
//   loading     - tinygltf, the extensions we refuse, the result
#include "engine/render/GltfLoader.h"

#include <tiny_gltf.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <exception>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/resources/Resources.h"

namespace engine {

namespace {

// A list without shared vertices needs three corners per triangle, so this is the most elements
// such a model can use. ReadAccessor compares an accessor's count with it before allocating, so a
// small file that claims a huge count fails with a message.
constexpr size_t kMaxElements = GltfLoader::kMaxTriangles * 3;
// 67108864 bytes. Load checks this before parsing, which also keeps its casts of the size to
// unsigned int from losing anything.
constexpr size_t kMaxFileBytes = 64u << 20;
// NodeWalker::Walk recurses once per level, so this bounds the stack it uses. Roots are at depth
// 0: a node at depth 64 still passes, one at 65 is refused.
constexpr int kMaxNodeDepth = 64;

// ---------------------------------------------------------------- accessors

// Whether `count` elements of `elem` bytes, `stride` apart from `offset`,
// lie inside `length` bytes (no overflow on the way).
bool Fits(size_t offset, size_t stride, size_t count, size_t elem, size_t length) {
    // With no elements only the start has to be in range. Returning here also keeps count - 1
    // below from wrapping round.
    if (count == 0) return offset <= length;
    // The order matters: elem is compared first so that length - elem cannot wrap, and the offset
    // is then held against what is left.
    if (elem > length || offset > length - elem) return false;
    // The room after the first element, divided by the stride, is how many more can follow. With
    // offset 4, stride 12, elem 12 and length 40 that is 24 / 12 = 2, so three elements fit; with
    // length 39 only two do. Dividing avoids the overflow that count * stride could have. The
    // stride must not be 0, which ViewSpan sees to.
    return count - 1 <= (length - elem - offset) / stride;
}

// A size of 0 marks a type that cannot be read. ReadAccessor turns it into an error, so
// ReadComponent does not meet such a type.
int ComponentBytes(int type) {
    switch (type) {
        case TINYGLTF_COMPONENT_TYPE_BYTE:
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
            return 1;
        case TINYGLTF_COMPONENT_TYPE_SHORT:
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT:
            return 2;
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT:
        case TINYGLTF_COMPONENT_TYPE_FLOAT:
            return 4;
        default:
            return 0;  // INT and DOUBLE are not glTF accessor types
    }
}

int ComponentsOf(int type) {
    switch (type) {
        case TINYGLTF_TYPE_SCALAR:
            return 1;
        case TINYGLTF_TYPE_VEC2:
            return 2;
        case TINYGLTF_TYPE_VEC3:
            return 3;
        case TINYGLTF_TYPE_VEC4:
            return 4;
        default:
            return 0;  // matrices carry nothing a mesh needs
    }
}

// One component; normalised integers map to 0..1 (unsigned) or -1..1 (signed).
double ReadComponent(const unsigned char* p, int type, bool normalized) {
    // The bytes are copied out with memcpy because offsets and strides from the file may leave p
    // unaligned. A double holds any 32-bit integer exactly, so indices pass through here
    // unchanged.
    switch (type) {
        case TINYGLTF_COMPONENT_TYPE_BYTE: {
            int8_t v;
            std::memcpy(&v, p, 1);
            // The signed range has one more value below zero than above: -128 / 127 is about
            // -1.008, so it is clamped to -1.
            return normalized ? std::max(v / 127.0, -1.0) : v;
        }
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: {
            uint8_t v;
            std::memcpy(&v, p, 1);
            return normalized ? v / 255.0 : v;
        }
        case TINYGLTF_COMPONENT_TYPE_SHORT: {
            int16_t v;
            std::memcpy(&v, p, 2);
            return normalized ? std::max(v / 32767.0, -1.0) : v;
        }
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
            uint16_t v;
            std::memcpy(&v, p, 2);
            return normalized ? v / 65535.0 : v;
        }
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: {
            uint32_t v;
            std::memcpy(&v, p, 4);
            return normalized ? v / 4294967295.0 : v;
        }
        // Only FLOAT gets here, and `normalized` means nothing for it. Infinities and NaN become 0
        // so that one bad number cannot spread through transforms and averages.
        default: {
            float v;
            std::memcpy(&v, p, 4);
            return std::isfinite(v) ? v : 0.0;
        }
    }
}

// Where `count` elements of `elem` bytes start inside buffer view `viewIndex`,
// and how far apart they are (`stride` 0: the view's, else packed). False,
// with `err` set, when the view or its buffer is missing or too short.
bool ViewSpan(const tinygltf::Model& m, int viewIndex, size_t offset, size_t count, size_t elem, bool packed,
              const unsigned char*& base, size_t& stride, std::string& err) {
    if (viewIndex < 0 || viewIndex >= static_cast<int>(m.bufferViews.size())) {
        err = "buffer view " + std::to_string(viewIndex) + " does not exist";
        return false;
    }
    const tinygltf::BufferView& view = m.bufferViews[static_cast<size_t>(viewIndex)];
    if (view.buffer < 0 || view.buffer >= static_cast<int>(m.buffers.size())) {
        err = "buffer view " + std::to_string(viewIndex) + " names a buffer that does not exist";
        return false;
    }
    const std::vector<unsigned char>& data = m.buffers[static_cast<size_t>(view.buffer)].data;
    // The length is tested first so that the subtraction cannot wrap. For a buffer of 100 bytes
    // and a view of 40, offset 60 passes and 61 is refused.
    if (view.byteLength > data.size() || view.byteOffset > data.size() - view.byteLength) {
        err = "buffer view " + std::to_string(viewIndex) + " runs past the end of its buffer";
        return false;
    }
    // `packed` ignores the view's own stride and is what the sparse arrays ask for. Otherwise an
    // interleaved view is followed: 12-byte positions in a view with byteStride 32 are read 32
    // bytes apart.
    stride = packed || view.byteStride == 0 ? elem : view.byteStride;
    // Refusing a stride below the element size also keeps the divisor in Fits above zero. `offset`
    // counts from the start of the view, so it is held against the view's length and not the
    // buffer's.
    if (stride < elem || !Fits(offset, stride, count, elem, view.byteLength)) {
        err = "buffer view " + std::to_string(viewIndex) + " is too short for what reads it";
        return false;
    }
    // This points into the model's own buffer, so it is good only while the model is alive and its
    // buffers are left alone.
    base = data.data() + view.byteOffset + offset;
    return true;
}

// Accessor `index` as `components` numbers per element. Integers are
// normalised when the accessor says so or `normalize` asks (colours).
bool ReadAccessor(const tinygltf::Model& m, int index, bool normalize, std::vector<double>& out,
                  int& components, std::string& err) {
    out.clear();
    if (index < 0 || index >= static_cast<int>(m.accessors.size())) {
        err = "accessor " + std::to_string(index) + " does not exist";
        return false;
    }
    const tinygltf::Accessor& a = m.accessors[static_cast<size_t>(index)];
    const std::string where = "accessor " + std::to_string(index) + ": ";
    components = ComponentsOf(a.type);
    const int bytes = ComponentBytes(a.componentType);
    if (components == 0 || bytes == 0) {
        err = where + "unsupported element or component type";
        return false;
    }
    if (a.count > kMaxElements) {
        err = where + "more elements than a model may have";
        return false;
    }
    // The flag affects integer components only; floats are read as they are.
    const bool norm = normalize || a.normalized;
    const size_t elem = static_cast<size_t>(components * bytes);
    out.assign(a.count * static_cast<size_t>(components), 0.0);  // no view: all zeros
    if (a.bufferView >= 0) {
        const unsigned char* base = nullptr;
        size_t stride = 0;
        if (!ViewSpan(m, a.bufferView, a.byteOffset, a.count, elem, false, base, stride, err)) {
            err = where + err;
            return false;
        }
        for (size_t i = 0; i < a.count; ++i)
            for (int c = 0; c < components; ++c)
                out[i * components + c] = ReadComponent(base + i * stride + c * bytes, a.componentType, norm);
    }
    // Sparse entries come after the dense read because each replaces a whole element of it. In a
    // VEC3 accessor, sparse index 2 overwrites numbers 6, 7 and 8 of `out`.
    if (a.sparse.isSparse) {
        const auto& sp = a.sparse;
        const int indexBytes = ComponentBytes(sp.indices.componentType);
        // The signed fields are tested before they are cast to size_t, where -1 would become a
        // huge value. Limiting the index types here also guarantees that indexBytes is not 0 when
        // ViewSpan receives it.
        if (sp.count < 0 || static_cast<size_t>(sp.count) > a.count || sp.indices.byteOffset < 0 ||
            sp.values.byteOffset < 0 ||
            (sp.indices.componentType != TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE &&
             sp.indices.componentType != TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT &&
             sp.indices.componentType != TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT)) {
            err = where + "malformed sparse values";
            return false;
        }
        const size_t n = static_cast<size_t>(sp.count);
        const unsigned char *indices = nullptr, *values = nullptr;
        size_t indexStride = 0, valueStride = 0;
        if (!ViewSpan(m, sp.indices.bufferView, static_cast<size_t>(sp.indices.byteOffset), n,
                      static_cast<size_t>(indexBytes), true, indices, indexStride, err) ||
            !ViewSpan(m, sp.values.bufferView, static_cast<size_t>(sp.values.byteOffset), n, elem, true,
                      values, valueStride, err)) {
            err = where + "sparse " + err;
            return false;
        }
        for (size_t k = 0; k < n; ++k) {
            const double target = ReadComponent(indices + k * indexStride, sp.indices.componentType, false);
            // Each target is checked before the write, since it comes from the file and is used
            // directly as a position in `out`.
            if (target >= static_cast<double>(a.count)) {
                err = where + "a sparse index is out of range";
                return false;
            }
            const size_t i = static_cast<size_t>(target);
            for (int c = 0; c < components; ++c)
                out[i * components + c] =
                    ReadComponent(values + k * valueStride + c * bytes, a.componentType, norm);
        }
    }
    return true;
}

// ------------------------------------------------------------------ colours

double LinearToSrgb(double v) {
    // Products of colours and factors may leave 0..1, so anything brighter than 1 comes out as 1.
    v = std::clamp(v, 0.0, 1.0);
    // The sRGB curve is a straight line near black and a power above it: 0.002 gives 0.0258, and
    // 0.5 gives about 0.735.
    return v <= 0.0031308 ? v * 12.92 : 1.055 * std::pow(v, 1.0 / 2.4) - 0.055;
}

// The inverse of LinearToSrgb: 0.5 gives about 0.214. Texels go through this before they are
// multiplied with other colours, which are linear.
double SrgbToLinear(double v) {
    v = std::clamp(v, 0.0, 1.0);
    return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}

// A linear colour. The default, opaque white, leaves the other side of operator* unchanged, so a
// missing factor or texture has no effect.
struct Rgba {
    double r = 1, g = 1, b = 1, a = 1;
    Rgba operator*(const Rgba& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
};

// The base colour texture of a material, decoded, for reading on the CPU.
struct Palette {
    // Null when the material has no usable texture, and callers must test it before calling At. It
    // points into the model and does not own the image.
    const tinygltf::Image* image = nullptr;
    int texCoord = 0;

    // The texel under (u, v), wrapping (glTF's default), as linear colour.
    Rgba At(double u, double v) const {
        const tinygltf::Image& im = *image;
        // Only the fraction is kept, also for negative values: -0.25 becomes 0.75, which is column
        // 3 of an image 4 wide.
        u -= std::floor(u);
        v -= std::floor(v);
        // Rounding can make the wrapped value exactly 1: a u of -1e-20 does. The column would then
        // equal the width, one past the end, hence the min.
        const int x = std::min(static_cast<int>(u * im.width), im.width - 1);
        const int y = std::min(static_cast<int>(v * im.height), im.height - 1);
        const size_t bytes = static_cast<size_t>(im.bits / 8);
        // The byte where the texel starts. In an 8-bit RGB image 4 wide, texel (3, 1) is at (1 * 4
        // + 3) * 3 = 21.
        const size_t at = (static_cast<size_t>(y) * im.width + x) * im.component * bytes;
        auto channel = [&](int c) {
            const unsigned char* p = im.image.data() + at + c * bytes;
            // 16-bit channels are put together with the low byte first.
            return bytes == 2 ? (p[0] | (p[1] << 8)) / 65535.0 : p[0] / 255.0;
        };
        Rgba out;
        // One or two channels mean grey, or grey with alpha. Alpha is not sRGB encoded, so here
        // and below it skips SrgbToLinear.
        if (im.component <= 2) {
            out.r = out.g = out.b = SrgbToLinear(channel(0));
            if (im.component == 2) out.a = channel(1);
        } else {
            out.r = SrgbToLinear(channel(0));
            out.g = SrgbToLinear(channel(1));
            out.b = SrgbToLinear(channel(2));
            if (im.component == 4) out.a = channel(3);
        }
        return out;
    }
};

// The palette of material `material`, if it has a usable one.
Palette FindPalette(const tinygltf::Model& m, int material, const std::string& where) {
    // A material without a texture returns this empty palette silently. One that names a texture
    // without a usable image gets a warning, and the model still loads.
    Palette p;
    if (material < 0 || material >= static_cast<int>(m.materials.size())) return p;
    const tinygltf::TextureInfo& info =
        m.materials[static_cast<size_t>(material)].pbrMetallicRoughness.baseColorTexture;
    if (info.index < 0) return p;
    const int source = info.index < static_cast<int>(m.textures.size())
                           ? m.textures[static_cast<size_t>(info.index)].source
                           : -1;
    const tinygltf::Image* im = source >= 0 && source < static_cast<int>(m.images.size())
                                    ? &m.images[static_cast<size_t>(source)]
                                    : nullptr;
    // Palette::At reads the pixels without bounds checks, so it depends on this: the data must be
    // exactly as long as the size, channels and depth say, and the depth must be one that At can
    // decode.
    const bool usable =
        im && im->width > 0 && im->height > 0 && im->component >= 1 && im->component <= 4 &&
        (im->bits == 8 || im->bits == 16) &&
        im->image.size() == static_cast<size_t>(im->width) * im->height * im->component * (im->bits / 8);
    if (!usable) {
        Log::Warning(where + "the base colour texture of material " + std::to_string(material) +
                     " has no usable image; its faces take the base colour alone");
        return p;
    }
    p.image = im;
    p.texCoord = info.texCoord;
    return p;
}

// --------------------------------------------------------------- primitives

struct Placement {
    Matrix4 toEngine;   // node transforms, then the mirror into the engine's space
    // Plain toEngine would tilt normals under uneven scale. Stretched by (2, 1, 1), a surface with
    // normal (1, 1, 0) needs the direction (0.5, 1, 0), which the inverse transpose gives.
    Matrix4 normals;    // inverse transpose of toEngine
    bool swap = false;  // the placement mirrors: reverse each triangle to keep it clockwise
};

// Element i of an array that holds three numbers per element. Primitive checks that count for
// positions and normals before Face reads them.
Vector3 Vec3At(const std::vector<double>& v, size_t i) {
    return {static_cast<float>(v[i * 3]), static_cast<float>(v[i * 3 + 1]), static_cast<float>(v[i * 3 + 2])};
}

// Turns primitives into separate flat triangles: Primitive reads the attributes and indices into
// the member arrays, then Face appends three vertices per triangle that share one normal and one
// colour. The arrays are reused from one primitive to the next, so each call has to refill or
// clear every one of them.
class Flattener {
public:
    Flattener(const tinygltf::Model& model, std::string where, MeshData& out)
        : m_model(model), m_where(std::move(where)), m_out(out) {}

    // False means the whole model is refused, with the reason in `err`. True with nothing appended
    // means that the primitive was skipped.
    bool Primitive(const tinygltf::Primitive& prim, const Placement& place, std::string& err) {
        const int mode = prim.mode < 0 ? TINYGLTF_MODE_TRIANGLES : prim.mode;
        if (mode == TINYGLTF_MODE_POINTS || mode == TINYGLTF_MODE_LINE || mode == TINYGLTF_MODE_LINE_LOOP ||
            mode == TINYGLTF_MODE_LINE_STRIP)
            return true;  // nothing to fill
        if (mode != TINYGLTF_MODE_TRIANGLES && mode != TINYGLTF_MODE_TRIANGLE_STRIP &&
            mode != TINYGLTF_MODE_TRIANGLE_FAN) {
            err = "unknown primitive mode " + std::to_string(mode);
            return false;
        }
        const auto attr = [&](const char* name) {
            const auto it = prim.attributes.find(name);
            return it == prim.attributes.end() ? -1 : it->second;
        };
        const int positionIndex = attr("POSITION");
        if (positionIndex < 0) return true;  // nothing to place: the format says skip it
        int comps = 0;
        if (!ReadAccessor(m_model, positionIndex, false, m_positions, comps, err)) return false;
        if (comps != 3) {
            err = "POSITION is not three numbers per vertex";
            return false;
        }
        const size_t vertexCount = m_positions.size() / 3;
        // An optional attribute: `allowA` or `allowB` numbers per vertex, one per position.
        const auto optional = [&](const char* name, bool normalize, std::vector<double>& values, int allowA,
                                  int allowB, int& got) {
            values.clear();
            got = 0;
            const int index = attr(name);
            if (index < 0) return true;
            if (!ReadAccessor(m_model, index, normalize, values, got, err)) return false;
            // Face uses the same index for positions and for these values, so a shorter array
            // would be read past its end.
            if ((got != allowA && got != allowB) || values.size() / static_cast<size_t>(got) != vertexCount) {
                err = std::string(name) + " does not match the positions";
                return false;
            }
            return true;
        };
        int normalComps = 0, colorComps = 0, uvComps = 0;
        if (!optional("NORMAL", false, m_normals, 3, 3, normalComps)) return false;
        // Colours are normalised even when the accessor does not ask for it, so a byte of 255 is
        // read as 1 and not as 255.
        if (!optional("COLOR_0", true, m_colors, 3, 4, colorComps)) return false;
        const Palette palette = FindPalette(m_model, prim.material, m_where);
        // Without a palette `optional` is not called for the coordinates, so those of the previous
        // primitive have to be cleared here.
        m_uvs.clear();
        if (palette.image) {
            const std::string uvName = "TEXCOORD_" + std::to_string(palette.texCoord);
            if (!optional(uvName.c_str(), false, m_uvs, 2, 2, uvComps)) return false;
        }
        Rgba base;
        if (prim.material >= 0 && prim.material < static_cast<int>(m_model.materials.size())) {
            const auto& f =
                m_model.materials[static_cast<size_t>(prim.material)].pbrMetallicRoughness.baseColorFactor;
            // The factor is linear already and is used without conversion. A list of any other
            // length leaves the base white.
            if (f.size() == 4) base = {f[0], f[1], f[2], f[3]};
        }

        // Indices, or the vertices in order.
        m_indices.clear();
        if (prim.indices >= 0) {
            std::vector<double> raw;
            int n = 0;
            if (!ReadAccessor(m_model, prim.indices, false, raw, n, err)) return false;
            const int type = m_model.accessors[static_cast<size_t>(prim.indices)].componentType;
            // With unsigned types only, an index cannot be negative or fractional, so the loop
            // below needs to test the upper bound alone.
            if (n != 1 || (type != TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE &&
                           type != TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT &&
                           type != TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT)) {
                err = "indices are not unsigned 8, 16 or 32-bit numbers";
                return false;
            }
            m_indices.reserve(raw.size());
            for (double i : raw) {
                if (i >= static_cast<double>(vertexCount)) {
                    err = "an index is out of range";
                    return false;
                }
                m_indices.push_back(static_cast<uint32_t>(i));
            }
        } else {
            m_indices.resize(vertexCount);
            for (size_t i = 0; i < vertexCount; ++i) m_indices[i] = static_cast<uint32_t>(i);
        }

        const size_t n = m_indices.size();
        const auto triangle = [&](size_t a, size_t b, size_t c) {
            Face(m_indices[a], m_indices[b], m_indices[c], place, base, colorComps, palette);
        };
        // Five indices 0 to 4 give (0,1,2) as a list, with the last two dropped; (0,1,2), (2,1,3),
        // (2,3,4) as a strip; and (0,1,2), (0,2,3), (0,3,4) as a fan. The loops add to i instead
        // of subtracting from n, which would wrap for fewer than two indices.
        if (mode == TINYGLTF_MODE_TRIANGLES) {
            for (size_t i = 0; i + 2 < n; i += 3) triangle(i, i + 1, i + 2);
        } else if (mode == TINYGLTF_MODE_TRIANGLE_STRIP) {
            // Every other triangle of a strip is listed the other way round.
            for (size_t i = 0; i + 2 < n; ++i)
                if (i % 2 == 0)
                    triangle(i, i + 1, i + 2);
                else
                    triangle(i + 1, i, i + 2);
        } else {
            for (size_t i = 1; i + 1 < n; ++i) triangle(0, i, i + 1);
        }
        // The total over all primitives so far is checked, so many small meshes cannot add up past
        // the limit.
        if (m_out.TriangleCount() > GltfLoader::kMaxTriangles) {
            err = "more triangles than a model may have";
            return false;
        }
        return true;
    }

private:
    void Face(uint32_t i0, uint32_t i1, uint32_t i2, const Placement& place, const Rgba& base, int colorComps,
              const Palette& palette) {
        // A strip makes almost one triangle per index, so a long one could make far more than the
        // limit before Primitive checks. Stopping once the limit has been passed bounds the memory
        // and still leaves the count high enough for that check to fail.
        if (m_out.vertices.size() / 3 > GltfLoader::kMaxTriangles) return;  // reported by the caller
        uint32_t idx[3] = {i0, i1, i2};
        // Swapping the indices before anything is read keeps positions, normals, colours and
        // coordinates matched, and makes the cross product below follow the final winding.
        if (place.swap) std::swap(idx[1], idx[2]);
        Vector3 p[3];
        for (int k = 0; k < 3; ++k) p[k] = place.toEngine.MultiplyPoint3x4(Vec3At(m_positions, idx[k]));
        const Vector3 cross = Vector3::Cross(p[1] - p[0], p[2] - p[0]);
        // The cross product is twice the triangle's area in length. Leaving here also avoids
        // normalising a vector of almost no length.
        if (cross.sqrMagnitude() <= 1e-20f) return;  // no area, nothing to see
        Vector3 normal = cross.normalized();
        // The face takes the mean direction of its corners' normals. Each is normalised after the
        // transform so that scale does not give one more weight. If they cancel out, the normal
        // from the cross product stays.
        if (!m_normals.empty()) {
            Vector3 sum;
            for (uint32_t i : idx)
                sum = sum + place.normals.MultiplyVector(Vec3At(m_normals, i)).normalized();
            if (sum.sqrMagnitude() > 1e-12f) normal = sum.normalized();
        }
        Rgba color;
        if (colorComps > 0) {
            Rgba sum{0, 0, 0, 0};
            for (uint32_t i : idx) {
                const double* c = &m_colors[i * colorComps];
                // Colours with three components count as opaque, so their alpha still averages to
                // 1.
                sum = {sum.r + c[0], sum.g + c[1], sum.b + c[2], sum.a + (colorComps == 4 ? c[3] : 1.0)};
            }
            color = {sum.r / 3, sum.g / 3, sum.b / 3, sum.a / 3};
        }
        color = color * base;
        if (palette.image && !m_uvs.empty()) {
            double u = 0, v = 0;
            // The coordinates are averaged before At wraps them. For u of 0.9, 1.1 and 1.3 the
            // mean 1.1 wraps to 0.1, inside the triangle; wrapping each one first would give 0.43,
            // a different texel.
            for (uint32_t i : idx) u += m_uvs[i * 2], v += m_uvs[i * 2 + 1];
            color = color * palette.At(u / 3, v / 3);
        }
        // Averaging and multiplying were done on linear values, so the conversion to sRGB has to
        // come last. Alpha is only clamped.
        const Color srgb{static_cast<float>(LinearToSrgb(color.r)), static_cast<float>(LinearToSrgb(color.g)),
                         static_cast<float>(LinearToSrgb(color.b)),
                         static_cast<float>(std::clamp(color.a, 0.0, 1.0))};
        const uint32_t packed = PackColor(srgb);
        for (const Vector3& q : p) m_out.vertices.push_back({q, normal, packed});
    }

    const tinygltf::Model& m_model;
    std::string m_where;
    MeshData& m_out;
    std::vector<double> m_positions, m_normals, m_colors, m_uvs;
    std::vector<uint32_t> m_indices;
};

// -------------------------------------------------------------------- nodes

Matrix4 LocalMatrix(const tinygltf::Node& node) {
    // A matrix takes precedence over separate translation, rotation and scale. Its numbers are
    // copied in file order, which in glTF is column by column, so this relies on Matrix4::m having
    // the same layout.
    if (node.matrix.size() == 16) {
        Matrix4 m;
        for (int i = 0; i < 16; ++i) m.m[i] = static_cast<float>(node.matrix[static_cast<size_t>(i)]);
        return m;
    }
    Vector3 t, s = Vector3::one();
    Quaternion r;
    if (node.translation.size() == 3)
        t = {static_cast<float>(node.translation[0]), static_cast<float>(node.translation[1]),
             static_cast<float>(node.translation[2])};
    // Normalised because a quaternion that is not of unit length could bring a scale into the
    // matrix.
    if (node.rotation.size() == 4)
        r = Quaternion(static_cast<float>(node.rotation[0]), static_cast<float>(node.rotation[1]),
                       static_cast<float>(node.rotation[2]), static_cast<float>(node.rotation[3]))
                .normalized();
    if (node.scale.size() == 3)
        s = {static_cast<float>(node.scale[0]), static_cast<float>(node.scale[1]),
             static_cast<float>(node.scale[2])};
    return Matrix4::TRS(t, r, s);
}

// Walks down from each root, multiplying transforms on the way, and hands each mesh to the
// Flattener with its final placement. One walker has to serve all roots of a model, since m_seen
// spans them.
class NodeWalker {
public:
    NodeWalker(const tinygltf::Model& model, Flattener& flat) : m_model(model), m_flat(flat) {
        m_seen.assign(model.nodes.size(), false);
    }

    bool Walk(int index, const Matrix4& parent, int depth, std::string& err) {
        if (index < 0 || index >= static_cast<int>(m_model.nodes.size())) {
            err = "node " + std::to_string(index) + " does not exist";
            return false;
        }
        // Marks are not removed on the way back up, so a child shared by two parents is refused as
        // well as a loop. Each node is thus visited at most once, though several nodes may still
        // place the same mesh.
        if (m_seen[static_cast<size_t>(index)]) {
            err = "node " + std::to_string(index) +
                  " is reached twice (the node tree has a loop or a shared child)";
            return false;
        }
        if (depth > kMaxNodeDepth) {
            err = "the node tree is deeper than " + std::to_string(kMaxNodeDepth);
            return false;
        }
        m_seen[static_cast<size_t>(index)] = true;
        const tinygltf::Node& node = m_model.nodes[static_cast<size_t>(index)];
        const Matrix4 world = parent * LocalMatrix(node);
        if (node.mesh >= 0) {
            if (node.mesh >= static_cast<int>(m_model.meshes.size())) {
                err = "node " + std::to_string(index) + " names a mesh that does not exist";
                return false;
            }
            Placement place;
            // The mirror is applied last, after all node transforms: a world point (2, 3, 4) ends
            // at (-2, 3, 4).
            place.toEngine = Matrix4::Scale({-1, 1, 1}) * world;
            bool invertible = false;
            place.normals = place.toEngine.Inverse(&invertible).Transposed();
            // A scale such as (1, 0, 1) has no inverse and so no matrix for normals. The mesh is
            // left out, but the children are still walked, so a bad index further down is still
            // reported.
            if (!invertible) return Children(node, world, depth, err);  // flattened to nothing: no faces
            // An ordinary node has a negative determinant here because of the mirror, so its
            // triangles are reversed. A node that itself mirrors, with scale (-1, 1, 1), cancels
            // that and keeps its order.
            place.swap = place.toEngine.Determinant() < 0;
            for (const tinygltf::Primitive& prim :
                 m_model.meshes[static_cast<size_t>(node.mesh)].primitives) {
                if (!m_flat.Primitive(prim, place, err)) {
                    err = "mesh " + std::to_string(node.mesh) + ": " + err;
                    return false;
                }
            }
        }
        return Children(node, world, depth, err);
    }

private:
    bool Children(const tinygltf::Node& node, const Matrix4& world, int depth, std::string& err) {
        for (int child : node.children)
            if (!Walk(child, world, depth + 1, err)) return false;
        return true;
    }

    const tinygltf::Model& m_model;
    Flattener& m_flat;
    std::vector<bool> m_seen;
};

// The root nodes to draw: the default scene's, the first scene's, or (a file
// with no scenes) every node that is nobody's child.
std::vector<int> RootNodes(const tinygltf::Model& m) {
    if (!m.scenes.empty()) {
        // A default scene that is unset or out of range falls back to the first one.
        const int s =
            m.defaultScene >= 0 && m.defaultScene < static_cast<int>(m.scenes.size()) ? m.defaultScene : 0;
        return m.scenes[static_cast<size_t>(s)].nodes;
    }
    // Child indices out of range are ignored here; Walk reports them when it reaches the parent.
    // Nodes that form a closed loop are all children, so none of them becomes a root: a file with
    // nothing else ends in the "has no triangles" error.
    std::vector<bool> isChild(m.nodes.size(), false);
    for (const tinygltf::Node& n : m.nodes)
        for (int c : n.children)
            if (c >= 0 && c < static_cast<int>(m.nodes.size())) isChild[static_cast<size_t>(c)] = true;
    std::vector<int> roots;
    for (size_t i = 0; i < m.nodes.size(); ++i)
        if (!isChild[i]) roots.push_back(static_cast<int>(i));
    return roots;
}

}  // namespace

// ------------------------------------------------------------------ loading

bool GltfLoader::IsModelPath(std::string_view name) {
    const auto ends = [&](std::string_view ext) {
        if (name.size() < ext.size()) return false;
        for (size_t i = 0; i < ext.size(); ++i) {
            const char c = name[name.size() - ext.size() + i];
            // Only ASCII capitals are folded, independent of the locale, so "Tree.GLB" matches.
            // The extensions passed in must be lower case.
            if ((c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c) != ext[i]) return false;
        }
        return true;
    };
    return ends(".gltf") || ends(".glb");
}

bool GltfLoader::LoadResource(std::string_view name, MeshData& out) {
    out.vertices.clear();
    const std::filesystem::path path = Resources::Find(name);
    if (path.empty()) {
        Log::Error("Model \"" + std::string(name) + "\": no such file in the content folder");
        return false;
    }
    const std::optional<std::string> bytes = ReadFile(path);
    if (!bytes) {
        Log::Error("Model \"" + std::string(name) + "\": cannot read " + path.string());
        return false;
    }
    // The model's own folder goes along so that buffers and images the file names by relative path
    // can be found.
    return Load(*bytes, name, path.parent_path(), out);
}

bool GltfLoader::Load(std::string_view bytes, std::string_view name, const std::filesystem::path& baseDir,
                      MeshData& out) {
    // Cleared first, so that each failure below leaves the caller an empty mesh and not an earlier
    // one.
    out.vertices.clear();
    const std::string where = "Model \"" + std::string(name) + "\": ";
    if (bytes.size() > kMaxFileBytes) {
        Log::Error(where + "the file is larger than a model may be");
        return false;
    }
    tinygltf::Model model;
    tinygltf::TinyGLTF loader;
    std::string err, warn;
    bool loaded = false;
    // The content decides and not the file name: a binary glTF file starts with these four
    // characters.
    const bool binary = bytes.size() >= 4 && bytes.substr(0, 4) == "glTF";
    try {
        if (binary)
            loaded = loader.LoadBinaryFromMemory(&model, &err, &warn,
                                                 reinterpret_cast<const unsigned char*>(bytes.data()),
                                                 static_cast<unsigned int>(bytes.size()), baseDir.string());
        else
            loaded = loader.LoadASCIIFromString(&model, &err, &warn, bytes.data(),
                                                static_cast<unsigned int>(bytes.size()), baseDir.string());
    } catch (const std::exception& e) {
        // The library reports most problems through `err`; anything it
        // throws is a broken file as well.
        err = e.what();
        loaded = false;
    }
    // The library ends its messages with line breaks.
    const auto trimmed = [](std::string text) {
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' '))
            text.pop_back();
        return text;
    };
    // A message of nothing but line breaks and spaces becomes empty here, so it is not logged as a
    // warning and does not replace the general error text below.
    err = trimmed(err);
    warn = trimmed(warn);
    if (!warn.empty()) Log::Warning(where + warn);
    if (!loaded) {
        Log::Error(where + (err.empty() ? std::string("not a glTF 2.0 file") : err));
        return false;
    }
    // The first required extension is enough to refuse the file, because its data could not be
    // shown correctly. Extensions that are used but not required are not looked at here.
    for (const std::string& ext : model.extensionsRequired) {
        Log::Error(where + "needs the extension " + ext + ", which is not supported");
        return false;
    }

    // The mesh is built apart from `out`, so an error halfway leaves no partial model behind. The
    // Flattener and the walker keep references, so `data` and `model` have to outlive them.
    MeshData data;
    Flattener flat(model, where, data);
    NodeWalker walker(model, flat);
    for (int root : RootNodes(model)) {
        if (!walker.Walk(root, Matrix4::Identity(), 0, err)) {
            Log::Error(where + err);
            return false;
        }
    }
    // Reached when the scene has no nodes, or when each primitive was skipped or had no area. An
    // empty model counts as a failure, so success means at least one triangle.
    if (data.vertices.empty()) {
        Log::Error(where + "has no triangles");
        return false;
    }
    out = std::move(data);
    return true;
}

}  // namespace engine

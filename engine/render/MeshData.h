#pragma once
// Triangles on the CPU, ready for flat shading: every triangle has its own
// three vertices carrying the face normal, so lighting is one value per face.
// Winding: clockwise seen from the front (outside), as in the rest of the
// engine's left-handed space.
//
//   Box, Cylinder, Cone, Plane  - unit-sized primitives, white unless told
//   FromJson                    - low-poly models defined in content
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

struct MeshVertex {
    Vector3 position;
    Vector3 normal;
    uint32_t color = 0xffffffffu;  // RGBA8, red in the lowest byte
};

// RGBA8 packing of a colour, red in the lowest byte (the order GL reads bytes in).
uint32_t PackColor(const Color& c);

class MeshData {
public:
    std::vector<MeshVertex> vertices;  // three per triangle

    size_t TriangleCount() const { return vertices.size() / 3; }
    // One face, a convex polygon in clockwise order seen from the front, split into a fan.
    void AddPolygon(const Vector3* points, size_t count, const Color& color);
    void AddTriangle(Vector3 a, Vector3 b, Vector3 c, const Color& color);
    void Append(const MeshData& other, const Matrix4& transform);
    // Lowest and highest corner of the vertices (zero when empty).
    void Bounds(Vector3* min, Vector3* max) const;

    // A box of size 1 centred on the origin.
    static MeshData Box(const Color& color = Color::white());
    // Radius 0.5, height 1, standing on y = -0.5 .. 0.5, `segments` sides.
    static MeshData Cylinder(int segments = 16, const Color& color = Color::white());
    // Base radius 0.5 at y = -0.5, apex at y = 0.5.
    static MeshData Cone(int segments = 16, const Color& color = Color::white());
    // 1 x 1 on the XZ plane, facing up.
    static MeshData Plane(const Color& color = Color::white());

    // A low-poly model from JSON text:
    //   { "vertices": [[x,y,z], ...],
    //     "faces": [ {"v": [i, j, k, ...], "color": "#rrggbb"}, [i, j, k], ... ],
    //     "color": "#rrggbb" }          (default face colour, white when absent)
    // Faces are convex polygons listed clockwise seen from outside. False, with
    // the problem logged under `name`, when the text is malformed or an index is
    // out of range; `out` is then left empty.
    static bool FromJson(std::string_view text, std::string_view name, MeshData& out);
};

// "#rrggbb" or "#rrggbbaa" to a colour; false when malformed.
bool ParseHexColor(std::string_view text, Color& out);

}  // namespace engine

#!/usr/bin/env python3
"""Authors Quayside's low-poly models as glTF 2.0 files.

    tools/models.py                 write every model to content/Models/<name>.gltf
    tools/models.py crane ship      write only these
    tools/models.py --check         compare what would be written with the files (exit 1 on a difference)
    tools/models.py --list          the models this script authors

Standard library only. Each model is a few convex solids (boxes, lofts,
cylinders, struts), every face one sRGB colour. Coordinates here are the
engine's (left-handed: x right, y up, z forward, metres); a model's front is
its forward (+z) and its origin is the middle of its base unless said
otherwise. The writer turns them into glTF's right-handed space (x negated,
so the front is glTF's +Z) with counter-clockwise outward faces.

A file holds one node, one mesh and one primitive: float positions, linear
vertex colours (COLOR_0, 16-bit normalised RGBA), the smallest index type
that fits (8, 16 or 32 bits), no normals (glTF readers compute flat ones),
the buffer embedded as base64. A vertex is shared only by faces of the same
colour that meet at it, so every face stays one colour.

An artist who replaces a model with a Blender export removes it from MODELS
below, so that this script never writes over the export (docs/models.md).
"""

import argparse
import base64
import json
import math
import os
import struct
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT_DIR = os.path.join(ROOT, "content", "Models")

# ----------------------------------------------------------------- palette
# sRGB, as the engine uses colours. White and light greys in tinted models
# (the container) take the MeshRenderer's colour.
WHITE = "#ffffff"
FRAME = "#b4b4b4"
CONCRETE = "#c9c2b2"
PLINTH = "#a9a292"
EDGE_YELLOW = "#f2c94c"
LANE_WHITE = "#eeeeea"
BOLLARD = "#3b3b3b"
CRANE_RED = "#e85d3f"
CRANE_ORANGE = "#f07a4f"
CAB_WHITE = "#fafafa"
HOUSE_GREY = "#e6e6e6"
GLASS = "#2d3e50"
STEEL_DARK = "#555555"
CABLE = "#444444"
HULL = "#2d3e50"
DECK = "#b33939"
SUPERSTRUCTURE = "#f5f5f5"
FUNNEL = "#f2c94c"
FUNNEL_TOP = "#333333"
WALL = "#e8e4da"
ROOF = "#5b7fa6"
ROOF_RIDGE = "#4a6a8f"
DOOR = "#8e99a4"
WINDOW = "#9cc9e8"
TRUCK_CAB = "#3d7fd9"
TYRE = "#333333"
CHASSIS = "#444444"
BUMPER = "#dddddd"
LAMP = "#fff2a8"
FORKLIFT = "#f2b632"
FORK = "#777777"


# ---------------------------------------------------------------- geometry

def sub(a, b):
    return (a[0] - b[0], a[1] - b[1], a[2] - b[2])


def add(a, b):
    return (a[0] + b[0], a[1] + b[1], a[2] + b[2])


def mul(a, s):
    return (a[0] * s, a[1] * s, a[2] * s)


def dot(a, b):
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]


def cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


def norm(a):
    length = math.sqrt(dot(a, a))
    return (a[0] / length, a[1] / length, a[2] / length) if length > 0 else (0.0, 0.0, 0.0)


def centroid(points):
    n = float(len(points))
    return (sum(p[0] for p in points) / n, sum(p[1] for p in points) / n, sum(p[2] for p in points) / n)


def newell(points):
    """The normal of a polygon (not normalised) by Newell's method, for the
    standard cross product: counter-clockwise in a right-handed space."""
    nx = ny = nz = 0.0
    for i, p in enumerate(points):
        q = points[(i + 1) % len(points)]
        nx += (p[1] - q[1]) * (p[2] + q[2])
        ny += (p[2] - q[2]) * (p[0] + q[0])
        nz += (p[0] - q[0]) * (p[1] + q[1])
    return (nx, ny, nz)


class Solid:
    """A convex solid: faces as polygons (any order, any winding) with a colour each."""

    def __init__(self, faces):
        self.faces = faces  # [(points, colour)]


def loft(a, b, color, cap_a=None, cap_b=None, top=None, bottom=True):
    """The solid between two sections of the same number of corners (each
    convex, corner i of one joined to corner i of the other). A section may
    shrink to an edge or a point (a bow, a roof ridge). `top` colours the
    faces that look up; `bottom` False leaves out faces that look straight
    down (never seen on something standing on the ground or on another)."""
    faces = [(list(a), cap_a or color), (list(b), cap_b or color)]
    n = len(a)
    for i in range(n):
        j = (i + 1) % n
        faces.append(([a[i], a[j], b[j], b[i]], color))
    kept = []
    for points, c in faces:
        # Corners that coincide (a section shrunk to an edge) are one corner.
        clean = []
        for p in points:
            if not clean or max(abs(p[k] - clean[-1][k]) for k in range(3)) > 1e-9:
                clean.append(p)
        while len(clean) > 1 and max(abs(clean[0][k] - clean[-1][k]) for k in range(3)) <= 1e-9:
            clean.pop()
        if len(clean) < 3:
            continue
        nrm = newell(clean)
        area = math.sqrt(dot(nrm, nrm))
        if area < 1e-9:
            continue
        kept.append((clean, c))
    middle = centroid([p for f in kept for p in f[0]])  # inside: the solid is convex
    faces = []
    for points, c in kept:
        outward = norm(newell(points))
        if dot(outward, sub(centroid(points), middle)) < 0:
            outward = mul(outward, -1)
        if not bottom and outward[1] < -0.99:
            continue
        if top and outward[1] > 0.3:
            c = top
        faces.append((points, c))
    return Solid(faces)


def box(x0, y0, z0, x1, y1, z1, color, top=None, bottom=True, front=None):
    """An axis-aligned box between two opposite corners; `front` colours its +z face."""
    x0, x1 = sorted((x0, x1))
    y0, y1 = sorted((y0, y1))
    z0, z1 = sorted((z0, z1))
    a = [(x0, y0, z0), (x1, y0, z0), (x1, y1, z0), (x0, y1, z0)]
    b = [(x0, y0, z1), (x1, y0, z1), (x1, y1, z1), (x0, y1, z1)]
    return loft(a, b, color, cap_b=front, top=top, bottom=bottom)


def cylinder(center, radius, height, color, segments=8, axis="y", top=None, bottom=True, radius_top=None):
    """A prism of `segments` sides standing on `center` along +axis (a cone
    frustum when radius_top differs)."""
    rt = radius if radius_top is None else radius_top

    def ring(r, h):
        points = []
        for i in range(segments):
            t = 2 * math.pi * (i + 0.5) / segments
            u, v = r * math.cos(t), r * math.sin(t)
            if axis == "y":
                points.append((center[0] + u, center[1] + h, center[2] + v))
            elif axis == "x":
                points.append((center[0] + h, center[1] + u, center[2] + v))
            else:
                points.append((center[0] + u, center[1] + v, center[2] + h))
        return points

    return loft(ring(radius, 0), ring(rt, height), color, top=top, bottom=bottom)


def wheel(x, z, radius, width, color, segments=8):
    """A wheel turning about x, its inner side at `x`, a flat of its rim on the ground."""
    hub = radius * math.cos(math.pi / segments)
    return cylinder((x, hub, z), radius, width, color, segments=segments, axis="x")


def strut(p0, p1, width, depth, color):
    """A square beam from p0 to p1 (braces, stays)."""
    d = norm(sub(p1, p0))
    ref = (0.0, 1.0, 0.0) if abs(d[1]) < 0.9 else (1.0, 0.0, 0.0)
    u = norm(cross(ref, d))
    v = cross(d, u)

    def section(p):
        hw, hd = width / 2, depth / 2
        return [add(add(p, mul(u, su * hw)), mul(v, sv * hd)) for su, sv in ((-1, -1), (1, -1), (1, 1), (-1, 1))]

    return loft(section(p0), section(p1), color)


# ------------------------------------------------------------------ models

def container():
    """A 20-foot box container, 2.4 wide, 2.6 high, 6.0 long (along z). White
    panels and a grey frame: the MeshRenderer's colour tints it."""
    w, h, l = 1.2, 2.6, 3.0
    parts = [box(-w + 0.02, 0, -l + 0.02, w - 0.02, h - 0.02, l - 0.02, WHITE, bottom=False)]
    for sx in (-1, 1):
        for sz in (-1, 1):
            x, z = sx * (w - 0.08), sz * (l - 0.08)
            parts.append(box(x - 0.09, 0, z - 0.09, x + 0.09, h, z + 0.09, FRAME, bottom=False))
        # Top side rail.
        parts.append(box(sx * (w - 0.1), h - 0.14, -l + 0.1, sx * (w + 0.02), h, l - 0.1, FRAME))
    for sz in (-1, 1):
        parts.append(box(-w + 0.1, h - 0.16, sz * l - 0.06, w - 0.1, h, sz * l + 0.06, FRAME))
    # Door bars on the rear end.
    for x in (-0.35, 0.35):
        parts.append(box(x - 0.05, 0.12, -l - 0.04, x + 0.05, h - 0.2, -l + 0.02, FRAME))
    return parts


def quay():
    """The concrete quay, 60 wide and 26 deep, its top at the origin's height;
    the sea is beyond +z: a yellow coping, bollards, a dashed lane line."""
    parts = [box(-30, -1.2, -13, 30, 0, 13, CONCRETE, bottom=False)]
    parts.append(box(-30, -0.6, 12.6, 30, 0.02, 13.4, EDGE_YELLOW, bottom=False))
    for x in (-27, -18, -9, 0, 9, 18, 27):
        parts.append(cylinder((x, 0, 11.9), 0.28, 0.55, BOLLARD, bottom=False))
        parts.append(cylinder((x, 0.55, 11.9), 0.38, 0.1, BOLLARD))
    for i in range(12):
        x = -28.5 + i * 5
        parts.append(box(x, 0, 5.9, x + 3, 0.02, 6.1, LANE_WHITE, bottom=False))
    return parts


def crane():
    """A quay gantry crane: four legs on bogies, a portal, the boom reaching
    forward over the water, an A-frame with stays, the cab, the machinery
    house and the trolley. The cable and spreader are crane_cable and
    crane_spreader, so they can move."""
    parts = []
    for sx in (-2.0, 2.0):
        for sz in (-1.4, 1.4):
            parts.append(box(sx - 0.45, 0, sz - 0.6, sx + 0.45, 0.5, sz + 0.6, STEEL_DARK, bottom=False))
            parts.append(box(sx - 0.3, 0.5, sz - 0.3, sx + 0.3, 11.2, sz + 0.3, CRANE_RED, bottom=False))
        # Sill and top beams along z on each side.
        parts.append(box(sx - 0.25, 5.8, -1.1, sx + 0.25, 6.3, 1.1, CRANE_RED))
        parts.append(box(sx - 0.3, 11.2, -1.7, sx + 0.3, 11.9, 1.7, CRANE_RED))
    for sz in (-1.4, 1.4):
        parts.append(box(-2.3, 11.2, sz - 0.3, 2.3, 11.9, sz + 0.3, CRANE_RED))
    # The boom and what stands on it.
    parts.append(box(-0.55, 11.9, -5.5, 0.55, 12.9, 12.0, CRANE_ORANGE))
    apex = (0.0, 16.2, -0.2)
    for sx in (-1.5, 1.5):
        parts.append(strut((sx, 11.9, -1.0), apex, 0.3, 0.3, CRANE_RED))
    parts.append(strut(apex, (0.0, 12.9, 11.4), 0.22, 0.22, CRANE_RED))
    parts.append(strut(apex, (0.0, 12.9, -5.0), 0.22, 0.22, CRANE_RED))
    parts.append(box(-1.2, 12.9, -5.5, 1.2, 14.3, -3.0, HOUSE_GREY, top=CAB_WHITE))
    # The cab hangs under the boom, its window looking forward.
    parts.append(box(-1.2, 10.0, -0.3, 1.2, 11.8, 1.9, CAB_WHITE))
    parts.append(box(-1.0, 10.8, 1.9, 1.0, 11.55, 1.96, GLASS))
    # The trolley, over the ship (the cable hangs from 11.6 at z 9).
    parts.append(box(-0.8, 11.6, 8.4, 0.8, 11.9, 9.6, STEEL_DARK))
    return parts


def crane_cable():
    """Two hoist ropes hanging from the origin down 1 unit: scaled in y to the
    drop, the origin under the trolley."""
    return [box(x - 0.05, -1, -0.05, x + 0.05, 0, 0.05, CABLE) for x in (-0.3, 0.3)]


def crane_spreader():
    """The spreader that grips a container, its origin at the top middle where
    the ropes meet; a container hangs 0.35 below it."""
    return [
        box(-0.5, 0, -0.5, 0.5, 0.3, 0.5, STEEL_DARK),
        box(-1.2, -0.35, -3.0, 1.2, 0, 3.0, EDGE_YELLOW),
    ]


def ship():
    """A small container ship, 31 long and 7 wide, the bow forward (+z), its
    origin on the waterline amidships: the deck at 1.9, the keel at -1.5, the
    bridge and funnel aft. The cargo is containers placed on the deck."""
    deck, keel = 1.9, -1.5

    def section(z, half_deck, half_keel):
        return [(-half_deck, deck, z), (half_deck, deck, z), (half_keel, keel, z), (-half_keel, keel, z)]

    bow_tip = [(0, deck, 15.6), (0, deck, 15.6), (0, keel, 13.4), (0, keel, 13.4)]
    parts = [
        loft(section(-14.8, 3.2, 2.6), section(-11.5, 3.5, 2.9), HULL, top=DECK),
        loft(section(-11.5, 3.5, 2.9), section(10.0, 3.5, 2.9), HULL, top=DECK),
        loft(section(10.0, 3.5, 2.9), bow_tip, HULL, top=DECK),
        # Forecastle, bridge, funnel, mast.
        box(-2.6, deck, 10.5, 2.6, 2.6, 12.6, HULL, top=DECK),
        box(-3.0, deck, -14.2, 3.0, 6.9, -10.2, SUPERSTRUCTURE),
        box(-2.8, 5.7, -10.2, 2.8, 6.4, -10.14, GLASS),
        box(-3.6, 6.4, -11.4, 3.6, 6.9, -10.4, SUPERSTRUCTURE),
        cylinder((0, 6.9, -12.6), 0.72, 2.2, FUNNEL, bottom=False),
        cylinder((0, 9.1, -12.6), 0.74, 0.35, FUNNEL_TOP),
        box(-0.1, 2.6, 11.3, 0.1, 6.0, 11.5, SUPERSTRUCTURE),
    ]
    return parts


def warehouse():
    """A warehouse 12 wide and 8 deep with a gabled roof, its two roller
    doors at the front (+z)."""
    pentagon = lambda z: [(-6, 0.3, z), (6, 0.3, z), (6, 4.5, z), (0, 6.5, z), (-6, 4.5, z)]
    parts = [
        box(-6.2, 0, -4.2, 6.2, 0.3, 4.2, PLINTH, bottom=False),
        loft(pentagon(-4), pentagon(4), WALL, top=ROOF, bottom=False),
        strut((0, 6.5, -4.1), (0, 6.5, 4.1), 0.35, 0.35, ROOF_RIDGE),
    ]
    for x0 in (-4.6, 1.4):
        parts.append(box(x0, 0.3, 4.0, x0 + 3.2, 3.6, 4.06, DOOR))
    for sx in (-1, 1):
        parts.append(box(sx * 6 - 0.03, 3.1, -3.0, sx * 6 + 0.03, 3.7, 3.0, WINDOW))
    return parts


def truck():
    """A container truck 10 long, facing +z: the cab in front, a flat trailer
    at 1.1 for a container to sit on."""
    parts = [
        box(-1.0, 0.5, -4.2, 1.0, 0.8, 5.1, CHASSIS, bottom=False),
        box(-1.2, 0.8, 3.3, 1.2, 3.1, 5.6, TRUCK_CAB),
        box(-1.05, 2.0, 5.6, 1.05, 2.95, 5.65, GLASS),
        box(-1.22, 2.0, 4.1, 1.22, 2.85, 5.2, GLASS),
        box(-1.2, 0.45, 5.6, 1.2, 0.85, 5.85, BUMPER),
        box(-1.2, 0.8, -4.2, 1.2, 1.1, 3.0, CHASSIS),
    ]
    for sx in (-0.85, 0.85):
        parts.append(box(sx - 0.2, 0.9, 5.6, sx + 0.2, 1.15, 5.7, LAMP))
    for z in (4.6, 2.1, -2.2, -3.4):
        for sx in (-1, 1):
            parts.append(wheel(sx * 1.05 - 0.2, z, 0.5, 0.4, TYRE))
    return parts


def forklift():
    """A forklift 3.5 long, facing +z: body and counterweight, the overhead
    guard, the mast and two forks in front."""
    parts = [
        box(-0.6, 0.3, -1.1, 0.6, 1.2, 0.7, FORKLIFT, bottom=False),
        box(-0.65, 0.3, -1.5, 0.65, 1.4, -1.0, STEEL_DARK, bottom=False),
        box(-0.3, 1.2, -0.7, 0.3, 1.6, -0.2, CHASSIS),
        box(-0.6, 2.35, -0.95, 0.6, 2.45, 0.55, CHASSIS),
        box(-0.5, 0.15, 0.8, 0.5, 0.95, 0.88, FORK),
        box(-0.45, 0.8, 0.7, 0.45, 2.9, 0.8, STEEL_DARK),
    ]
    for sx in (-0.52, 0.52):
        for z in (-0.85, 0.45):
            parts.append(box(sx - 0.04, 1.2, z - 0.04, sx + 0.04, 2.35, z + 0.04, CHASSIS))
    for sx in (-0.3, 0.3):
        parts.append(box(sx - 0.07, 0.15, 0.88, sx + 0.07, 0.22, 2.1, FORK))
    for z in (0.35, -1.0):
        for sx in (-1, 1):
            parts.append(wheel(sx * 0.62 - 0.12, z, 0.3, 0.24, TYRE))
    return parts


MODELS = {
    "container": container,
    "quay": quay,
    "crane": crane,
    "crane_cable": crane_cable,
    "crane_spreader": crane_spreader,
    "ship": ship,
    "warehouse": warehouse,
    "truck": truck,
    "forklift": forklift,
}


# ------------------------------------------------------------------ writer

def srgb_to_linear(c):
    return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4


def linear_rgba16(hex_colour):
    h = hex_colour.lstrip("#")
    rgb = [int(h[i:i + 2], 16) / 255.0 for i in (0, 2, 4)]
    return tuple(int(round(srgb_to_linear(c) * 65535)) for c in rgb) + (65535,)


def to_gltf(point):
    # Engine (left-handed, forward +z) to glTF (right-handed, front +Z): negate x.
    return (-point[0], point[1], point[2])


def build(name, solids):
    """The glTF document (as text) of a model made of `solids`."""
    vertices = {}  # (position, colour) -> index
    positions, colours, indices = [], [], []
    for solid in solids:
        middle = to_gltf(centroid([p for f in solid.faces for p in f[0]]))
        for points, colour in solid.faces:
            pts = [to_gltf(p) for p in points]
            # Counter-clockwise seen from outside, as glTF wants its fronts.
            if dot(newell(pts), sub(centroid(pts), middle)) < 0:
                pts.reverse()
            rgba = linear_rgba16(colour)
            ids = []
            for p in pts:
                key = (tuple(round(c, 5) + 0.0 for c in p), rgba)
                if key not in vertices:
                    vertices[key] = len(positions)
                    positions.append(key[0])
                    colours.append(rgba)
                ids.append(vertices[key])
            for i in range(1, len(ids) - 1):
                indices.extend((ids[0], ids[i], ids[i + 1]))

    count = len(positions)
    index_type, index_format = (5121, "B") if count < 256 else (5123, "H") if count < 65536 else (5125, "I")

    def pad(data):
        return data + b"\0" * (-len(data) % 4)

    pos_bytes = b"".join(struct.pack("<3f", *p) for p in positions)
    col_bytes = b"".join(struct.pack("<4H", *c) for c in colours)
    idx_bytes = pad(struct.pack("<%d%s" % (len(indices), index_format), *indices))
    blob = pos_bytes + col_bytes + idx_bytes
    lo = [min(p[k] for p in positions) for k in range(3)]
    hi = [max(p[k] for p in positions) for k in range(3)]
    # The float32 values as stored, so bounds match the data exactly.
    f32 = lambda v: round(struct.unpack("<f", struct.pack("<f", v))[0], 6)
    doc = {
        "asset": {"version": "2.0", "generator": "Quayside tools/models.py"},
        "scene": 0,
        "scenes": [{"nodes": [0]}],
        "nodes": [{"name": name, "mesh": 0}],
        "meshes": [{
            "name": name,
            "primitives": [{"attributes": {"POSITION": 0, "COLOR_0": 1}, "indices": 2, "material": 0, "mode": 4}],
        }],
        "materials": [{
            "name": "VertexColour",
            "pbrMetallicRoughness": {"baseColorFactor": [1, 1, 1, 1], "metallicFactor": 0, "roughnessFactor": 1},
        }],
        "buffers": [{
            "byteLength": len(blob),
            "uri": "data:application/octet-stream;base64," + base64.b64encode(blob).decode("ascii"),
        }],
        "bufferViews": [
            {"buffer": 0, "byteOffset": 0, "byteLength": len(pos_bytes), "target": 34962},
            {"buffer": 0, "byteOffset": len(pos_bytes), "byteLength": len(col_bytes), "target": 34962},
            {"buffer": 0, "byteOffset": len(pos_bytes) + len(col_bytes), "byteLength": len(indices) *
             struct.calcsize(index_format), "target": 34963},
        ],
        "accessors": [
            {"bufferView": 0, "componentType": 5126, "count": count, "type": "VEC3",
             "min": [f32(v) for v in lo], "max": [f32(v) for v in hi]},
            {"bufferView": 1, "componentType": 5123, "normalized": True, "count": count, "type": "VEC4"},
            {"bufferView": 2, "componentType": index_type, "count": len(indices), "type": "SCALAR"},
        ],
    }
    return json.dumps(doc, indent=1) + "\n", len(indices) // 3


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("names", nargs="*", help="models to write (default: all)")
    parser.add_argument("--check", action="store_true", help="fail when a file differs from what would be written")
    parser.add_argument("--list", action="store_true", help="print the models this script authors")
    parser.add_argument("--out", default=OUT_DIR, help="folder to write to (default: content/Models)")
    args = parser.parse_args(argv)
    if args.list:
        for name in MODELS:
            print(name)
        return 0
    unknown = [n for n in args.names if n not in MODELS]
    if unknown:
        print("unknown model(s): %s (see --list)" % ", ".join(unknown), file=sys.stderr)
        return 2
    differing = []
    for name in args.names or MODELS:
        text, triangles = build(name, MODELS[name]())
        path = os.path.join(args.out, name + ".gltf")
        if args.check:
            try:
                with open(path, encoding="utf-8") as f:
                    same = f.read() == text
            except OSError:
                same = False
            if not same:
                differing.append(path)
            continue
        os.makedirs(args.out, exist_ok=True)
        with open(path, "w", encoding="utf-8", newline="\n") as f:
            f.write(text)
        print("%-16s %5d triangles %7d bytes  %s" % (name, triangles, len(text), os.path.relpath(path, ROOT)))
    if differing:
        print("out of date (run tools/models.py): " + ", ".join(os.path.relpath(p, ROOT) for p in differing),
              file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))

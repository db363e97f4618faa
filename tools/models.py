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

    def __init__(self, faces, outward=None, planes=None):
        self.faces = faces  # [(points, colour)]
        self.outward = outward  # a lone face's front direction; None: away from the solid's middle
        # Its bounding planes (unit outward normal, offset), the left-out bottoms
        # included, when it is closed and may hide other solids' faces; else None.
        self.planes = planes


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
    faces, planes = [], []
    for points, c in kept:
        outward = norm(newell(points))
        if dot(outward, sub(centroid(points), middle)) < 0:
            outward = mul(outward, -1)
        planes.append((outward, dot(outward, points[0])))
        if not bottom and outward[1] < -0.99:
            continue
        if top and outward[1] > 0.3:
            c = top
        faces.append((points, c))
    return Solid(faces, planes=planes)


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


def wheel(x, z, radius, width, color, segments=6):
    """A wheel turning about x, its inner side at `x`, a flat of its rim on the
    ground. The hub side that faces the vehicle's middle (x 0) is left out:
    it looks under the vehicle, where the camera never is. Six sides: a wheel
    is a few pixels across at the game's distance."""
    hub = radius * math.cos(math.pi / segments)  # an even count has a side at the bottom
    solid = cylinder((x, hub, z), radius, width, color, segments=segments, axis="x")
    inner = x if abs(x) < abs(x + width) else x + width
    solid.faces = [f for f in solid.faces if not all(abs(p[0] - inner) < 1e-9 for p in f[0])]
    return solid


def strut(p0, p1, width, depth, color, sides=4):
    """A beam from p0 to p1 (braces, stays): square, or with `sides` 3 a
    triangle with its flat side down and a ridge up, for thin lattice members
    that are a pixel or two wide at the game's distance."""
    d = norm(sub(p1, p0))
    ref = (0.0, 1.0, 0.0) if abs(d[1]) < 0.9 else (1.0, 0.0, 0.0)
    u = norm(cross(ref, d))
    v = cross(d, u)
    corners = ((-1, -1), (1, -1), (1, 1), (-1, 1)) if sides == 4 else ((-1, -1), (1, -1), (0, 1))

    def section(p):
        hw, hd = width / 2, depth / 2
        return [add(add(p, mul(u, su * hw)), mul(v, sv * hd)) for su, sv in corners]

    return loft(section(p0), section(p1), color)


def flat(solid):
    """Only the faces of `solid` that look up: for markings a few centimetres
    high lying on the ground, whose sides are a fraction of a pixel at the
    game's distance. Its planes stay whole, to hide what it covers."""
    top = max(p[1] for f in solid.faces for p in f[0])
    solid.faces = [f for f in solid.faces if all(abs(p[1] - top) < 1e-9 for p in f[0])]
    return solid


def plate(points, outward, color):
    """One flat polygon seen only from the side `outward` points to (a door
    bar, a stripe): a Solid of one face that the writer turns to face there."""
    return Solid([(list(points), color)], outward=outward)


# ------------------------------------------------------------------ models

def container():
    """A 20-foot box container, 2.4 wide, 2.6 high, 6.0 long (along z). White
    panels and a grey frame: the MeshRenderer's colour tints it. One box with
    its frame painted on: corner posts and top rails as grey strips of the
    faces (the real ones stand out a few centimetres, nothing at the game's
    distance), the doors' bars as two thin plates on the rear. Each face's
    strips share their corners with the next face's, so no edge has a corner
    of one face in its middle (a crack a pixel wide could show there)."""
    w, h, l = 1.2, 2.6, 3.0
    post, rail, rim = 0.17, 0.14, 0.12  # post width, top rail height, roof rim width
    faces = []

    def wall(pt, a):
        # One wall, `a` its half width; pt(u, y) places a point of it.
        faces.append(([pt(a, h), pt(-a, h), pt(-a, h - rail), pt(-a + post, h - rail), pt(a - post, h - rail),
                       pt(a, h - rail)], FRAME))
        faces.append(([pt(-a, 0), pt(-a + post, 0), pt(-a + post, h - rail), pt(-a, h - rail)], FRAME))
        faces.append(([pt(a - post, 0), pt(a, 0), pt(a, h - rail), pt(a - post, h - rail)], FRAME))
        faces.append(([pt(-a + post, 0), pt(a - post, 0), pt(a - post, h - rail), pt(-a + post, h - rail)], WHITE))

    for sx in (-1, 1):
        wall(lambda z, y, x=sx * w: (x, y, z), l)  # the long sides
    for sz in (-1, 1):
        wall(lambda x, y, z=sz * l: (x, y, z), w)  # the ends
    # The roof: a white panel in a grey rim, the rim as four mitred strips.
    outer = [(-w, h, -l), (w, h, -l), (w, h, l), (-w, h, l)]
    inner = [(-w + rim, h, -l + rim), (w - rim, h, -l + rim), (w - rim, h, l - rim), (-w + rim, h, l - rim)]
    for i in range(4):
        j = (i + 1) % 4
        faces.append(([outer[i], outer[j], inner[j], inner[i]], FRAME))
    faces.append((inner, WHITE))
    parts = [Solid(faces)]
    # Door bars on the rear end, 4 cm proud of it: a plate facing out each.
    for x in (-0.35, 0.35):
        parts.append(plate([(x + 0.05, 0.12, -l - 0.04), (x - 0.05, 0.12, -l - 0.04), (x - 0.05, h - 0.2, -l - 0.04),
                            (x + 0.05, h - 0.2, -l - 0.04)], (0, 0, -1), FRAME))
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
    drop, the origin under the trolley. No end faces: the top end is under the
    trolley, the bottom one looks down onto the spreader."""
    ropes = [box(x - 0.05, -1, -0.05, x + 0.05, 0, 0.05, CABLE, bottom=False) for x in (-0.3, 0.3)]
    for rope in ropes:
        rope.faces = [f for f in rope.faces if abs(norm(newell(f[0]))[1]) < 0.99]
    return ropes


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


# The ten ships of the convoy: rows of container bays along the deck and bays
# across it (tools/port.py places the slots from the same table), and the hull
# and deck colours.
SHIP_LOOKS = [
    (2, 2, "#2d3e50", "#7f8c8d"), (3, 2, "#1f5f8b", "#8c7b6b"), (3, 2, "#3b3b3b", "#6e7f80"),
    (4, 2, "#2d3e50", "#8c7b6b"), (4, 2, "#6b2d2d", "#7f8c8d"), (4, 3, "#1f3050", "#5d6d7e"),
    (5, 3, "#22313f", "#8c7b6b"), (5, 3, "#2c3e50", "#6e7f80"), (6, 3, "#1b2631", "#7b7d7d"),
    (6, 3, "#4a235a", "#8c7b6b"),
]
SHIP_BAY = 6.4        # a bay's length along the deck (a container is 6.0)
SHIP_BAY_WIDTH = 2.6  # a bay's width across it (a container is 2.4)
SHIP_DECK = 1.9


def ship_size(rows, cols):
    """Half the cargo length, the stern and bow tip z, and the half beam."""
    half_cargo = rows * SHIP_BAY / 2
    return half_cargo, -(half_cargo + 6.5), half_cargo + 5.6, cols * SHIP_BAY_WIDTH / 2 + 0.9


def convoy_ship(index):
    """ship_NN: a container ship of the convoy, the bow forward (+z), its
    origin on the waterline in the middle of the cargo deck; the bridge and
    funnel aft of the bays, a forecastle ahead of them."""
    rows, cols, hull, deck_colour = SHIP_LOOKS[index]

    def build():
        deck, keel = SHIP_DECK, -1.5
        half_cargo, stern, bow, beam = ship_size(rows, cols)

        def section(z, half_deck, half_keel):
            return [(-half_deck, deck, z), (half_deck, deck, z), (half_keel, keel, z), (-half_keel, keel, z)]

        tip = [(0, deck, bow), (0, deck, bow), (0, keel, bow - 2.2), (0, keel, bow - 2.2)]
        aft = stern + 3.3
        return [
            loft(section(stern, beam - 0.3, beam - 0.9), section(aft, beam, beam - 0.6), hull, top=deck_colour),
            loft(section(aft, beam, beam - 0.6), section(half_cargo + 0.6, beam, beam - 0.6), hull, top=deck_colour),
            loft(section(half_cargo + 0.6, beam, beam - 0.6), tip, hull, top=deck_colour),
            box(-beam + 0.6, deck, half_cargo + 0.8, beam - 0.6, 2.7, half_cargo + 2.6, hull, top=deck_colour),
            box(-beam + 0.4, deck, stern + 0.6, beam - 0.4, 6.9, aft + 0.6, SUPERSTRUCTURE),
            box(-beam + 0.6, 5.7, aft + 0.6, beam - 0.6, 6.4, aft + 0.66, GLASS),
            cylinder((0, 6.9, stern + 1.8), 0.72, 2.2, FUNNEL, bottom=False),
            cylinder((0, 9.1, stern + 1.8), 0.74, 0.35, FUNNEL_TOP),
        ]
    return build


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



# ------------------------------------------------------- the port's maps
# The factory maps, floors and cranes (docs/port-layout.md has the plan).
# Land tops are at the origin's height, the sea at -1.2.

ASPHALT = "#9fa5ad"
YARD = "#e4dccb"
QUAY_WALL = "#9c968a"
APRON = "#cbc5b8"
HATCH_DARK = "#3b3b3b"
GRASS = "#8fce6a"
GRASS_DARK = "#6fb152"
SAND = "#efdca6"
TRUNK = "#8a5a3b"
LEAF = "#5cb85c"
LEAF_LIGHT = "#7ed36f"
PINE = "#3f9c5a"
TANK = "#f4f1ea"
TANK_BAND = "#e85d3f"
SILO = "#d7dde4"
SILO_ROOF = "#8aa2bd"
CONE_ORANGE = "#ff8a3d"
WAVE = "#d6f0fb"
BRIDGE = "#5b7fa6"
BRIDGE_DARK = "#3e5e86"
RAIL = "#6d6d6d"
CRANE_BLUE = "#3d7fd9"
CRANE_BLUE_LIGHT = "#6cb2ff"
CRANE_GOLD = "#f5b833"
CRANE_GOLD_DARK = "#c98a12"
CRANE_BLACK = "#2f2f36"


def land_slab(x0, z0, x1, z1, top, wall=QUAY_WALL, depth=2.4):
    """A piece of land standing out of the sea: its top at 0, its sides down
    to -depth (the sea is at -1.2, so a metre of wall shows)."""
    return box(x0, -depth, z0, x1, 0, z1, wall, top=top, bottom=False)


def slab_walls(x0, z0, x1, z1, wall=QUAY_WALL, depth=2.4):
    """The sides of a piece of land, from its top at 0 down to -depth; the top
    itself is the surface (below), so no pixel of the ground is drawn twice."""
    solid = box(x0, -depth, z0, x1, 0, z1, wall, bottom=False)
    solid.faces = [(pts, c) for pts, c in solid.faces if not all(abs(pt[1]) < 1e-9 for pt in pts)]
    return solid


def surface(x0, z0, x1, z1, base, patches):
    """The top of a piece of land as tiles that never overlap: `patches`
    (x0, z0, x1, z1, colour), a later one over an earlier, on `base`. Runs of
    one colour along x are one tile, so the ground costs one layer of pixels."""
    xs = sorted({x0, x1} | {min(max(v, x0), x1) for p in patches for v in (p[0], p[2])})
    zs = sorted({z0, z1} | {min(max(v, z0), z1) for p in patches for v in (p[1], p[3])})

    def colour_at(x, z):
        c = base
        for px0, pz0, px1, pz1, pc in patches:
            if px0 <= x <= px1 and pz0 <= z <= pz1:
                c = pc
        return c

    parts = []
    for j in range(len(zs) - 1):
        za, zb = zs[j], zs[j + 1]
        if zb - za < 1e-6:
            continue
        run_start, run_colour = None, None
        for i in range(len(xs) - 1):
            xa, xb = xs[i], xs[i + 1]
            if xb - xa < 1e-6:
                continue
            c = colour_at((xa + xb) / 2, (za + zb) / 2)
            if c != run_colour:
                if run_colour is not None:
                    parts.append(box(run_start, -0.05, za, xa, 0, zb, run_colour, bottom=False))
                run_start, run_colour = xa, c
        parts.append(box(run_start, -0.05, za, xs[-1], 0, zb, run_colour, bottom=False))
    return parts


def coping(x0, z0, x1, z1):
    """The yellow edge along a quay, a little proud of the land."""
    return box(x0, -0.7, z0, x1, 0.06, z1, EDGE_YELLOW, bottom=False)


def lines_along_x(x0, x1, z, dash, gap, width=0.3, color=LANE_WHITE):
    parts = []
    x = x0
    while x + dash <= x1:
        parts.append(flat(box(x, 0, z - width / 2, x + dash, 0.03, z + width / 2, color, bottom=False)))
        x += dash + gap
    return parts


def lines_along_z(x, z0, z1, dash, gap, width=0.3, color=LANE_WHITE):
    parts = []
    z = z0
    while z + dash <= z1:
        parts.append(flat(box(x - width / 2, 0, z, x + width / 2, 0.03, z + dash, color, bottom=False)))
        z += dash + gap
    return parts


def port_north():
    """The quay and the yard behind it, one L of land: the quay strip along
    the channel (x -78..172, z 0..34) with the cranes' rails and bollards, and
    the yard (x -78..56, z 34..150) with the truck lane, parking bays and the
    helicopter pad."""
    # The yard's lane (z 35..46) is wide enough for the truck queue (z 42)
    # and the forklifts handing over beside it (z 37).
    asphalt = [(-78, 23, 172, 31, ASPHALT), (-76, 35, 50, 46, ASPHALT), (-24, 31, -16, 35, ASPHALT),
               (36, 31, 44, 35, ASPHALT)]
    lawns = [(-78, 120, 56, 150, GRASS), (-78, 31, -24, 35, GRASS), (-16, 31, 36, 35, GRASS),
             (44, 31, 56, 35, GRASS), (14, 80, 48, 112, GRASS_DARK)]
    parts = [
        slab_walls(-78, 0, 172, 34),
        slab_walls(-78, 34, 56, 150),
        coping(-78, -0.4, 172, 0.8),
        coping(-78.8, -0.4, -78, 150),
        coping(172, -0.4, 172.8, 34),
    ]
    parts += surface(-78, 0, 172, 34, YARD, [p for p in asphalt + lawns if p[1] < 34])
    parts += surface(-78, 34, 56, 150, YARD, [(a, max(b, 34), c, d, e) for a, b, c, d, e in asphalt + lawns
                                              if d > 34])
    # Crane rails along the whole quay.
    for z in (1.2, 4.8):
        parts.append(box(-78, 0, z - 0.18, 140, 0.08, z + 0.18, RAIL, bottom=False))
    for x in range(-74, 172, 9):
        parts.append(cylinder((x, 0, 0.35), 0.28, 0.5, BOLLARD, bottom=False))
    # The quay road and the yard's lane, dashed down the middle.
    parts += lines_along_x(-76, 170, 27, 3, 3)
    parts += lines_along_x(-68, 48, 42, 3, 3)
    # Parking bays: forklifts beside the warehouse, trucks across the yard.
    for i in range(9):
        x = -38 + 4 * i
        parts.append(box(x - 0.12, 0, 55, x + 0.12, 0.03, 62, LANE_WHITE, bottom=False))
    for i in range(7):
        x = -5 + 6 * i
        parts.append(box(x - 0.12, 0, 54, x + 0.12, 0.03, 68, LANE_WHITE, bottom=False))
    # The helicopter pad: a yellow ring and an H.
    parts.append(cylinder((-62, 0.0, 96), 7.0, 0.03, EDGE_YELLOW, segments=12, bottom=False))
    parts.append(cylinder((-62, 0.0, 96), 6.0, 0.05, HATCH_DARK, segments=12, bottom=False))
    parts.append(box(-64.2, 0.0, 93.5, -63.2, 0.07, 98.5, LANE_WHITE, bottom=False))
    parts.append(box(-60.8, 0.0, 93.5, -59.8, 0.07, 98.5, LANE_WHITE, bottom=False))
    parts.append(box(-63.2, 0.0, 95.5, -60.8, 0.07, 96.5, LANE_WHITE, bottom=False))
    return parts


def port_south():
    """The island across the channel (x -78..172, z -150..-36): the salvage
    yard's ground and grass, a beach at its far end."""
    patches = [(-78, -150, 172, -110, GRASS), (-78, -60, 172, -40, GRASS), (-78, -110, -10, -90, GRASS_DARK),
               (-70, -70, 170, -62, ASPHALT)]
    parts = [
        slab_walls(-78, -150, 172, -36),
        coping(-78, -36.8, 172, -35.6),
        box(-76, -0.4, -152, 170, 0.04, -150, SAND, bottom=False),
    ]
    parts += surface(-78, -150, 172, -36, YARD, patches)
    parts += lines_along_x(-68, 168, -66, 3, 3)
    return parts


def bridge():
    """A road bridge over the channel, along z: the deck at 11 from z -42 to
    6 (ships pass under it), ramps down to the quay (to z 24) and to the island
    (to z -60), two piers out of the ship lane, railings."""
    w = 4.0
    top = 11.0
    parts = []
    deck = lambda z0, y0, z1, y1: loft(
        [(-w, y0 - 0.8, z0), (w, y0 - 0.8, z0), (w, y0, z0), (-w, y0, z0)],
        [(-w, y1 - 0.8, z1), (w, y1 - 0.8, z1), (w, y1, z1), (-w, y1, z1)], BRIDGE, top=ASPHALT)
    parts.append(deck(-42, top, 6, top))
    parts.append(deck(6, top, 24, 0.05))
    parts.append(deck(-60, 0.05, -42, top))
    for z in (-31, -3):
        parts.append(box(-2.5, -2.4, z - 1.2, 2.5, top - 0.8, z + 1.2, BRIDGE_DARK, bottom=False))
    for sx in (-1, 1):
        x = sx * (w - 0.15)
        parts.append(strut((x, top + 1.0, -42), (x, top + 1.0, 6), 0.25, 0.25, LANE_WHITE))
        parts.append(strut((x, top + 1.0, 6), (x, 1.05, 24), 0.25, 0.25, LANE_WHITE))
        parts.append(strut((x, 1.05, -60), (x, top + 1.0, -42), 0.25, 0.25, LANE_WHITE))
        # The arch over the channel.
        prev = None
        for i in range(9):
            t = i / 8.0
            z = -40 + 44 * t
            y = top + 6.5 * math.sin(math.pi * t)
            if prev:
                parts.append(strut(prev, (x, y, z), 0.5, 0.5, BRIDGE))
            if 0 < i < 8:
                parts.append(strut((x, top, z), (x, y, z), 0.18, 0.18, BRIDGE_DARK))
            prev = (x, y, z)
    parts += lines_along_z(0, -42, 6, 2, 2, 0.25)
    return parts


def floor_deck():
    """The apron of one floor, 17 wide along the quay: yellow lines round the
    container stack, the hatched unloading bay where trucks stop."""
    parts = [box(-8.6, 0, 0.8, 8.6, 0.03, 21, APRON, bottom=False)]
    for x0, x1 in ((-8.6, -8.2), (8.2, 8.6)):
        parts.append(box(x0, 0.03, 0.8, x1, 0.05, 21, EDGE_YELLOW, bottom=False))
    parts.append(box(-6.0, 0.03, 7.3, 6.0, 0.05, 7.6, EDGE_YELLOW, bottom=False))
    parts.append(box(-6.0, 0.03, 14.4, 6.0, 0.05, 14.7, EDGE_YELLOW, bottom=False))
    for x in (-6.0, 5.7):
        parts.append(box(x, 0.03, 7.3, x + 0.3, 0.05, 14.7, EDGE_YELLOW, bottom=False))
    # The unloading bay: stripes across it.
    for i in range(8):
        x = -7.6 + i * 2.0
        parts.append(loft([(x, 0.05, 16.0), (x + 0.9, 0.05, 16.0), (x + 0.9, 0.07, 16.0), (x, 0.07, 16.0)],
                          [(x + 1.2, 0.05, 20.4), (x + 2.1, 0.05, 20.4), (x + 2.1, 0.07, 20.4), (x + 1.2, 0.07, 20.4)],
                          EDGE_YELLOW, bottom=False))
    # Markings and apron are a few centimetres high: their tops are all that shows.
    return [flat(p) for p in parts]


def lock_pad():
    """The ground of a floor still for sale: a dashed outline, traffic cones
    at the corners, a barrier across the front."""
    parts = []
    parts += lines_along_x(-8.2, 8.6, 1.2, 1.2, 0.8, 0.35, LANE_WHITE)
    parts += lines_along_x(-8.2, 8.6, 20.6, 1.2, 0.8, 0.35, LANE_WHITE)
    parts += lines_along_z(-8.4, 1.2, 21, 1.2, 0.8, 0.35, LANE_WHITE)
    parts += lines_along_z(8.4, 1.2, 21, 1.2, 0.8, 0.35, LANE_WHITE)
    for x, z in ((-7.6, 2.0), (7.6, 2.0), (-7.6, 19.8), (7.6, 19.8)):
        parts.append(box(x - 0.5, 0, z - 0.5, x + 0.5, 0.12, z + 0.5, CONE_ORANGE, bottom=False))
        parts.append(cylinder((x, 0.12, z), 0.38, 1.1, CONE_ORANGE, segments=6, radius_top=0.06, bottom=False))
        parts.append(cylinder((x, 0.55, z), 0.26, 0.2, LANE_WHITE, segments=6, radius_top=0.2, bottom=False))
    for x in (-5.5, 5.5):
        parts.append(box(x - 0.15, 0, 22.2, x + 0.15, 1.2, 22.5, HATCH_DARK, bottom=False))
    for i in range(6):
        x = -5.5 + i * 11.0 / 6
        parts.append(box(x, 0.85, 22.25, x + 11.0 / 6, 1.25, 22.45, CRANE_RED if i % 2 == 0 else LANE_WHITE))
    return parts


def gantry(leg, boom, accent, apex_y, house):
    """The frame of a quay crane, facing +z (the water): four legs on rails at
    z -1.8 and 1.8, the portal, the boom from -12.5 (over the stack) to 17.5
    (over the ship lane), the A-frame with its stays, the machinery house.
    The trolley, ropes and spreader are separate models: they move."""
    parts = []
    for sx in (-2.8, 2.8):
        for sz in (-1.8, 1.8):
            parts.append(box(sx - 0.5, 0, sz - 0.7, sx + 0.5, 0.6, sz + 0.7, STEEL_DARK, bottom=False))
            parts.append(box(sx - 0.32, 0.6, sz - 0.32, sx + 0.32, 12.6, sz + 0.32, leg, bottom=False))
        parts.append(box(sx - 0.26, 6.0, -1.5, sx + 0.26, 6.5, 1.5, leg))
        parts.append(box(sx - 0.32, 12.6, -2.2, sx + 0.32, 13.2, 2.2, leg))
        parts.append(strut((sx, 0.8, -1.5), (sx, 6.0, 1.5), 0.22, 0.22, leg))
    for sz in (-1.8, 1.8):
        parts.append(box(-3.1, 12.6, sz - 0.32, 3.1, 13.2, sz + 0.32, leg))
    parts.append(box(-0.7, 13.2, -12.5, 0.7, 14.3, 17.5, boom))
    apex = (0.0, apex_y, -0.5)
    for sx in (-1.7, 1.7):
        parts.append(strut((sx, 13.2, -1.4), apex, 0.34, 0.34, leg))
    parts.append(strut(apex, (0.0, 14.3, 16.8), 0.24, 0.24, accent))
    parts.append(strut(apex, (0.0, 14.3, -11.8), 0.24, 0.24, accent))
    parts.append(box(-1.5, 14.3, -12.5, 1.5, 16.0, -9.2, house, top=CAB_WHITE))
    parts.append(box(-1.3, 14.9, -9.2, 1.3, 15.4, -9.14, GLASS))
    return parts


def crane_lv1():
    """Levels 1 to 9: a red crane."""
    return gantry(CRANE_RED, CRANE_ORANGE, CRANE_RED, 18.5, HOUSE_GREY)


def crane_lv2():
    """Levels 10 to 24: a taller blue crane with a braced boom."""
    parts = gantry(CRANE_BLUE, CRANE_BLUE_LIGHT, CAB_WHITE, 20.0, CAB_WHITE)
    for z0 in range(-12, 17, 4):
        parts.append(strut((0, 14.3, z0), (0, 15.3, z0 + 2), 0.16, 0.16, CAB_WHITE, sides=3))
        parts.append(strut((0, 15.3, z0 + 2), (0, 14.3, z0 + 4), 0.16, 0.16, CAB_WHITE, sides=3))
    return parts


def crane_lv3():
    """Level 25: the gold crane, lamps on its A-frame."""
    parts = gantry(CRANE_GOLD, CRANE_GOLD_DARK, CRANE_BLACK, 21.0, CRANE_BLACK)
    for z0 in range(-12, 17, 4):
        parts.append(strut((0, 14.3, z0), (0, 15.5, z0 + 2), 0.18, 0.18, CRANE_BLACK, sides=3))
        parts.append(strut((0, 15.5, z0 + 2), (0, 14.3, z0 + 4), 0.18, 0.18, CRANE_BLACK, sides=3))
    parts.append(box(-0.45, 21.0, -0.95, 0.45, 21.7, -0.05, LAMP))
    for sx in (-2.8, 2.8):
        parts.append(box(sx - 0.4, 12.0, 1.4, sx + 0.4, 12.5, 2.3, LAMP))
    return parts


def crane_trolley():
    """The trolley that runs along the boom with the driver's cab under it;
    its origin under the boom where the ropes leave."""
    return [
        box(-1.0, -0.4, -1.0, 1.0, 0.0, 1.0, STEEL_DARK),
        box(-0.8, -2.2, 0.4, 0.8, -0.4, 1.9, CAB_WHITE),
        box(-0.7, -1.6, 1.9, 0.7, -0.75, 1.95, GLASS),
    ]


def tree():
    """A round tree, 6 high. Its crown's undersides are left out: they look
    down, and the camera is always high above the trees."""
    return [
        cylinder((0, 0, 0), 0.35, 2.2, TRUNK, segments=6, bottom=False),
        cylinder((0, 1.8, 0), 2.0, 1.6, LEAF, segments=7, bottom=False, radius_top=2.3),
        cylinder((0, 3.4, 0), 2.3, 1.6, LEAF_LIGHT, segments=7, bottom=False, radius_top=1.2),
        cylinder((0, 5.0, 0), 1.2, 0.9, LEAF_LIGHT, segments=7, bottom=False, radius_top=0.2),
    ]


def pine():
    """A pine, 8 high; the undersides of its layers left out, as the tree's."""
    return [
        cylinder((0, 0, 0), 0.3, 1.6, TRUNK, segments=6, bottom=False),
        cylinder((0, 1.4, 0), 2.2, 2.8, PINE, segments=7, bottom=False, radius_top=0.9),
        cylinder((0, 3.6, 0), 1.7, 2.6, PINE, segments=7, bottom=False, radius_top=0.5),
        cylinder((0, 5.6, 0), 1.1, 2.4, LEAF, segments=7, bottom=False, radius_top=0.0),
    ]


def tank():
    """A fuel tank, 9 across and 7 high, with a red band."""
    return [
        cylinder((0, 0, 0), 4.5, 5.4, TANK, segments=14, bottom=False),
        cylinder((0, 3.2, 0), 4.55, 1.0, TANK_BAND, segments=14, bottom=False),
        cylinder((0, 5.4, 0), 4.5, 1.4, TANK, segments=14, radius_top=1.2),
        box(4.3, 0, -0.4, 4.9, 6.2, 0.4, STEEL_DARK, bottom=False),
    ]


def silo():
    """A grain silo, 4 across and 13 high."""
    return [
        cylinder((0, 0, 0), 2.0, 11.0, SILO, segments=10, bottom=False),
        cylinder((0, 11.0, 0), 2.05, 2.0, SILO_ROOF, segments=10, radius_top=0.3),
        box(-0.3, 0, 1.9, 0.3, 11.0, 2.3, STEEL_DARK, bottom=False),
    ]


def lamp_post():
    """A yard lamp, 9 high."""
    return [
        cylinder((0, 0, 0), 0.16, 8.6, STEEL_DARK, segments=6, bottom=False),
        box(-0.2, 8.4, -0.2, 0.2, 8.6, 1.6, STEEL_DARK),
        box(-0.45, 8.0, 0.8, 0.45, 8.4, 1.8, LAMP),
    ]


def wave():
    """A wave crest lying on the sea: a long thin diamond, 6 long."""
    return [loft([(-3.0, 0, 0), (0, 0, -0.35), (3.0, 0, 0), (0, 0, 0.35)],
                 [(-2.8, 0.06, 0), (0, 0.06, -0.25), (2.8, 0.06, 0), (0, 0.06, 0.25)], WAVE)]


def heli_frame():
    """The steel frame the helicopter carries containers in: a rack of two
    bays, 8 long, with lifting eyes on top."""
    parts = []
    for sx in (-1.5, 1.5):
        for sz in (-3.8, 3.8):
            parts.append(box(sx - 0.15, 0, sz - 0.15, sx + 0.15, 3.0, sz + 0.15, EDGE_YELLOW, bottom=False))
        parts.append(box(sx - 0.15, 2.85, -3.8, sx + 0.15, 3.0, 3.8, EDGE_YELLOW))
        parts.append(box(sx - 0.15, 0, -3.8, sx + 0.15, 0.2, 3.8, EDGE_YELLOW, bottom=False))
    for sz in (-3.8, 0, 3.8):
        parts.append(box(-1.5, 2.85, sz - 0.15, 1.5, 3.0, sz + 0.15, EDGE_YELLOW))
    for sz in (-2.0, 2.0):
        parts.append(cylinder((0, 3.0, sz), 0.3, 0.4, STEEL_DARK, segments=6))
    return parts


def crusher():
    """The salvage yard's crusher house with its hopper and chimney."""
    return [
        box(-5, 0, -4, 5, 7, 4, WALL, top=ROOF, bottom=False),
        box(-3, 7, -2.5, 3, 9.5, 2.5, STEEL_DARK, top=CRANE_ORANGE),
        cylinder((3.5, 7, -2.5), 0.8, 5.5, HOUSE_GREY, segments=8),
        cylinder((3.5, 12.5, -2.5), 0.85, 0.4, TANK_BAND, segments=8),
        box(-4.2, 0, 4.0, -1.2, 4.0, 4.06, DOOR),
        box(1.0, 3.5, 4.0, 4.0, 5.0, 4.06, WINDOW),
    ]


def warehouse_roof(roof, ridge):
    def make():
        parts = warehouse()
        for solid in parts:
            solid.faces = [(pts, roof if c == ROOF else ridge if c == ROOF_RIDGE else c) for pts, c in solid.faces]
        return parts
    return make


MODELS = {
    "container": container,
    "quay": quay,
    "crane": crane,
    "crane_cable": crane_cable,
    "crane_spreader": crane_spreader,
    "ship": ship,
    **{"ship_%02d" % (i + 1): convoy_ship(i) for i in range(10)},
    "warehouse": warehouse,
    "truck": truck,
    "forklift": forklift,
    # The port's maps, floors and cranes.
    "port_north": port_north,
    "port_south": port_south,
    "bridge": bridge,
    "floor_deck": floor_deck,
    "lock_pad": lock_pad,
    "crane_lv1": crane_lv1,
    "crane_lv2": crane_lv2,
    "crane_lv3": crane_lv3,
    "crane_trolley": crane_trolley,
    "tree": tree,
    "pine": pine,
    "tank": tank,
    "silo": silo,
    "lamp_post": lamp_post,
    "wave": wave,
    "heli_frame": heli_frame,
    "crusher": crusher,
    "warehouse_red": warehouse_roof("#d9534f", "#b03a37"),
    "warehouse_green": warehouse_roof("#4caf6e", "#38895a"),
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


def hidden(points, solid, eps=1e-5):
    """True when the face `points` lies wholly in `solid` (a closed convex one),
    so it cannot be seen: inside it, or pressed against one of its faces from
    outside. A face on one of its faces looking the same way stays (it shows)."""
    if solid.planes is None:
        return False
    for normal, offset in solid.planes:
        if any(dot(normal, p) - offset > eps for p in points):
            return False
    own = norm(newell(points))
    for normal, offset in solid.planes:
        if all(abs(dot(normal, p) - offset) <= eps for p in points) and dot(own, normal) > 0.999:
            return False
    return True


def visible_faces(solids):
    """Each solid's faces with those that lie wholly in another solid left out
    (a leg's top inside the beam on it, a tree's layers' caps pressed together):
    they cost the rasteriser a triangle each and never show. Faces keep their
    solid's winding: counter-clockwise seen from outside, the first corner first."""
    out = []
    for i, solid in enumerate(solids):
        middle = centroid([p for f in solid.faces for p in f[0]])
        faces = []
        for points, colour in solid.faces:
            outward = solid.outward or sub(centroid(points), middle)
            if dot(newell(points), outward) < 0:
                points = [points[0]] + points[:0:-1]  # the first corner stays the fan's root
            if any(hidden(points, other) for j, other in enumerate(solids) if j != i):
                continue
            faces.append((points, colour))
        out.append(faces)
    return out


def build(name, solids):
    """The glTF document (as text) of a model made of `solids`."""
    vertices = {}  # (position, colour) -> index
    positions, colours, indices = [], [], []
    for faces in visible_faces(solids):
        for points, colour in faces:
            # Counter-clockwise seen from outside, as glTF wants its fronts:
            # engine points are, and negating x turns the winding.
            pts = [to_gltf(p) for p in points]
            pts = [pts[0]] + pts[:0:-1]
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

#!/usr/bin/env python3
"""Writes the templates of Quayside's port: the factory maps, the floor, the
crane models and the cash popup.

    tools/port.py            write every template under content/Prefab/
    tools/port.py --check    compare what would be written with the files (exit 1 on a difference)
    tools/port.py --list     the templates this script writes

Standard library only. The layout (docs/port-layout.md) lives here as
numbers: every map is the same dock in one of three looks, so one script
keeps the eleven maps, the floor and the ten cranes in step with the code's
child paths and with each other. The meshes are glTF files written by
tools/models.py; a template only places them.

Coordinates are the engine's: left-handed, x along the quay (ships sail
toward -x), y up, z inland (the sea channel is at z < 0). Land tops are at
y 0, the sea at -1.2.
"""

import argparse
import json
import math
import os
import random
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import models  # noqa: E402  (the ships' sizes and bays)
PREFAB = os.path.join(ROOT, "content", "Prefab")

# ------------------------------------------------------------------ layout

# The factory maps by map name (the map table's MapName), with the style of
# their factory id: (id - 1) mod 3 + 1. "Factory_1_1" serves a factory without a map row.
MAPS = [
    ("Fishing Harbour", 1),
    ("Old Pier", 2),
    ("River Port", 3),
    ("Timber Wharf", 4),
    ("Coal Terminal", 5),
    ("Grain Port", 6),
    ("Container Bay", 7),
    ("Oil Terminal", 8),
    ("Free Trade Port", 9),
    ("Mega Port", 10),
    ("Factory_1_1", 1),
]

FLOOR_COUNT = 10
FLOOR_X0 = -40.0      # floor 1's anchor
FLOOR_PITCH = 18.0    # anchors along +x
SHIP_LANE_Z = -14.0   # ShipRoot: the ships' lane
LOCK_Z = 15.9         # the lock panel over a floor anchor at z >= 0

# The scene camera's rotation (CameraViewMgr keeps it and moves only x and z):
# it looks along (55.7, -h, -17.2), the offset of its look-at point.
CAMERA_HEIGHT = 75.0
CAMERA_PITCH = round(math.degrees(math.atan2(CAMERA_HEIGHT, math.hypot(55.7, 17.2))), 1)  # 52.2
CAMERA_YAW = round(math.degrees(math.atan2(55.7, -17.2)), 1)  # 107.2
CAMERA_ROT = [CAMERA_PITCH, CAMERA_YAW, 0]

# One colour per floor index: the containers of floor i, on the stack, on
# the crane and on the ships.
FLOOR_COLOURS = ["#e8453a", "#f7921f", "#f2c94c", "#5cbf2e", "#1fb5a3",
                 "#3598ea", "#4b5fd6", "#8e5bd9", "#e05fa8", "#a0673c"]

# The container slots of a floor: four columns of three, filled bottom layer first.
SLOT_COLUMNS = [-4.05, -1.35, 1.35, 4.05]
SLOT_LAYERS = [0.0, 2.6, 5.2]
STACK_Z = 11.0
CONTAINER_HEIGHT = 2.6

# The crane (its own coordinates: facing +z, the water, from CranePoint).
CRANE_POINT_Z = 3.0
BOOM_Y = 13.2          # underside of the boom, where the trolley hangs
TROLLEY_SHIP_Z = 17.0  # over the ship lane (floor z 3 - 17 = -14)
TROLLEY_STACK_Z = CRANE_POINT_Z - STACK_Z  # -8, over the stack
SPREADER_UP = 9.8
SPREADER_STACK = 3.0
SPREADER_SHIP = 3.7

# Where the floor's panel floats (floor coordinates): over the quay road on the
# yard side, nearer the camera than the crane, so the crane never hides it.
PANEL_POS = [-5.0, 8.0, 24.0]

STYLES = {
    1: {"warehouse": "Models/warehouse_green.gltf", "props": "trees"},
    2: {"warehouse": "Models/warehouse_red.gltf", "props": "tanks"},
    3: {"warehouse": "Models/warehouse.gltf", "props": "silos"},
}


# ----------------------------------------------------------------- helpers

def load_template(name):
    """A template of content/ as data (its // comment lines dropped): the
    effects the floor embeds are taken from the effect templates, so they
    stay one effect."""
    with open(os.path.join(ROOT, "content", name + ".json"), encoding="utf-8") as f:
        lines = [line for line in f if not line.lstrip().startswith("//")]
    return json.loads("".join(lines))


def embedded_emitter(name, plays_when_shown):
    """The emitter of effect template Particle/<name>, for a floor that plays it itself."""
    fx = load_template("Prefab/Particle/" + name)
    comps = [dict(c) for c in fx.get("components", [])]
    for c in comps:
        if c.get("type") == "ParticleEmitter":
            c["playOnEnable"] = plays_when_shown
    return comps, fx.get("transform", {}).get("rotation")


def box_collider(center, size):
    return {"type": "BoxCollider", "center": [round(v, 4) for v in center], "size": [round(v, 4) for v in size]}

def node(name, pos=None, rot=None, scale=None, components=None, children=None, active=True, rect=None):
    n = {"name": name}
    if not active:
        n["active"] = False
    t = {}
    if pos is not None:
        t["position"] = [round(v, 4) for v in pos]
    if rot is not None:
        t["rotation"] = [round(v, 4) for v in rot]
    if scale is not None:
        t["scale"] = [round(v, 4) for v in scale]
    if t:
        n["transform"] = t
    if rect is not None:
        n["rect"] = rect
    if components:
        n["components"] = components
    if children:
        n["children"] = children
    return n


def mesh(model, color=None, shadow=0):
    c = {"type": "MeshRenderer", "mesh": model}
    if color:
        c["color"] = color
    if shadow:
        c["shadowRadius"] = shadow
    return c


def model(name, model_path, pos=None, rot=None, scale=None, color=None, shadow=0, active=True):
    return node(name, pos, rot, scale, [mesh(model_path, color, shadow)], active=active)


def rect(size=None, pos=None, anchor=None, pivot=None, stretch=False, scale=None):
    r = {}
    if stretch:
        r["stretch"] = True
    if anchor is not None:
        r["anchorMin"] = anchor
        r["anchorMax"] = anchor
    if pivot is not None:
        r["pivot"] = pivot
    if size is not None:
        r["sizeDelta"] = size
    if pos is not None:
        r["anchoredPosition"] = pos
    if scale is not None:
        r["scale"] = scale
    return r


def image(sprite=None, color=None, sliced=False, raycast=False, **extra):
    c = {"type": "Image"}
    if sprite:
        c["sprite"] = {"atlas": "UI", "name": sprite}
    if color:
        c["color"] = color
    if sliced:
        c["imageType"] = "Sliced"
    if not raycast:
        c["raycastTarget"] = False
    c.update(extra)
    return c


def text(value, size, color="#1f3050", bold=True, align="MiddleCenter", shadow=None, best_fit=True):
    c = {"type": "Text", "text": value, "fontSize": size, "color": color, "bold": bold, "alignment": align}
    if best_fit:
        c.update({"bestFit": True, "minSize": max(10, size // 2), "maxSize": size})
    if shadow:
        c["shadowColor"] = shadow
    return c


def ui(name, size, pos, components=None, children=None, anchor=(0.5, 0.5), pivot=None, active=True, stretch=False):
    r = rect(size=list(size) if size else None, pos=list(pos) if pos else None,
             anchor=list(anchor) if anchor else None, pivot=list(pivot) if pivot else None, stretch=stretch)
    return node(name, rect=r, components=components, children=children, active=active)


def world_canvas(size, scale, children, name="Canvas"):
    """A world-space canvas of `size` canvas units, `scale` world units per unit."""
    return node(name, rect=rect(size=list(size), pivot=[0.5, 0.5], scale=[scale, scale, scale]),
                components=[{"type": "Canvas", "renderMode": "WorldSpace"}], children=children)


def key(t, value):
    return [round(t, 4), [round(v, 4) for v in value]]


def controller(name, clips, states, default, parameters=None, transitions=None):
    c = {"name": name, "clips": clips, "states": states, "defaultState": default}
    if parameters:
        c["parameters"] = parameters
    if transitions:
        c["transitions"] = transitions
    return c


def container_looks(prefix="Look_"):
    """One container per floor index, only the floor's own shown."""
    return [model(prefix + str(i + 1), "Models/container.gltf", color=FLOOR_COLOURS[i], active=(i == 0))
            for i in range(FLOOR_COUNT)]


# ------------------------------------------------------------ floor panels

INK = "#1f3050"
WHITE_TEXT = "#ffffff"
TEXT_SHADOW = "#00000066"


def coin_burst():
    """"btnUpgrade/FX_getCoin2": the button's coin burst, the interface effect
    ui/Prefab/FX_getCoin2 (its emitter waits to be played)."""
    fx = load_template("ui/Prefab/FX_getCoin2")
    return {"name": "FX_getCoin2", "rect": {"sizeDelta": [0, 0], "anchoredPosition": [0, 30]},
            "children": fx.get("children", [])}


def floor_panel():
    """"uiUpgradeCrane": the floor's upgrade panel, over the road beside the
    floor where the crane never hides it. Every path FloorUI reads is here."""
    stars = [ui("Star_%d" % i, (40, 40), None, [image("icon_star", color="#522C87")]) for i in range(5)]
    bg_children = [
        ui("Level", (180, 56), (24, -14), anchor=(0, 1), pivot=(0, 1), children=[
            ui("imgRank", (52, 52), (0, 0), [image("ranking1")], anchor=(0, 0.5), pivot=(0, 0.5), active=False),
            ui("txtLevel", (124, 56), (54, 0), [text("Lv1", 40, INK, align="MiddleLeft")], anchor=(0, 0.5),
               pivot=(0, 0.5)),
        ]),
        ui("imgIncome", (46, 46), (-190, -40), [image("icon_coin")], anchor=(1, 1)),
        ui("txtCoin", (160, 56), (-20, -14), [text("0/s", 38, "#2e7d1e", align="MiddleRight")], anchor=(1, 1),
           pivot=(1, 1)),
        ui("bgFill", (340, 22), (0, 112), [image("progress_frame", sliced=True)], anchor=(0.5, 0), pivot=(0.5, 0),
           children=[
               ui("Fill", None, None, [image("progress_fill", sliced=True, fillAmount=0, fillMethod="Horizontal")],
                  anchor=None, stretch=True),
               ui("layout", (280, 44), (0, 42), [{"type": "HorizontalLayoutGroup", "spacing": 16,
                                                  "childAlignment": "MiddleCenter", "childControlWidth": False,
                                                  "childControlHeight": False, "childForceExpandWidth": False,
                                                  "childForceExpandHeight": False}], children=stars),
           ]),
        ui("btnUpgrade", (340, 78), (0, 16), [image("btn_green", sliced=True, raycast=True),
                                              {"type": "Button", "transition": "Scale"}],
           anchor=(0.5, 0), pivot=(0.5, 0), children=[
            ui("imgCoin", (50, 50), (-100, 2), [image("icon_coin")]),
            ui("txtCoin", (200, 62), (28, 2), [text("0", 42, WHITE_TEXT, shadow=TEXT_SHADOW)]),
            ui("txtMax", (300, 62), (0, 2), [text("Max", 42, WHITE_TEXT, shadow=TEXT_SHADOW)], active=False),
            ui("unable", None, None, [image("btn_green", color="#8a8a8acc", sliced=True)], anchor=None,
               stretch=True, active=False),
            coin_burst(),
        ]),
        ui("btnReset", (340, 78), (0, 16), [image("btn_orange", sliced=True, raycast=True),
                                            {"type": "Button", "transition": "Scale"}],
           anchor=(0.5, 0), pivot=(0.5, 0), active=False, children=[
            ui("txt", (300, 62), (0, 2), [text("Prestige", 42, WHITE_TEXT, shadow=TEXT_SHADOW)]),
        ]),
    ]
    canvas = world_canvas((390, 270), 0.05, [
        ui("Root", None, None, anchor=None, stretch=True, children=[
            ui("UpgradePanel", None, None, anchor=None, stretch=True, children=[
                ui("bg", None, None, [image("panel", sliced=True, raycast=True)], anchor=None, stretch=True,
                   children=bg_children),
            ]),
        ]),
    ])
    return node("uiUpgradeCrane", pos=PANEL_POS, children=[canvas])


def sign_panel(name, pos, rot, label, active=True, animator=True, icon="icon_lock"):
    """A floating sign that sells something: "Canvas/Root/UpgradePanel/bg"
    (the button and its face), "bg/txtCoin" (the price), "bg/btnUnlock"
    with "unable" (greyed while unaffordable), "UpgradePanel/tri" (the
    pointer under it). The lock panel and the vehicle unlock signs share it;
    a vehicle sign names its vehicle beside the vehicle's icon."""
    bg_children = [
        ui("imgLock", (56, 56), (-104, 28), [image(icon)]),
        # The label is a language key: it reads in the player's language.
        ui("txtTitle", (190, 50), (34, 28), [text(label, 36, INK), {"type": "LangProxy"}]),
        ui("imgCoin", (44, 44), (-86, -30), [image("icon_coin")]),
        ui("txtCoin", (180, 56), (20, -30), [text("0", 40, "#8a5a00")]),
        ui("btnUnlock", (260, 20), (0, 8), anchor=(0.5, 0), pivot=(0.5, 0), children=[
            ui("unable", None, None, [image("white", color="#6e6e8a66")], anchor=None, stretch=True, active=False),
        ]),
    ]
    canvas = world_canvas((300, 170), 0.06, [
        ui("Root", None, None, anchor=None, stretch=True, children=[
            ui("UpgradePanel", None, None, anchor=None, stretch=True, children=[
                ui("bg", (300, 150), (0, 10), [image("panel", sliced=True, raycast=True),
                                               {"type": "Button", "transition": "Scale"}], children=bg_children),
                ui("tri", (40, 24), (0, 12), [image("tri")], anchor=(0.5, 0), pivot=(0.5, 1)),
            ]),
        ]),
    ])
    comps = []
    if animator:
        pulse = [{"path": "Canvas/Root/UpgradePanel", "property": "scale",
                  "keys": [key(0, [1, 1, 1]), key(0.5, [1.07, 1.07, 1]), key(1.0, [1, 1, 1])]}]
        still = [{"path": "Canvas/Root/UpgradePanel", "property": "scale", "keys": [key(0, [1, 1, 1])]}]
        comps.append({"type": "Animator", "controller": controller(
            "UnlockSign",
            [{"name": "Idle", "length": 0.1, "curves": still}, {"name": "Pulse", "length": 1.0, "curves": pulse}],
            [{"name": "Idle", "clip": "Idle", "loop": False}, {"name": "Pulse", "clip": "Pulse", "loop": True}],
            "Idle",
            parameters=[{"name": "Active", "type": "Bool", "default": False}],
            transitions=[{"from": "Idle", "to": "Pulse", "conditions": [{"param": "Active", "value": True}]},
                         {"from": "Pulse", "to": "Idle", "conditions": [{"param": "Active", "value": False}]}])})
    return node(name, pos=pos, rot=rot, components=comps, children=[canvas], active=active)


# ------------------------------------------------------------------ floor

def smoke_node():
    """"fx_SmokeAdd": the smoke where trucks put containers down, the effect
    Particle/fx_SmokeAdd, played by the floor while a truck unloads."""
    comps, rot = embedded_emitter("fx_SmokeAdd", False)
    return node("fx_SmokeAdd", pos=[0, 0.5, 17], rot=rot, components=comps)


def floor_crane():
    slots = []
    for i in range(len(SLOT_COLUMNS) * len(SLOT_LAYERS)):
        col, layer = i % len(SLOT_COLUMNS), i // len(SLOT_COLUMNS)
        slots.append(node("Slot_%d" % i, pos=[SLOT_COLUMNS[col], SLOT_LAYERS[layer], STACK_Z],
                          children=container_looks()))
    tip = node("tipUpgrade", pos=[6.8, 11.5, 12], active=False, components=[{"type": "TipUpgradeProxy"}],
               children=[world_canvas((90, 90), 0.04, [ui("imgTip", (90, 90), (0, 0), [image("icon_upgrade")])])])
    # Taps on the floor: its apron and stack, and the crane's portal (the boom
    # over the water and the A-frame take none, so they never hide the next
    # floor's stack from the camera).
    colliders = [box_collider([0, 4, 10.9], [17.2, 8, 20.2]), box_collider([0, 7.5, CRANE_POINT_Z], [7, 15, 5])]
    return node("Floor_Crane", components=colliders, children=[
        model("Deck", "Models/floor_deck.gltf"),
        node("CranePoint", pos=[0, 0, CRANE_POINT_Z], rot=[0, 180, 0]),
        node("Get", children=slots),
        node("coinCount", pos=[0, 17, 4], active=False),
        smoke_node(),
        tip,
        floor_panel(),
    ])


# ----------------------------------------------------------------- cranes

# One crane loop (Get + Put) lasts the floor's cycle at level 1: the cycle's
# base (4 s, 6 s for floors 9 and 10) plus the 9 s every cycle adds. The
# animator's speed then follows the level, the boost or the research.
CYCLE_BASE = 9.0
SWING = 2.4  # the authored length of each swing below, stretched to the cycle


def crane_cycle(n):
    return (6.0 if n >= 9 else 4.0) + CYCLE_BASE


def crane_clips(n):
    """"Get": lift the empty spreader at the ship, run over the stack, lower
    it onto the top container. "Put": lift the container, run out over the
    ship, lower it onto the deck. The logistics play them and fire their
    events at 90 % (the spreader is down on the stack or the deck by then)."""
    def cable(drop):
        return [1, drop, 1]

    def spreader(drop):
        return [0, -0.4 - drop, 0]

    up, stack, ship = BOOM_Y - 0.4 - SPREADER_UP, BOOM_Y - 0.4 - SPREADER_STACK, BOOM_Y - 0.4 - SPREADER_SHIP
    get = [
        {"path": "Trolley", "property": "position",
         "keys": [key(0, [0, BOOM_Y, TROLLEY_SHIP_Z]), key(0.5, [0, BOOM_Y, TROLLEY_SHIP_Z]),
                  key(1.5, [0, BOOM_Y, TROLLEY_STACK_Z]), key(2.4, [0, BOOM_Y, TROLLEY_STACK_Z])]},
        {"path": "Trolley/Cable", "property": "scale",
         "keys": [key(0, cable(ship)), key(0.5, cable(up)), key(1.5, cable(up)), key(2.2, cable(stack)),
                  key(2.4, cable(stack))]},
        {"path": "Trolley/Spreader", "property": "position",
         "keys": [key(0, spreader(ship)), key(0.5, spreader(up)), key(1.5, spreader(up)),
                  key(2.2, spreader(stack)), key(2.4, spreader(stack))]},
    ]
    put = [
        {"path": "Trolley", "property": "position",
         "keys": [key(0, [0, BOOM_Y, TROLLEY_STACK_Z]), key(0.6, [0, BOOM_Y, TROLLEY_STACK_Z]),
                  key(1.6, [0, BOOM_Y, TROLLEY_SHIP_Z]), key(2.4, [0, BOOM_Y, TROLLEY_SHIP_Z])]},
        {"path": "Trolley/Cable", "property": "scale",
         "keys": [key(0, cable(stack)), key(0.6, cable(up)), key(1.6, cable(up)), key(2.2, cable(ship)),
                  key(2.4, cable(ship))]},
        {"path": "Trolley/Spreader", "property": "position",
         "keys": [key(0, spreader(stack)), key(0.6, spreader(up)), key(1.6, spreader(up)),
                  key(2.2, spreader(ship)), key(2.4, spreader(ship))]},
    ]
    stretch = crane_cycle(n) / 2 / SWING
    for curve in get + put:
        curve["keys"] = [[round(t * stretch, 4), v] for t, v in curve["keys"]]
    length = round(SWING * stretch, 4)
    return [{"name": "Crane_Get", "length": length, "curves": get},
            {"name": "Crane_Put", "length": length, "curves": put}]


def crane(n):
    """Modles/Crane_<n>: the crane of the n-th floor of a factory."""
    stack_drop = BOOM_Y - 0.4 - SPREADER_STACK
    anim = {"type": "Animator", "controller": controller(
        "Crane", crane_clips(n),
        [{"name": "Get", "clip": "Crane_Get", "loop": False}, {"name": "Put", "clip": "Crane_Put", "loop": False}],
        "Get")}
    links = {"type": "LinkProxy", "first": "Trolley/Spreader/Box", "list": ["Look_1", "Look_2", "Look_3"]}
    trolley = node("Trolley", pos=[0, BOOM_Y, TROLLEY_STACK_Z], children=[
        model("Body", "Models/crane_trolley.gltf"),
        model("Cable", "Models/crane_cable.gltf", pos=[0, -0.4, 0], scale=[1, stack_drop, 1]),
        node("Spreader", pos=[0, -0.4 - stack_drop, 0], components=[mesh("Models/crane_spreader.gltf")], children=[
            node("Box", pos=[0, -0.35 - CONTAINER_HEIGHT, 0], active=False, children=container_looks()),
        ]),
    ])
    return node("Crane_%d" % n, components=[anim, links], children=[
        model("Look_1", "Models/crane_lv1.gltf", shadow=5),
        model("Look_2", "Models/crane_lv2.gltf", shadow=5, active=False),
        model("Look_3", "Models/crane_lv3.gltf", shadow=5, active=False),
        trolley,
    ])


# ------------------------------------------------------------ ships

# Ships: the root sits at the engine's water height for ships (-8.43 under
# "ShipRoot"), so the hull is raised to put its waterline on the sea (-1.2).
SHIP_BASE_Y = -8.43
SEA_Y = -1.2

# The put range reaches past the hull so that a crane is covered while the
# gap between two ships passes it. A crane serves the ship whose pivot is
# nearest, so between two ships it switches halfway from one pivot to the
# next: the ship ahead must reach back to that halfway point, the ship
# behind forward to it, for any pair of models. The convoy closes up to 20
# units between a ship's rear and the next one's front; a 3 s stop at a floor
# opens a gap by up to 6 more, and in long runs the widest gap seen in the
# port is about 31. SHIP_GAP_COVERED keeps a margin over that.
SHIP_GAP_COVERED = 36.0


def ship_put_range(index):
    """The put range's reach from the pivot toward the bow (Up, the smaller
    x) and toward the stern (Down): halfway to the pivot of any ship ahead or
    behind at the covered gap."""
    sizes = [models.ship_size(rows, cols) for rows, cols, *_ in models.SHIP_LOOKS]
    longest_bow = max(bow for _, _, bow, _ in sizes)
    longest_stern = max(-stern for _, stern, _, _ in sizes)
    half_cargo, stern, bow, _ = sizes[index]
    up = (longest_stern + SHIP_GAP_COVERED + bow) / 2
    down = (-stern + SHIP_GAP_COVERED + longest_bow) / 2
    return round(max(up, half_cargo), 2), round(max(down, half_cargo), 2)


def ship(index):
    """Ship/ship_NN: the hull, the put range (past both ends of the hull, see
    ship_put_range; Up is the bow end, the smaller x once the ship faces -x),
    the ship's ends for spacing, the funnel smoke and one slot per bay under
    "Container"."""
    rows, cols = models.SHIP_LOOKS[index][:2]
    _, stern, bow, _ = models.ship_size(rows, cols)
    reach_up, reach_down = ship_put_range(index)
    deck = models.SHIP_DECK
    slots = [node("Point_%d_%d" % (r + 1, c + 1),
                  pos=[(c - (cols - 1) / 2) * models.SHIP_BAY_WIDTH, deck, (r - (rows - 1) / 2) * models.SHIP_BAY])
             for r in range(rows) for c in range(cols)]
    comps, rot = embedded_emitter("fx_SmokeAdd", True)
    name = "ship_%02d" % (index + 1)
    return node(name, children=[
        node("ship", pos=[0, SEA_Y - SHIP_BASE_Y, 0], children=[
            model("Hull", "Models/%s.gltf" % name, shadow=8),
            node("PutRangeUp", pos=[0, deck, reach_up]),
            node("PutRangeDown", pos=[0, deck, -reach_down]),
            node("ShipRangeUp", pos=[0, deck, bow]),
            node("ShipRangeDown", pos=[0, deck, stern]),
            node("fx_SmokeShip", pos=[0, 9.6, stern + 1.8], rot=rot, components=comps),
            node("Container", children=slots),
        ]),
    ])


def container():
    """Container/container: one look per floor position; level k shows child k - 1."""
    return node("container", children=container_looks())


# ------------------------------------------------------------ cash popup

def energy_text():
    """Item/Energy_text: the rising cash popup (the view writes the text)."""
    rise = [{"path": "Rise", "property": "position",
             "keys": [key(0, [0, 0, 0]), key(1.4, [0, 4.5, 0]), key(2.0, [0, 5.5, 0])]},
            {"path": "Rise", "property": "scale",
             "keys": [key(0, [0.4, 0.4, 0.4]), key(0.15, [1.15, 1.15, 1.15]), key(0.3, [1, 1, 1]),
                      key(1.6, [1, 1, 1]), key(2.0, [0.2, 0.2, 0.2])]}]
    anim = {"type": "Animator", "controller": controller(
        "EarnPopup", [{"name": "Show", "length": 2.0, "curves": rise}],
        [{"name": "Show", "clip": "Show", "loop": False}], "Show")}
    label = text("+0", 64, "#ffe34d", shadow="#7a4a00cc", best_fit=False)
    label["lineSpacing"] = 0.9
    return node("Energy_text", components=[anim], children=[
        node("Rise", children=[world_canvas((320, 170), 0.05, [ui("Energy_text", (320, 170), (0, 0), [label])])]),
    ])


# --------------------------------------------------------------- the map

def scatter(rng, count, x0, x1, z0, z1):
    return [(rng.uniform(x0, x1), rng.uniform(z0, z1)) for _ in range(count)]


def sea(rng):
    """Wave crests on the channel and the open sea, in three groups that
    bob and drift out of step."""
    zones = [(-200, 250, -33, -3, 26), (-240, -82, -150, 150, 20), (-200, 250, -200, -156, 16)]
    groups = [[], [], []]
    k = 0
    for x0, x1, z0, z1, n in zones:
        for x, z in scatter(rng, n, x0, x1, z0, z1):
            groups[k % 3].append(model("Wave_%d" % k, "Models/wave.gltf", pos=[x, -1.2, z],
                                       rot=[0, rng.uniform(-12, 12), 0], scale=[rng.uniform(0.8, 1.6), 1, 1]))
            k += 1
    clips, states = [], []
    children = []
    for i, waves in enumerate(groups):
        name = "Waves_%d" % i
        length = 3.0 + i
        drift = [0.8, -0.6, 0.5][i]
        clips.append({"name": name, "length": length, "curves": [{
            "path": name, "property": "position",
            "keys": [key(0, [0, 0, 0]), key(length / 2, [drift, 0.12, 0.3]), key(length, [0, 0, 0])]}]})
        children.append(node(name, children=waves))
    # One animator per group so they run out of step.
    out = []
    for i, child in enumerate(children):
        out.append(node("Swell_%d" % i, components=[{"type": "Animator", "controller": controller(
            "Swell", [clips[i]], [{"name": "Swell", "clip": clips[i]["name"], "loop": True}], "Swell")}],
            children=[child]))
    return node("Sea", children=out)


def props(style, rng):
    """The look of the style: trees (1), fuel tanks (2) or grain silos (3) on
    the island's shore facing the quay, more along the back of the yard and
    the island's far side; lamps and a hedge along the quay road."""
    kind = STYLES[style]["props"]
    items = []
    back = [(x, rng.uniform(124, 146)) for x in range(-72, 56, 9)]
    far = [(x, rng.uniform(-146, -118)) for x in range(-70, 170, 11)]
    shore = list(range(-70, 170, 12))
    trees = []
    if kind == "trees":
        trees = back + far + [(x + rng.uniform(-3, 3), rng.uniform(-58, -44)) for x in shore]
    elif kind == "tanks":
        for i, x in enumerate(range(-64, 170, 14)):
            items.append(model("Tank_%d" % i, "Models/tank.gltf", pos=[x, 0, -50 - (i % 2) * 12], shadow=5))
        for i, x in enumerate(range(-60, 170, 20)):
            items.append(model("TankFar_%d" % i, "Models/tank.gltf", pos=[x, 0, -128], shadow=5))
        trees = back[::2] + far[::2]
    else:
        for i, x in enumerate(range(-66, 170, 6)):
            items.append(model("Silo_%d" % i, "Models/silo.gltf", pos=[x, 0, -47 - (i % 3) * 5]))
        trees = back[1::2] + far + [(x, -60) for x in shore[::2]]
    for i, (x, z) in enumerate(trees):
        items.append(model("Tree_%d" % i, "Models/tree.gltf" if i % 3 else "Models/pine.gltf",
                           pos=[x + rng.uniform(-2, 2), 0, z], rot=[0, rng.uniform(0, 360), 0],
                           scale=[s := rng.uniform(0.9, 1.3), s, s]))
    for i, x in enumerate(range(-66, 56, 20)):
        items.append(model("Lamp_%d" % i, "Models/lamp_post.gltf", pos=[x, 0, 33.5], rot=[0, 180, 0]))
    # Trees on the lawns between the quay road and the yard.
    for i, x in enumerate(list(range(-74, -26, 8)) + list(range(-12, 34, 9)) + [48, 53]):
        items.append(model("Hedge_%d" % i, "Models/tree.gltf", pos=[x + rng.uniform(-1, 1), 0, 32.5],
                           rot=[0, rng.uniform(0, 360), 0], scale=[0.6, 0.6, 0.6]))
    return node("Props", children=items)


def spline_path(name, points):
    return node(name, components=[{"type": "SplinePath", "points": [[round(v, 4) for v in p] for p in points]}])


def bridge_path(name, x):
    """A bridge's way from the quay road (z 30) to the island road (z -64):
    down its quay ramp (z 24 to 6), along the deck at 11 (z 6 to -42), down
    its island ramp (z -42 to -60); the ramps' middles keep the curve on them."""
    return spline_path(name, [[x, 0, 30], [x, 0.05, 24], [x, 5.5, 15], [x, 11, 6], [x, 11, -18], [x, 11, -42],
                              [x, 5.5, -51], [x, 0.05, -60], [x, 0, -64]])


def paths():
    """The named paths of the yard (docs/port-layout.md): the truck queue along
    the yard lane, head at its start beside the forklifts' hand-over point; the
    forklift queue from behind the warehouse to its head at its end; the
    forklifts' way back to the warehouse (run from its end to its start); the
    two bridges to the island, each from the quay side to the island side;
    and the forklifts' loading point in front of the warehouse doors."""
    return [
        spline_path("TruckLine", [[-40, 0, 42], [0, 0, 42], [46, 0, 42], [52, 0, 52], [52, 0, 72],
                                  [52, 0, 96]]),
        spline_path("OutWarehouse", [[-74, 0, 60], [-74, 0, 48], [-72, 0, 38], [-44, 0, 37]]),
        spline_path("InWarehouse", [[-54, 0, 49], [-48, 0, 46], [-42, 0, 40]]),
        bridge_path("ToLeftBrige", 148),
        bridge_path("ToRightBrige", 162),
        node("Warehouse", pos=[-54, 0, 49]),
    ]


# The ground graph the vehicles' agents drive on (docs/port-layout.md). Each
# half of the yard is a graph of its own: nothing joins them but the bridges,
# which the trucks cross by their curves.
NAV_LANE_Z = 44     # the yard lane (asphalt z 35..46), beside the truck queue at 42
NAV_BAY_Z = 51      # in front of the parking bays, short of the parked vehicles (z 55..65)
NAV_ROAD_Z = 27     # the quay road (asphalt z 23..31)
NAV_ISLAND_Z = -66  # the island road (asphalt z -70..-62)
NAV_LANE_X = [-74, -66, -54, -44, -32, -20, -8, 4, 16, 28, 40, 50]
NAV_BAY_X = [-44, -32, -20, -8, 4, 16, 28]
NAV_ROAD_X = [-74, -40, -20, -4, 14, 32, 40, 50, 68, 86, 104, 122, 140, 148, 162, 170]
NAV_ISLAND_X = [-70, -40, -20, 0, 20, 40, 60, 80, 100, 120, 140, 148, 162, 170]
NAV_CROSSINGS_X = [-20, 40]
NAV_TRUCK_BAY_Z = 57  # inside a parked truck (z 55..65 in its bay at z 61)
TRUCK_BAY_X = [-2 + 6 * i for i in range(6)]  # asphalt through the lawns between the lane and the road


def nav_graph():
    """Waypoints on the lanes of both halves; edges only along asphalt or open
    yard: the lane, the row in front of the bays, the warehouse door and the
    way round the warehouse's west end to the forklift queue, the column up
    to the truck queue's end, the two crossings to the quay road, the road,
    and the island road."""
    points = []
    edges = []

    def row(prefix, xs, z):
        names = []
        for x in xs:
            names.append("%s_%d" % (prefix, x))
            points.append((names[-1], x, z))
        edges.extend(zip(names, names[1:]))
        return names

    row("Lane", NAV_LANE_X, NAV_LANE_Z)
    row("Bay", NAV_BAY_X, NAV_BAY_Z)
    row("Road", NAV_ROAD_X, NAV_ROAD_Z)
    row("Island", NAV_ISLAND_X, NAV_ISLAND_Z)
    edges += [("Bay_%d" % x, "Lane_%d" % x) for x in NAV_BAY_X]
    edges += [("Lane_%d" % x, "Road_%d" % x) for x in NAV_CROSSINGS_X]
    points += [("Door", -54, 49), ("WestGate", -72, 49), ("BehindWarehouse", -74, 60),
               ("LineTurn", 52, 52), ("LineSide", 52, 74), ("LineEnd", 52, 96)]
    # Each truck bay's own waypoint, under a parked truck: a locked truck's
    # cut blocks it; an unlocked truck leaves its bay through it.
    for i, x in enumerate(TRUCK_BAY_X):
        points.append(("TruckBay_%d" % i, x, NAV_TRUCK_BAY_Z))
        edges.append(("TruckBay_%d" % i, "Bay_%d" % min(NAV_BAY_X, key=lambda b: (abs(b - x), b))))
    edges += [("Door", "Lane_-54"), ("Door", "Bay_-44"), ("Door", "WestGate"), ("WestGate", "Lane_-74"),
              ("WestGate", "BehindWarehouse"), ("Lane_50", "LineTurn"), ("LineTurn", "LineSide"),
              ("LineSide", "LineEnd")]
    return node("Nav", components=[{"type": "NavGraph", "edges": [list(e) for e in edges]}],
                children=[node(name, pos=[x, 0, z]) for name, x, z in points])


# The physics layer of every truck bed and trailer: the trucks' stop volumes
# ("CarCheck") react to it alone (game/logistics/CarBody.h).
CAR_BODY_LAYER = 8
# Every bed and trailer rides at this height (the trailers' chain keeps them
# no lower); their meshes and places sit below and above it.
TRAIL_Y = 1.1


def nav_agent(speed, turning, next_waypoint):
    return {"type": "NavAgent", "speed": speed, "turningSpeed": turning, "endReachedDistance": 0.2,
            "nextWaypointDistance": next_waypoint}


def forklift():
    """Track/forklift: the model facing +z, "Container" where the carried
    stack sits on the forks, "speedTrail" shown while boosted; its agent
    drives it over the ground graph."""
    # A tap on the forklift speeds it up for a moment (ClickSpeedUpProxy).
    return node("forklift", components=[nav_agent(20, 120, 2), box_collider([0, 1.5, 0.3], [2.4, 3.2, 4.6]),
                                        {"type": "ClickSpeedUpProxy"}],
                children=[
        model("Body", "Models/forklift.gltf", shadow=2),
        node("Container", pos=[0, 0.95, 1.6]),
        node("speedTrail", pos=[0, 0.6, -1.6], active=False),
    ])


def trailer_places():
    """A trailer's six container places: two rows of three, stacked in pairs
    (the bed's top is its origin, TRAIL_Y above the ground)."""
    return node("ContainerRoot", children=[node("Place_%d" % i, pos=[0, 2.6 * (i // 2), -3.2 + 3.2 * (i % 2)])
                                           for i in range(6)])


def car_body(center, size):
    """What another truck's stop volume sees of a bed: a solid box on the
    CarBody layer."""
    return box_collider(center, size)


def truck(style):
    """Track/Track_0N: the truck (cab and its own bed, "TrailRoot/TruckTrail")
    facing +z; "CarCheck" is the stop volume in front, taking the CarBody
    layer; its agent drives it, its cut takes it out of the ground graph
    while it stands locked in its bay."""
    bed = node("TruckTrail", pos=[0, TRAIL_Y, 0], components=[car_body([0, 0, -0.6], [2.4, 2.4, 7.2])],
               children=[trailer_places(),
                         node("fx_SmokeTrack", pos=[0, 1 - TRAIL_Y, -4.5], active=False),
                         node("speedTrail", pos=[0, 0.6 - TRAIL_Y, -4.5], active=False)])
    bed["layer"] = CAR_BODY_LAYER
    check = node("CarCheck", pos=[0, 1, 7], components=[
        dict(box_collider([0, 0, 0], [3, 2, 4]), isTrigger=True, triggerLayers=[CAR_BODY_LAYER])])
    return node("Track_%02d" % style,
                components=[nav_agent(26, 120, 4), {"type": "NavCut", "center": [0, 1.5, 0.8], "size": [3, 3, 11]}],
                children=[
                    model("Body", "Models/truck.gltf", color=TRUCK_COLOURS[style - 1], shadow=4),
                    node("TrailRoot", children=[bed]),
                    check,
                    click_area([0, 1.6, 0.8], [3, 3.4, 10.6]),
                ])


def truck_trail(style):
    """Track/TruckTrail_0N: one more trailer pulled behind a truck, its
    origin on its bed's top."""
    trail = node("TruckTrail_%02d" % style, components=[car_body([0, 0, 0.4], [2.4, 2.4, 7.6])], children=[
        model("Body", "Models/truck.gltf", pos=[0, -TRAIL_Y, 0], color=TRUCK_COLOURS[style - 1],
              scale=[1, 0.8, 0.8], shadow=4),
        trailer_places(),
        node("fx_SmokeTrack", pos=[0, 1 - TRAIL_Y, -4.5], active=False),
        node("speedTrail", pos=[0, 0.6 - TRAIL_Y, -4.5], active=False),
        click_area([0, 1.4 - TRAIL_Y, 0.8], [3, 3, 10.6]),
    ])
    trail["layer"] = CAR_BODY_LAYER
    return trail


def click_area(center, size):
    """"Click": where a tap on a truck or a trailer speeds the truck up for a moment."""
    return node("Click", components=[box_collider(center, size), {"type": "ClickSpeedUpProxy"}])


TRUCK_COLOURS = ["#d9483b", "#2f7fd8", "#e0a526"]


def warehouse_tip():
    """"tipBuild (3)": the upgrade arrow over the warehouse (whose yaw is 180),
    turned to the camera and bobbing."""
    return node("tipBuild (3)", pos=[0, 17, 0], rot=[CAMERA_PITCH, CAMERA_YAW - 180, 0], active=False,
                components=[{"type": "FloatProxy", "FloatMul": 0.6, "FloatSpeed": 3}],
                children=[world_canvas((120, 120), 0.05, [ui("imgTip", (120, 120), (0, 0), [image("icon_upgrade")])])])


def ship_lane():
    """"ShipSpeedUp": the harbour's tap area, a flat box on the ships' lane
    (z -20 .. -8, just over the water); while it is pressed the ships sail
    twice as fast."""
    return node("ShipSpeedUp", pos=[0, 0, SHIP_LANE_Z],
                components=[box_collider([-30, -0.5, 0], [320, 2, 12]), {"type": "ClickSpeedUpProxy"},
                            {"type": "ShipSpeedUpMgr"}])


def factory(map_name, factory_id):
    style = (factory_id - 1) % 3 + 1
    rng = random.Random(map_name)
    floors = [node("Floor_%d" % i, pos=[FLOOR_X0 + FLOOR_PITCH * i, 0, 0]) for i in range(FLOOR_COUNT)]
    trucks = [node("Truck_%d" % i, pos=[x, 0, 61], rot=[0, 180, 0]) for i, x in enumerate(TRUCK_BAY_X)]
    forklifts = [node("Forklift_%d" % i, pos=[-36 + 4 * i, 0, 59], rot=[0, 180, 0]) for i in range(8)]
    lock = node("Lock", pos=[FLOOR_X0, 0, LOCK_Z], children=[
        model("Pad", "Models/lock_pad.gltf", pos=[0, 0, -LOCK_Z]),
        sign_panel("uiUnlockCrane", [0, 8.5, -4], CAMERA_ROT, "Unlock"),
    ])
    unlock_signs = node("UnlockCarUI", children=[
        sign_panel("UnlockForklift", [-22, 7, 56], CAMERA_ROT, "Forklift", active=False, icon="icon_forklift"),
        sign_panel("UnlockTruck", [13, 7, 54], CAMERA_ROT, "Truck", active=False, icon="icon_ADtruck"),
    ])
    bg = node("BG", children=[
        # A tap on the warehouse opens the vehicle upgrade window; its tip floats
        # over the roof while an upgrade is affordable.
        node("build_02", pos=[-54, 0, 62], rot=[0, 180, 0], components=[box_collider([0, 6.7, 0], [24.8, 13.4, 16.8])],
             children=[
            model("Warehouse", STYLES[style]["warehouse"], scale=[2.0, 2.0, 2.0], shadow=12),
            warehouse_tip(),
        ]),
        model("Office", "Models/warehouse.gltf", pos=[31, 0, 96], rot=[0, 180, 0], scale=[1.2, 1.2, 1.2],
              shadow=7),
        model("BridgeWest", "Models/bridge.gltf", pos=[148, 0, 0]),
        model("BridgeEast", "Models/bridge.gltf", pos=[162, 0, 0]),
    ])
    heli_frame = node("HeliFrame", pos=[-70, 0, 112], active=False, components=[mesh("Models/heli_frame.gltf")],
                      children=[
                          node("CatchPointRoot", children=[node("CatchPoint_0", pos=[0, 3.2, -2]),
                                                           node("CatchPoint_1", pos=[0, 3.2, 2])]),
                          node("containerRoot", children=[node("Place_%d" % i, pos=[0, 0.2 + 2.6 * (i // 2),
                                                                                    -2 + 4 * (i % 2)])
                                                          for i in range(2)]),
                          node("ContainerFlyRoot", children=[node("Fly_0", pos=[0, 8, 10]),
                                                             node("Fly_1", pos=[0, 6, 4])]),
                      ])
    ad = node("ADCar", children=[
        node("Area_AdHeli", pos=[-62, 0, 96], children=[node("Show", pos=[0, 6, 0], active=False),
                                                         node("BackPoint", pos=[0, 0, 40])]),
        node("Area_AdTruck", pos=[-20, 0, -56], rot=[0, 0, 0], children=[node("Show", pos=[0, 6, 0], active=False),
                                                                         node("BackPoint", pos=[0, 0, -40])]),
    ])
    farm = node("Farm", pos=[40, 0, -96], children=[
        model("Crusher", "Models/crusher.gltf", shadow=7),
        node("CameraPoint", pos=[0, 0, 4]),
    ])
    # Taps anywhere else on the dock, land or sea, reach the factory (they close the panels).
    ground = box_collider([47, -1.1, 0], [700, 2, 700])
    return node(map_name, components=[ground], children=[
        node("Ground", children=[model("North", "Models/port_north.gltf"),
                                 model("South", "Models/port_south.gltf")]),
        sea(rng),
        bg,
        props(style, rng),
        node("Floors", children=floors),
        node("ShipRoot", pos=[0, 0, SHIP_LANE_Z]),
        ship_lane(),
        node("OtherRoot"),
        node("TruckRoot", children=trucks),
        node("ForkliftRoot", children=forklifts),
        lock,
        node("Path", children=paths()),
        nav_graph(),
        unlock_signs,
        heli_frame,
        ad,
        farm,
    ])


# ---------------------------------------------------------------- writing

def templates():
    out = {}
    for name, fid in MAPS:
        out["Factory/" + name] = factory(name, fid)
    out["Floor/Floor_Crane"] = floor_crane()
    for n in range(1, FLOOR_COUNT + 1):
        out["Modles/Crane_%d" % n] = crane(n)
    out["Item/Energy_text"] = energy_text()
    for i in range(len(models.SHIP_LOOKS)):
        out["Ship/ship_%02d" % (i + 1)] = ship(i)
    out["Container/container"] = container()
    out["Track/forklift"] = forklift()
    for style in (1, 2, 3):
        out["Track/Track_%02d" % style] = truck(style)
        out["Track/TruckTrail_%02d" % style] = truck_trail(style)
    return out


HEADER = "// Written by tools/port.py (the layout: docs/port-layout.md). Edit the script, not this file.\n"


def render(tree):
    return HEADER + json.dumps(tree, indent=1, ensure_ascii=False) + "\n"


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--check", action="store_true", help="fail when a file differs from what would be written")
    parser.add_argument("--list", action="store_true", help="print the templates this script writes")
    args = parser.parse_args(argv)
    items = templates()
    if args.list:
        for name in items:
            print(name)
        return 0
    differing = []
    for name, tree in items.items():
        path = os.path.join(PREFAB, name + ".json")
        data = render(tree)
        if args.check:
            try:
                with open(path, encoding="utf-8") as f:
                    same = f.read() == data
            except OSError:
                same = False
            if not same:
                differing.append(path)
            continue
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="utf-8", newline="\n") as f:
            f.write(data)
    if differing:
        print("out of date (run tools/port.py): " + ", ".join(os.path.relpath(p, ROOT) for p in differing),
              file=sys.stderr)
        return 1
    if not args.check:
        print("%d templates under %s" % (len(items), os.path.relpath(PREFAB, ROOT)))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))

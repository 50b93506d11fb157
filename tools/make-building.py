#!/usr/bin/env python3
"""Writes content/scenes/SC_Game.json from the level description content/levels/building.json: the
house all five chapters play in. Run from anywhere; stdlib only.

Every room draws its own skin on each of its walls (so each side of a wall has its room's paper and
is lit by its room's lamps), its floor slab and its ceiling. Doors and arches cut the skins on
their wall line. Windows, systems and the player come from content/templates, listed once in the
description's "templates"; a template marked optional that is not there yet is skipped with a
warning, so regenerating never loses what others placed.

  --view X Y Z YAW PITCH OUT   writes a copy with the player standing elsewhere, for screenshots.
  --check                      writes nothing; fails when the committed scene or frame differ.
"""
import importlib.util
import json
import math
import os
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
_spec = importlib.util.spec_from_file_location("testhouse", os.path.join(ROOT, "tools", "make-test-house.py"))
th = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(th)

box, obj, cyl, sphere, light, r3 = th.box, th.obj, th.cyl, th.sphere, th.light, th.r3
renderer, crate, bottle, candle = th.renderer, th.crate, th.bottle, th.candle

SKIN = 0.1  # each room's half of a wall
SND = "sounds/world/"
WALL_TOP_GAP = 0.1  # walls run into the slab above

EXTRA_MATERIALS = {
    "fabric_red": th.FABRIC_RED, "fabric_pale": th.FABRIC_PALE, "wood": th.WOOD, "wood_dark": th.WOOD_DARK,
    "brass": th.BRASS, "iron": th.IRON, "paper": th.PAPER, "cardboard": th.CARDBOARD,
    "porcelain": {"color": [0.86, 0.86, 0.82], "specular": 0.7},
    "glass": {"color": [0.6, 0.75, 0.8, 0.25], "specular": 1.0},
}


class Level:
    def __init__(self, data):
        self.d = data
        self.mats = dict(EXTRA_MATERIALS)
        self.mats.update(data["materials"])
        self.rooms = {r["name"]: r for r in data["rooms"]}
        self.door_w, self.door_h = data["door"]["width"], data["door"]["height"]
        self.warnings = []

    def mat(self, name):
        if name not in self.mats:
            raise SystemExit(f"level: unknown material '{name}'")
        return self.mats[name]

    def floor_y(self, room):
        return self.d["storeys"][self.rooms[room]["storey"]]["floor"]

    def ceil_y(self, room):
        r = self.rooms[room]
        return r.get("top", self.d["storeys"][r["storey"]]["ceiling"])

    def storey_floor(self, storey):
        return self.d["storeys"][storey]["floor"]


# ---------------------------------------------------------------- walls with openings

def cut(span, yspan, holes):
    """Pieces of the rectangle span x yspan (along the wall, up) left after the holes, each a
    (a, b, y0, y1) in the same terms."""
    a0, a1 = span
    edges = {a0, a1}
    for (h0, h1, _, _) in holes:
        if h0 < a1 and h1 > a0:
            edges.add(max(a0, h0))
            edges.add(min(a1, h1))
    xs = sorted(edges)
    pieces = []
    for a, b in zip(xs, xs[1:]):
        if b - a < 1e-4:
            continue
        mid = (a + b) / 2
        ys = [yspan]
        for (h0, h1, y0, y1) in holes:
            if h0 <= mid <= h1:
                nxt = []
                for (s, e) in ys:
                    if y1 <= s or y0 >= e:
                        nxt.append((s, e))
                        continue
                    if y0 > s:
                        nxt.append((s, y0))
                    if y1 < e:
                        nxt.append((y1, e))
                ys = nxt
        for (s, e) in ys:
            if e - s > 1e-3:
                pieces.append((a, b, s, e))
    # Merge neighbours with the same heights, so a plain wall stays one box.
    merged = []
    for p in pieces:
        if merged and abs(merged[-1][1] - p[0]) < 1e-6 and merged[-1][2:] == p[2:]:
            merged[-1] = (merged[-1][0], p[1], p[2], p[3])
        else:
            merged.append(p)
    return merged


def holes_on(level, line, at):
    """Openings on one wall line as (a0, a1, y0, y1)."""
    out = []
    for o in level.d["openings"]:
        if o["line"] == line and abs(o["at"] - at) < 1e-6:
            out.append((o["center"] - o["width"] / 2, o["center"] + o["width"] / 2, o["y"][0], o["y"][1]))
    for dr in level.d["doors"]:
        if dr["line"] == line and abs(dr["at"] - at) < 1e-6:
            y = level.storey_floor(dr["storey"])
            out.append((dr["center"] - level.door_w / 2, dr["center"] + level.door_w / 2, y - 0.2, y + level.door_h))
    return out


def edges_of(r):
    x0, x1 = r["x"]
    z0, z1 = r["z"]
    # (side, line, at, along span, inward normal sign)
    return [("W", "x", x0, (z0, z1), 1), ("E", "x", x1, (z0, z1), -1),
            ("S", "z", z0, (x0, x1), 1), ("N", "z", z1, (x0, x1), -1)]


def touches_indoor(level, room, line, at, span):
    for other in level.d["rooms"]:
        if other is room or other.get("outdoor"):
            continue
        for (_, l2, at2, sp2, _) in edges_of(other):
            if l2 == line and abs(at2 - at) < 1e-6 and sp2[0] < span[1] and sp2[1] > span[0]:
                return True
    return False


def open_edge(room, line, at):
    for o in room.get("open", []):
        if o["line"] == line and abs(o["at"] - at) < 1e-6:
            return o
    return None


def railing(name, line, at, span, y, inward, skip=None):
    """A waist-high balustrade with a top rail; solid, so nobody falls and nothing walks it."""
    parts = []
    segs = [span]
    if skip:
        segs = [(span[0], skip[0]), (skip[1], span[1])]
    off = inward * 0.06
    for i, (a, b) in enumerate(segs):
        if b - a < 0.05:
            continue
        mid, length = (a + b) / 2, b - a
        if line == "z":
            c, s = [mid, y + 0.5, at + off], [length, 1.0, 0.08]
            ct, st = [mid, y + 1.02, at + off], [length, 0.06, 0.14]
        else:
            c, s = [at + off, y + 0.5, mid], [0.08, 1.0, length]
            ct, st = [at + off, y + 1.02, mid], [0.14, 0.06, length]
        parts.append(box(f"{name}{i}", c, s, th.WOOD_DARK, uv=[length / 0.6, 1.0]))
        parts.append(box(f"{name}Top{i}", ct, st, th.WOOD, collide=False))
    return parts


def room_shell(level, r):
    name = r["name"]
    x0, x1 = r["x"]
    z0, z1 = r["z"]
    fy = level.floor_y(name)
    cy = level.ceil_y(name)
    outdoor = r.get("outdoor", False)
    upper = r["storey"] != "ground"
    thick = 0.3 if upper else 0.1
    parts = []
    sx, sz = x1 - x0, z1 - z0
    fm = level.mat(r["floor"])
    parts.append(box("Floor", [(x0 + x1) / 2, fy - thick / 2, (z0 + z1) / 2], [sx, thick, sz], fm,
                     uv=[sx / 1.2, sz / 1.0]))
    if not outdoor:
        # Not walkable: the enemy has no business above the ceiling.
        parts.append(box("Ceiling", [(x0 + x1) / 2, cy + 0.05, (z0 + z1) / 2], [sx, 0.1, sz],
                         level.mat(r.get("ceiling", "plaster")), nav=False, uv=[sx / 2, sz / 2]))
    wall_mat = None if r["walls"] == "none" else level.mat(r["walls"])
    for (side, line, at, span, inward) in edges_of(r):
        o = open_edge(r, line, at)
        if o is not None:
            if o.get("railing"):
                parts += railing(f"Rail{side}", line, at, span, fy, inward, o.get("except"))
            continue
        facade = outdoor and touches_indoor(level, r, line, at, span)
        if outdoor and not facade and wall_mat is None:
            continue
        mat = level.mat(r["facade"]) if facade and r.get("facade") else wall_mat
        if mat is None:
            continue
        y0 = fy - thick
        if facade:
            y1 = level.d["storeys"]["upper"]["ceiling"] + WALL_TOP_GAP
        elif outdoor:
            y1 = fy + r.get("wallHeight", 2.6)
        else:
            y1 = cy + WALL_TOP_GAP
        # Skins keep to their room: the ones across the room's ends stop short of the others.
        a0, a1 = span
        if line == "z":
            a0, a1 = a0 + SKIN, a1 - SKIN
        holes = holes_on(level, line, at)
        for i, (a, b, ya, yb) in enumerate(cut((a0, a1), (y0, y1), holes)):
            length, height = b - a, yb - ya
            mid, ym = (a + b) / 2, (ya + yb) / 2
            n = at + inward * SKIN / 2
            if line == "x":
                c, s = [n, ym, mid], [SKIN, height, length]
            else:
                c, s = [mid, ym, n], [length, height, SKIN]
            parts.append(box(f"Wall{side}{i}", c, s, mat, uv=th.wall_uv(length, height)))
    return obj(name, None, None, None, parts)


def stairs(level):
    """Seventeen solid steps up the hall's east side to the gallery, and a handrail."""
    g = level.storey_floor("ground")
    u = level.storey_floor("upper")
    n = 17
    rise, run = (u - g) / n, 0.28
    x0, x1 = 14.5, 15.9
    zt = 12.0
    z0 = zt - run * n
    steps = []
    for i in range(n):
        top = g + rise * (i + 1)
        steps.append(box(f"Step{i}", [(x0 + x1) / 2, (g + top) / 2, z0 + run * (i + 0.5)], [x1 - x0, top - g, run],
                         th.WOOD, uv=[1.2, 0.4]))
    length = math.hypot(run * n, u - g)
    steps.append(box("Rail", [x0 + 0.03, g + 1.0 + (u - g) / 2, z0 + run * n / 2], [0.05, 0.05, length], th.WOOD,
                     collide=False, rot=[-math.degrees(math.atan2(u - g, run * n)), 0, 0]))
    # The hall's wall over the top step is open, so the stairs meet the gallery floor; below, the
    # steps themselves fill it and the dining room keeps its wall.
    level.d["openings"].append({"name": "StairsTop", "line": "z", "at": 12, "center": (x0 + x1) / 2,
                                "width": x1 - x0 + 0.02, "y": [u - 0.4, u + 0.01]})
    return obj("Stairs", None, None, None, steps)


# ---------------------------------------------------------------- doors

def frame_mesh(width, height):
    """The door frame for our opening: two jambs and a lintel that cover the cut wall's faces."""
    pos, nrm, uvs, idx = [], [], [], []
    make = importlib.util.spec_from_file_location("textures", os.path.join(ROOT, "tools", "make-render-textures.py"))
    tex = importlib.util.module_from_spec(make)
    make.loader.exec_module(tex)
    j, d = 0.12, 0.26
    half = width / 2 - 0.01
    tex.box_triangles((-(half + j / 2), height / 2, 0), (j, height, d), pos, nrm, uvs, idx)
    tex.box_triangles((half + j / 2, height / 2, 0), (j, height, d), pos, nrm, uvs, idx)
    tex.box_triangles((0, height + j / 2 - 0.01, 0), (width + 2 * j, j, d), pos, nrm, uvs, idx)
    return {"positions": pos, "normals": nrm, "uvs": uvs, "indices": idx}


def door_yaw(level, dr):
    into = level.rooms[dr["into"]]
    if dr["line"] == "x":
        return 90 if (into["x"][0] + into["x"][1]) / 2 > dr["at"] else -90
    return 0 if (into["z"][0] + into["z"][1]) / 2 > dr["at"] else 180


def door_position(level, dr):
    y = level.storey_floor(dr["storey"])
    if dr["line"] == "x":
        return [dr["at"], y, dr["center"]]
    return [dr["center"], y, dr["at"]]


def door(level, dr, path):
    """A door in its frame, hinged at the opening's local +x edge; its leaf swings to local +z,
    into the room it names. The leaf carries the navigation carver, so a closed door cuts paths."""
    w, h = level.door_w, level.door_h
    lw, lh = w - 0.04, h - 0.05
    lock = dr.get("lock")
    leaf_kids = [
        sphere("KnobFront", [-lw / 2 + 0.1, -0.06, -0.05], 0.032, th.BRASS, 16),
        sphere("KnobBack", [-lw / 2 + 0.1, -0.06, 0.05], 0.032, th.BRASS, 16),
        box("PanelTop", [0, lh * 0.24, -0.027], [lw - 0.22, lh * 0.34, 0.01], th.WOOD_DARK, collide=False),
        box("PanelBottom", [0, -lh * 0.24, -0.027], [lw - 0.22, lh * 0.38, 0.01], th.WOOD_DARK, collide=False),
    ]
    involve = {"type": "InvolveDoor", "_openDoorAudio": SND + "door_open.ogg", "_closeDoorAudio": SND + "door_close.ogg"}
    if dr.get("inscription"):
        # Words scrawled on the hall side, shown when a chapter says so.
        leaf_kids.append(box("Inscription", [0, 0.25, -0.03], [lw - 0.3, 0.5, 0.004],
                             {"color": [0.55, 0.05, 0.04], "emission": [0.08, 0.0, 0.0]}, collide=False) | {"active": False})
    if dr.get("jam"):
        involve["jam"] = True
    if lock:
        it = lock["item"]
        if lock["kind"] == "padlock":
            lp = [-lw / 2 + 0.08, 0.25, -0.06]
            tpl = {"template": "LockPadlock", "components": [
                {"type": "BoxCollider", "center": r3([-lp[0], -lp[1], -lp[2]]), "size": [w, h, 0.16]},
                {"type": "InvolveLock", "requiredItem": f"Items/{it}", "_necessarySpriteAnimation": f"Hints/{it}"}]}
            involve["_lock"] = f"{path}/Hinge/Leaf/LockPoint/Padlock"
        else:
            # The template's plates sit 0.34 left of its root: bring them to the knob.
            lp = [-(lw / 2 - 0.1) + 0.34, 0, 0]
            tpl = {"template": "Lock", "components": [
                {"type": "BoxCollider", "center": r3([-lp[0], 0, 0]), "size": [w, h, 0.1]},
                {"type": "InvolveLock", "requiredItem": f"Items/{it}", "_necessarySpriteAnimation": f"Hints/{it}",
                 "_involveButtonSprite": "sprites/items/key.png",
                 "OnInvolve": {"_calls": [{"_target": path, "_method": "OuterInvolve"}]}}]}
        if lock.get("withDoor"):
            # A chapter locks the door itself to the key: the player uses the door, and the lock
            # only opens with it, so it takes no aim and needs nothing of its own.
            collider, lk = tpl["components"]
            collider["enabled"] = False
            tpl["components"] = [collider, {"type": "InvolveLock"}]
            involve["_lock"] = f"{path}/Hinge/Leaf/LockPoint/{tpl['template'].replace('LockPadlock', 'Padlock')}"
        leaf_kids.append(obj("LockPoint", lp, None, None, [tpl]))
        involve["_lockSpawnPoint"] = f"{path}/Hinge/Leaf/LockPoint"
    leaf = obj("Leaf", [-lw / 2 - 0.01, lh / 2 + 0.01, 0], None, [
        {"type": "MeshFilter", "primitive": "Box", "size": r3([lw, lh, 0.05])},
        renderer(th.LEAF_WOOD, [1, 2]),
        {"type": "BoxCollider", "size": r3([lw, lh, 0.05])},
        {"type": "NavMeshObstacle", "size": r3([w, h + 0.05, 0.12]), "carving": True},
    ], leaf_kids)
    comps = [
        {"type": "Animation", "clip": "animation/world/door_swing.json", "playAutomatically": False},
        {"type": "AudioSource", "playOnAwake": False, "spatialBlend": 1, "maxDistance": 14},
        involve,
    ]
    return obj(dr["name"] if not dr.get("main") else "Door", None, None, comps, [
        obj("Frame", [0, 0, 0], None, [{"type": "MeshFilter", "primitive": "Mesh", "mesh": "meshes/DoorFrameWide.json"},
                                       renderer(th.WOOD)]),
        obj("Hinge", [w / 2, 0, 0], None, None, [leaf]),
    ])


def doors(level):
    out = []
    for dr in level.d["doors"]:
        pos, yaw = door_position(level, dr), door_yaw(level, dr)
        if dr.get("main"):
            # The main door: its lock points beside the leaf, on the hall side; the door its child.
            inner = door(level, dr, f"Doors/{dr['name']}/Door")
            locks = []
            for lk in level.d["locks"]:
                if lk.get("door") == dr["name"]:
                    locks.append(lk)
            points = []
            for lk in sorted(locks, key=lambda l: l["point"]):
                px = -0.95 if lk["point"] == 0 else 0.95
                points.append(obj(f"LockPoint{lk['point']}", [px, 1.25, 0.2], None, None, [
                    main_lock(lk, level),
                    obj("Particles", [0, 0.1, 0.05], [-90, 0, 0], [{
                        "type": "ParticleSystem", "startLifetime": 1.5, "startSpeed": 0.6, "startSize": 0.04,
                        "startColor": [0.9, 0.9, 1.0, 0.9], "emissionRate": 40, "coneAngle": 30, "maxParticles": 60,
                        "playOnAwake": False}])]))
            main = obj(dr["name"], pos, [0, yaw, 0], [
                {"type": "InvolveMainDoor", "_lockPoints": [f"Doors/{dr['name']}/LockPoints/{p['name']}" for p in points]}],
                [inner, obj("LockPoints", None, None, None, points)])
            out.append(main)
            continue
        d = door(level, dr, f"Doors/{dr['name']}")
        d["position"], d["rotation"] = r3(pos), [0, yaw, 0]
        out.append(d)
    sb = level.d.get("safebox")
    if sb:
        out.append(safe_box(level, sb))
    return obj("Doors", None, None, None, out)


def safe_box(level, sb):
    """A small steel safe standing on the floor: its door is an InvolveDoor of its own."""
    x, z = sb["at"]
    y = level.floor_y(sb["room"])
    steel = {"color": [0.3, 0.32, 0.33], "specular": 0.7}
    leaf = obj("Leaf", [-0.25, 0.3, 0], None, [
        {"type": "MeshFilter", "primitive": "Box", "size": [0.5, 0.5, 0.04]}, renderer(steel),
        {"type": "BoxCollider", "size": [0.5, 0.5, 0.06]}], [
        cyl("Dial", [-0.3, 0.0, -0.03], 0.05, 0.02, th.BRASS, 12) | {"rotation": [90, 0, 0]}])
    # Solid only behind what lies inside, so an open safe gives its contents to the hand.
    return obj(sb["name"], [x, y, z], None, [
        {"type": "BoxCollider", "center": [0, 0.3, 0.45], "size": [0.6, 0.6, 0.25], "navigationStatic": True},
        {"type": "Animation", "clip": "animation/world/door_swing.json", "playAutomatically": False},
        {"type": "AudioSource", "playOnAwake": False, "spatialBlend": 1, "maxDistance": 10},
        {"type": "InvolveDoor", "jam": bool(sb.get("jam")), "_openDoorAudio": SND + "drawer_open.ogg"}], [
        box("Body", [0, 0.3, 0.3], [0.6, 0.6, 0.55], steel, collide=False),
        obj("Hinge", [0.25, 0.0, -0.0], None, None, [leaf])])


def main_lock(lk, level):
    return obj(lk["name"], None, None, [
        {"type": "MeshFilter", "primitive": "Box", "size": [0.22, 0.3, 0.06]},
        renderer(th.IRON),
        {"type": "BoxCollider", "size": [0.26, 0.34, 0.1]},
        {"type": "AudioSource", "clip": SND + "door_unlock.ogg", "playOnAwake": False, "spatialBlend": 1},
        {"type": "InvolveLock", "requiredItem": f"Items/{lk['item']}", "_necessarySpriteAnimation": f"Hints/{lk['item']}",
         "_animationTrigger": ""}], [
        sphere("Socket", [0, 0, -0.035], 0.06, {"color": [0.05, 0.04, 0.04], "specular": 0.3}, 12, scale=[1, 1, 0.3])])


# ---------------------------------------------------------------- keypads

def keypad(level, kp):
    """The test house's keypad, on the wall beside its door: a drawn code opens the jammed door."""
    wall = kp["wall"]
    room = level.rooms[kp["room"]]
    y = level.floor_y(kp["room"]) + wall["height"]
    door_path = f"Doors/{kp['door']}"
    path = f"Keypads/{kp['name']}"
    if wall["line"] == "x":
        inward = 1 if (room["x"][0] + room["x"][1]) / 2 > wall["at"] else -1
        pos = [wall["at"] + inward * SKIN, y, wall["along"]]
        yaw = 90 if inward > 0 else -90
        yaw = -yaw  # the pad's face (local -z) looks into the room
    else:
        inward = 1 if (room["z"][0] + room["z"][1]) / 2 > wall["at"] else -1
        pos = [wall["along"], y, wall["at"] + inward * SKIN]
        yaw = 180 if inward > 0 else 0
    keys = []
    for row, line in enumerate(["123", "456", "789", "C0 "]):
        for col, label in enumerate(line):
            if label == " ":
                continue
            p = [(col - 1) * 0.065, 0.075 - row * 0.06, -0.018]
            mesh = [{"type": "MeshFilter", "primitive": "Box", "size": [0.05, 0.042, 0.016]},
                    renderer({"color": [0.16, 0.16, 0.15], "specular": 0.5}),
                    {"type": "BoxCollider", "size": [0.056, 0.048, 0.03]}]
            if label == "C":
                keys.append(obj("KeyClear", p, None, mesh + [{"type": "InvolveButton", "OnClick": {
                    "_calls": [{"_target": path, "_method": "Clear"}]}}]))
            else:
                keys.append(obj(f"Key{label}", p, None, mesh + [{
                    "type": "InvolveCodeLockButton", "buttonText": {"_textEn": label, "_textRu": label},
                    "OnClick": {"_calls": [{"_target": path, "_method": "OnButtonClick"}]}}]))
    note = {"_FullNote": f"Items/{kp['fullNote']}"} if "fullNote" in kp else {}
    return obj(kp["name"], pos, [0, yaw, 0], [
        {"type": "CodeLock", "maxCharacters": 6, **note,
         "OnInput": {"_calls": [{"_target": f"{path}/Beep", "_method": "Play"}]},
         "OnFailure": {"_calls": [{"_target": f"{path}/Wrong", "_method": "Play"}]},
         "OnSuccess": {"_calls": [{"_target": f"{path}/Right", "_method": "Play"},
                                  {"_target": door_path, "_method": "Wedge"},
                                  {"_target": door_path, "_method": "OuterInvolve"}]}},
        {"type": "CodeSetuper", "lockToSetTo": path, "generator": f"Codes/{kp['code']}"},
    ], [
        box("Plate", [0, 0.02, -0.006], [0.24, 0.34, 0.012], th.IRON, collide=False),
        box("Screen", [0, 0.135, -0.014], [0.18, 0.045, 0.004],
            {"color": [0.02, 0.05, 0.03], "emission": [0.05, 0.22, 0.1]}, collide=False),
        th.audio_cue("Beep", "keypad_press.ogg"),
        th.audio_cue("Wrong", "keypad_wrong.ogg"),
        th.audio_cue("Right", "keypad_right.ogg"),
    ] + keys)


# ---------------------------------------------------------------- furniture

def at_floor(level, f):
    x, z = f["at"]
    return [x, level.floor_y(f["room"]), z]


def on_top(kind, h, i, width=1.6):
    x = [-0.55, 0.2, 0.6][i % 3] if width >= 0.9 else -0.12
    if kind == "book":
        return obj("Book", [-0.1, h + 0.02, 0.0], [0, 17, 0], [
            {"type": "MeshFilter", "primitive": "Box", "size": [0.22, 0.04, 0.3]},
            renderer({"color": [0.32, 0.07, 0.06], "specular": 0.1}),
            {"type": "BoxCollider", "size": [0.24, 0.06, 0.32]},
            {"type": "AudioSource", "clip": SND + "book_page.ogg", "playOnAwake": False},
            {"type": "InvolveBook", "_involveButtonSprite": "sprites/ui/context_read.png", "_involveCallbackDelay": 0.3,
             "_book": BOOK}])
    if kind == "desklamp":
        return obj("DeskLamp", [-0.6, h, 0.12], None, None, [
            cyl("Foot", [0, 0.01, 0], 0.07, 0.02, th.IRON),
            cyl("Stem", [0, 0.2, 0], 0.008, 0.4, th.IRON, 6),
            cyl("Shade", [0, 0.42, 0], 0.11, 0.12, {"color": [0.35, 0.3, 0.15], "specular": 0.3}),
            sphere("Bulb", [0, 0.37, 0], 0.03, {"color": [1, 1, 1], "emission": [2.6, 1.8, 0.9]}),
            light("Light", [0, 0.3, 0], [1.0, 0.72, 0.45], 0.8, 3.2, 0.08, 2)])
    if kind == "candle":
        return candle("Candle", [x, h, 0.05], 2.4, 0.45)
    if kind == "bottle":
        return bottle("Bottle", [0.65, h, -0.15], (0.3, 0.2, 0.12), 0.28)
    raise SystemExit(f"level: nothing called '{kind}' stands on furniture")


def furniture(level, f):
    kind, name, pos, yaw = f["kind"], f["name"], at_floor(level, f), f.get("yaw", 0)
    mat = level.mat(f["material"]) if "material" in f else None
    size = f.get("size")
    if kind in ("table", "hidetable"):
        h = size[1]
        extra = [on_top(k, h, i, size[0]) for i, k in enumerate(f.get("on", []))]
        t = th.table(name, pos, yaw, extra, tuple(size))
        if kind == "hidetable":
            t["components"].append({"type": "HideComponent", "_hideInPoint": f"Furniture/{name}/In",
                                    "_HideOutPoint": f"Furniture/{name}/Out", "_hidenName": "Table"})
            t["children"] += [obj("In", [0, 0.4, 0], [0, 0, 0]), obj("Out", [0, 0, -(size[2] / 2 + 0.6)], [0, 0, 0])]
        return t
    if kind == "chair":
        return th.chair(name, pos, yaw)
    if kind == "shelf":
        w, hh = f.get("width", 1.0), f.get("height", 1.8)
        extra = [crate("Box0", [-w * 0.25, 0.08, 0], [0.35, 0.28, 0.24]),
                 bottle("B0", [w * 0.3, 0.06 + (hh - 0.1) / (f.get("boards", 4) - 1), 0.0], (0.3, 0.35, 0.2), 0.24)]
        for i in range(1, f.get("boards", 4) - 1):
            extra.append(box(f"Books{i}", [-w * 0.1 + 0.15 * (i % 2), 0.06 + i * (hh - 0.1) / (f.get("boards", 4) - 1) + 0.12,
                                           0.0], [w * 0.45, 0.22, 0.2],
                             {"texture": "textures/fabric.png", "color": [0.35 + 0.1 * (i % 3), 0.16, 0.12], "specular": 0.1},
                             collide=False))
        return th.shelf(name, pos, yaw, width=w, height=hh, boards=f.get("boards", 4), extra=extra)
    if kind == "crate":
        return crate(name, pos, size, yaw, mat or th.CARDBOARD)
    if kind == "cabinet":
        h = size[1]
        kids = [box("Body", [0, h / 2, 0], size, mat or th.WOOD_DARK, collide=False)]
        kids += [on_top(k, h, i, size[0]) for i, k in enumerate(f.get("on", []))]
        return obj(name, pos, [0, yaw, 0], [th.solid([0, h / 2, 0], size)], kids)
    if kind == "sofa":
        return obj(name, pos, [0, yaw, 0], [th.solid([0, 0.45, 0], [2.0, 0.9, 0.9])], [
            box("Seat", [0, 0.25, -0.05], [1.9, 0.45, 0.8], th.FABRIC_RED, collide=False),
            box("Back", [0, 0.6, 0.35], [2.0, 0.6, 0.2], th.FABRIC_RED, collide=False),
            box("ArmL", [-0.95, 0.4, 0], [0.15, 0.4, 0.9], th.FABRIC_RED, collide=False),
            box("ArmR", [0.95, 0.4, 0], [0.15, 0.4, 0.9], th.FABRIC_RED, collide=False)])
    if kind == "rug":
        return box(name, [pos[0], pos[1] + 0.004, pos[2]], [size[0], 0.008, size[1]], mat or th.FABRIC_RED,
                   collide=False, rot=[0, yaw, 0])
    if kind == "barrel":
        rad, h = f.get("radius", 0.35), f.get("height", 0.9)
        return cyl(name, [pos[0], pos[1] + h / 2, pos[2]], rad, h, mat or th.WOOD, 14, collide=True)
    if kind == "altar":
        stone = level.mat("stone")
        return obj(name, pos, [0, yaw, 0], [th.solid([0, 0.5, 0], [2.4, 1.0, 0.8])], [
            box("Block", [0, 0.45, 0], [2.4, 0.9, 0.8], stone, collide=False),
            box("Slab", [0, 0.95, 0], [2.6, 0.1, 0.9], stone, collide=False),
            obj("Cloth", [0, 1.005, 0], None, [{"type": "MeshFilter", "primitive": "Box", "size": [0.5, 0.01, 0.92]},
                                               renderer(th.FABRIC_RED)])])
    if kind == "bed":
        marked = f.get("marked", False)
        blanket = {"texture": "textures/fabric.png", "color": [0.2, 0.3, 0.55], "specular": 0.02} if marked else th.FABRIC_RED
        kids = [
            box("Frame", [0, 0.3, 0], [1.0, 0.25, 2.05], th.WOOD, collide=False),
            box("Mattress", [0, 0.5, 0], [0.94, 0.16, 1.98], th.FABRIC_PALE, collide=False),
            box("Blanket", [0, 0.52, 0.3], [1.0, 0.2, 1.35], blanket, collide=False),
            box("Pillow", [0, 0.64, -0.72], [0.62, 0.12, 0.36], th.FABRIC_PALE, collide=False),
            box("Headboard", [0, 0.55, -1.05], [1.04, 1.1, 0.06], th.WOOD, collide=False),
            box("Footboard", [0, 0.35, 1.05], [1.04, 0.7, 0.06], th.WOOD, collide=False),
            obj("In", [0, 0.12, 0.1], [0, -90, 0]),
            obj("Out", [-1.0, 0.0, 0.2], [0, -90, 0]),
        ]
        if marked:
            # Chalk crosses on the headboard: the bed the story points at.
            chalk = {"color": [0.9, 0.88, 0.8], "emission": [0.12, 0.12, 0.1]}
            kids.append(box("Mark", [0, 0.78, -1.02], [0.46, 0.06, 0.005], chalk, collide=False, rot=[0, 0, 45]))
            kids.append(box("Mark2", [0, 0.78, -1.022], [0.46, 0.06, 0.005], chalk, collide=False, rot=[0, 0, -45]))
        return obj(name, pos, [0, yaw, 0], [
            {"type": "BoxCollider", "center": [0, 0.35, 0], "size": [1.0, 0.7, 2.05], "navigationStatic": True},
            {"type": "HideComponent", "_hideInPoint": f"Furniture/{name}/In", "_HideOutPoint": f"Furniture/{name}/Out",
             "_hidenName": "Bad"}], kids)
    if kind == "locker":
        return obj(name, pos, [0, yaw, 0], [
            {"type": "BoxCollider", "center": [0, 1.0, 0], "size": [0.9, 2.0, 0.6], "navigationStatic": True},
            {"type": "Animator", "controller": "animation/world/Locker.json"},
            {"type": "AudioSource", "clip": SND + "locker_open.ogg", "playOnAwake": False},
            {"type": "HideComponent", "_hideInPoint": f"Furniture/{name}/In", "_HideOutPoint": f"Furniture/{name}/Out",
             "_hidenName": "Shelf"}], [
            box("Back", [0, 1.0, 0.28], [0.9, 2.0, 0.04], th.WOOD_DARK, collide=False),
            box("SideL", [-0.43, 1.0, 0], [0.04, 2.0, 0.6], th.WOOD_DARK, collide=False),
            box("SideR", [0.43, 1.0, 0], [0.04, 2.0, 0.6], th.WOOD_DARK, collide=False),
            box("Top", [0, 1.98, 0], [0.9, 0.04, 0.6], th.WOOD_DARK, collide=False),
            box("Bottom", [0, 0.03, 0], [0.9, 0.06, 0.6], th.WOOD_DARK, collide=False),
            obj("DoorHinge", [0.43, 0, -0.3], None, None, [
                box("Door", [-0.43, 1.0, -0.01], [0.86, 1.94, 0.03], th.WOOD, collide=False),
                box("Slats", [-0.43, 1.55, -0.028], [0.6, 0.35, 0.006], th.WOOD_DARK, collide=False),
                sphere("Knob", [-0.78, 1.0, -0.04], 0.025, th.BRASS)]),
            # The camera goes to the inside point, so it stands at eye height.
            obj("In", [0, 1.5, 0.02], [0, 180, 0]),
            obj("Out", [0, 0, -0.95], [0, 180, 0])])
    raise SystemExit(f"level: no furniture kind '{kind}' ({name})")


BOOK = {
    "_leftPageEn": "October 3.\n\nThe knocking started again after midnight. Three slow knocks, always from the inside of "
                   "the walls. Mother says it is the pipes. The house has no pipes in the east wing.",
    "_rightPageEn": "October 9.\n\nI found the cellar door open this morning. There were tracks on the stairs, bare and "
                    "far too long to be a man's.\n\nIf you are reading this, do not go down. Do not let it hear you run.",
    "_leftPageRu": "3 октября.\n\nПосле полуночи стук начался снова. Три медленных удара, всегда изнутри стен. Мать "
                   "говорит, что это трубы. В восточном крыле нет труб.",
    "_rightPageRu": "9 октября.\n\nУтром дверь в подвал была открыта. На ступенях остались следы — босые и слишком "
                    "длинные для человека.\n\nЕсли ты это читаешь, не спускайся. Не дай ему услышать, как ты бежишь.",
}


# ---------------------------------------------------------------- pick-ups

def pickup_mesh(p):
    col = p.get("color")
    m = {"color": col, "specular": 0.9} if col else None
    kind = p["mesh"]
    if kind == "key":
        return th.key_mesh(m or th.BRASS), [0.22, 0.08, 0.22]
    if kind == "note":
        return th.note_mesh(), [0.2, 0.06, 0.16]
    if kind == "symbol":
        # A thick medallion on its edge, glinting, so it reads against any floor.
        return [cyl("Disc", [0, 0.09, 0], 0.08, 0.025, {"color": col, "specular": 1.0, "emission": [c * 0.15 for c in col]},
                    16) | {"rotation": [90, 0, 0]}], [0.2, 0.2, 0.1]
    if kind == "card":
        return [box("Card", [0, 0.003, 0], [0.085, 0.006, 0.055], {"color": [0.85, 0.85, 0.8], "emission": [0.08, 0.08, 0.06]},
                    collide=False)], [0.16, 0.06, 0.12]
    if kind == "bar":
        return [box("Bar", [0, 0.02, 0], [0.6, 0.035, 0.035], m or {"color": [0.75, 0.2, 0.14], "specular": 0.8},
                    collide=False, rot=[0, 30, 0])], [0.6, 0.08, 0.3]
    if kind == "can":
        c = col or [0.5, 0.5, 0.5]
        return [cyl("Can", [0, 0.15, 0], 0.1, 0.3, {"color": c, "specular": 0.6}, 14)], [0.24, 0.32, 0.24]
    if kind == "bottle":
        return [bottle("Glass", [0, 0, 0], (0.5, 0.4, 0.2), 0.3)], [0.12, 0.32, 0.12]
    if kind == "box":
        return [box("Case", [0, 0.1, 0], [0.4, 0.2, 0.22], {"color": [0.6, 0.15, 0.1], "specular": 0.4}, collide=False)], \
            [0.42, 0.22, 0.24]
    if kind == "lamp":
        return [cyl("Tank", [0, 0.06, 0], 0.07, 0.12, th.BRASS, 12),
                cyl("Glass", [0, 0.2, 0], 0.05, 0.16, {"color": [0.8, 0.8, 0.7, 0.5], "specular": 1.0}, 12)], [0.18, 0.3, 0.18]
    if kind == "statue":
        stone = {"texture": "textures/plaster.png", "color": [0.5, 0.5, 0.52], "specular": 0.1}
        return [box("Base", [0, 0.03, 0], [0.12, 0.06, 0.12], stone, collide=False),
                sphere("Body", [0, 0.14, 0], 0.06, stone, 10, scale=[1, 1.8, 1])], [0.16, 0.28, 0.16]
    raise SystemExit(f"level: no pick-up mesh '{kind}'")


def glint(parts):
    """A faint glow of its own colour on everything that can be picked up, so a key on dark planks
    still shows in a dim room."""
    for part in parts:
        for c in part.get("components", []):
            if c["type"] == "MeshRenderer" and "emission" not in c:
                col = c.get("color", [0.6, 0.6, 0.6])
                c["emission"] = [round(0.14 * v, 3) for v in col[:3]]
        glint(part.get("children", []))
    return parts


def pickups(level):
    items, hints = [], []
    for p in level.d["pickups"]:
        x, h, z = p["at"]
        y = level.floor_y(p["room"]) + h
        mesh, collider = pickup_mesh(p)
        mesh = glint([json.loads(json.dumps(m)) for m in mesh])
        it = th.item(p["name"], p["type"], p["icon"], p["en"], p["ru"])
        extra, kids = [], []
        if "code" in p:
            gen, start, length = p["code"]
            extra.append({"type": "PickupCodeFetcher", "generator": f"Codes/{gen}", "startCharacter": start, "length": length})
            kids.append(obj("Digits", None, None, [{"type": "Text"}]))
        o = th.pickup(p["name"], [x, y, z], it, mesh, collider,
                      sound="note_paper.ogg" if p["mesh"] == "note" else "pickup.ogg", extra_comps=extra, children=kids)
        if p.get("hidden"):
            o["active"] = False
        items.append(o)
        hints.append(th.hint(p["name"], p["icon"]))
    return obj("Items", None, None, None, items), obj("Hints", None, None, None, hints)


def chapter_locks(level):
    out = []
    for lk in level.d["locks"]:
        if "door" in lk:
            continue
        x, h, z = lk["at"]
        y = level.floor_y(lk["room"]) + h
        filler = lk["filler"]
        out.append(obj(lk["name"], [x, y, z], [0, 180, 0], [
            {"type": "BoxCollider", "center": [0, 0.0, 0], "size": [0.3, 0.3, 0.2]},
            {"type": "AudioSource", "clip": SND + "door_unlock.ogg", "playOnAwake": False, "spatialBlend": 1},
            {"type": "InvolveLock", "requiredItem": f"Items/{lk['item']}", "_necessarySpriteAnimation": f"Hints/{lk['item']}",
             "_animationTrigger": "", "removeOnOpen": False}], [
            cyl("Socket", [0, -0.1, 0], 0.1, 0.04, th.IRON, 14) | {"rotation": [90, 0, 0]},
            obj(filler, [0, -0.06, 0.0], [90, 0, 0], [{"type": "MeshFilter", "primitive": "Cylinder", "radius": 0.08,
                                                      "height": 0.025, "segments": 16},
                                                     renderer({"color": [0.8, 0.6, 0.3], "specular": 1.0})],
                active=False),
            obj("Particles", [0, 0.1, 0], [-90, 0, 0], [{
                "type": "ParticleSystem", "startLifetime": 1.5, "startSpeed": 0.6, "startSize": 0.04,
                "startColor": [1.0, 0.8, 0.4, 0.9], "emissionRate": 40, "coneAngle": 30, "maxParticles": 60,
                "playOnAwake": False}])]))
    return obj("ChapterLocks", None, None, None, out)


# ---------------------------------------------------------------- obstacles and triggers

def obstacle(level, o):
    kind, name = o["kind"], o["name"]
    y = level.floor_y(o["room"])
    if "wall" in o:
        w = o["wall"]
        room = level.rooms[o["room"]]
        inward = 1 if (room["z"][0] + room["z"][1]) / 2 > w["at"] else -1
        pos = [w["along"], y + w["height"], w["at"] + inward * (SKIN + 0.08)]
        face = 180 if inward > 0 else 0  # local -z looks into the room
    else:
        pos = [o["at"][0], y, o["at"][1]]
        face = 0
    if kind == "boards":
        return obj(name, pos, [0, 45, 0], [
            {"type": "BoxCollider", "center": [0, 0.55, 0], "size": [1.3, 1.1, 0.1]},
            {"type": "Animator", "controller": "animation/world/Padlock.json"},
            {"type": "AudioSource", "clip": SND + "wood_break.ogg", "playOnAwake": False, "spatialBlend": 1},
            {"type": "InvolveObstacle"}], [
            box(f"Plank{i}", [0, 0.15 + 0.3 * i, 0], [1.3, 0.22, 0.04], th.WOOD, collide=False, rot=[0, 0, (i - 1) * 6])
            for i in range(4)])
    if kind == "crates":
        return obj(name, pos, [0, 90, 0], [
            {"type": "BoxCollider", "center": [0, 0.75, 0], "size": [1.4, 1.5, 0.8]},
            {"type": "AudioSource", "clip": SND + "wood_break.ogg", "playOnAwake": False, "spatialBlend": 1},
            {"type": "InvolveObstacle"}], [
            box("Crate0", [-0.35, 0.35, 0], [0.7, 0.7, 0.7], th.CARDBOARD, collide=False),
            box("Crate1", [0.35, 0.3, 0], [0.65, 0.6, 0.65], th.WOOD, collide=False),
            box("Crate2", [0.0, 1.05, 0], [0.7, 0.7, 0.7], th.WOOD_DARK, collide=False, rot=[0, 15, 0])])
    if kind == "vat":
        return obj(name, pos, None, [
            {"type": "BoxCollider", "center": [0, 0.45, 0], "size": [0.9, 0.9, 0.9], "navigationStatic": True},
            {"type": "AudioSource", "clip": SND + "glass_break.ogg", "playOnAwake": False, "spatialBlend": 1},
            {"type": "InvolveParticle", "_particleSystem": f"Obstacles/{name}/Steam", "_audio": SND + "glass_break.ogg",
             "_destroySelf": False, "_destroyDelay": 3}], [
            cyl("Tub", [0, 0.4, 0], 0.42, 0.8, {"color": [0.25, 0.3, 0.22], "specular": 0.4}, 16),
            cyl("Liquid", [0, 0.79, 0], 0.38, 0.01, {"color": [0.3, 0.5, 0.15], "emission": [0.05, 0.12, 0.02]}, 16),
            obj("Steam", [0, 0.9, 0], [-90, 0, 0], [{
                "type": "ParticleSystem", "startLifetime": 3, "startSpeed": 0.3, "startSize": 0.2,
                "startColor": [0.8, 0.9, 0.7, 0.3], "emissionRate": 12, "coneAngle": 25, "maxParticles": 60}],
                active=False)])
    if kind == "switchboard":
        return obj(name, pos, [0, face, 0], [
            {"type": "BoxCollider", "size": [0.6, 0.8, 0.16]},
            {"type": "AudioSource", "clip": SND + "light_switch.ogg", "playOnAwake": False, "spatialBlend": 1},
            {"type": "InvolveParticle", "_particleSystem": f"Obstacles/{name}/Sparks", "_audio": SND + "light_switch.ogg",
             "_destroySelf": False, "_destroyDelay": 1.5}], [
            box("Cabinet", [0, 0, 0], [0.6, 0.8, 0.14], {"color": [0.35, 0.38, 0.36], "specular": 0.5}, collide=False),
            box("Wires", [0, -0.2, -0.08], [0.4, 0.05, 0.02], {"color": [0.6, 0.1, 0.05], "specular": 0.3}, collide=False),
            sphere("Pilot", [0.2, 0.3, -0.075], 0.015, {"color": [0, 0, 0], "emission": [2.0, 0.2, 0.1]}, 8),
            obj("Sparks", [0, -0.2, -0.1], [0, 0, 0], [{
                "type": "ParticleSystem", "startLifetime": 0.4, "startSpeed": 1.5, "startSize": 0.02,
                "startColor": [1.0, 0.9, 0.5, 1.0], "emissionRate": 60, "coneAngle": 60, "maxParticles": 40}],
                active=False)])
    if kind == "fire":
        return obj(name, pos, None, [
            {"type": "BoxCollider", "center": [0, 0.6, 0], "size": [1.4, 1.2, 0.6]},
            {"type": "AudioSource", "clip": "sounds/fear/zone_whisper.ogg", "playOnAwake": True, "loop": True,
             "spatialBlend": 1, "maxDistance": 8},
            {"type": "InvolveParticle", "_particleSystem": f"Obstacles/{name}/Flames", "_destroySelf": True,
             "_destroyDelay": 1.0}], [
            box("Embers", [0, 0.05, 0], [1.2, 0.1, 0.5], {"color": [0.1, 0.05, 0.03], "emission": [0.45, 0.12, 0.02]},
                collide=False),
            obj("Flames", [0, 0.1, 0], [-90, 0, 0], [{
                "type": "ParticleSystem", "startLifetime": 0.9, "startSpeed": 1.1, "startSize": 0.18,
                "startColor": [1.0, 0.55, 0.15, 0.8], "emissionRate": 50, "coneAngle": 20, "maxParticles": 80}]),
            light("Glow", [0, 0.8, 0], [1.0, 0.5, 0.2], 0.9, 4.0, 0.5, 8)])
    if kind == "plinth":
        stone = level.mat("stone")
        return obj(name, pos, None, [
            {"type": "BoxCollider", "center": [0, 0.55, 0], "size": [0.5, 1.1, 0.5], "navigationStatic": True},
            {"type": "AudioSource", "clip": SND + "door_unlock.ogg", "playOnAwake": False, "spatialBlend": 1},
            {"type": "InvolveTotem", "_totem": f"Obstacles/{name}/Set"}], [
            box("Pillar", [0, 0.5, 0], [0.45, 1.0, 0.45], stone, collide=False),
            obj("Set", [0, 1.0, 0], None, None, [sphere("Statue", [0, 0.14, 0], 0.06, stone, 10, scale=[1, 1.8, 1])])])
    if kind == "glass":
        return obj(name, pos, [0, 90, 0], [
            {"type": "BoxCollider", "center": [0, 0.9, 0], "size": [0.9, 1.8, 0.5], "navigationStatic": True},
            {"type": "AudioSource", "clip": SND + "glass_break.ogg", "playOnAwake": False, "spatialBlend": 1},
            {"type": "InvolveGlassObstacle", "_window": f"Obstacles/{name}/Shards"}], [
            box("Cabinet", [0, 0.4, 0], [0.9, 0.8, 0.5], th.WOOD_DARK, collide=False),
            box("Pane", [0, 1.25, 0], [0.86, 0.9, 0.46], EXTRA_MATERIALS["glass"], collide=False),
            obj("Shards", [0, 1.2, 0], None, [{
                "type": "ParticleSystem", "startLifetime": 0.8, "startSpeed": 1.6, "startSize": 0.04,
                "startColor": [0.8, 0.9, 1.0, 0.8], "emissionRate": 80, "coneAngle": 80, "maxParticles": 60}],
                active=False)])
    if kind == "trappoint":
        return obj(name, pos, None, [
            {"type": "BoxCollider", "center": [0, 0.05, 0], "size": [0.7, 0.1, 0.7]},
            {"type": "AudioSource", "clip": "sounds/enemy/trap_snap.ogg", "playOnAwake": False, "spatialBlend": 1},
            {"type": "InvolveTotem", "_totem": f"Obstacles/{name}/Set"}], [
            box("Chalk", [0, 0.004, 0], [0.6, 0.006, 0.6], {"color": [0.6, 0.58, 0.5], "emission": [0.05, 0.05, 0.04]},
                collide=False, rot=[0, 45, 0]),
            obj("Set", None, None, None, [cyl("Jaws", [0, 0.03, 0], 0.22, 0.05, {"color": [0.3, 0.22, 0.16], "specular": 0.5},
                                              16)])], layer=2)
    if kind == "window":
        return obj(name, [pos[0], pos[1], pos[2]], [0, 90, 0], [
            {"type": "BoxCollider", "center": [0, 1.0, 0], "size": [1.2, 0.6, 0.2]},
            {"type": "InvolveComponent"}], [
            box("BrokenRail", [0, 1.0, 0], [1.1, 0.06, 0.1], th.WOOD, collide=False, rot=[0, 0, 12])])
    raise SystemExit(f"level: no obstacle kind '{kind}'")


def triggers(level):
    out = []
    for t in level.d["triggers"]:
        x, z = t["at"]
        size = t["size"]
        c = [x, level.floor_y(t["room"]) + size[1] / 2, z]
        kind = t["kind"]
        if kind == "event":
            comps = [{"type": "EventTrigger", "_trackName": t.get("track", "Player")}]
        elif kind == "opendoor":
            comps = [{"type": "TriggerOpenDoor", "_trackName": "Player", "_involveComponent": f"Doors/{t['door']}"}]
        elif kind == "audio":
            comps = [{"type": "AudioSource", "playOnAwake": False, "spatialBlend": 1},
                     {"type": "AudioTrigger", "_audioClip": SND + t["clip"], "_playOnce": t.get("once", False)}]
        elif kind == "lightoff":
            comps = [{"type": "AudioSource", "playOnAwake": False},
                     {"type": "LightOffDorClose", "_audioClip": SND + "light_switch.ogg",
                      "_light": f"Triggers/{t['name']}/ScareLight", "_door": f"Doors/{t['door']}", "_playOnce": True}]
        elif kind == "music":
            comps = [{"type": "MusicTrigger", "_music": t["clip"]}]
        elif kind == "globalmusic":
            comps = [{"type": "GlobalMusicTrigger", "_music": t["clip"]}]
        elif kind == "none":
            comps = []
        else:
            raise SystemExit(f"level: no trigger kind '{kind}'")
        o = th.trigger(t["name"], c, size, comps)
        if kind == "lightoff":
            lx, ly, lz = t["light"]
            fy = level.floor_y(t["room"])
            o["children"] = [light("ScareLight", [lx - c[0], fy + ly - c[1], lz - c[2]], [0.75, 0.85, 1.0], 2.0, 5.0)
                             | {"active": False}]
        if t.get("inactive"):
            o["active"] = False
        out.append(o)
    return obj("Triggers", None, None, None, out)


# ---------------------------------------------------------------- lights

def room_lights(level, r):
    out = []
    fy, cy = level.floor_y(r["name"]), level.ceil_y(r["name"])
    scale = level.d.get("lightScale", 1.0)
    for i, l in enumerate(r.get("lights", [])):
        l = dict(l, intensity=l["intensity"] * scale, range=l["range"] * level.d.get("lightRangeScale", 1.0))
        x, z = l["at"]
        col = tuple(l.get("color", [1.0, 0.7, 0.42]))
        kind = l["kind"]
        name = f"{r['name']}{kind.capitalize()}{i}"
        if kind in ("ceiling", "bulb"):
            out.append(th.ceiling_lamp(name, [x, cy - (0.6 if kind == "ceiling" else 0.4), z], l["intensity"], l["range"],
                                       col, l.get("flicker", 0.2), dust=kind == "ceiling"))
        elif kind == "chandelier":
            y = fy + l["height"]
            kids = [cyl("Chain", [0, (cy - y) / 2, 0], 0.01, cy - y, th.IRON, 6),
                    cyl("Ring", [0, 0, 0], 0.45, 0.05, th.BRASS, 18)]
            for k in range(6):
                a = 2 * math.pi * k / 6
                kids.append(sphere(f"Flame{k}", [0.42 * math.cos(a), 0.1, 0.42 * math.sin(a)], 0.02,
                                   {"color": [0, 0, 0], "emission": [4.0, 2.4, 1.0]}, 8, scale=[1, 2, 1]))
            kids.append(light("Light", [0, -0.1, 0], col, l["intensity"], l["range"], l.get("flicker", 0.15), 3))
            out.append(obj(name, [x, y, z], None, None, kids))
        elif kind == "sconce":
            y = fy + l["height"]
            out.append(obj(name, [x, y, z], None, None, [
                sphere("Bulb", [0, 0, 0], 0.05, {"color": [1, 1, 1], "emission": [2.0, 1.4, 0.8]}, 10),
                light("Light", [0, -0.05, 0], col, l["intensity"], l["range"], l.get("flicker", 0.2), 5)]))
        elif kind == "moon":
            out.append(light(name, [x, fy + l["height"], z], col, l["intensity"], l["range"]))
        else:
            raise SystemExit(f"level: no light kind '{kind}'")
    return out


def reflection(level, r):
    """A probe for a polished floor at height 0: ProbeRef keeps it mirrored under the camera."""
    if level.floor_y(r["name"]) != 0.0:
        raise SystemExit(f"level: room '{r['name']}' reflects, but only a floor at height 0 can")
    probe = {"type": "ReflectionProbe", "mirrorHeight": 0.0, **r["reflection"]}
    return obj(f"{r['name']}Reflection", [(r["x"][0] + r["x"][1]) / 2, 0.0, (r["z"][0] + r["z"][1]) / 2], None,
               [probe, {"type": "ProbeRef"}])


# ---------------------------------------------------------------- points

def point(level, p):
    x, z = p["at"]
    y = level.floor_y(p["room"]) + p.get("height", 0.0)
    return obj(p["name"], [x, y, z], [0, p.get("yaw", 0), 0])


def way_points(level):
    groups = []
    for gname, g in level.d["wayPoints"].items():
        kids = [obj(f"P{i + 1}", [x, level.floor_y(room), z]) for i, (room, x, z) in enumerate(g["points"])]
        groups.append(obj(gname, None, None, None, kids))
    return obj("EnemyWayPoints", None, None, None, groups)


# ---------------------------------------------------------------- the scene

def templates(level, player_at, player_yaw, templates_dir):
    out = []
    for t in level.d["templates"]:
        name = t["template"]
        if not os.path.exists(os.path.join(templates_dir, name + ".json")):
            if t.get("optional"):
                level.warnings.append(f"template '{name}' is not there yet; skipped")
                continue
            raise SystemExit(f"level: template '{name}' is missing")
        entry = {k: v for k, v in t.items() if k not in ("optional", "note")}
        if name == "Player":
            entry["position"], entry["rotation"] = r3(player_at), [0, player_yaw, 0]
        else:
            entry = wire_chapters(level, entry, templates_dir)
        out.append(entry)
    return out


def part_of(target):
    """A chapter field naming pick-ups becomes quest pick-up parts; other targets stay references,
    and so does a target written {"ref": path} (a pick-up the chapter holds as a component)."""
    if isinstance(target, dict):
        return target["ref"]
    if isinstance(target, list):
        return [part_of(t) for t in target] if all(t.startswith("Items/") for t in target) else target
    return {"SceneObject": target} if target.startswith("Items/") else target


def chapter_fields(level, comp):
    """The building's objects for one chapter component: door-and-key fields ("X" with "X.key")
    become door-key parts with the key's hint, objects used with a pick-up ("X" with
    "X.required") use parts with its hint, a main door with the object it needs ("X" with
    "X.pickUp") a main-door part, pick-ups become pick-up parts; what the template says of a part
    (voices, button pictures) stays."""
    fields = level.d["chapterFields"].get(comp["type"], {})
    out = {}
    for name, target in fields.items():
        if "." in name:
            continue
        key = fields.get(name + ".key")
        needs = fields.get(name + ".pickUp")
        if key:
            part = dict(comp.get(name, {}))
            part.update({"SceneInvolve": target, "KeyObject": key,
                         "NecessarySprites": "Hints/" + key.split("/")[-1]})
            out[name] = part
        elif fields.get(name + ".required"):
            required = fields[name + ".required"]
            part = dict(comp.get(name, {}))
            part.update({"SceneInvolve": target, "RequiredObject": required,
                         "NecessarySprites": "Hints/" + required.split("/")[-1]})
            out[name] = part
        elif needs:
            out[name] = {"PickUp": {"SceneObject": needs}, "_mainDoor": target}
        else:
            out[name] = part_of(target)
    return out


CHAPTERS = {"ChapterOne": "One", "ChapterTwo": "Two", "ChapterThree": "Three", "ChapterFourth": "Four",
            "ChapterFive": "Five"}


def check_shared(level):
    """Every object two chapters' fields point at is listed under "shared" with those chapters,
    so whoever changes one chapter sees which others lean on the same object."""
    touched = {}
    for comp, chapter in CHAPTERS.items():
        for name, target in level.d["chapterFields"].get(comp, {}).items():
            for t in target if isinstance(target, list) else [target]:
                t = t.get("ref") if isinstance(t, dict) else t
                if isinstance(t, str) and "/" in t:
                    touched.setdefault(t, set()).add(chapter)
    listed = {s["object"]: set(s["chapters"]) for s in level.d.get("shared", [])}
    for path, chapters in sorted(touched.items()):
        if len(chapters) > 1 and not chapters <= listed.get(path, set()):
            raise SystemExit(f"level: {path} is used by chapters {sorted(chapters)}; list it under 'shared' with them")


def wire_chapters(level, entry, templates_dir):
    """Lays the chapterFields over the chapters and systems of a template placed in the scene."""
    with open(os.path.join(templates_dir, entry["template"] + ".json"), encoding="utf-8") as f:
        tpl = json.load(f)

    def walk(node, over):
        for comp in node.get("components", []):
            if comp["type"] in level.d["chapterFields"]:
                over.setdefault("components", []).append({"type": comp["type"], **chapter_fields(level, comp)})
        for child in node.get("children", []):
            if "name" not in child:
                continue
            sub = {"name": child["name"]}
            walk(child, sub)
            if len(sub) > 1:
                over.setdefault("children", []).append(sub)

    walk(tpl, entry)
    return entry


def build(level, templates_dir):
    d = level.d
    check_shared(level)
    objects = [dict(s) for s in d["systems"]]
    objects.append(obj("Mood", None, None, [{"type": "RenderSettings", **d["mood"]}]))
    stair_obj = stairs(level)
    house = [room_shell(level, r) for r in d["rooms"]]
    objects.append(obj("House", None, None, None, house + [stair_obj]))
    objects.append(doors(level))
    objects.append(obj("Keypads", None, None, None, [keypad(level, k) for k in d["keypads"]]))
    objects.append(obj("Codes", None, None, None, [
        obj(k["code"], None, None, [{"type": "NumbericCodeGenerator", "numbersCount": 6}]) for k in d["keypads"]]))
    items, hints = pickups(level)
    objects += [items, hints, chapter_locks(level)]
    objects.append(obj("Obstacles", None, None, None, [obstacle(level, o) for o in d["obstacles"]]))
    objects.append(obj("Furniture", None, None, None, [furniture(level, f) for f in d["furniture"]]))
    lights = []
    for r in d["rooms"]:
        lights += room_lights(level, r)
    objects.append(obj("Lights", None, None, None, lights))
    objects.append(obj("Reflections", None, None, None, [reflection(level, r) for r in d["rooms"] if r.get("reflection")]))
    objects.append(triggers(level))
    objects.append(obj("Points", None, None, None, [point(level, p) for p in d["points"]]))
    objects.append(way_points(level))
    objects.append(obj("NavigationSettings", None, None, [{"type": "NavigationSettings", **d["navigation"]}]))

    pts = {p["name"]: p for p in d["points"]}
    start = pts["PlayerStart"]
    player_at = [start["at"][0], level.floor_y(start["room"]), start["at"][1]]
    objects += templates(level, player_at, start.get("yaw", 0), templates_dir)
    es = pts["EnemyStart"]
    first = "ChapterOneDefault"
    objects.append({"template": "Enemy", "position": r3([es["at"][0], level.floor_y(es["room"]), es["at"][1]]),
                    "rotation": [0, es.get("yaw", 0), 0],
                    "components": [{"type": "EnemyController", "_player": "Player",
                                    "_wayPoints": [f"EnemyWayPoints/{first}/P{i + 1}"
                                                   for i in range(len(d["wayPoints"][first]["points"]))]}]})
    return {"objects": objects}


def route_world_sounds(objs):
    """Every source the building itself adds plays through the effects mixer's world group, so the
    effects switch and the mix reach it; templates route their own."""
    for o in objs:
        for c in o.get("components", []):
            if c.get("type") == "AudioSource" and "outputAudioMixerGroup" not in c:
                c["outputAudioMixerGroup"] = th.WORLD
        route_world_sounds(o.get("children", []))


def main():
    level_path = os.path.join(ROOT, "content", "levels", "building.json")
    with open(level_path, encoding="utf-8") as f:
        level = Level(json.load(f))
    out = os.path.join(ROOT, "content", "scenes", "SC_Game.json")
    scene = build(level, os.path.join(ROOT, "content", "templates"))
    route_world_sounds(scene["objects"])
    if len(sys.argv) == 8 and sys.argv[1] == "--view":
        x, y, z, yaw, pitch = (float(a) for a in sys.argv[2:7])
        for o in scene["objects"]:
            if o.get("template") == "Player":
                o["position"], o["rotation"] = [x, y, z], [0, yaw, 0]
                o["children"] = [{"name": "Camera", "rotation": [pitch, 0, 0]}]
        out = sys.argv[7]
    for w in level.warnings:
        print("warning:", w, file=sys.stderr)
    frame_path = os.path.join(ROOT, "content", "meshes", "DoorFrameWide.json")
    frame = json.dumps(frame_mesh(level.door_w, level.door_h), separators=(",", ":")) + "\n"
    text = th.dumps(scene) + "\n"
    if len(sys.argv) == 2 and sys.argv[1] == "--check":
        stale = [p for p, t in ((out, text), (frame_path, frame))
                 if not os.path.exists(p) or open(p, encoding="utf-8").read() != t]
        for p in stale:
            print(f"{os.path.relpath(p, ROOT)} is not what content/levels/building.json makes: "
                  "run tools/make-building.py", file=sys.stderr)
        sys.exit(1 if stale else 0)
    if out.endswith("SC_Game.json"):
        with open(frame_path, "w") as f:
            f.write(frame)
    with open(out, "w", encoding="utf-8") as f:
        f.write(text)
    print(out)


if __name__ == "__main__":
    main()

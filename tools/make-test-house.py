#!/usr/bin/env python3
"""Writes content/scenes/TestHouse.json: a small two-storey house with every kind of world object,
for scripted runs, screenshots and benchmarks. Run from anywhere; stdlib only.

Ground floor: the living room (west, the start), the hall, the study (east) and the stairwell
beside the study; upstairs the bedroom above the study. Floors sit at 1.2 and 4.6 so both the
player's and the enemy's floor bands count them as floors 1 and 2.
"""
import json
import math
import os
import sys

G = 1.2  # ground floor top
U = 4.6  # upper floor top
H1 = 3.1  # ground storey, floor to ceiling
H2 = 3.0  # upper storey
T = 0.2  # wall thickness
DOOR_W, DOOR_H = 0.9, 2.1  # the frame mesh's opening

SND = "sounds/world/"
# Every sound of the house plays through the effects mixer's world group.
WORLD = {"mixer": "Mixers/Effects", "group": "Master/World"}

# Materials in the game room's look.
WALLPAPER = {"texture": "textures/wallpaper.png", "color": [0.78, 0.74, 0.68], "specular": 0.05}
WALLPAPER_DIM = {"texture": "textures/wallpaper.png", "color": [0.62, 0.6, 0.56], "specular": 0.05}
PLASTER = {"texture": "textures/plaster.png", "color": [0.66, 0.64, 0.6], "specular": 0.0}
PLANKS = {"texture": "textures/floor_planks.png", "color": [0.8, 0.72, 0.65], "specular": 0.25}
WOOD = {"texture": "textures/dark_wood.png", "color": [0.55, 0.42, 0.34], "specular": 0.2}
WOOD_DARK = {"texture": "textures/dark_wood.png", "color": [0.42, 0.3, 0.24], "specular": 0.2}
LEAF_WOOD = {"texture": "textures/dark_wood.png", "color": [0.5, 0.36, 0.28], "specular": 0.2}
FABRIC_RED = {"texture": "textures/fabric.png", "color": [0.45, 0.16, 0.12], "specular": 0.02}
FABRIC_PALE = {"texture": "textures/fabric.png", "color": [0.8, 0.78, 0.72], "specular": 0.02}
BRASS = {"color": [0.75, 0.55, 0.25], "specular": 0.9}
IRON = {"color": [0.22, 0.21, 0.2], "specular": 0.6}
CARDBOARD = {"texture": "textures/fabric.png", "color": [0.5, 0.38, 0.24], "specular": 0.05}
PAPER = {"texture": "textures/plaster.png", "color": [0.86, 0.82, 0.7], "specular": 0.02}


def r3(v):
    return [round(float(x), 4) for x in v]


def obj(name, pos=None, rot=None, comps=None, children=None, **extra):
    o = {"name": name}
    if pos is not None:
        o["position"] = r3(pos)
    if rot is not None:
        o["rotation"] = r3(rot)
    o.update(extra)
    if comps:
        o["components"] = comps
    if children:
        o["children"] = children
    return o


def renderer(mat, uv=None):
    c = {"type": "MeshRenderer"}
    c.update(mat)
    if uv is not None:
        c["textureScale"] = r3(uv)
    return c


def box(name, center, size, mat, collide=True, nav=True, uv=None, rot=None, scale=None):
    """A textured box; solid and walkable for the navigation mesh unless told otherwise."""
    comps = [{"type": "MeshFilter", "primitive": "Box", "size": r3(size)}]
    if mat is not None:
        comps.append(renderer(mat, uv))
    if collide:
        col = {"type": "BoxCollider", "size": r3(size)}
        if nav:
            col["navigationStatic"] = True
        comps.append(col)
    o = obj(name, center, rot, comps)
    if scale is not None:
        o["scale"] = r3(scale)
    return o


def cyl(name, center, radius, height, mat, segments=12, collide=False):
    comps = [{"type": "MeshFilter", "primitive": "Cylinder", "radius": radius, "height": height,
              "segments": segments}, renderer(mat)]
    if collide:
        comps.append({"type": "BoxCollider", "size": r3([2 * radius, height, 2 * radius]),
                      "navigationStatic": True})
    return obj(name, center, None, comps)


def sphere(name, center, radius, mat, segments=12, scale=None):
    o = obj(name, center, None, [{"type": "MeshFilter", "primitive": "Sphere", "radius": radius,
                                   "segments": segments}, renderer(mat)])
    if scale is not None:
        o["scale"] = r3(scale)
    return o


def light(name, pos, color, intensity, rng, flicker=0.0, speed=0.0, extra=None):
    c = {"type": "Light", "color": r3(color), "intensity": intensity, "range": rng}
    if flicker:
        c["flickerAmount"] = flicker
        c["flickerSpeed"] = speed
    if extra:
        c.update(extra)
    return obj(name, pos, None, [c])


def wall_uv(length, height):
    return [max(0.3, length / 1.25), max(0.3, height / 1.17)]


def wall(name, axis, at, start, end, y0, y1, mat, openings=()):
    """A wall along `axis` ('x' or 'z') on the line `at`, from `start` to `end`, with door
    openings given as (centre, width, height above y0). Returns its pieces."""
    pieces = []
    cuts = sorted(openings)
    cursor = start
    height = y1 - y0

    def piece(label, a, b, ya, yb):
        length = b - a
        if length <= 0.001 or yb - ya <= 0.001:
            return
        mid = (a + b) / 2
        cy = (ya + yb) / 2
        if axis == "x":
            center, size = [mid, cy, at], [length, yb - ya, T]
        else:
            center, size = [at, cy, mid], [T, yb - ya, length]
        pieces.append(box(label, center, size, mat, uv=wall_uv(length, yb - ya)))

    for i, (c, w, h) in enumerate(cuts):
        piece(f"{name}{i}", cursor, c - w / 2, y0, y1)
        piece(f"{name}Over{i}", c - w / 2, c + w / 2, y0 + h, y1)
        cursor = c + w / 2
    piece(f"{name}{len(cuts)}", cursor, end, y0, y1)
    if len(pieces) == 1:
        pieces[0]["name"] = name
    return pieces


def floor(name, x0, x1, z0, z1, top, mat=PLANKS, thick=0.1):
    sx, sz = x1 - x0, z1 - z0
    return box(name, [(x0 + x1) / 2, top - thick / 2, (z0 + z1) / 2], [sx, thick, sz], mat,
               uv=[sx / 1.2, sz / 1.0])


def ceiling(name, x0, x1, z0, z1, bottom, thick=0.1):
    sx, sz = x1 - x0, z1 - z0
    # Not walkable: the enemy has no business on the roof.
    return box(name, [(x0 + x1) / 2, bottom + thick / 2, (z0 + z1) / 2], [sx, thick, sz], PLASTER,
               nav=False, uv=[sx / 2, sz / 2])


def skirting(name, axis, at, start, end, y, side):
    """A skirting board on the room side (`side` = +1/-1 along the wall's normal)."""
    length = end - start
    off = side * (T / 2 + 0.015)
    if axis == "x":
        center, size = [(start + end) / 2, y + 0.06, at + off], [length, 0.12, 0.03]
    else:
        center, size = [at + off, y + 0.06, (start + end) / 2], [0.03, 0.12, length]
    return box(name, center, size, WOOD, collide=False)


# ---------------------------------------------------------------- doors and locks

def door(name, pos, yaw, *, jam=False, lock=None, lock_point=None, sounds=True):
    """A door in its frame on a hinge at the opening's +x edge (local); the leaf swings towards
    local +z on the swing clip. The leaf carries the nav-mesh carver, so a closed door blocks
    paths and an open one leaves the doorway free."""
    leaf_children = [
        sphere("KnobFront", [-0.34, -0.04, -0.05], 0.032, BRASS, 16),
        sphere("KnobBack", [-0.34, -0.04, 0.05], 0.032, BRASS, 16),
        box("PanelTop", [0, 0.5, -0.026], [0.66, 0.7, 0.01], WOOD_DARK, collide=False),
        box("PanelBottom", [0, -0.5, -0.026], [0.66, 0.8, 0.01], WOOD_DARK, collide=False),
    ]
    if lock_point is not None:
        leaf_children.append(obj("LockPoint", lock_point, None, None,
                                 [lock] if lock is not None else None))
    leaf = obj("Leaf", [-0.44, 1.04, 0], None, [
        {"type": "MeshFilter", "primitive": "Box", "size": [0.88, 2.06, 0.045]},
        renderer(LEAF_WOOD, [1, 2]),
        {"type": "BoxCollider", "size": [0.88, 2.06, 0.045]},
        {"type": "NavMeshObstacle", "size": [0.9, 2.1, 0.12], "carving": True},
    ], leaf_children)
    involve = {"type": "InvolveDoor"}
    if sounds:
        involve["_openDoorAudio"] = SND + "door_open.ogg"
        involve["_closeDoorAudio"] = SND + "door_close.ogg"
    if jam:
        involve["jam"] = True
    if lock_point is not None:
        involve["_lockSpawnPoint"] = f"Doors/{name}/Hinge/Leaf/LockPoint"
    comps = [
        {"type": "Animation", "clip": "animation/world/door_swing.json", "playAutomatically": False},
        {"type": "AudioSource", "outputAudioMixerGroup": WORLD, "playOnAwake": False, "spatialBlend": 1, "maxDistance": 14},
        involve,
    ]
    return obj(name, pos, [0, yaw, 0], comps, [
        obj("Frame", [0, 0, 0], None, [{"type": "MeshFilter", "primitive": "Mesh",
                                         "mesh": "meshes/DoorFrame.json"}, renderer(WOOD)]),
        obj("Hinge", [0.45, 0, 0], None, None, [leaf]),
    ])


# ---------------------------------------------------------------- furniture and props

def solid(center, size):
    """One box for a whole piece of furniture: the capsule and the nav mesh need no more than
    its outline, and a single box is much cheaper to slide along than its legs."""
    return {"type": "BoxCollider", "center": r3(center), "size": r3(size), "navigationStatic": True}


def table(name, pos, yaw, extra=(), size=(1.3, 0.78, 0.75)):
    w, h, d = size
    legs = [box(f"Leg{i}", [sx * (w / 2 - 0.07), (h - 0.04) / 2, sz * (d / 2 - 0.07)],
                [0.06, h - 0.04, 0.06], WOOD, collide=False)
            for i, (sx, sz) in enumerate([(-1, -1), (1, -1), (-1, 1), (1, 1)])]
    top = box("Top", [0, h - 0.025, 0], [w, 0.05, d], WOOD, collide=False)
    return obj(name, pos, [0, yaw, 0], [solid([0, h / 2, 0], [w, h, d])], [top] + legs + list(extra))


def chair(name, pos, yaw):
    parts = [box("Seat", [0, 0.45, 0], [0.45, 0.04, 0.45], WOOD, collide=False),
             box("Back", [0, 0.74, -0.21], [0.45, 0.55, 0.04], WOOD, collide=False)]
    parts += [box(f"Leg{i}", [sx * 0.2, 0.22, sz * 0.2], [0.04, 0.44, 0.04], WOOD, collide=False)
              for i, (sx, sz) in enumerate([(-1, -1), (1, -1), (-1, 1), (1, 1)])]
    return obj(name, pos, [0, yaw, 0], [solid([0, 0.51, 0], [0.46, 1.02, 0.46])], parts)


def shelf(name, pos, yaw, width=1.0, height=1.8, depth=0.32, boards=4, extra=()):
    parts = [box("SideL", [-width / 2 + 0.02, height / 2, 0], [0.04, height, depth], WOOD_DARK, collide=False),
             box("SideR", [width / 2 - 0.02, height / 2, 0], [0.04, height, depth], WOOD_DARK, collide=False),
             box("Back", [0, height / 2, depth / 2 - 0.01], [width, height, 0.02], WOOD_DARK,
                 collide=False)]
    for i in range(boards):
        y = 0.06 + i * (height - 0.1) / (boards - 1)
        parts.append(box(f"Board{i}", [0, y, 0], [width - 0.08, 0.03, depth - 0.02], WOOD_DARK, collide=False))
    extra = [dict(e) for e in extra]
    for e in extra:  # what stands on the shelves is inside its box already
        e["components"] = [c for c in e.get("components", []) if c["type"] != "BoxCollider"]
    return obj(name, pos, [0, yaw, 0], [solid([0, height / 2, 0], [width, height, depth])], parts + extra)


def crate(name, pos, size, yaw=0, mat=CARDBOARD):
    return box(name, [pos[0], pos[1] + size[1] / 2, pos[2]], size, mat, rot=[0, yaw, 0])


def bottle(name, pos, color=(0.25, 0.4, 0.3), h=0.25):
    return cyl(name, [pos[0], pos[1] + h / 2, pos[2]], 0.035, h,
               {"color": [color[0], color[1], color[2], 0.55], "specular": 0.9}, 16)


def candle(name, pos, light_range=2.2, intensity=0.5):
    x, y, z = pos
    return obj(name, [x, y, z], None, None, [
        cyl("Wax", [0, 0.07, 0], 0.025, 0.14, {"color": [0.85, 0.8, 0.65], "specular": 0.3}),
        sphere("Flame", [0, 0.155, 0], 0.011, {"color": [0, 0, 0], "emission": [4.0, 2.2, 0.8]}, 8,
               scale=[1, 2.2, 1]),
        light("Light", [0, 0.2, 0], [1.0, 0.58, 0.28], intensity, light_range, 0.4, 9),
    ])


def ceiling_lamp(name, pos, intensity=0.9, rng=4.2, color=(1.0, 0.7, 0.42), flicker=0.3, dust=True):
    kids = [
        cyl("Cord", [0, 0.3, 0], 0.006, 0.5, {"color": [0.05, 0.05, 0.05]}, 6),
        cyl("Socket", [0, 0.03, 0], 0.03, 0.07, {"color": [0.2, 0.17, 0.14], "specular": 0.6}),
        sphere("Bulb", [0, -0.05, 0], 0.05, {"color": [1, 1, 1], "emission": [2.4, 1.6, 0.8]}, 16),
        light("Light", [0, -0.12, 0], color, intensity, rng, flicker, 4),
    ]
    if dust:
        kids.append(obj("Dust", [0, -0.2, 0], [90, 0, 0], [{
            "type": "ParticleSystem", "startLifetime": 9, "startSpeed": 0.07, "startSize": 0.03,
            "startColor": [1.0, 0.9, 0.7, 0.4], "emissionRate": 5, "coneAngle": 70,
            "maxParticles": 60}]))
    return obj(name, pos, None, None, kids)


def pickup(name, pos, item, mesh, collider, sound="pickup.ogg", extra_comps=(), children=()):
    comps = [
        {"type": "BoxCollider", "size": r3(collider)},
        {"type": "AudioSource", "outputAudioMixerGroup": WORLD, "clip": SND + sound, "playOnAwake": False},
        {"type": "PickUpComponent", "_item": item},
    ] + list(extra_comps)
    return obj(name, pos, None, comps, list(mesh) + list(children))


def item(name, kind, icon, en, ru):
    return {"_name": name, "_itemType": kind, "_icon": f"sprites/items/{icon}.png",
            "_descriptionEn": en, "_descriptionRu": ru}


def key_mesh(mat=BRASS):
    return [cyl("Shaft", [0.0, 0.008, 0.02], 0.006, 0.09, mat, 8) | {"rotation": [90, 0, 0]},
            sphere("Bow", [0, 0.008, -0.04], 0.018, mat, 10, scale=[1, 0.35, 1]),
            box("Bit", [0.008, 0.008, 0.055], [0.016, 0.006, 0.02], mat, collide=False)]


def note_mesh():
    return [box("Paper", [0, 0.002, 0], [0.14, 0.004, 0.1], PAPER, collide=False, rot=[0, 8, 0])]


def hint(name, icon):
    """The missing-item hint the play screen shows on a refusal."""
    return obj(name, None, None, [{"type": "SpriteAnimationController", "Animations": [
        {"Name": name, "Frames": [f"sprites/items/{icon}.png"], "FPS": 2, "Loop": False}]}])


def audio_cue(name, clip):
    """An audio source other objects' scene events play by calling its "Play"."""
    return obj(name, None, None, [
        {"type": "AudioSource", "outputAudioMixerGroup": WORLD, "playOnAwake": False, "spatialBlend": 1, "maxDistance": 10},
        {"type": "AudioTrigger", "_audioClip": SND + clip}])


def trigger(name, center, size, comps):
    return obj(name, center, None, [{"type": "BoxCollider", "size": r3(size), "isTrigger": True}] + comps)


# ---------------------------------------------------------------- the house

def build():
    objects = []
    objects.append(obj("Mood", None, None, [{"type": "RenderSettings",
                                             "ambientColor": [0.012, 0.011, 0.016],
                                             "fogColor": [0.005, 0.005, 0.008],
                                             "fogDensity": 0.1}]))

    # Grid lines of the walls.
    XW, XA, XB, XS, XE = 0.0, 5.0, 7.0, 12.0, 13.6
    ZS, ZN = 0.0, 7.0
    h = T / 2
    gtop = G + H1 + 0.05  # ground walls run into the slab
    utop = U + H2 + 0.05

    # Openings (centre along the wall, width, height).
    d_living = (5.6, DOOR_W, DOOR_H)   # x = 5, living room -> hall: locked, key
    d_study = (1.6, DOOR_W, DOOR_H)    # x = 7, hall -> study: padlock
    d_front = (6.0, DOOR_W, DOOR_H)    # z = 0, hall -> outside: jammed
    d_stair = (0.7, DOOR_W, DOOR_H)    # x = 12, study -> stairwell: keypad
    d_bed = (6.2, DOOR_W, DOOR_H)      # x = 12 upstairs, landing -> bedroom

    house = []
    # Floors, one per space so lamps light their own room.
    house.append(floor("FloorLiving", XW, XA, ZS, ZN, G))
    house.append(floor("FloorHall", XA, XB, ZS, ZN, G, {**PLANKS, "color": [0.7, 0.64, 0.6]}))
    house.append(floor("FloorStudy", XB, XS, ZS, ZN, G))
    house.append(floor("FloorStairs", XS, XE, ZS, ZN, G, {**PLANKS, "color": [0.66, 0.6, 0.55]}))
    # Bedroom floor is the study's ceiling slab; the plaster skin below it shows in the study.
    house.append(floor("FloorBedroom", XB, XS, ZS, ZN, U, thick=0.3))
    house.append(ceiling("CeilingLiving", XW, XA, ZS, ZN, G + H1))
    house.append(ceiling("CeilingHall", XA, XB, ZS, ZN, G + H1))
    house.append(box("CeilingStudy", [(XB + XS) / 2, G + H1 - 0.006, (ZS + ZN) / 2],
                     [XS - XB, 0.01, ZN - ZS], PLASTER, collide=False, uv=[2.5, 3.5]))
    house.append(ceiling("CeilingBedroom", XB, XS, ZS, ZN, U + H2))
    house.append(ceiling("CeilingStairs", XS, XE, ZS, ZN, U + H2))

    walls = []
    # Outer walls.
    walls += wall("South", "x", ZS, XW - h, XE + h, G - 0.1, gtop, WALLPAPER, [d_front])
    walls += wall("North", "x", ZN, XW - h, XE + h, G - 0.1, gtop, WALLPAPER)
    walls += wall("West", "z", XW, ZS + h, ZN - h, G - 0.1, gtop, WALLPAPER)
    walls += wall("East", "z", XE, ZS + h, ZN - h, G - 0.1, utop, WALLPAPER_DIM)
    walls += wall("SouthUp", "x", ZS, XB - h, XE + h, gtop, utop, WALLPAPER)
    walls += wall("NorthUp", "x", ZN, XB - h, XE + h, gtop, utop, WALLPAPER)
    # Inner walls.
    walls += wall("LivingHall", "z", XA, ZS + h, ZN - h, G - 0.1, gtop, WALLPAPER, [d_living])
    walls += wall("HallStudy", "z", XB, ZS + h, ZN - h, G - 0.1, gtop, WALLPAPER_DIM, [d_study])
    walls += wall("StudyStairs", "z", XS, ZS + h, ZN - h, G - 0.1, gtop, WALLPAPER, [d_stair])
    walls += wall("BedroomWest", "z", XB, ZS + h, ZN - h, gtop, utop, WALLPAPER)
    walls += wall("BedroomStairs", "z", XS, ZS + h, ZN - h, gtop - 0.3, utop, WALLPAPER,
                  [(d_bed[0], DOOR_W, DOOR_H + (U - (gtop - 0.3)))])
    # Skirting boards in the rooms.
    walls += [
        skirting("SkirtLivingS", "x", ZS, XW + h, XA - h, G, 1),
        skirting("SkirtLivingN", "x", ZN, XW + h, XA - h, G, -1),
        skirting("SkirtLivingW", "z", XW, ZS + h, ZN - h, G, 1),
        skirting("SkirtStudyN", "x", ZN, XB + h, XS - h, G, -1),
        skirting("SkirtStudyS", "x", ZS, XB + h, XS - h, G, 1),
        skirting("SkirtBedroomN", "x", ZN, XB + h, XS - h, U, -1),
        skirting("SkirtBedroomS", "x", ZS, XB + h, XS - h, U, 1),
        skirting("SkirtBedroomW", "z", XB, ZS + h, ZN - h, U, 1),
    ]

    # The stairs: fifteen solid steps up the stairwell, then the landing at the bedroom door.
    stairs = []
    n, rise, run, z0 = 15, (U - G) / 16, 0.28, 1.3
    sx0, sx1 = XS + h, XE - h
    for i in range(n):
        top = G + rise * (i + 1)
        stairs.append(box(f"Step{i}", [(sx0 + sx1) / 2, (G + top) / 2, z0 + run * (i + 0.5)],
                          [sx1 - sx0, top - G, run], WOOD, uv=[1.2, 0.4]))
    land0 = z0 + run * n
    stairs.append(box("Landing", [(sx0 + sx1) / 2, (G + U) / 2, (land0 + ZN - h) / 2],
                      [sx1 - sx0, U - G, ZN - h - land0], PLANKS, uv=[1.2, 1.2]))
    # The stairs fill the well wall to wall; a handrail runs along the study side.
    stairs.append(box("Rail", [XS + h + 0.03, G + 1.0 + 1.6, z0 + run * n / 2],
                      [0.05, 0.05, run * n + 0.1], WOOD, collide=False,
                      rot=[-math.degrees(math.atan2(rise, run)), 0, 0]))
    # The upstairs doorway's sill bridges the wall line between the bedroom slab and the landing.
    house.append(box("SillBedroom", [XS, U - 0.15, d_bed[0]], [T + 0.02, 0.3, DOOR_W], PLANKS))
    house_obj = obj("House", None, None, None, house + [obj("Walls", None, None, None, walls),
                                                        obj("Stairs", None, None, None, stairs)])
    objects.append(house_obj)

    # Doors.
    lock_key = {"template": "Lock", "components": [
        {"type": "InvolveLock", "requiredItem": "Items/Key", "_necessarySpriteAnimation": "Hints/Key",
         "_involveButtonSprite": "sprites/items/key.png",
         "OnInvolve": {"_calls": [{"_target": "Doors/LivingRoomDoor", "_method": "OuterInvolve"}]}}]}
    padlock = {"template": "LockPadlock", "components": [
        {"type": "InvolveLock", "requiredItem": "Items/PadlockKey",
         "_necessarySpriteAnimation": "Hints/PadlockKey"}]}
    doors = [
        door("LivingRoomDoor", [XA, G, d_living[0]], 90, lock=lock_key, lock_point=[0, 0, 0]),
        door("StudyDoor", [XB, G, d_study[0]], 90, lock=padlock, lock_point=[-0.36, 0.25, -0.06]),
        door("FrontDoor", [d_front[0], G, ZS], 180, jam=True),
        door("StairDoor", [XS, G, d_stair[0]], 90, jam=True),
        door("BedroomDoor", [XS, U, d_bed[0]], -90),
    ]
    doors[1]["components"][2]["_lock"] = "Doors/StudyDoor/Hinge/Leaf/LockPoint/Padlock"
    objects.append(obj("Doors", None, None, None, doors))

    # Keypad of the stairwell door, on the study side of the wall; the code is drawn at load.
    keys = []
    layout = ["123", "456", "789", "C0 "]
    for row, line in enumerate(layout):
        for col, label in enumerate(line):
            if label == " ":
                continue
            p = [(col - 1) * 0.065, 0.075 - row * 0.06, -0.018]
            mesh = [{"type": "MeshFilter", "primitive": "Box", "size": [0.05, 0.042, 0.016]},
                    renderer({"color": [0.16, 0.16, 0.15], "specular": 0.5}),
                    {"type": "BoxCollider", "size": [0.056, 0.048, 0.03]}]
            if label == "C":
                keys.append(obj("KeyClear", p, None, mesh + [{"type": "InvolveButton", "OnClick": {
                    "_calls": [{"_target": "Keypad", "_method": "Clear"}]}}]))
            else:
                keys.append(obj(f"Key{label}", p, None, mesh + [{
                    "type": "InvolveCodeLockButton", "buttonText": {"_textEn": label, "_textRu": label},
                    "OnClick": {"_calls": [{"_target": "Keypad", "_method": "OnButtonClick"}]}}]))
    keypad = obj("Keypad", [XS - h, G + 1.35, 1.55], [0, 90, 0], [
        {"type": "CodeLock", "maxCharacters": 6,
         "OnInput": {"_calls": [{"_target": "Keypad/Beep", "_method": "Play"}]},
         "OnFailure": {"_calls": [{"_target": "Keypad/Wrong", "_method": "Play"}]},
         "OnSuccess": {"_calls": [{"_target": "Keypad/Right", "_method": "Play"},
                                  {"_target": "Doors/StairDoor", "_method": "Wedge"},
                                  {"_target": "Doors/StairDoor", "_method": "OuterInvolve"}]}},
        {"type": "CodeSetuper", "lockToSetTo": "Keypad", "generator": "Code"},
    ], [
        box("Plate", [0, 0.02, -0.006], [0.24, 0.34, 0.012], IRON, collide=False),
        box("Screen", [0, 0.135, -0.014], [0.18, 0.045, 0.004],
            {"color": [0.02, 0.05, 0.03], "emission": [0.05, 0.22, 0.1]}, collide=False),
        audio_cue("Beep", "keypad_press.ogg"),
        audio_cue("Wrong", "keypad_wrong.ogg"),
        audio_cue("Right", "keypad_right.ogg"),
    ] + keys)
    objects.append(keypad)
    objects.append(obj("Code", None, None, [{"type": "NumbericCodeGenerator", "numbersCount": 6}]))

    objects.append(obj("Hints", None, None, None, [hint("Key", "key"), hint("PadlockKey", "padlock_key")]))

    # Items lying about.
    note_en = "A torn note. The {0} half of a code reads: {1}"
    note_ru = "Обрывок записки. {0} половина кода: {1}"
    items = [
        pickup("Key", [2.2, G + 0.78, 4.4],
               item("Key", "Key", "key", "An old brass key.", "Старый латунный ключ."),
               key_mesh(), [0.2, 0.08, 0.2]),
        pickup("PadlockKey", [6.45, G + 0.6, 6.55],
               item("PadlockKey", "Key", "padlock_key", "A small key for a padlock.",
                    "Маленький ключ от навесного замка."),
               key_mesh({"color": [0.6, 0.6, 0.62], "specular": 0.9}), [0.2, 0.08, 0.2]),
        pickup("NoteHalf1", [0.55, G + 0.92, 2.3],
               item("NoteHalf1", "PartKeyNote", "note_half_1", "First half of a torn note: {0}...",
                    "Первая половина записки: {0}..."),
               note_mesh(), [0.2, 0.06, 0.16], sound="note_paper.ogg",
               extra_comps=[{"type": "PickupCodeFetcher", "generator": "Code", "startCharacter": 0,
                             "length": 3}],
               children=[obj("Digits", None, None, [{"type": "Text"}])]),
        pickup("NoteHalf2", [9.9, G + 0.8, 6.15],
               item("NoteHalf2", "PartKeyNote", "note_half_2", "Second half of a torn note: ...{0}",
                    "Вторая половина записки: ...{0}"),
               note_mesh(), [0.2, 0.06, 0.16], sound="note_paper.ogg",
               extra_comps=[{"type": "PickupCodeFetcher", "generator": "Code", "startCharacter": 3,
                             "length": 3}],
               children=[obj("Digits", None, None, [{"type": "Text"}])]),
    ]
    objects.append(obj("Items", None, None, None, items))

    furniture = []
    # Living room: the table with the key, a chair, a chest with the first note, a shelf of bottles.
    furniture.append(table("LivingTable", [2.5, G, 4.6], 0, extra=[
        candle("Candle", [0.35, 0.78, 0.1]),
        bottle("Bottle", [-0.5, 0.78, 0.2]),
        bottle("Bottle2", [0.5, 0.78, -0.22], (0.35, 0.22, 0.12), 0.3),
    ]))
    furniture.append(chair("LivingChair", [2.35, G, 3.75], 10))
    furniture.append(chair("LivingChair2", [3.55, G, 5.05], -100))
    furniture.append(obj("Chest", [0.4, G, 2.3], [0, 90, 0], None, [
        box("Body", [0, 0.45, 0], [1.1, 0.9, 0.5], WOOD_DARK),
        box("Drawer0", [0, 0.65, -0.255], [1.0, 0.3, 0.01], WOOD, collide=False),
        box("Drawer1", [0, 0.28, -0.255], [1.0, 0.3, 0.01], WOOD, collide=False),
    ]))
    furniture.append(shelf("LivingShelf", [1.3, G, 0.28], 180, extra=[
        bottle("B0", [-0.3, 0.62, 0.0]), bottle("B1", [-0.2, 0.62, 0.02], (0.4, 0.3, 0.15), 0.2),
        bottle("B2", [0.25, 1.18, 0.0], (0.2, 0.25, 0.4), 0.28),
        crate("Box", [0.2, 0.08, 0.0], [0.3, 0.22, 0.24]),
    ]))
    # Hall: crates by the north wall, the padlock key on top.
    furniture.append(crate("HallCrate", [6.45, G, 6.55], [0.7, 0.6, 0.6], 4))
    furniture.append(crate("HallCrate2", [6.55, G, 5.9], [0.5, 0.45, 0.5], -12))
    # Study: the desk with the second note and the book, a chair, a shelf of boxes.
    furniture.append(table("Desk", [9.9, G, 6.2], 180, size=(1.5, 0.78, 0.7), extra=[
        obj("Book", [0.35, 0.8, 0.0], [0, 17, 0], [
            {"type": "MeshFilter", "primitive": "Box", "size": [0.22, 0.04, 0.3]},
            renderer({"color": [0.32, 0.07, 0.06], "specular": 0.1}),
            {"type": "BoxCollider", "size": [0.24, 0.06, 0.32]},
            {"type": "AudioSource", "outputAudioMixerGroup": WORLD, "clip": SND + "book_page.ogg", "playOnAwake": False},
            {"type": "InvolveBook", "_involveCallbackDelay": 0.4, "_book": {
                "_leftPageEn": "The house keeps its own hours. At night the stairs count themselves.",
                "_rightPageEn": "I wrote the door code on a note and tore it in two. One half stays by the fire.",
                "_leftPageRu": "У дома свои часы. По ночам ступени считают себя сами.",
                "_rightPageRu": "Я записал код двери и разорвал записку надвое. Одна половина у очага."}}]),
        obj("DeskLamp", [-0.5, 0.78, 0.12], None, None, [
            cyl("Foot", [0, 0.01, 0], 0.07, 0.02, IRON),
            cyl("Stem", [0, 0.2, 0], 0.008, 0.4, IRON, 6),
            cyl("Shade", [0, 0.42, 0], 0.11, 0.12, {"color": [0.35, 0.3, 0.15], "specular": 0.3}),
            sphere("Bulb", [0, 0.37, 0], 0.03, {"color": [1, 1, 1], "emission": [2.6, 1.8, 0.9]}),
            light("Light", [0, 0.3, 0], [1.0, 0.72, 0.45], 0.9, 3.6, 0.08, 2),
        ]),
    ]))
    furniture.append(chair("DeskChair", [10.55, G, 5.45], 205))
    furniture.append(shelf("StudyShelf", [8.0, G, 0.28], 180, width=1.2, extra=[
        crate("Box0", [-0.3, 0.08, 0], [0.4, 0.3, 0.26]),
        crate("Box1", [0.25, 0.65, 0], [0.35, 0.25, 0.24], 8),
        bottle("B0", [0.4, 1.22, 0], (0.3, 0.35, 0.2), 0.24),
    ]))
    furniture.append(crate("StudyBox", [8.0, G, 5.8], [0.6, 0.5, 0.5], 20))
    furniture.append(crate("StudyBoxTop", [8.02, G + 0.5, 5.82], [0.4, 0.3, 0.36], -5))
    # Bedroom: the bed by the south wall, the locker by the west wall, a nightstand with a candle.
    furniture.append(obj("Bed", [9.6, U, 1.15], [0, 90, 0], [
        {"type": "BoxCollider", "center": [0, 0.35, 0], "size": [1.0, 0.7, 2.05], "navigationStatic": True},
        {"type": "HideComponent", "_hideInPoint": "Furniture/Bed/In", "_HideOutPoint": "Furniture/Bed/Out",
         "_hidenName": "Bad"},
    ], [
        box("Frame", [0, 0.3, 0], [1.0, 0.25, 2.05], WOOD, collide=False),
        box("Mattress", [0, 0.5, 0], [0.94, 0.16, 1.98], FABRIC_PALE, collide=False),
        box("Blanket", [0, 0.52, 0.3], [1.0, 0.2, 1.35], FABRIC_RED, collide=False),
        box("Pillow", [0, 0.64, -0.72], [0.62, 0.12, 0.36], FABRIC_PALE, collide=False),
        box("Headboard", [0, 0.55, -1.05], [1.04, 1.1, 0.06], WOOD, collide=False),
        box("Footboard", [0, 0.35, 1.05], [1.04, 0.7, 0.06], WOOD, collide=False),
        obj("In", [0, 0.12, 0.1], [0, -90, 0]),
        obj("Out", [-1.0, 0.0, 0.2], [0, -90, 0]),
    ]))
    furniture.append(obj("Locker", [7.45, U, 4.2], [0, -90, 0], [
        {"type": "BoxCollider", "center": [0, 1.0, 0], "size": [0.9, 2.0, 0.6], "navigationStatic": True},
        {"type": "Animator", "controller": "animation/world/Locker.json"},
        {"type": "AudioSource", "outputAudioMixerGroup": WORLD, "clip": SND + "locker_open.ogg", "playOnAwake": False},
        {"type": "HideComponent", "_hideInPoint": "Furniture/Locker/In",
         "_HideOutPoint": "Furniture/Locker/Out", "_hidenName": "Shelf"},
    ], [
        box("Back", [0, 1.0, 0.28], [0.9, 2.0, 0.04], WOOD_DARK, collide=False),
        box("SideL", [-0.43, 1.0, 0], [0.04, 2.0, 0.6], WOOD_DARK, collide=False),
        box("SideR", [0.43, 1.0, 0], [0.04, 2.0, 0.6], WOOD_DARK, collide=False),
        box("Top", [0, 1.98, 0], [0.9, 0.04, 0.6], WOOD_DARK, collide=False),
        box("Bottom", [0, 0.03, 0], [0.9, 0.06, 0.6], WOOD_DARK, collide=False),
        obj("DoorHinge", [0.43, 0, -0.3], None, None, [
            box("Door", [-0.43, 1.0, -0.01], [0.86, 1.94, 0.03], WOOD, collide=False),
            box("Slats", [-0.43, 1.55, -0.028], [0.6, 0.35, 0.006], WOOD_DARK, collide=False),
            sphere("Knob", [-0.78, 1.0, -0.04], 0.025, BRASS),
        ]),
        # The camera goes to the inside point, so it stands at eye height.
        obj("In", [0, 1.5, 0.02], [0, 180, 0]),
        obj("Out", [0, 0, -0.95], [0, 180, 0]),
    ]))
    furniture.append(obj("Nightstand", [9.6 - 1.45, U, 0.45], None, None, [
        box("Body", [0, 0.3, 0], [0.45, 0.6, 0.4], WOOD_DARK),
        candle("Candle", [0.05, 0.6, 0.0], 2.6, 0.55),
        bottle("Bottle", [-0.12, 0.6, 0.05], (0.2, 0.3, 0.25), 0.18),
    ]))
    furniture.append(chair("BedroomChair", [10.9, U, 5.4], 150))
    furniture.append(crate("BedroomBox", [11.4, U, 0.5], [0.5, 0.4, 0.45], 15))
    objects.append(obj("Furniture", None, None, None, furniture))

    # Lamps: each room its own, dim and warm; the hall cold and unsteady.
    lights = [
        ceiling_lamp("LivingLamp", [2.5, G + H1 - 0.6, 3.2], 1.0, 4.6),
        ceiling_lamp("HallLamp", [6.0, G + H1 - 0.8, 3.4], 0.7, 4.2, (0.55, 0.65, 1.0), 0.7, dust=False),
        ceiling_lamp("StudyLamp", [9.4, G + H1 - 0.6, 2.6], 0.8, 4.4),
        ceiling_lamp("StairLamp", [12.8, U + 2.0, 3.4], 0.8, 5.6, (1.0, 0.66, 0.4), 0.2, dust=False),
        light("StairGlow", [12.8, G + 2.4, 0.8], [1.0, 0.62, 0.38], 0.35, 3.0, 0.3, 3),
        ceiling_lamp("BedroomLamp", [9.2, U + H2 - 0.6, 3.6], 0.5, 3.8, (1.0, 0.6, 0.36), 0.5),
        light("ScareLight", [10.5, U + 2.2, 4.8], [0.75, 0.85, 1.0], 2.2, 6.0) | {"active": False},
    ]
    objects.append(obj("Lights", None, None, None, lights))

    # Trigger volumes: the living room starts the house's music, as a chapter's opening would;
    # the light-and-door scare in the bedroom, the bed's creak, and at the stairs' foot a theme
    # that each walk-in swaps with the house's own music (the ambient track is the player's
    # default already, so the stairwell gets the eerie loop).
    objects.append(obj("Triggers", None, None, None, [
        trigger("LivingRoomMusic", [2.5, G + 1.0, 3.5], [4.6, 2.0, 6.6], [
            {"type": "MusicTrigger", "_music": "sounds/music/ambient.ogg"}]),
        trigger("BedroomScare", [10.8, U + 1.0, 5.6], [1.2, 2.0, 1.6], [
            {"type": "AudioSource", "outputAudioMixerGroup": WORLD, "playOnAwake": False},
            {"type": "LightOffDorClose", "_audioClip": SND + "light_switch.ogg", "_light": "Lights/ScareLight",
             "_door": "Doors/BedroomDoor", "_playOnce": True}]),
        trigger("StairMusic", [12.8, G + 1.0, 0.7], [1.3, 2.0, 1.1], [
            {"type": "GlobalMusicTrigger", "_music": "sounds/fear/zone_loop.ogg"}]),
        trigger("BedCreak", [9.6, U + 1.0, 2.6], [1.6, 2.0, 0.8], [
            {"type": "AudioSource", "outputAudioMixerGroup": WORLD, "playOnAwake": False, "spatialBlend": 1},
            {"type": "AudioTrigger", "_audioClip": SND + "bed_creak.ogg", "_playOnce": True}]),
    ]))

    # The enemy's patrol loop through both floors (the enemy itself is placed by hunt()).
    points = [("P1", [2.2, G, 2.0]), ("P2", [6.0, G, 3.6]), ("P3", [9.5, G, 3.4]),
              ("P4", [12.8, G, 0.7]), ("P5", [12.8, U, 6.2]), ("P6", [9.5, U, 3.6])]
    objects.append(obj("EnemyWayPoints", None, None, None, [obj(n, p) for n, p in points]))

    objects.append(obj("NavigationSettings", None, None, [{
        "type": "NavigationSettings", "agentRadius": 0.3, "agentHeight": 1.8, "agentClimb": 0.3,
        "maxSlope": 45, "cellSize": 0.1, "cellHeight": 0.05}]))

    # The shared player and play screen; the player stands in the living room facing the table.
    objects.append({"template": "Player", "position": [1.2, G, 1.2], "rotation": [0, 17.4, 0]})
    objects.append({"template": "PlayScreen", "components": [{
        "type": "UIController", "_gameOverScreenUIController": "EndWindows/GameOver",
        "_winScreenUIController": "EndWindows/Win", "_effectUIController": "Effects",
        "_optionsUIController": "Options", "_exitPopup": "ExitPopup"}]})
    hunt(objects, points)
    return {"objects": objects}


# ---------------------------------------------------------------- the hunt

RUST = {"color": [0.3, 0.22, 0.16], "specular": 0.5}
STEEL = {"color": [0.42, 0.4, 0.38], "specular": 0.8}


def bear_trap(name, pos, yaw):
    """A sprung bear trap of primitives: a pan in a ring of toothed jaws, a spring each side and a
    chain to its stake. The root is what the player uses; the volume snaps on the enemy."""
    parts = [cyl("Pan", [0, 0.02, 0], 0.07, 0.02, STEEL, 16)]
    ring, teeth = 12, 14
    for i in range(ring):
        a = 2 * math.pi * (i + 0.5) / ring
        parts.append(box(f"Jaw{i}", [0.22 * math.sin(a), 0.035, 0.22 * math.cos(a)], [0.12, 0.025, 0.02],
                         RUST, collide=False, rot=[0, math.degrees(a), 0]))
    for i in range(teeth):
        a = 2 * math.pi * i / teeth
        parts.append(box(f"Tooth{i}", [0.215 * math.sin(a), 0.07, 0.215 * math.cos(a)], [0.018, 0.05, 0.012],
                         STEEL, collide=False, rot=[0, math.degrees(a), 0]))
    for side, label in ((-1, "L"), (1, "R")):
        parts.append(box(f"Spring{label}", [side * 0.36, 0.025, 0], [0.26, 0.02, 0.05], RUST, collide=False))
        parts.append(cyl(f"Coil{label}", [side * 0.44, 0.03, 0], 0.035, 0.04, RUST, 10))
    parts.append(box("Chain", [0, 0.012, -0.42], [0.03, 0.015, 0.4], RUST, collide=False))
    parts.append(cyl("Stake", [0, 0.06, -0.64], 0.02, 0.12, RUST, 8))
    # Clear of the floor and of its own plate: a volume touching them would be tested against
    # them every physics step for nothing.
    parts.append(obj("Volume", [0, 0.75, 0], None, [
        {"type": "BoxCollider", "size": [0.9, 1.2, 0.9], "isTrigger": True},
        {"type": "AudioSource", "outputAudioMixerGroup": WORLD, "clip": "sounds/enemy/trap_snap.ogg", "playOnAwake": False, "spatialBlend": 1,
         "maxDistance": 18},
        {"type": "EventTrigger", "_trackName": "Enemy"}]))
    # Layer 2: the enemy's rays pass over it; the player's hand still finds it.
    return obj(name, pos, [0, yaw, 0], [
        {"type": "BoxCollider", "center": [0, 0.05, 0], "size": [0.6, 0.1, 0.55]},
        {"type": "AudioSource", "outputAudioMixerGroup": WORLD, "clip": "sounds/enemy/trap_snap.ogg", "playOnAwake": False, "spatialBlend": 1},
        {"type": "InvolveTrap"},
    ], parts, layer=2)


def hunt(objects, wayPoints):
    """The Maulgrim and what it hunts with: the enemy on the house's patrol loop, a dark statue in
    the living room's north-west corner, an apparition in the hall, the trap on the hall's way
    point, and the game's end windows, effects, progress and second sight."""
    objects.append({"template": "Enemy", "position": [10.6, G, 2.2], "rotation": [0, -90, 0],
                    "components": [{"type": "EnemyController", "_player": "Player",
                                    "_wayPoints": [f"EnemyWayPoints/{n}" for n, _ in wayPoints]}]})
    # A small zone: the corner, not the room; the statue looks out at the table.
    objects.append({"template": "FearZone", "position": [0.75, G, 6.25],
                    "components": [{"type": "BoxCollider", "size": [2.8, 3, 2.8]}],
                    "children": [{"name": "Statue", "rotation": [0, 150, 0]}]})
    # Walking out of the living room sets it off; the two drift at the study end of the hall.
    objects.append({"template": "GhostScene", "position": [6.0, G, 1.4], "rotation": [0, 180, 0]})
    objects.append(bear_trap("Trap", dict(wayPoints)["P2"], 90))
    objects.append(obj("Progress", None, None, [{"type": "SaveGameProgress"}]))
    objects.append(obj("SecondSight", None, None, [{"type": "SecondSight"}]))
    objects.append({"template": "EndWindows"})
    objects.append({"template": "Options"})
    objects.append({"template": "LayoutEditor"})
    # Only the restart of the whole game asks through it here (the same words as in SC_Game).
    objects.append({"template": "ExitPopup", "children": [{"name": "Panel", "children": [{"name": "Window", "children": [
        {"name": "Question", "components": [{"type": "Text", "fontSize": 46}, {"type": "TextLocalizationUpdate", "_text": {
            "_textEn": "Start over from the first chapter? The progress of this run will be lost.",
            "_textRu": "Начать заново с первой главы? Прогресс этой игры будет потерян."}}]}]}]}]})
    objects.append({"template": "EffectsOverlay"})
    objects.append({"template": "FearWardWindow", "children": [{"name": "FearWard", "components": [
        {"type": "FearWardPopup", "inGame": True}]}]})


def dumps(value, indent=0):
    """JSON with short records and number lists kept on one line, so diffs stay readable."""
    flat = json.dumps(value, ensure_ascii=False)
    if len(flat) + indent <= 110 or not isinstance(value, (dict, list)):
        return flat
    pad, inner = " " * indent, " " * (indent + 1)
    if isinstance(value, list):
        items = [inner + dumps(v, indent + 1) for v in value]
        return "[\n" + ",\n".join(items) + "\n" + pad + "]"
    items = [inner + json.dumps(k, ensure_ascii=False) + ": " + dumps(v, indent + 1) for k, v in value.items()]
    return "{\n" + ",\n".join(items) + "\n" + pad + "}"


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    out = os.path.join(root, "content", "scenes", "TestHouse.json")
    scene = build()
    # Look-development: --view X Y Z YAW PITCH OUT places the player elsewhere in a copy.
    if len(sys.argv) == 8 and sys.argv[1] == "--view":
        x, y, z, yaw, pitch = (float(a) for a in sys.argv[2:7])
        for o in scene["objects"]:
            if o.get("template") == "Player":
                o["position"], o["rotation"] = [x, y, z], [0, yaw, 0]
                o["children"] = [{"name": "Camera", "rotation": [pitch, 0, 0]}]
        out = sys.argv[7]
    with open(out, "w", encoding="utf-8") as f:
        f.write(dumps(scene) + "\n")
    print(out)


if __name__ == "__main__":
    main()

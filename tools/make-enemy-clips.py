#!/usr/bin/env python3
"""The Maulgrim's body and its animation clips.

Writes content/templates/Enemy.json (the enemy object: collider, agent, audio, and the animated
Body that wears a look), content/templates/EnemySkin<Look>.json (one look each: the bone
hierarchy with its primitive body; the looks themselves are in enemy_looks.py) and
content/animation/enemy/clips/*.json. The bones and their rest pose live here once, so the clips
and every look cannot drift apart. Root components of the
template that this script does not make (the brain, added by hand) are kept as they are.

Pure Python 3, deterministic. Usage: tools/make-enemy-clips.py [content-dir]
"""
import json
import math
import os
import sys

from animation_json import write
import enemy_looks

# The looks in the shop's order; the first is worn when none was chosen.
LOOK_ORDER = ["Main", "EvilClown", "JackOLantern", "PlagueDoctor", "EvilSanta", "Krampus", "Scrooge"]


def skin_template(item):
    return "EnemySkin" + item

# ---------------------------------------------------------------------------------------------
# Skeleton: name, parent, local position, rest rotation (Euler degrees; Z, then X, then Y).
# Y up, +Z forward. A hanging limb swings forward with negative X; a spine leans forward with
# positive X. The body is hunched: spine and chest lean in, the neck juts, the head looks up.
# ---------------------------------------------------------------------------------------------
HIPS_HEIGHT = 1.12

BONES = [
    ("Hips", None, (0, HIPS_HEIGHT, 0), (0, 0, 0)),
    ("Spine", "Hips", (0, 0.08, -0.02), (18, 0, 0)),
    ("Chest", "Spine", (0, 0.46, 0), (16, 0, 0)),
    ("Neck", "Chest", (0, 0.3, 0.05), (24, 0, 0)),
    ("Head", "Neck", (0, 0.14, 0), (-48, 0, 0)),
    ("ShoulderL", "Chest", (-0.23, 0.27, -0.02), (0, 0, 0)),
    ("ArmL", "ShoulderL", (-0.04, 0, 0), (-40, 0, -7)),
    ("ForearmL", "ArmL", (0, -0.5, 0), (-14, 0, 0)),
    ("HandL", "ForearmL", (0, -0.47, 0), (-10, 0, 0)),
    ("ShoulderR", "Chest", (0.23, 0.27, -0.02), (0, 0, 0)),
    ("ArmR", "ShoulderR", (0.04, 0, 0), (-40, 0, 7)),
    ("ForearmR", "ArmR", (0, -0.5, 0), (-14, 0, 0)),
    ("HandR", "ForearmR", (0, -0.47, 0), (-10, 0, 0)),
    ("LegL", "Hips", (-0.12, -0.03, 0), (-3, 0, 0)),
    ("ShinL", "LegL", (0, -0.52, 0), (7, 0, 0)),
    ("FootL", "ShinL", (0, -0.52, 0), (-4, 0, 0)),
    ("LegR", "Hips", (0.12, -0.03, 0), (-3, 0, 0)),
    ("ShinR", "LegR", (0, -0.52, 0), (7, 0, 0)),
    ("FootR", "ShinR", (0, -0.52, 0), (-4, 0, 0)),
]
BONE = {b[0]: b for b in BONES}


def bone_path(name):
    parts = []
    while name:
        parts.append(name)
        name = BONE[name][1]
    return "/".join(reversed(parts))


# ---------------------------------------------------------------------------------------------
# Looks. The room is lit by a bulb and a candle in near-black ambient: the coat should all but
# vanish into the dark and leave the pale face, the grey hands and the two embers of eyes.
# ---------------------------------------------------------------------------------------------
MATERIALS = {
    "coat": {"texture": "textures/fabric.png", "textureScale": [2, 3], "color": [0.11, 0.1, 0.095],
             "specular": 0.04},
    "coatPanel": {"texture": "textures/fabric.png", "textureScale": [1.5, 3], "color": [0.09, 0.085, 0.08],
                  "specular": 0.03, "doubleSided": True},
    "lining": {"color": [0.05, 0.035, 0.035], "specular": 0.02, "doubleSided": True},
    "trousers": {"texture": "textures/fabric.png", "textureScale": [1, 2], "color": [0.06, 0.058, 0.06],
                 "specular": 0.03},
    "boot": {"color": [0.045, 0.035, 0.03], "specular": 0.45},
    "skin": {"color": [0.46, 0.43, 0.4], "specular": 0.22},
    # A breath of its own light so the face reads even with the bulb behind it.
    "mask": {"color": [0.84, 0.81, 0.73], "emission": [0.035, 0.034, 0.03], "specular": 0.35},
    "hair": {"color": [0.03, 0.028, 0.03], "specular": 0.3},
    "socket": {"color": [0.02, 0.01, 0.01], "specular": 0.0},
    "eye": {"color": [0.3, 0.04, 0.02], "emission": [0.85, 0.08, 0.03], "specular": 0.6},
    "claw": {"color": [0.16, 0.13, 0.1], "specular": 0.65},
    "mouth": {"color": [0.07, 0.02, 0.02], "specular": 0.1},
}


# The materials of the look being written; a look overrides some of the base ones.
_materials = dict(MATERIALS)


def part(name, primitive, material, position, rotation=None, scale=None, **shape):
    obj = {"name": name, "position": list(position)}
    if rotation:
        obj["rotation"] = list(rotation)
    if scale:
        obj["scale"] = list(scale)
    mesh = {"type": "MeshFilter", "primitive": primitive}
    for key, value in shape.items():
        mesh[key] = list(value) if isinstance(value, tuple) else value
    if primitive in ("Capsule", "Sphere", "Cylinder"):
        mesh.setdefault("segments", 16)
    renderer = {"type": "MeshRenderer"}
    renderer.update(material if isinstance(material, dict) else _materials.get(material, MATERIALS.get(material)))
    obj["components"] = [mesh, renderer]
    return obj


def hand_parts(side):
    """Palm, four long fingers ending in claws, and a thumb. `side` is -1 left, +1 right."""
    parts = [part("Palm", "Box", "skin", (0, -0.06, 0.005), size=(0.08, 0.12, 0.032))]
    for i, x in enumerate((-0.03, -0.01, 0.01, 0.03)):
        length = (0.16, 0.19, 0.19, 0.15)[i if side < 0 else 3 - i]
        spread = (x * 120) * 1.0
        finger = {
            "name": "Finger%d" % (i + 1),
            "position": [x, -0.115, 0.005],
            "rotation": [-22, 0, spread],
            "children": [
                part("Bone", "Capsule", "skin", (0, -length / 2, 0), radius=0.009, height=length),
                part("Claw", "Capsule", "claw", (0, -length - 0.025, 0.006), (-28, 0, 0), radius=0.006,
                     height=0.07),
            ],
        }
        parts.append(finger)
    parts.append({
        "name": "Thumb",
        "position": [-side * 0.04, -0.05, 0.02],
        "rotation": [-40, 0, side * 35],
        "children": [
            part("Bone", "Capsule", "skin", (0, -0.05, 0), radius=0.01, height=0.1),
            part("Claw", "Capsule", "claw", (0, -0.11, 0.004), (-25, 0, 0), radius=0.006, height=0.05),
        ],
    })
    return parts


def body_parts(bone):
    """The primitives that hang on one bone, in the bone's own space."""
    s = -1 if bone.endswith("L") else 1
    if bone == "Hips":
        return [
            part("Pelvis", "Capsule", "coat", (0, 0.0, -0.01), (0, 0, 90), (1, 1, 0.75), radius=0.11,
                 height=0.34),
        ] + coat_tails()
    if bone == "Spine":
        return [part("Waist", "Capsule", "coat", (0, 0.24, 0), None, (1.0, 1, 0.72), radius=0.12, height=0.56)]
    if bone == "Chest":
        return [
            part("Ribcage", "Capsule", "coat", (0, 0.17, -0.03), (0, 0, 90), (1, 1.1, 0.6), radius=0.15,
                 height=0.58),
            # The hump between the shoulder blades that keeps it stooped.
            part("Hump", "Sphere", "coat", (0, 0.24, -0.1), None, (1.7, 1.3, 1.0), radius=0.13),
            part("CollarL", "Box", "coatPanel", (-0.09, 0.34, -0.07), (-18, 20, -22), size=(0.15, 0.22, 0.025)),
            part("CollarR", "Box", "coatPanel", (0.09, 0.34, -0.07), (-18, -20, 22), size=(0.15, 0.22, 0.025)),
            part("CollarBack", "Box", "coatPanel", (0, 0.36, -0.12), (-12, 0, 0), size=(0.2, 0.24, 0.025)),
        ]
    if bone == "Neck":
        return [part("Throat", "Capsule", "skin", (0, 0.07, 0), radius=0.042, height=0.2)]
    if bone == "Head":
        return [
            # A long bald skull, tipped back over the neck.
            part("Skull", "Capsule", "hair", (0, 0.17, -0.04), (-14, 0, 0), (0.95, 1, 1.05), radius=0.1,
                 height=0.4),
            part("Mask", "Sphere", "mask", (0, 0.12, 0.05), None, (0.8, 1.42, 0.56), radius=0.11),
            part("Brow", "Box", "mask", (0, 0.19, 0.1), (-20, 0, 0), size=(0.15, 0.025, 0.04)),
            part("SocketL", "Sphere", "socket", (-0.038, 0.165, 0.098), None, (1.3, 0.85, 0.5), radius=0.026),
            part("SocketR", "Sphere", "socket", (0.038, 0.165, 0.098), None, (1.3, 0.85, 0.5), radius=0.026),
            part("EyeL", "Sphere", "eye", (-0.038, 0.162, 0.105), radius=0.009, segments=8),
            part("EyeR", "Sphere", "eye", (0.038, 0.162, 0.105), radius=0.009, segments=8),
            part("TearL", "Box", "socket", (-0.04, 0.12, 0.104), (-8, 0, 4), size=(0.008, 0.07, 0.01)),
            part("TearR", "Box", "socket", (0.036, 0.125, 0.104), (-8, 0, -3), size=(0.007, 0.06, 0.01)),
            part("Mouth", "Box", "mouth", (0, 0.06, 0.103), (8, 0, 0), size=(0.075, 0.008, 0.02)),
            part("Stitches", "Box", "mouth", (0, 0.06, 0.105), (8, 0, 0), size=(0.006, 0.035, 0.02)),
        ]
    if bone.startswith("Shoulder"):
        return [part("Knob", "Sphere", "coat", (s * 0.02, 0.06, -0.02), (0, 0, s * 20), (1.25, 0.9, 1.1),
                     radius=0.095)]
    if bone.startswith("Arm"):
        return [part("Sleeve", "Capsule", "coat", (0, -0.25, 0), radius=0.058, height=0.58)]
    if bone.startswith("Forearm"):
        return [
            part("Sleeve", "Capsule", "coat", (0, -0.21, 0), radius=0.05, height=0.46),
            part("Cuff", "Cylinder", "lining", (0, -0.41, 0), radius=0.06, height=0.07),
            part("Wrist", "Capsule", "skin", (0, -0.44, 0), radius=0.026, height=0.14),
        ]
    if bone.startswith("Hand"):
        return hand_parts(s)
    if bone.startswith("Leg"):
        return [
            part("Thigh", "Capsule", "trousers", (0, -0.26, 0), radius=0.07, height=0.58),
            # Only as long as the thigh, so a crouch folds it over the lap instead of levering it out.
            part("CoatFront", "Box", "coatPanel", (s * 0.03, -0.28, 0.09), (-4, 0, s * 2), size=(0.17, 0.6, 0.02)),
        ]
    if bone.startswith("Shin"):
        return [part("Shin", "Capsule", "trousers", (0, -0.26, 0), radius=0.055, height=0.56)]
    if bone.startswith("Foot"):
        return [part("Boot", "Box", "boot", (0, -0.025, 0.06), size=(0.1, 0.07, 0.28))]
    return []


def coat_tails():
    """The coat below the waist, torn into hanging strips of uneven length."""
    tails = []
    strips = [(-0.12, 0.86, -3, 2), (-0.04, 1.0, -1, 3), (0.04, 0.92, 1, 2), (0.12, 0.8, 3, 1)]
    for i, (x, length, roll, flare) in enumerate(strips):
        tails.append(part("TailBack%d" % (i + 1), "Box", "coatPanel", (x, 0.02 - length / 2, -0.13), (flare, 0, roll),
                          size=(0.09, length, 0.02)))
    for side, name in ((-1, "L"), (1, "R")):
        tails.append(part("TailSide" + name, "Box", "coatPanel", (side * 0.14, -0.42, -0.05), (2, 0, side * 2),
                          size=(0.02, 0.86, 0.16)))
    return tails


def bone_object(name, look=None):
    _, _, position, rotation = BONE[name]
    obj = {"name": name, "position": list(position)}
    if any(rotation):
        obj["rotation"] = list(rotation)
    # The clips key only the bones' turns (and the hips' place), so a look may stretch a bone.
    if look and name in look.get("scale", {}):
        obj["scale"] = list(look["scale"][name])
    children = [bone_object(b[0], look) for b in BONES if b[1] == name]
    parts = body_parts(name)
    if look:
        drop = set(look.get("drop", {}).get(name, ()))
        if "*" in drop:
            parts = []
        parts = [q for q in parts if q["name"] not in drop]
        parts += look.get("add", {}).get(name, lambda: [])()
    obj["children"] = children + parts
    return obj


def sound(group, name):
    return "sounds/%s/%s.ogg" % (group, name)


def voices(names, min_delay=2, max_delay=5):
    return {
        "_minTimeDelay": min_delay,
        "_maxTimeDelay": max_delay,
        "_voicesEn": [sound("voices/en", n) for n in names],
        "_voicesRu": [sound("voices/ru", n) for n in names],
    }


def caption(en, ru, **more):
    """The line a hard-of-hearing player reads when the sound plays (SoundCaption)."""
    return dict({"type": "SoundCaption", "_text": {"_textEn": en, "_textRu": ru}}, **more)


HIT_CAPTION = {"_clips": [sound("enemy", "hit_1"), sound("enemy", "hit_2")],
               "_text": {"_textEn": "A heavy blow", "_textRu": "Тяжёлый удар"}}
GET_OUT_CAPTION = {"_clips": [sound("enemy", "get_out_locker"), sound("enemy", "get_out_bed")],
                   "_text": {"_textEn": "The Maulgrim drags you out", "_textRu": "Маулгрим вытаскивает вас"}}


def template(previous):
    audio = {
        "type": "EnemyAudioController",
        "_audioSource": "Enemy/Voice",
        "_footStepsSource": "Enemy/Steps",
        "_footSteps": [sound("enemy", "footstep_%d" % i) for i in range(1, 5)],
        "_hitSound": [sound("enemy", "hit_1"), sound("enemy", "hit_2")],
        "_getOutClips": [sound("enemy", "get_out_locker"), sound("enemy", "get_out_bed")],
        "_intoTrapVoice": voices(["enemy_trap_1", "enemy_trap_2"], 3, 6),
        "_detectPlayerVoices": voices(["enemy_detect_1", "enemy_detect_2", "enemy_detect_3"], 4, 8),
        "_attackPlayerVoices": voices(["enemy_attack_1", "enemy_attack_2"], 1, 2),
    }
    made = [
        {"type": "CapsuleCollider", "center": [0, 1.15, 0], "radius": 0.3, "height": 2.3},
        {"type": "NavMeshAgent", "speed": 2, "acceleration": 8, "angularSpeed": 240, "stoppingDistance": 0.1},
        audio,
        # The doors it opens: reported by the enemy itself, at the door.
        caption("A door opens", "Открывается дверь", _onPlay=False, _range=15),
    ]
    made_types = {c["type"] for c in made}
    kept = [c for c in (previous or {}).get("components", []) if c.get("type") not in made_types]
    source = {"type": "AudioSource", "playOnAwake": False, "spatialBlend": 1,
              "outputAudioMixerGroup": {"mixer": "Mixers/Effects", "group": "Master/Enemy"}}
    breath_group = {"mixer": "Mixers/Effects", "group": "Master/EnemyBreath"}
    body = {
        "name": "Body",
        "components": [
            # The look's bones and body hang here, chosen in the shop; put on first, so the
            # animator finds them from its own first moment.
            {"type": "SkinController", "_skins": [skin_template(i) for i in LOOK_ORDER]},
            {"type": "Animator", "controller": "animation/enemy/Enemy.json"},
            {"type": "EnemyAnimations"},
            {"type": "EnemyAnimationEvent"},
        ],
        "children": [],
    }
    return {
        "name": "Enemy",
        "tag": "Enemy",
        "layer": 11,
        "components": made + kept,
        "children": [
            dict(name="Voice", position=[0, 2.1, 0.1],
                 components=[dict(source, minDistance=5, maxDistance=25),
                             caption("The Maulgrim growls", "Рычит Маулгрим",
                                     _clipLines=[HIT_CAPTION, GET_OUT_CAPTION])]),
            dict(name="Steps", position=[0, 0.1, 0],
                 components=[dict(source, minDistance=5, maxDistance=18),
                             caption("Heavy footsteps", "Тяжёлые шаги", _clipLines=[HIT_CAPTION])]),
            dict(name="Breath", position=[0, 2.05, 0.1],
                 components=[dict(source, clip=sound("enemy", "breathing"), loop=True, playOnAwake=True,
                                  volume=1, minDistance=5, maxDistance=10,
                                  outputAudioMixerGroup=breath_group)]),
            body,
        ],
    }


# ---------------------------------------------------------------------------------------------
# Clips. A pose is {bone: (dx, dy, dz)} added to the rest rotation, plus "hips" for a position
# offset of the hips. Every clip keys every bone so that a cross-fade always has both sides.
# ---------------------------------------------------------------------------------------------
TAU = 2 * math.pi


def smooth(x):
    x = max(0.0, min(1.0, x))
    return x * x * (3 - 2 * x)


def add(*poses):
    out = {}
    for p in poses:
        for k, v in p.items():
            a = out.get(k, (0, 0, 0))
            out[k] = (a[0] + v[0], a[1] + v[1], a[2] + v[2])
    return out


def scale(pose, f):
    return {k: (v[0] * f, v[1] * f, v[2] * f) for k, v in pose.items()}


def keyed(frames):
    """A pose function from [(time, pose)], eased between neighbours."""
    def pose(t):
        if t <= frames[0][0]:
            return frames[0][1]
        for (t0, p0), (t1, p1) in zip(frames, frames[1:]):
            if t <= t1:
                w = smooth((t - t0) / (t1 - t0)) if t1 > t0 else 1
                return add(scale(p0, 1 - w), scale(p1, w))
        return frames[-1][1]
    return pose


def mirror(pose):
    """Left for right: swaps L/R bones and flips the Y and Z turns."""
    out = {}
    for k, (x, y, z) in pose.items():
        if k.endswith("L") and k[:-1] + "R" in BONE:
            k = k[:-1] + "R"
        elif k.endswith("R") and k[:-1] + "L" in BONE:
            k = k[:-1] + "L"
        if k == "hips":
            out[k] = (-x, y, z)
        else:
            out[k] = (x, -y, -z)
    return out


def idle(t, length):
    p = TAU * t / length
    twitch = max(0.0, math.sin(3 * p)) ** 12
    return {
        "hips": (0, -0.01 + 0.006 * math.sin(p), 0),
        "Hips": (0, 2 * math.sin(p), 0),
        "Chest": (2.5 * math.sin(p), 0, 0),
        "Neck": (-1.5 * math.sin(p), 0, 0),
        # The head hangs cocked to one side and slowly searches.
        "Head": (3 * math.sin(2 * p), 10 * math.sin(p), 12 + 3 * math.sin(p)),
        "ShoulderL": (0, 0, -2 * math.sin(p)),
        "ShoulderR": (0, 0, 2 * math.sin(p)),
        "ArmL": (3 * math.sin(p + 1), 0, -1),
        "ArmR": (-3 * math.sin(p + 1), 0, 1),
        "ForearmL": (-4 - 2 * math.sin(p), 0, 0),
        "ForearmR": (-8 + 2 * math.sin(p), 0, 0),
        "HandL": (-6 * twitch, 0, -10 * twitch),
        "HandR": (-4, 0, 4 * max(0.0, math.sin(3 * p + 2)) ** 12),
        "LegL": (-1, 0, -2),
        "LegR": (-5, 0, 3),
        "ShinR": (6, 0, 0),
        "FootR": (-1, 0, 0),
    }


def walk(t, length, run=False):
    # Left heel strikes at a tenth of the cycle, right at six tenths.
    p = TAU * (t / length - 0.1)
    c, s = math.cos(p), math.sin(p)
    # Sized so the feet keep up with the agent: about 2 m/s walking and 3 m/s running.
    stride = 40 if run else 30
    knee = 75 if run else 40
    lean = 16 if run else 0
    pose = {
        # Lowest with both feet down, so the long stride keeps the heels on the floor.
        "hips": (0.015 * s, -(0.01 if run else 0.02) - (0.1 if run else 0.09) * (1 + math.cos(2 * p)) / 2, 0),
        "Hips": (lean * 0.3, 7 * c, 3 * s),
        "Spine": (lean + 2 * math.cos(2 * p), -4 * c, -2 * s),
        "Chest": ((6 if run else 0) + 2 * math.cos(2 * p), -3 * c, 0),
        "Neck": (0, 0, 0),
        "Head": (-lean - 4 * math.cos(2 * p), 2 * c, 3 * s),
        "LegL": (-stride * c, 0, 0),
        "LegR": (stride * 0.85 * c, 0, 0),
        "ShinL": (knee * max(0.0, -s) + 4, 0, 0),
        "ShinR": (knee * max(0.0, s) + 4, 0, 0),
    }
    pose["FootL"] = (-0.6 * (pose["LegL"][0] + pose["ShinL"][0]) + (15 if run else 8) * max(0.0, c), 0, 0)
    pose["FootR"] = (-0.6 * (pose["LegR"][0] + pose["ShinR"][0]) + (15 if run else 8) * max(0.0, -c), 0, 0)
    if run:
        # Running it reaches ahead with both claws, the arms pumping out of step.
        pose.update({
            "ArmL": (-45 + 28 * c, 0, -12),
            "ArmR": (-45 - 28 * c, 0, 12),
            "ForearmL": (-25 - 10 * s, 0, 0),
            "ForearmR": (-25 + 10 * s, 0, 0),
            "HandL": (-10, 0, 0),
            "HandR": (-10, 0, 0),
        })
    else:
        # Walking the long arms dangle and swing late, the right a little higher, as if ready.
        pose.update({
            "ArmL": (13 * math.cos(p - 0.5), 0, -2),
            "ArmR": (-8 - 10 * math.cos(p - 0.5), 0, 3),
            "ForearmL": (-4 * math.sin(p - 1), 0, 0),
            "ForearmR": (-12 + 4 * math.sin(p - 1), 0, 0),
            "HandL": (-5 * math.sin(p - 1.5), 0, 0),
            "HandR": (-10 + 5 * math.sin(p - 1.5), 0, 0),
        })
    return pose


STANCE = {}
ATTACK_WINDUP_DOWN = {
    "hips": (0, -0.02, -0.05), "Hips": (-4, 0, 0), "Spine": (-14, -6, 0), "Chest": (-10, -4, 0), "Head": (-8, 0, 0),
    "ArmR": (-175, 0, 12), "ForearmR": (-75, 0, 0), "HandR": (20, 0, 0),
    "ArmL": (20, 0, -20), "ForearmL": (-20, 0, 0),
    "LegR": (-10, 0, 0), "ShinR": (10, 0, 0),
}
ATTACK_STRIKE_DOWN = {
    "hips": (0, -0.1, 0.12), "Hips": (6, 4, 0), "Spine": (24, 6, 0), "Chest": (12, 4, 0), "Head": (-22, 0, 0),
    "ArmR": (-90, 0, -20), "ForearmR": (-4, 0, 0), "HandR": (-30, 0, 0),
    "ArmL": (-30, 0, -25), "ForearmL": (-30, 0, 0),
    "LegR": (-32, 0, 0), "ShinR": (30, 0, 0), "FootR": (2, 0, 0),
    "LegL": (14, 0, 0), "ShinL": (12, 0, 0), "FootL": (-18, 0, 0),
}
ATTACK_WINDUP_BACK = {
    "hips": (0, -0.03, -0.03), "Hips": (0, -8, 0), "Spine": (-6, -8, 0), "Chest": (-4, -14, 0), "Head": (-10, 10, 0),
    "ArmR": (-85, 5, -40), "ForearmR": (-70, 0, 0), "HandR": (10, 0, 0),
    "ArmL": (10, 0, -30), "ForearmL": (-30, 0, 0),
    "LegL": (-8, 0, 0), "ShinL": (10, 0, 0),
}
ATTACK_STRIKE_BACK = {
    "hips": (0, -0.06, 0.08), "Hips": (4, 8, 0), "Spine": (12, 8, 0), "Chest": (6, 14, 0), "Head": (-18, -8, 0),
    "ArmR": (-95, 20, 0), "ForearmR": (-6, 0, 0), "HandR": (25, 0, 20),
    "ArmL": (-15, 0, -20), "ForearmL": (-25, 0, 0),
    "LegR": (-26, 0, 0), "ShinR": (24, 0, 0), "LegL": (12, 0, 0), "ShinL": (8, 0, 0), "FootL": (-14, 0, 0),
}
REACH = {
    "hips": (0, -0.04, 0.1), "Spine": (14, 0, 0), "Chest": (6, 0, 0), "Head": (-16, 0, 0),
    "ArmL": (-95, -10, 15), "ArmR": (-95, 10, -15), "ForearmL": (-6, 0, 0), "ForearmR": (-6, 0, 0),
    "HandL": (10, 0, 0), "HandR": (10, 0, 0),
    "LegR": (-24, 0, 0), "ShinR": (22, 0, 0), "LegL": (10, 0, 0), "ShinL": (6, 0, 0), "FootL": (-12, 0, 0),
}
# Claws curl down over what they catch.
GRAB = add(REACH, {"ArmL": (-4, 0, 0), "ArmR": (-4, 0, 0), "HandL": (35, 0, 0), "HandR": (35, 0, 0),
                   "ForearmL": (-8, 0, 0), "ForearmR": (-8, 0, 0)})
YANK = {
    "hips": (0, -0.06, -0.12), "Spine": (-6, 0, 0), "Chest": (-8, 0, 0), "Head": (-20, 0, 0),
    "ArmL": (-10, -10, 8), "ArmR": (-10, 10, -8), "ForearmL": (-95, 0, 0), "ForearmR": (-95, 0, 0),
    "HandL": (40, 0, 0), "HandR": (40, 0, 0),
    "LegL": (-14, 0, 0), "ShinL": (16, 0, 0), "LegR": (8, 0, 0), "ShinR": (10, 0, 0), "FootR": (-10, 0, 0),
}
CROUCH = {
    "hips": (0, -0.24, -0.08), "Hips": (10, 0, 0), "Spine": (36, 0, 0), "Chest": (14, 0, 0), "Neck": (-4, 0, 0),
    "Head": (-42, 0, 0),
    "LegL": (-58, 0, -4), "ShinL": (82, 0, 0), "FootL": (-26, 0, 0),
    "LegR": (-46, 0, 4), "ShinR": (74, 0, 0), "FootR": (-30, 0, 0),
}
BED_LIFT = add(CROUCH, {"ArmL": (-60, 10, -6), "ArmR": (-60, -10, 6), "ForearmL": (-40, 0, 0),
                        "ForearmR": (-40, 0, 0), "HandL": (-20, 0, 0), "HandR": (-20, 0, 0)})
BED_HOLD = add(CROUCH, {"hips": (0, 0.06, 0), "Spine": (-10, 0, 0), "ArmL": (-125, 10, -10),
                        "ForearmL": (-30, 0, 0), "HandL": (-40, 0, 0),
                        "ArmR": (-40, -5, 5), "ForearmR": (-10, 0, 0), "HandR": (-30, 0, 0)})
BED_THRUST = add(CROUCH, {"hips": (0, -0.02, 0.06), "Spine": (8, 0, 0), "ArmL": (-125, 10, -10),
                          "ForearmL": (-30, 0, 0), "HandL": (-40, 0, 0),
                          "ArmR": (-82, -5, 5), "ForearmR": (-2, 0, 0), "HandR": (10, 0, 0)})
BED_YANK = add(CROUCH, {"hips": (0, 0.1, -0.1), "Spine": (-18, 0, 0), "Head": (-6, 0, 0),
                        "ArmL": (-110, 10, -10), "ForearmL": (-40, 0, 0), "HandL": (-40, 0, 0),
                        "ArmR": (-10, 0, 10), "ForearmR": (-100, 0, 0), "HandR": (-50, 0, 0)})
CAUGHT = {
    "hips": (0, -0.08, 0.04), "Hips": (6, -8, 0), "Spine": (26, 0, 0), "Chest": (10, 0, 0), "Neck": (-10, 0, 0),
    "Head": (-38, 0, -10),
    "ArmL": (-90, 0, -55), "ForearmL": (-30, 0, 0), "HandL": (20, 0, 0),
    "ArmR": (-90, 0, 55), "ForearmR": (-30, 0, 0), "HandR": (20, 0, 0),
    "LegL": (20, 0, 0), "ShinL": (14, 0, 0), "FootL": (10, 0, 0),
    "LegR": (-30, 0, 0), "ShinR": (38, 0, 0), "FootR": (-8, 0, 0),
}
SAGGED = {
    "hips": (0, -0.2, -0.02), "Hips": (10, -12, 0), "Spine": (40, -10, 0), "Chest": (12, -6, 0),
    "Head": (-30, -10, 8),
    "ArmL": (-40, 10, 5), "ForearmL": (-30, 0, 0), "HandL": (-30, 0, 0),
    "ArmR": (-50, -20, -10), "ForearmR": (-30, 0, 0), "HandR": (-30, 0, 0),
    "LegL": (16, 0, 0), "ShinL": (10, 0, 0), "FootL": (8, 0, 0),
    "LegR": (-34, 0, 0), "ShinR": (52, 0, 0), "FootR": (-18, 0, 0),
}


def struggle(t, length):
    p = TAU * t / length
    return add(SAGGED, {
        "Spine": (4 * math.sin(p), 4 * math.sin(p), 0),
        "Head": (6 * math.sin(2 * p), 0, 10 * math.sin(p)),
        "ArmL": (14 * math.sin(p), 0, 0),
        "ArmR": (14 * math.sin(p + math.pi), 0, 0),
        "ForearmL": (-20 * max(0.0, math.sin(p)), 0, 0),
        "ForearmR": (-20 * max(0.0, -math.sin(p)), 0, 0),
        "hips": (0, 0.02 * math.sin(2 * p), 0),
        # The caught leg jerks against the jaws.
        "LegL": (6 * max(0.0, math.sin(2 * p)) ** 4, 0, 0),
    })


def angry(t, length):
    p = TAU * t / length
    heave = math.sin(p)
    return {
        "hips": (0, 0.04, 0),
        "Spine": (-12 + 2 * heave, 0, 0),
        "Chest": (-14 + 4 * heave, 0, 0),
        "Neck": (-8, 0, 0),
        "Head": (-6 + 8 * heave, 6 * math.sin(2 * p), 6 * math.sin(p + 1)),
        "ShoulderL": (0, 0, -6 - 3 * heave),
        "ShoulderR": (0, 0, 6 + 3 * heave),
        "ArmL": (-25 + 5 * heave, 20, -62 - 5 * heave),
        "ArmR": (-25 + 5 * heave, -20, 62 + 5 * heave),
        "ForearmL": (-45 - 6 * heave, 0, 0),
        "ForearmR": (-45 - 6 * heave, 0, 0),
        "HandL": (-35, 0, -10),
        "HandR": (-35, 0, 10),
        "LegL": (-2, 0, -6),
        "LegR": (-2, 0, 6),
        "FootL": (0, -10, 0),
        "FootR": (0, 10, 0),
    }


def clip_json(pose_fn, length, loop, events, rate=24):
    count = max(2, int(round(length * rate)))
    times = [round(length * i / count, 4) for i in range(count + 1)]
    samples = [pose_fn(t) for t in times]
    curves = []
    hips = BONE["Hips"][2]
    curves.append({
        "path": "Hips", "property": "position",
        "keys": [{"time": t, "value": [round(hips[i] + s.get("hips", (0, 0, 0))[i], 4) for i in range(3)]}
                 for t, s in zip(times, samples)],
    })
    for name, _, _, rest in BONES:
        keys = []
        for t, s in zip(times, samples):
            d = s.get(name, (0, 0, 0))
            keys.append({"time": t, "value": [round(rest[i] + d[i], 2) for i in range(3)]})
        curves.append({"path": bone_path(name), "property": "rotation", "keys": keys})
    return {"loop": loop, "length": length, "curves": curves,
            "events": [{"time": t, "function": f} for t, f in events]}


def clips():
    out = {}
    out["idle"] = clip_json(lambda t: idle(t, 3.0), 3.0, True, [], rate=12)
    out["walk"] = clip_json(lambda t: walk(t, 1.0), 1.0, True, [(0.1, "LeftFoodWalk"), (0.6, "RightFoodWalk")], rate=30)
    out["run"] = clip_json(lambda t: walk(t, 0.76, run=True), 0.76, True,
                           [(0.076, "LeftFoodRun"), (0.456, "RightFoodRun")], rate=30)
    out["attack_downward"] = clip_json(keyed([
        (0.0, STANCE), (0.38, ATTACK_WINDUP_DOWN), (0.46, ATTACK_WINDUP_DOWN), (0.62, ATTACK_STRIKE_DOWN),
        (0.8, ATTACK_STRIKE_DOWN), (1.2, STANCE)]), 1.2, False, [(0.6, "AttackHit")], rate=30)
    out["attack_backhand"] = clip_json(keyed([
        (0.0, STANCE), (0.36, ATTACK_WINDUP_BACK), (0.44, ATTACK_WINDUP_BACK), (0.62, ATTACK_STRIKE_BACK),
        (0.8, ATTACK_STRIKE_BACK), (1.2, STANCE)]), 1.2, False, [(0.6, "AttackHit")], rate=30)
    # Timed against the kill sequences: the locker door opens at 0.1 s and the blow is at 1.2 s;
    # under the bed the bed lifts at 0.2 s and the blow is at 0.9 s.
    out["get_out_locker"] = clip_json(keyed([
        (0.0, STANCE), (0.35, REACH), (0.6, GRAB), (0.75, GRAB), (1.15, YANK), (1.5, YANK),
        (2.0, STANCE)]), 2.0, False, [(1.2, "AttackHit")], rate=24)
    out["get_out_bed"] = clip_json(keyed([
        (0.0, STANCE), (0.18, CROUCH), (0.3, BED_LIFT), (0.55, BED_HOLD), (0.8, BED_THRUST), (0.95, BED_THRUST),
        (1.3, BED_YANK), (1.6, BED_YANK), (2.1, STANCE)]), 2.1, False, [(0.9, "AttackHit")], rate=24)
    out["trap_hit"] = clip_json(keyed([(0.0, STANCE), (0.12, CAUGHT), (0.3, CAUGHT), (0.7, SAGGED)]), 0.7, False,
                                [], rate=30)
    out["trap_struggle"] = clip_json(lambda t: struggle(t, 1.8), 1.8, True, [], rate=16)
    out["angry"] = clip_json(lambda t: angry(t, 2.4), 2.4, True, [], rate=12)
    return out


CONTROLLER = {
    "parameters": [
        {"name": "Patroling", "type": "bool"},
        {"name": "Run", "type": "bool"},
        {"name": "LeaveTrap", "type": "bool"},
        {"name": "GetOutOfLocker", "type": "trigger"},
        {"name": "GetOutOfBad", "type": "trigger"},
        {"name": "HitTrap", "type": "trigger"},
        {"name": "Angry", "type": "trigger"},
        {"name": "AttackDownward", "type": "trigger"},
        {"name": "AttackBackhand", "type": "trigger"},
    ],
    "defaultState": "Idle",
    "states": [
        {"name": "Idle", "clip": "clips/idle.json"},
        {"name": "Walk", "clip": "clips/walk.json"},
        {"name": "Run", "clip": "clips/run.json"},
        {"name": "AttackDownward", "clip": "clips/attack_downward.json"},
        {"name": "AttackBackhand", "clip": "clips/attack_backhand.json"},
        {"name": "GetOutOfLocker", "clip": "clips/get_out_locker.json"},
        {"name": "GetOutOfBad", "clip": "clips/get_out_bed.json"},
        {"name": "HitTrap", "clip": "clips/trap_hit.json"},
        {"name": "Trapped", "clip": "clips/trap_struggle.json"},
        {"name": "Angry", "clip": "clips/angry.json"},
    ],
}


def trigger(name, to, duration):
    return {"from": "Any State", "to": to, "conditions": [{"parameter": name, "mode": "If"}], "duration": duration}


def when(frm, to, duration, *conditions):
    return {"from": frm, "to": to, "duration": duration,
            "conditions": [{"parameter": p, "mode": m} for p, m in conditions]}


def after(frm, to, duration, exit_time=1.0):
    return {"from": frm, "to": to, "hasExitTime": True, "exitTime": exit_time, "duration": duration}


CONTROLLER["transitions"] = [
    trigger("HitTrap", "HitTrap", 0.05),
    trigger("GetOutOfLocker", "GetOutOfLocker", 0.15),
    trigger("GetOutOfBad", "GetOutOfBad", 0.15),
    trigger("AttackDownward", "AttackDownward", 0.1),
    trigger("AttackBackhand", "AttackBackhand", 0.1),
    trigger("Angry", "Angry", 0.4),
    when("Idle", "Run", 0.2, ("Run", "If")),
    when("Idle", "Walk", 0.3, ("Patroling", "If")),
    when("Walk", "Run", 0.2, ("Run", "If")),
    when("Walk", "Idle", 0.3, ("Patroling", "IfNot")),
    when("Run", "Walk", 0.3, ("Patroling", "If")),
    when("Run", "Idle", 0.3, ("Run", "IfNot")),
    after("AttackDownward", "Idle", 0.25, 0.9),
    after("AttackBackhand", "Idle", 0.25, 0.9),
    after("GetOutOfLocker", "Idle", 0.3, 0.95),
    after("GetOutOfBad", "Idle", 0.3, 0.95),
    when("HitTrap", "Idle", 0.4, ("LeaveTrap", "If")),
    after("HitTrap", "Trapped", 0.2),
    when("Trapped", "Idle", 0.4, ("LeaveTrap", "If")),
]


def main():
    content = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "content")
    template_path = os.path.join(content, "templates", "Enemy.json")
    previous = None
    if os.path.exists(template_path):
        with open(template_path) as f:
            previous = json.load(f)
    write(template_path, template(previous))
    write(os.path.join(content, "animation", "enemy", "Enemy.json"), CONTROLLER)
    global _materials
    for item in LOOK_ORDER:
        look = enemy_looks.looks(part)[item]
        _materials = dict(MATERIALS, **look.get("materials", {}))
        hips = bone_object("Hips", look)
        hips["components"] = [{"type": "SkinObject", "_itemId": item}]
        write(os.path.join(content, "templates", skin_template(item) + ".json"), hips)
    _materials = dict(MATERIALS)
    for name, clip in clips().items():
        write(os.path.join(content, "animation", "enemy", "clips", name + ".json"), clip, compact_lists=True)


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""The player's scripted animations: the wake-ups, the balcony fall and the end of the game.

Writes content/animation/player/Player.json (the animation controller) and
content/animation/player/clips/*.json. The clips move only the camera, relative to the player:
when a clip ends, the game moves the body to where the camera stands and returns the camera to
its rest point, so a clip carries the player through the room without knowing the room.

Camera rest: local position (0, 1.6, 0), local rotation (9, 0, 0). Every clip that gives the
player control back ends at rest height with rest pitch, so the hand-over does not jump.
Positive X rotation looks down; +Z is forward.

Pure Python 3, deterministic. Usage: tools/make-player-clips.py [content-dir]
"""
import math
import os
import sys

from animation_json import write

REST_POS = (0.0, 1.6, 0.0)
REST_ROT = (9.0, 0.0, 0.0)
RATE = 20


def smooth(t):
    return t * t * (3 - 2 * t)


def keyed(keys):
    """A pose function through (time, position, rotation) keys, eased between them."""

    def pose(t):
        if t <= keys[0][0]:
            return keys[0][1], keys[0][2]
        for (t0, p0, r0), (t1, p1, r1) in zip(keys, keys[1:]):
            if t <= t1:
                u = smooth((t - t0) / (t1 - t0)) if t1 > t0 else 1.0
                return (tuple(a + (b - a) * u for a, b in zip(p0, p1)),
                        tuple(a + (b - a) * u for a, b in zip(r0, r1)))
        return keys[-1][1], keys[-1][2]

    return pose


def with_steps(pose, start, end, amplitude=0.035, period=0.55):
    """Adds a walking bob between `start` and `end` seconds."""

    def stepped(t):
        p, r = pose(t)
        if start < t < end:
            fade = min(1.0, (t - start) / 0.3, (end - t) / 0.3)
            bob = amplitude * fade * abs(math.sin(math.pi * (t - start) / period))
            p = (p[0], p[1] - bob, p[2])
        return p, r

    return stepped


def clip(pose, length, events):
    count = max(2, int(round(length * RATE)))
    times = [round(length * i / count, 4) for i in range(count + 1)]
    samples = [pose(t) for t in times]
    return {
        "loop": False,
        "length": length,
        "curves": [
            {"path": "Camera", "property": "position",
             "keys": [{"time": t, "value": [round(v, 4) for v in s[0]]} for t, s in zip(times, samples)]},
            {"path": "Camera", "property": "rotation",
             "keys": [{"time": t, "value": [round(v, 2) for v in s[1]]} for t, s in zip(times, samples)]},
        ],
        "events": [{"time": t, "function": f} for t, f in events],
    }


def walk_to(z):
    return (0.0, REST_POS[1], z)


def clips():
    out = {}
    # First room: on the back in bed, eyes on the ceiling; sit up, look to the door, stand and
    # walk 1.4 m to the desk. The enemy's walk past the door starts halfway.
    lying = ((0.0, 0.55, -0.35), (-72.0, 0.0, 0.0))
    out["unsleep"] = clip(with_steps(keyed([
        (0.0, *lying), (1.2, (0.0, 0.56, -0.35), (-66.0, 4.0, 0.0)),
        (2.4, (0.0, 1.05, -0.1), (12.0, -25.0, 0.0)), (3.2, (0.0, 1.08, -0.05), (6.0, 18.0, 0.0)),
        (4.0, walk_to(0.1), REST_ROT), (5.6, walk_to(1.4), REST_ROT), (6.0, walk_to(1.4), REST_ROT)]),
        4.0, 5.6), 6.0, [(3.0, "HalfWayToTableInOffice"), (5.95, "PlayerEndWayToTable")])
    # Second room (chapter Five): the player comes to on the floor, sits, rises and takes a step.
    floor = ((0.0, 0.35, -0.2), (-40.0, 30.0, 10.0))
    out["unsleep_second"] = clip(with_steps(keyed([
        (0.0, *floor), (1.0, (0.0, 0.4, -0.2), (-30.0, 20.0, 6.0)),
        (2.0, (0.0, 0.95, 0.0), (15.0, -10.0, 0.0)), (3.0, walk_to(0.2), REST_ROT),
        (4.2, walk_to(1.0), REST_ROT), (4.5, walk_to(1.0), REST_ROT)]), 3.0, 4.2),
        4.5, [(4.45, "PlayerEndWayToTable")])
    # The balcony gives way: a lurch forward, a drop of one storey (3 m) and a hard landing,
    # then up again. The body is moved down to the floor below when control comes back.
    drop = 3.0
    out["fall"] = clip(keyed([
        (0.0, REST_POS, REST_ROT), (0.35, (0.0, 1.5, 0.3), (35.0, 0.0, -6.0)),
        (0.9, (0.0, 1.6 - drop * 0.45, 0.9), (60.0, 0.0, 12.0)), (1.25, (0.0, 0.35 - drop, 1.3), (70.0, 0.0, 25.0)),
        (2.4, (0.0, 0.4 - drop, 1.3), (30.0, 10.0, 8.0)), (3.6, (0.0, 1.6 - drop, 1.4), REST_ROT),
        (3.8, (0.0, 1.6 - drop, 1.4), REST_ROT)]), 3.8, [(3.75, "FallFromBalkonyEnd")])
    # The end: the player sinks to the knees and looks up at the Maulgrim.
    out["game_over"] = clip(keyed([
        (0.0, REST_POS, REST_ROT), (0.8, (0.0, 1.35, -0.1), (-5.0, 0.0, 0.0)),
        (1.6, (0.0, 0.95, -0.15), (-28.0, 0.0, 4.0)), (3.0, (0.0, 0.92, -0.15), (-32.0, 0.0, 6.0))]),
        3.0, [])
    return out


STATES = [("Unsleep", "unsleep"), ("UnsleepSecond", "unsleep_second"), ("Fall", "fall"), ("GameOver", "game_over")]

CONTROLLER = {
    "parameters": [{"name": name, "type": "trigger"} for name, _ in STATES],
    "defaultState": "Rest",
    "states": [{"name": "Rest"}] + [{"name": name, "clip": "clips/%s.json" % f} for name, f in STATES],
    "transitions": [
        {"from": "Any State", "to": name, "conditions": [{"parameter": name, "mode": "If"}], "duration": 0}
        for name, _ in STATES
    ],
}


def main():
    content = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "content")
    base = os.path.join(content, "animation", "player")
    write(os.path.join(base, "Player.json"), CONTROLLER)
    for name, data in clips().items():
        write(os.path.join(base, "clips", name + ".json"), data, compact_lists=True)


if __name__ == "__main__":
    main()

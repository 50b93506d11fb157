#!/usr/bin/env python3
"""Draws the game's icon (packaging/maulgrim.png, 256 x 256 RGBA): the Maulgrim's two red eyes
glowing out of the dark above three claw marks torn in bone, on a rounded plate of the menus'
near-black. Standard library only; deterministic, so a rerun writes the same bytes. The output is
committed; the build never runs this.

Usage: tools/make-icon.py [output.png]
"""
import math
import os
import struct
import sys
import zlib

SIZE = 256
SAMPLES = 3  # per side, for smooth edges

DARK = (0.03, 0.02, 0.02)
EMBER = (0.20, 0.07, 0.05)
BONE = (0.85, 0.80, 0.71)
BLOOD = (0.75, 0.08, 0.06)
EYE = (1.0, 0.42, 0.22)


def mix(a, b, t):
    return tuple(x + (y - x) * t for x, y in zip(a, b))


def smooth(edge0, edge1, x):
    t = min(1.0, max(0.0, (x - edge0) / (edge1 - edge0)))
    return t * t * (3 - 2 * t)


def rounded_square(x, y, radius):
    """Signed distance to the plate's edge, negative inside; x, y in 0..1."""
    qx = abs(x - 0.5) - (0.5 - radius)
    qy = abs(y - 0.5) - (0.5 - radius)
    outside = math.hypot(max(qx, 0.0), max(qy, 0.0))
    return outside + min(max(qx, qy), 0.0) - radius


def eye(x, y, cx, tilt):
    """0..1 inside a slanted almond, and its glow around it."""
    dx, dy = x - cx, y - 0.40
    c, s = math.cos(tilt), math.sin(tilt)
    u, v = dx * c - dy * s, dx * s + dy * c
    # An almond: a lens between two arcs, narrow at the ends.
    half = 0.105
    if abs(u) >= half:
        core = 0.0
    else:
        height = 0.042 * math.sqrt(1 - (u / half) ** 2) * (1 - 0.35 * (u / half))
        core = 1.0 - smooth(height * 0.6, height, abs(v))
    glow = math.exp(-((u / 0.20) ** 2 + (v / 0.10) ** 2) * 2.2)
    return core, glow


def claw(x, y, offset):
    """0..1 on one of the torn strokes below the eyes, slanting down to the left."""
    # Along the stroke from t=0 (top right) to t=1 (bottom left).
    x0, y0, x1, y1 = 0.62 + offset, 0.58, 0.40 + offset, 0.88
    vx, vy = x1 - x0, y1 - y0
    t = ((x - x0) * vx + (y - y0) * vy) / (vx * vx + vy * vy)
    if t < 0 or t > 1:
        return 0.0
    px, py = x0 + vx * t, y0 + vy * t
    width = 0.018 * math.sin(math.pi * t) ** 0.7 + 0.002
    return 1.0 - smooth(width * 0.5, width, math.hypot(x - px, y - py))


def pixel(x, y):
    edge = rounded_square(x, y, 0.18)
    alpha = 1.0 - smooth(-1.5 / SIZE, 0.0, edge)
    if alpha <= 0:
        return (0.0, 0.0, 0.0, 0.0)
    r = math.hypot(x - 0.5, y - 0.45)
    colour = mix(EMBER, DARK, smooth(0.05, 0.62, r))
    glow = 0.0
    for cx, tilt in ((0.36, -0.28), (0.64, 0.28)):
        core, g = eye(x, y, cx, tilt)
        glow = max(glow, g)
        colour = mix(colour, EYE, core)
    colour = mix(colour, BLOOD, glow * 0.55 * (1 - max(0.0, colour[0] - 0.9)))
    for offset in (-0.11, 0.0, 0.11):
        mark = claw(x, y, offset)
        if mark > 0:
            # Bone in the middle of the tear, blood at its rim.
            colour = mix(colour, mix(BLOOD, BONE, mark), mark)
    # A thin rim of bone light around the plate.
    rim = smooth(-6.0 / SIZE, -1.5 / SIZE, edge) * 0.35
    colour = mix(colour, BONE, rim)
    return colour + (alpha,)


def render():
    rows = []
    for j in range(SIZE):
        row = bytearray([0])  # filter: none
        for i in range(SIZE):
            acc = [0.0, 0.0, 0.0, 0.0]
            for sj in range(SAMPLES):
                for si in range(SAMPLES):
                    x = (i + (si + 0.5) / SAMPLES) / SIZE
                    y = (j + (sj + 0.5) / SAMPLES) / SIZE
                    r, g, b, a = pixel(x, y)
                    acc[0] += r * a
                    acc[1] += g * a
                    acc[2] += b * a
                    acc[3] += a
            n = SAMPLES * SAMPLES
            a = acc[3] / n
            rgb = [c / acc[3] if acc[3] > 0 else 0.0 for c in acc[:3]]
            row += bytes(max(0, min(255, round(v * 255))) for v in rgb + [a])
        rows.append(bytes(row))
    return b"".join(rows)


def png(width, height, raw):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "packaging", "maulgrim.png")
    with open(out, "wb") as f:
        f.write(png(SIZE, SIZE, render()))


if __name__ == "__main__":
    main()

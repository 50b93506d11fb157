#!/usr/bin/env python3
"""Surface textures, the keypads' key caps and the door-frame mesh.

Pure Python (zlib only), deterministic: running it again gives the same files.
Usage: tools/make-render-textures.py [content-dir]
"""
import json
import math
import os
import random
import struct
import sys
import zlib

SIZE = 128


def write_png(path, width, height, pixels):
    """pixels: list of rows, each a list of (r, g, b) or, for a picture with see-through parts,
    (r, g, b, a) in 0..255."""
    channels = len(pixels[0][0])
    raw = bytearray()
    for row in pixels:
        raw.append(0)
        for px in row:
            raw += bytes(px)

    def chunk(tag, data):
        body = tag + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6 if channels == 4 else 2, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(raw), 9))
    png += chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


class TiledNoise:
    """Value noise that wraps every `period` cells, so textures tile."""

    def __init__(self, period, seed):
        rng = random.Random(seed)
        self.period = period
        self.values = [[rng.random() for _ in range(period)] for _ in range(period)]

    def at(self, x, y):
        p = self.period
        x0, y0 = int(math.floor(x)), int(math.floor(y))
        fx, fy = x - x0, y - y0
        fx, fy = fx * fx * (3 - 2 * fx), fy * fy * (3 - 2 * fy)
        v = self.values
        a = v[y0 % p][x0 % p]
        b = v[y0 % p][(x0 + 1) % p]
        c = v[(y0 + 1) % p][x0 % p]
        d = v[(y0 + 1) % p][(x0 + 1) % p]
        return (a + (b - a) * fx) * (1 - fy) + (c + (d - c) * fx) * fy


def fractal(layers, u, v):
    """Sum of octaves; `layers` is a list of (noise, weight); u, v in 0..1."""
    total = 0.0
    for noise, weight in layers:
        total += noise.at(u * noise.period, v * noise.period) * weight
    return total


def clamp(x):
    return max(0, min(255, int(round(x))))


def shade(color, k):
    return tuple(clamp(c * k) for c in color)


def floor_planks():
    rng = random.Random(11)
    grain = TiledNoise(4, 1)
    fine = TiledNoise(32, 2)
    blotch = [(TiledNoise(4, 3), 0.6), (TiledNoise(8, 4), 0.4)]
    planks = 4
    tones = [0.75 + 0.35 * rng.random() for _ in range(planks)]
    joints = [rng.random() for _ in range(planks)]
    base = (150, 104, 70)
    rows = []
    for y in range(SIZE):
        v = y / SIZE
        plank = int(v * planks)
        inside = v * planks - plank
        row = []
        for x in range(SIZE):
            u = x / SIZE
            # Grain streaks run along the plank, warped a little.
            warp = grain.at(u * 4, v * 4 * 6) * 2.0
            streak = 0.5 + 0.5 * math.sin((inside * 9 + warp) * math.pi * 2)
            k = tones[plank] * (0.78 + 0.18 * streak + 0.12 * fine.at(u * 32, v * 32))
            k *= 0.8 + 0.35 * fractal(blotch, u, v)
            # Dark seams between planks and at the staggered butt joints.
            if inside < 0.04 or inside > 0.96:
                k *= 0.35
            du = abs(((u - joints[plank]) % 1.0))
            if du < 0.012 or du > 0.988:
                k *= 0.4
            row.append(shade(base, k))
        rows.append(row)
    return rows


def wallpaper():
    stains = [(TiledNoise(4, 21), 0.5), (TiledNoise(8, 22), 0.3), (TiledNoise(16, 23), 0.2)]
    fine = TiledNoise(64, 24)
    paper = (168, 150, 118)
    ink = (104, 88, 70)
    rows = []
    for y in range(SIZE):
        v = y / SIZE
        row = []
        for x in range(SIZE):
            u = x / SIZE
            # Faded stripes with a small diamond motif between them.
            stripe = abs(((u * 4) % 1.0) - 0.5) < 0.06
            cu, cv = ((u * 4) % 1.0) - 0.5, ((v * 4) % 1.0) - 0.5
            diamond = abs(cu) + abs(cv) < 0.16 and not abs(cu) + abs(cv) < 0.09
            c = ink if (stripe or diamond) else paper
            mix = 0.55 if (stripe or diamond) else 0.0
            c = tuple(p * (1 - mix) + i * mix for p, i in zip(paper, c))
            s = fractal(stains, u, v)
            k = 0.7 + 0.45 * s + 0.08 * fine.at(u * 64, v * 64)
            # Damp creeping up from the skirting.
            if s < 0.38:
                k *= 0.7 + (s / 0.38) * 0.3
            row.append(shade(c, k))
        rows.append(row)
    return rows


def plaster():
    layers = [(TiledNoise(4, 31), 0.5), (TiledNoise(16, 32), 0.3), (TiledNoise(64, 33), 0.2)]
    base = (150, 146, 136)
    return [[shade(base, 0.7 + 0.5 * fractal(layers, x / SIZE, y / SIZE)) for x in range(SIZE)] for y in range(SIZE)]


def dark_wood():
    grain = TiledNoise(8, 41)
    fine = TiledNoise(64, 42)
    base = (96, 62, 40)
    rows = []
    for y in range(SIZE):
        row = []
        for x in range(SIZE):
            u, v = x / SIZE, y / SIZE
            warp = grain.at(u * 8, v * 8) * 3.0
            streak = 0.5 + 0.5 * math.sin((u * 10 + warp) * math.pi * 2)
            row.append(shade(base, 0.75 + 0.25 * streak + 0.15 * fine.at(u * 64, v * 64)))
        rows.append(row)
    return rows


def fabric():
    stains = [(TiledNoise(4, 51), 0.6), (TiledNoise(8, 52), 0.4)]
    base = (176, 168, 150)
    rows = []
    for y in range(SIZE):
        row = []
        for x in range(SIZE):
            weave = 0.92 + 0.08 * ((x + y) % 2) - 0.05 * (x % 4 == 0) - 0.05 * (y % 4 == 0)
            s = fractal(stains, x / SIZE, y / SIZE)
            k = weave * (0.75 + 0.35 * s)
            c = base if s > 0.35 else (150, 132, 96)  # old yellowed patches
            row.append(shade(c, k))
        rows.append(row)
    return rows


def tiles():
    """Square ceramic tiles with grey grout, some crazed and stained."""
    rng = random.Random(61)
    stains = [(TiledNoise(4, 62), 0.6), (TiledNoise(16, 63), 0.4)]
    n = 4
    tones = [[0.85 + 0.2 * rng.random() for _ in range(n)] for _ in range(n)]
    base = (190, 192, 184)
    grout = (90, 88, 80)
    rows = []
    for y in range(SIZE):
        row = []
        for x in range(SIZE):
            u, v = x / SIZE, y / SIZE
            fu, fv = (u * n) % 1.0, (v * n) % 1.0
            s = fractal(stains, u, v)
            if fu < 0.04 or fv < 0.04:
                row.append(shade(grout, 0.8 + 0.3 * s))
                continue
            k = tones[int(v * n)][int(u * n)] * (0.8 + 0.3 * s)
            row.append(shade(base, k))
        rows.append(row)
    return rows


def stone():
    """Flagstones: irregular grey slabs with dark joints."""
    rng = random.Random(71)
    layers = [(TiledNoise(4, 72), 0.5), (TiledNoise(16, 73), 0.3), (TiledNoise(64, 74), 0.2)]
    n = 3
    tones = [[0.75 + 0.3 * rng.random() for _ in range(n)] for _ in range(n)]
    base = (130, 128, 122)
    rows = []
    for y in range(SIZE):
        row = []
        for x in range(SIZE):
            u, v = x / SIZE, y / SIZE
            # Offset every other row of slabs, as laid.
            r = int(v * n)
            fu, fv = (u * n + 0.5 * (r % 2)) % 1.0, (v * n) % 1.0
            k = tones[r][int((u * n + 0.5 * (r % 2)) % n)] * (0.7 + 0.5 * fractal(layers, u, v))
            if fu < 0.03 or fv < 0.03:
                k *= 0.35
            row.append(shade(base, k))
        rows.append(row)
    return rows


def brick():
    """Old red brick in stretcher bond with pale mortar."""
    rng = random.Random(81)
    layers = [(TiledNoise(8, 82), 0.6), (TiledNoise(32, 83), 0.4)]
    rows_n, cols = 8, 4
    tones = [[0.7 + 0.4 * rng.random() for _ in range(cols)] for _ in range(rows_n)]
    base = (150, 78, 58)
    mortar = (120, 112, 100)
    rows = []
    for y in range(SIZE):
        row = []
        for x in range(SIZE):
            u, v = x / SIZE, y / SIZE
            r = int(v * rows_n)
            shift = 0.5 * (r % 2)
            fu, fv = (u * cols + shift) % 1.0, (v * rows_n) % 1.0
            s = fractal(layers, u, v)
            if fu < 0.05 or fv < 0.1:
                row.append(shade(mortar, 0.7 + 0.3 * s))
                continue
            k = tones[r][int((u * cols + shift) % cols)] * (0.75 + 0.35 * s)
            row.append(shade(base, k))
        rows.append(row)
    return rows


# Keypad key caps: 5 x 7 figures, top row first.
KEY_GLYPHS = {
    "0": ["01110", "10001", "10011", "10101", "11001", "10001", "01110"],
    "1": ["00100", "01100", "00100", "00100", "00100", "00100", "01110"],
    "2": ["01110", "10001", "00001", "00010", "00100", "01000", "11111"],
    "3": ["11111", "00010", "00100", "00010", "00001", "10001", "01110"],
    "4": ["00010", "00110", "01010", "10010", "11111", "00010", "00010"],
    "5": ["11111", "10000", "11110", "00001", "00001", "10001", "01110"],
    "6": ["00110", "01000", "10000", "11110", "10001", "10001", "01110"],
    "7": ["11111", "00001", "00010", "00100", "01000", "01000", "01000"],
    "8": ["01110", "10001", "10001", "01110", "10001", "10001", "01110"],
    "9": ["01110", "10001", "10001", "01111", "00001", "00010", "01100"],
    "C": ["01110", "10001", "10000", "10000", "10000", "10001", "01110"],
}
KEY_WIDTH, KEY_HEIGHT, KEY_CELL = 60, 50, 5
CAP, RIM, INK = (46, 45, 42), (92, 90, 84), (236, 226, 200)


def keypad_key(label):
    """A keypad's key cap: a pale figure on a dark cap, so the code can be typed by eye."""
    rows = [[CAP] * KEY_WIDTH for _ in range(KEY_HEIGHT)]
    for y in range(KEY_HEIGHT):
        for x in range(KEY_WIDTH):
            if x < 3 or y < 3 or x >= KEY_WIDTH - 3 or y >= KEY_HEIGHT - 3:
                rows[y][x] = RIM
    glyph = KEY_GLYPHS[label]
    x0 = (KEY_WIDTH - 5 * KEY_CELL) // 2
    y0 = (KEY_HEIGHT - 7 * KEY_CELL) // 2
    for gy, line in enumerate(glyph):
        for gx, bit in enumerate(line):
            if bit == "1":
                for y in range(KEY_CELL):
                    for x in range(KEY_CELL):
                        rows[y0 + gy * KEY_CELL + y][x0 + gx * KEY_CELL + x] = INK
    return rows


# The figures a keypad's screen can show: the digits, and the "Error" of a lock used while open.
SCREEN_GLYPHS = dict(KEY_GLYPHS)
del SCREEN_GLYPHS["C"]
SCREEN_GLYPHS.update({
    "E": ["11111", "10000", "10000", "11110", "10000", "10000", "11111"],
    "r": ["00000", "00000", "10110", "11001", "10000", "10000", "10000"],
    "o": ["00000", "00000", "01110", "10001", "10001", "10001", "01110"],
})
GLYPH_CELL = 4


def screen_glyph(label):
    """One figure of a keypad's screen, white where it glows and see-through around it; the screen
    gives it its colour."""
    w, h = 5 * GLYPH_CELL + 4, 7 * GLYPH_CELL + 4
    rows = [[(255, 255, 255, 0)] * w for _ in range(h)]
    for gy, line in enumerate(SCREEN_GLYPHS[label]):
        for gx, bit in enumerate(line):
            if bit == "1":
                for y in range(GLYPH_CELL):
                    for x in range(GLYPH_CELL):
                        rows[2 + gy * GLYPH_CELL + y][2 + gx * GLYPH_CELL + x] = (255, 255, 255, 255)
    return w, h, rows


def box_triangles(centre, size, positions, normals, uvs, indices):
    """A box in the mesh format: cross(b - a, c - a) points out of the surface."""
    cx, cy, cz = centre
    hx, hy, hz = (s / 2 for s in size)
    faces = [
        ((1, 0, 0), (0, 0, 1), (0, 1, 0)), ((-1, 0, 0), (0, 0, -1), (0, 1, 0)),
        ((0, 1, 0), (1, 0, 0), (0, 0, 1)), ((0, -1, 0), (1, 0, 0), (0, 0, -1)),
        ((0, 0, 1), (-1, 0, 0), (0, 1, 0)), ((0, 0, -1), (1, 0, 0), (0, 1, 0)),
    ]
    for n, a, b in faces:
        first = len(positions) // 3
        for su, sv in ((-1, -1), (1, -1), (1, 1), (-1, 1)):
            p = [n[i] + a[i] * su + b[i] * sv for i in range(3)]
            positions += [round(cx + p[0] * hx, 4), round(cy + p[1] * hy, 4), round(cz + p[2] * hz, 4)]
            normals += list(n)
            uvs += [(su + 1) / 2, (sv + 1) / 2]
        # Corners go round a then b; that winding faces along a x b, which must be n.
        axb = (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])
        order = [0, 1, 2, 0, 2, 3] if axb == n else [0, 2, 1, 0, 3, 2]
        indices += [first + i for i in order]


def door_frame():
    positions, normals, uvs, indices = [], [], [], []
    # Two jambs and a lintel around a 0.9 x 2.0 m opening, 0.14 m deep.
    box_triangles((-0.51, 1.05, 0), (0.12, 2.1, 0.14), positions, normals, uvs, indices)
    box_triangles((0.51, 1.05, 0), (0.12, 2.1, 0.14), positions, normals, uvs, indices)
    box_triangles((0, 2.16, 0), (1.14, 0.12, 0.14), positions, normals, uvs, indices)
    return {"positions": positions, "normals": normals, "uvs": uvs, "indices": indices}


def main():
    content = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "content")
    textures = os.path.join(content, "textures")
    meshes = os.path.join(content, "meshes")
    os.makedirs(textures, exist_ok=True)
    os.makedirs(meshes, exist_ok=True)
    for name, make in (("floor_planks", floor_planks), ("wallpaper", wallpaper), ("plaster", plaster),
                       ("dark_wood", dark_wood), ("fabric", fabric), ("tiles", tiles),
                       ("stone", stone), ("brick", brick)):
        write_png(os.path.join(textures, name + ".png"), SIZE, SIZE, make())
    for label in KEY_GLYPHS:
        write_png(os.path.join(textures, f"keypad_key_{label}.png"), KEY_WIDTH, KEY_HEIGHT, keypad_key(label))
    for label in SCREEN_GLYPHS:
        w, h, rows = screen_glyph(label)
        write_png(os.path.join(textures, f"keypad_glyph_{label}.png"), w, h, rows)
    with open(os.path.join(meshes, "DoorFrame.json"), "w") as f:
        json.dump(door_frame(), f, separators=(",", ":"))
        f.write("\n")


if __name__ == "__main__":
    main()

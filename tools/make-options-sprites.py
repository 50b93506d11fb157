#!/usr/bin/env python3
"""The settings window's switch and slider parts, in the play screen's look: bone strokes on
translucent dark, a little dried blood, film grain.

Pure Python (zlib only), deterministic: running it again gives the same files.
Usage: tools/make-options-sprites.py [sprites/ui dir]
"""
import math
import os
import random
import struct
import sys
import zlib

BONE = (216, 204, 182)
BONE2 = (156, 139, 116)
RIM = (107, 86, 80)
PLATE = (18, 12, 12)
INK = (10, 6, 7)
RED = (126, 16, 16)
RED2 = (168, 32, 28)


def write_png(path, width, height, rgba):
    raw = bytearray()
    for y in range(height):
        raw.append(0)
        for x in range(width):
            raw += bytes(rgba[y * width + x])

    def chunk(tag, data):
        body = tag + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


# Signed distances (negative inside), in pixels.
def rounded_rect(x0, y0, x1, y1, r):
    cx, cy, hx, hy = (x0 + x1) / 2, (y0 + y1) / 2, (x1 - x0) / 2 - r, (y1 - y0) / 2 - r

    def d(x, y):
        qx, qy = abs(x - cx) - hx, abs(y - cy) - hy
        return math.hypot(max(qx, 0), max(qy, 0)) + min(max(qx, qy), 0) - r
    return d


def circle(cx, cy, r):
    return lambda x, y: math.hypot(x - cx, y - cy) - r


def polyline(points, half_width):
    def d(x, y):
        best = 1e9
        for (ax, ay), (bx, by) in zip(points, points[1:]):
            vx, vy, wx, wy = bx - ax, by - ay, x - ax, y - ay
            t = max(0.0, min(1.0, (wx * vx + wy * vy) / (vx * vx + vy * vy)))
            best = min(best, math.hypot(wx - t * vx, wy - t * vy))
        return best - half_width
    return d


def ring(shape, half_width):
    return lambda x, y: abs(shape(x, y)) - half_width


class Canvas:
    def __init__(self, width, height):
        self.w, self.h = width, height
        self.px = [[0.0, 0.0, 0.0, 0.0] for _ in range(width * height)]

    def fill(self, shape, colour, alpha=1.0):
        """Paints `colour` over what is there where `shape` is inside, edges smoothed."""
        for y in range(self.h):
            for x in range(self.w):
                cover = max(0.0, min(1.0, 0.5 - shape(x + 0.5, y + 0.5))) * alpha
                if cover <= 0:
                    continue
                p = self.px[y * self.w + x]
                a = cover + p[3] * (1 - cover)
                for i in range(3):
                    p[i] = (colour[i] * cover + p[i] * p[3] * (1 - cover)) / a
                p[3] = a

    def save(self, path, seed, grain=18):
        rnd = random.Random(seed)
        out = []
        for p in self.px:
            n = rnd.gauss(0, grain) if p[3] > 0 else 0
            out.append(tuple(int(max(0, min(255, round(v + n)))) for v in p[:3]) + (int(round(p[3] * 255)),))
        write_png(path, self.w, self.h, out)


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "content",
                                                                "sprites", "ui")
    os.makedirs(out, exist_ok=True)

    # Switch box: a dark square with a worn double rim; the mark is drawn over it when on.
    box = Canvas(128, 128)
    box.fill(rounded_rect(8, 8, 120, 120, 14), PLATE, 0.84)
    box.fill(ring(rounded_rect(8, 8, 120, 120, 14), 3), BONE, 0.8)
    box.fill(ring(rounded_rect(20, 20, 108, 108, 8), 1), RIM, 0.7)
    box.fill(circle(104, 110, 4), RED, 0.8)
    box.save(os.path.join(out, "toggle_box.png"), 401)

    # The mark: a rough bone tick with a smear of blood along it.
    tick = Canvas(128, 128)
    tick.fill(polyline([(30, 64), (54, 92), (100, 32)], 10), INK, 0.9)
    tick.fill(polyline([(30, 64), (54, 92), (100, 32)], 7), BONE)
    tick.fill(polyline([(60, 82), (92, 42)], 2), RED2, 0.8)
    tick.save(os.path.join(out, "toggle_check.png"), 411)

    # Slider track: a long dark groove with a bone rim; the fill is the blood that rises in it.
    track = Canvas(512, 48)
    track.fill(rounded_rect(4, 10, 508, 38, 12), PLATE, 0.84)
    track.fill(ring(rounded_rect(4, 10, 508, 38, 12), 2), BONE2, 0.9)
    track.save(os.path.join(out, "slider_track.png"), 421)
    fill = Canvas(512, 48)
    fill.fill(rounded_rect(8, 14, 504, 34, 9), RED)
    fill.fill(rounded_rect(8, 16, 504, 21, 3), RED2, 0.8)
    fill.save(os.path.join(out, "slider_fill.png"), 431)

    # Knob: a round bone stud with a dark centre, big enough for a thumb.
    knob = Canvas(96, 96)
    knob.fill(circle(48, 48, 42), INK)
    knob.fill(circle(48, 48, 38), BONE)
    knob.fill(circle(48, 48, 18), BONE2)
    knob.fill(circle(48, 48, 8), (42, 28, 30))
    knob.save(os.path.join(out, "slider_knob.png"), 441)


if __name__ == "__main__":
    main()

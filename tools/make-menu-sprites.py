#!/usr/bin/env python3
"""Draws the menu's locked button: the wide button plate, drained of colour and dimmed, with a
padlock on its left end, so a locked difficulty or an unreached chapter reads as shut at a glance.
Standard library only (the plate is read and the result written as PNG by hand). Deterministic:
a rerun writes the same bytes. Output is committed; the build never runs this."""
import math
import os
import struct
import zlib

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
UI = os.path.join(ROOT, "content", "sprites", "ui")


def read_png(path):
    data = open(path, "rb").read()
    assert data[:8] == b"\x89PNG\r\n\x1a\n", path
    pos, idat, palette, trns = 8, b"", None, b""
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", body[:10])
        elif kind == b"PLTE":
            palette = [tuple(body[i:i + 3]) for i in range(0, len(body), 3)]
        elif kind == b"tRNS":
            trns = body
        elif kind == b"IDAT":
            idat += body
    assert depth == 8 and colour in (3, 6), "only 8-bit palette or RGBA plates"
    channels = 1 if colour == 3 else 4
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, prev, i = [], bytearray(stride), 0
    for _ in range(height):
        kind, line = raw[i], bytearray(raw[i + 1:i + 1 + stride])
        i += 1 + stride
        for x in range(stride):
            a = line[x - channels] if x >= channels else 0
            b = prev[x]
            c = prev[x - channels] if x >= channels else 0
            if kind == 1:
                line[x] = (line[x] + a) & 255
            elif kind == 2:
                line[x] = (line[x] + b) & 255
            elif kind == 3:
                line[x] = (line[x] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[x] = (line[x] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(line)
        prev = line
    pixels = []
    for line in rows:
        if colour == 6:
            pixels.append([list(line[x * 4:x * 4 + 4]) for x in range(width)])
        else:
            pixels.append([list(palette[v]) + [trns[v] if v < len(trns) else 255] for v in line])
    return width, height, pixels


def write_png(path, width, height, pixels):
    raw = b"".join(b"\x00" + bytes(v for p in row for v in p) for row in pixels)

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    open(path, "wb").write(png)


def coverage(distance):
    """Anti-aliased fill for a signed distance in pixels (negative inside)."""
    return max(0.0, min(1.0, 0.5 - distance))


def box(px, py, cx, cy, hw, hh, r):
    qx, qy = abs(px - cx) - hw + r, abs(py - cy) - hh + r
    return math.hypot(max(qx, 0), max(qy, 0)) + min(max(qx, qy), 0) - r


def padlock(px, py, cx, cy, s):
    """Signed distance to a padlock of height about 2*s: a body and a shackle arc."""
    body = box(px, py, cx, cy + 0.35 * s, 0.72 * s, 0.55 * s, 0.14 * s)
    ring = abs(math.hypot(px - cx, py - (cy - 0.2 * s)) - 0.45 * s) - 0.13 * s
    ring = max(ring, py - (cy - 0.2 * s))  # the upper half of the ring
    legs = min(box(px, py, cx - 0.45 * s, cy - 0.02 * s, 0.13 * s, 0.2 * s, 0),
               box(px, py, cx + 0.45 * s, cy - 0.02 * s, 0.13 * s, 0.2 * s, 0))
    keyhole = min(math.hypot(px - cx, py - (cy + 0.25 * s)) - 0.13 * s,
                  box(px, py, cx, cy + 0.47 * s, 0.06 * s, 0.16 * s, 0))
    return max(min(body, ring, legs), -keyhole)


def main():
    width, height, plate = read_png(os.path.join(UI, "button_wide.png"))
    out = []
    cx, cy, s = 64.0, 62.0, 34.0
    for y in range(height):
        row = []
        for x in range(width):
            r, g, b, a = plate[y][x]
            grey = 0.299 * r + 0.587 * g + 0.114 * b
            # Drained and dimmed: the same worn plate, but dead.
            r = g = b = grey * 0.55
            a = a * 0.9
            d = padlock(x + 0.5, y + 0.5, cx, cy, s)
            rim = coverage(d - 3.0)  # a dark outline around the lock
            fill = coverage(d)
            for cover, colour in ((rim, (12, 9, 9)), (fill, (150, 142, 130))):
                if cover > 0:
                    r = r + (colour[0] - r) * cover
                    g = g + (colour[1] - g) * cover
                    b = b + (colour[2] - b) * cover
                    a = a + (255 - a) * cover
            row.append([int(round(v)) for v in (r, g, b, a)])
        out.append(row)
    write_png(os.path.join(UI, "button_locked.png"), width, height, out)


if __name__ == "__main__":
    main()

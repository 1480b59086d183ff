#!/usr/bin/env python3
"""Draws the web page's app icons: the dinosaur's head over a sunny disc on
the game's ink, as square PNGs that stay recognisable when a launcher masks
them to a circle (everything that matters lies within the middle 80 %).
    python3 tools/web/make_icons.py <out dir> [size ...]   (default 192 512)
"""
import math
import os
import struct
import sys
import zlib

INK = (0x2B, 0x21, 0x40)
GOLD = (0xF5, 0xC2, 0x1B)
GREEN = (0x52, 0xB7, 0x88)
DARK_GREEN = (0x2D, 0x7A, 0x5A)
WHITE = (0xFF, 0xFF, 0xFF)


def circle(cx, cy, r):
    return lambda x, y: math.hypot(x - cx, y - cy) - r


def ellipse(cx, cy, rx, ry):
    # Close enough to a true distance for shapes this round.
    def d(x, y):
        k = math.hypot((x - cx) / rx, (y - cy) / ry)
        return (k - 1.0) * min(rx, ry)
    return d


def rounded_box(cx, cy, hw, hh, r):
    def d(x, y):
        qx = abs(x - cx) - hw + r
        qy = abs(y - cy) - hh + r
        return math.hypot(max(qx, 0.0), max(qy, 0.0)) + min(max(qx, qy), 0.0) - r
    return d


def union(*shapes):
    return lambda x, y: min(s(x, y) for s in shapes)


def triangle(a, b, c):
    pts = (a, b, c)

    def d(x, y):
        best = 1e9
        inside = True
        for i in range(3):
            (x0, y0), (x1, y1) = pts[i], pts[(i + 1) % 3]
            ex, ey = x1 - x0, y1 - y0
            t = max(0.0, min(1.0, ((x - x0) * ex + (y - y0) * ey) / (ex * ex + ey * ey)))
            best = min(best, math.hypot(x - x0 - t * ex, y - y0 - t * ey))
            if ex * (y - y0) - ey * (x - x0) < 0:
                inside = False
        return -best if inside else best
    return d


# Coordinates in [0, 1], y down. Painted in order, each over the last.
head = union(ellipse(0.46, 0.50, 0.22, 0.19), rounded_box(0.62, 0.56, 0.17, 0.10, 0.09),
             rounded_box(0.40, 0.74, 0.10, 0.14, 0.05))
spikes = union(triangle((0.26, 0.38), (0.34, 0.30), (0.33, 0.44)),
               triangle((0.33, 0.31), (0.44, 0.26), (0.42, 0.37)),
               triangle((0.44, 0.27), (0.55, 0.27), (0.50, 0.36)))
LAYERS = [
    (circle(0.5, 0.5, 0.40), GOLD),
    (spikes, DARK_GREEN),
    (head, GREEN),
    (rounded_box(0.66, 0.615, 0.10, 0.012, 0.012), DARK_GREEN),  # the grin
    (circle(0.52, 0.45, 0.055), WHITE),
    (circle(0.535, 0.455, 0.028), INK),
]


def render(size):
    rows = []
    px = 1.0 / size
    for j in range(size):
        row = bytearray([0])  # PNG filter: none
        y = (j + 0.5) * px
        for i in range(size):
            x = (i + 0.5) * px
            r, g, b = INK
            for shape, color in LAYERS:
                # One pixel of soft edge.
                a = max(0.0, min(1.0, 0.5 - shape(x, y) / px))
                if a > 0.0:
                    r += (color[0] - r) * a
                    g += (color[1] - g) * a
                    b += (color[2] - b) * a
            row += bytes((int(r + 0.5), int(g + 0.5), int(b + 0.5)))
        rows.append(bytes(row))
    return b"".join(rows)


def png(size, pixels):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    header = struct.pack(">IIBBBBB", size, size, 8, 2, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(pixels, 9))
            + chunk(b"IEND", b""))


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else "."
    sizes = [int(s) for s in sys.argv[2:]] or [192, 512]
    os.makedirs(out, exist_ok=True)
    for size in sizes:
        with open(os.path.join(out, f"icon-{size}.png"), "wb") as f:
            f.write(png(size, render(size)))


if __name__ == "__main__":
    main()

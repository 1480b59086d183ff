#!/usr/bin/env python3
"""Shows a screenshot as a player with a colour-vision deficiency sees it, to
check that what the game tells apart by colour also differs in shape.

    python3 tools/simulate_colour_vision.py shot.png            # shot-deuteranopia.png, shot-protanopia.png
    python3 tools/simulate_colour_vision.py --kind tritanopia shot.png -o out.png

The matrices are Machado, Oliveira and Fernandes (2009) at severity 1.0,
applied to linear RGB. Reads and writes 8-bit, non-interlaced RGB or RGBA PNGs
(what the game's --screenshot writes) with the standard library alone.
"""
import argparse
import os
import struct
import sys
import zlib

MATRICES = {
    "protanopia": ((0.152286, 1.052583, -0.204868),
                   (0.114503, 0.786281, 0.099216),
                   (-0.003882, -0.048116, 1.051998)),
    "deuteranopia": ((0.367322, 0.860646, -0.227968),
                     (0.280085, 0.672501, 0.047413),
                     (-0.011820, 0.042940, 0.968881)),
    "tritanopia": ((1.255528, -0.076749, -0.178779),
                   (-0.078411, 0.930809, 0.147602),
                   (0.004733, 0.691367, 0.303900)),
}

PNG_SIGNATURE = b"\x89PNG\r\n\x1a\n"


def to_linear(c):
    c /= 255.0
    return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4


def to_srgb(v):
    v = min(max(v, 0.0), 1.0)
    s = v * 12.92 if v <= 0.0031308 else 1.055 * v ** (1 / 2.4) - 0.055
    return int(round(s * 255.0))


LINEAR = [to_linear(float(i)) for i in range(256)]
# Linear values back to 8 bits through a fine table: exact enough, and fast.
SRGB_STEPS = 4096
SRGB = [to_srgb(i / (SRGB_STEPS - 1)) for i in range(SRGB_STEPS)]


def read_png(path):
    """(width, height, channels, rows): rows of bytes, 3 or 4 channels a pixel."""
    with open(path, "rb") as f:
        data = f.read()
    if not data.startswith(PNG_SIGNATURE):
        raise ValueError(f"{path}: not a PNG")
    pos, idat, header = len(PNG_SIGNATURE), [], None
    while pos < len(data):
        (length,) = struct.unpack(">I", data[pos:pos + 4])
        kind = data[pos + 4:pos + 8]
        body = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat.append(body)
        elif kind == b"IEND":
            break
    if header is None:
        raise ValueError(f"{path}: no header")
    width, height, depth, colour, _, _, interlace = header
    if depth != 8 or colour not in (2, 6) or interlace:
        raise ValueError(f"{path}: only 8-bit, non-interlaced RGB or RGBA is read")
    channels = 4 if colour == 6 else 3
    raw = zlib.decompress(b"".join(idat))
    stride = width * channels
    rows, prev = [], bytearray(stride)
    for y in range(height):
        start = y * (stride + 1)
        kind, line = raw[start], bytearray(raw[start + 1:start + 1 + stride])
        unfilter(kind, line, prev, channels)
        rows.append(line)
        prev = line
    return width, height, channels, rows


def unfilter(kind, line, prev, bpp):
    n = len(line)
    if kind == 0:
        return
    if kind == 1:
        for i in range(bpp, n):
            line[i] = (line[i] + line[i - bpp]) & 0xFF
    elif kind == 2:
        for i in range(n):
            line[i] = (line[i] + prev[i]) & 0xFF
    elif kind == 3:
        for i in range(n):
            left = line[i - bpp] if i >= bpp else 0
            line[i] = (line[i] + ((left + prev[i]) >> 1)) & 0xFF
    elif kind == 4:
        for i in range(n):
            a = line[i - bpp] if i >= bpp else 0
            b = prev[i]
            c = prev[i - bpp] if i >= bpp else 0
            p = a + b - c
            pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
            pred = a if pa <= pb and pa <= pc else (b if pb <= pc else c)
            line[i] = (line[i] + pred) & 0xFF
    else:
        raise ValueError(f"unknown PNG filter {kind}")


def write_png(path, width, height, rows):
    """Writes RGB rows (3 bytes a pixel)."""
    raw = b"".join(b"\x00" + bytes(row) for row in rows)

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))

    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    with open(path, "wb") as f:
        f.write(PNG_SIGNATURE + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 6)) +
                chunk(b"IEND", b""))


def simulate(rows, channels, matrix):
    """RGB rows as seen through `matrix`; alpha is dropped."""
    (a, b, c), (d, e, f), (g, h, i) = matrix
    top = SRGB_STEPS - 1
    cache = {}
    out = []
    for row in rows:
        line = bytearray()
        for x in range(0, len(row), channels):
            key = (row[x], row[x + 1], row[x + 2])
            seen = cache.get(key)
            if seen is None:
                r, g0, b0 = LINEAR[key[0]], LINEAR[key[1]], LINEAR[key[2]]
                seen = bytes(SRGB[int(min(max(v, 0.0), 1.0) * top + 0.5)]
                             for v in (a * r + b * g0 + c * b0, d * r + e * g0 + f * b0,
                                       g * r + h * g0 + i * b0))
                cache[key] = seen
            line += seen
        out.append(line)
    return out


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("image", help="an 8-bit RGB or RGBA PNG")
    parser.add_argument("--kind", choices=sorted(MATRICES), action="append",
                        help="the deficiency; repeatable (default: deuteranopia and protanopia)")
    parser.add_argument("-o", "--output", help="the picture to write, for a single --kind")
    args = parser.parse_args(argv)
    kinds = args.kind or ["deuteranopia", "protanopia"]
    if args.output and len(kinds) != 1:
        parser.error("--output names one picture: give one --kind with it")
    try:
        width, height, channels, rows = read_png(args.image)
    except (OSError, ValueError, zlib.error) as e:
        print(f"simulate_colour_vision: {e}", file=sys.stderr)
        return 1
    stem = os.path.splitext(args.image)[0]
    for kind in kinds:
        path = args.output or f"{stem}-{kind}.png"
        write_png(path, width, height, simulate(rows, channels, MATRICES[kind]))
        print(f"wrote {path}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))

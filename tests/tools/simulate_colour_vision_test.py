#!/usr/bin/env python3
"""tools/simulate_colour_vision.py: PNGs read back under every row filter,
and the deficiencies fold the colours they confuse while keeping greys."""
import os
import struct
import sys
import tempfile
import unittest
import zlib

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools"))
import simulate_colour_vision as scv  # noqa: E402


def encode_rows(rows, bpp):
    """Each row under its own filter (0 to 4 in turn), as an encoder may choose."""
    out, prev = bytearray(), bytes(len(rows[0]))
    for y, row in enumerate(rows):
        kind = y % 5
        out.append(kind)
        for i, v in enumerate(row):
            a = row[i - bpp] if i >= bpp else 0
            b = prev[i]
            c = prev[i - bpp] if i >= bpp else 0
            if kind == 0:
                pred = 0
            elif kind == 1:
                pred = a
            elif kind == 2:
                pred = b
            elif kind == 3:
                pred = (a + b) >> 1
            else:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                pred = a if pa <= pb and pa <= pc else (b if pb <= pc else c)
            out.append((v - pred) & 0xFF)
        prev = row
    return bytes(out)


def write_rgba(path, width, rows):
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))

    header = struct.pack(">IIBBBBB", width, len(rows), 8, 6, 0, 0, 0)
    with open(path, "wb") as f:
        f.write(scv.PNG_SIGNATURE + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(encode_rows(rows, 4))) +
                chunk(b"IEND", b""))


def pixel(rows, x, y, channels=3):
    return tuple(rows[y][x * channels:x * channels + 3])


class SimulateColourVisionTest(unittest.TestCase):
    def test_every_row_filter_reads_back_to_the_pixels_written(self):
        width = 7
        rows = [bytes((x * 37 + y * 91 + c * 53) % 256 for x in range(width) for c in range(4)) for y in range(10)]
        with tempfile.TemporaryDirectory() as d:
            path = os.path.join(d, "in.png")
            write_rgba(path, width, rows)
            w, h, channels, read = scv.read_png(path)
        self.assertEqual((w, h, channels), (width, 10, 4))
        self.assertEqual([bytes(r) for r in read], rows)

    def test_greys_stay_and_each_deficiency_folds_its_own_confusion(self):
        # red beside green, then blue beside green, then grey
        rows = [bytes((200, 40, 40, 255, 40, 160, 40, 255)), bytes((40, 60, 200, 255, 40, 160, 40, 255)),
                bytes((128, 128, 128, 255, 255, 255, 255, 255))]

        def distance(p, q):
            return sum((a - b) ** 2 for a, b in zip(p, q)) ** 0.5

        for kind in ("deuteranopia", "protanopia"):
            with self.subTest(kind):
                seen = scv.simulate(rows, 4, scv.MATRICES[kind])
                for x, grey in ((0, 128), (1, 255)):
                    for v in pixel(seen, x, 2):
                        self.assertAlmostEqual(v, grey, delta=2)
                # Red and green come much closer; blue and green stay far apart.
                before = distance(pixel(rows, 0, 0, 4), pixel(rows, 1, 0, 4))
                self.assertLess(distance(pixel(seen, 0, 0), pixel(seen, 1, 0)), before / 2)
                self.assertGreater(distance(pixel(seen, 0, 1), pixel(seen, 1, 1)), 100)

    def test_a_file_that_is_no_png_fails_with_a_message(self):
        with tempfile.TemporaryDirectory() as d:
            path = os.path.join(d, "x.png")
            with open(path, "wb") as f:
                f.write(b"not a picture")
            self.assertEqual(scv.main([path]), 1)
            self.assertEqual(os.listdir(d), ["x.png"])


if __name__ == "__main__":
    unittest.main()

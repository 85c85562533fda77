#!/usr/bin/env python3
"""Draws the staff view's tool-bar pictures (note values, dot, triplet,
expression, hairpin, pedal) as plain originals.

Run from this folder: python3 make-buttons.py. Pictures are text masks:
'#' black, '.' button face."""
import struct

COLORS = {".": (192, 192, 192), "#": (0, 0, 0)}


def bmp24(path, rows):
    h, w = len(rows), len(rows[0])
    stride = (w * 3 + 3) & ~3
    data = b""
    for row in reversed(rows):
        line = b"".join(bytes(reversed(COLORS[c])) for c in row)
        data += line + b"\0" * (stride - len(line))
    header = struct.pack("<2sIHHI", b"BM", 14 + 40 + len(data), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, w, h, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    open(path, "wb").write(header + info + data)


W, H = 12, 14


def blank():
    return [["."] * W for _ in range(H)]


def head(g, filled, x=2, y=10):
    for dy, row in enumerate([".###.", "#...#", ".###."] if not filled else [".###.", "#####", ".###."]):
        for dx, c in enumerate(row):
            if c == "#":
                g[y + dy][x + dx] = "#"


def stem(g, x=6, top=1, bottom=11):
    for y in range(top, bottom):
        g[y][x] = "#"


def flags(g, n, x=6):
    for i in range(n):
        y = 1 + 3 * i
        g[y][x + 1] = "#"
        g[y + 1][x + 2] = "#"
        g[y + 2][x + 3] = "#"


def note(filled, has_stem, n_flags):
    g = blank()
    head(g, filled)
    if has_stem:
        stem(g)
        flags(g, n_flags)
    return ["".join(r) for r in g]


def text_rows(rows):
    return [r.ljust(W, ".")[:W] for r in rows] + ["." * W] * (H - len(rows))


PICTURES = {
    "Note01.bmp": note(False, False, 0),
    "Note02.bmp": note(False, True, 0),
    "Note04.bmp": note(True, True, 0),
    "Note08.bmp": note(True, True, 1),
    "Note16.bmp": note(True, True, 2),
    "Note32.bmp": note(True, True, 3),
    "NoteDot.bmp": text_rows(["", "", "", "", "", "", "....##", "....##"]),
    "Triplet3.bmp": text_rows(["", "", "...####", "......#", "....###", "......#", "...####"]),
    "Forte.bmp": text_rows(["", "", ".....###", "....#", "...####", "....#", "....#", "...#", "..#"]),
    "Hairpin.bmp": text_rows(["", "", "", "........###", ".....###", "..###", ".....###", "........###"]),
    "Pedal.bmp": text_rows(["", "", "", ".###.###.##", ".#.#.#...#.#", ".###.##..#.#", ".#...#...#.#",
                            ".#...###.##"]),
}

for name, rows in PICTURES.items():
    bmp24(name, rows)

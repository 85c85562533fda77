#!/usr/bin/env python3
"""Draws the audio meters' icon as a plain original: two level bars, green
rising to yellow and red, on the button face.

Run from this folder: python3 make-icon.py."""
import struct

COLORS = {".": (192, 192, 192), "#": (0, 0, 0), "g": (0, 160, 0), "y": (255, 255, 0), "r": (255, 0, 0),
          "d": (128, 128, 128)}


def bar(lit):
    cells = "g" * 14 + "y" * 5 + "r" * 5
    row = "".join(c if i < lit else "d" for i, c in enumerate(cells))
    return ".." + "#" + row + "#" + "....."


def icon(path, rows):
    size = 32
    grid = [row.ljust(size, ".")[:size] for row in rows] + ["." * size] * (size - len(rows))
    pixels = b""
    for row in reversed(grid):
        pixels += b"".join(bytes(reversed(COLORS[c])) + b"\xff" for c in row)
    mask = b"\0" * (4 * size)
    info = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, len(pixels) + len(mask), 0, 0, 0, 0)
    image = info + pixels + mask
    head = struct.pack("<HHH", 0, 1, 1)
    entry = struct.pack("<BBBBHHII", size, size, 0, 0, 1, 32, len(image), 6 + 16)
    open(path, "wb").write(head + entry + image)


EDGE = ".." + "#" * 26 + "...."
ROWS = ["." * 32] * 6 + [EDGE] + [bar(22)] * 7 + [EDGE] + ["." * 32] * 2 + [EDGE] + [bar(16)] * 7 + [EDGE]
icon("AudMeter.ico", ROWS)

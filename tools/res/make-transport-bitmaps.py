#!/usr/bin/python3
"""Draws the control bar's Panic button picture as an 8-bit BMP file.

Palette entries black, dark grey, light grey and white are the key colours
that the program recolours to the system's button colours; red and green
stay as they are. Usage: make-transport-bitmaps.py OUTPUT_FOLDER
"""
import math
import struct
import sys

BLACK, DARK, FACE, WHITE, RED, GREEN = range(6)
PALETTE = [(0, 0, 0), (128, 128, 128), (192, 192, 192), (255, 255, 255), (200, 0, 0), (0, 150, 0)]


def canvas(w, h):
    return [[FACE] * w for _ in range(h)]


def rect(c, x0, y0, x1, y1, colour):
    for y in range(y0, y1):
        for x in range(x0, x1):
            c[y][x] = colour


def disc(c, cx, cy, r, colour, ring=False):
    for y in range(len(c)):
        for x in range(len(c[0])):
            d = math.hypot(x - cx, y - cy)
            if (d <= r and not ring) or (ring and r - 1.5 <= d <= r):
                c[y][x] = colour


def save(path, c):
    h, w = len(c), len(c[0])
    stride = (w + 3) & ~3
    pixels = b"".join(bytes(row) + b"\0" * (stride - w) for row in reversed(c))
    palette = b"".join(struct.pack("<BBBB", b, g, r, 0) for r, g, b in PALETTE)
    offset = 14 + 40 + len(palette)
    header = struct.pack("<2sIHHI", b"BM", offset + len(pixels), 0, 0, offset)
    info = struct.pack("<IiiHHIIiiII", 40, w, h, 1, 8, 0, len(pixels), 2835, 2835, len(PALETTE), 0)
    with open(path, "wb") as f:
        f.write(header + info + palette + pixels)


def main(out):
    pictures = {}
    c = canvas(20, 20); disc(c, 9.5, 9.5, 9, RED); rect(c, 8, 4, 12, 12, WHITE); rect(c, 8, 14, 12, 17, WHITE)
    pictures["Panic"] = c
    for name, picture in pictures.items():
        save(f"{out}/{name}.bmp", picture)


if __name__ == "__main__":
    main(sys.argv[1])

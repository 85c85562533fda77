#!/usr/bin/python3
"""Draws the control bar's button pictures as 8-bit BMP files.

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


def triangle(c, x0, y0, x1, y1, colour, pointing_right=True):
    """A triangle in the box, its point at the right (or left) edge."""
    h = y1 - y0
    for y in range(y0, y1):
        half = min(y - y0, y1 - 1 - y)
        length = round((x1 - x0) * (2 * half + 1) / h)
        for i in range(length):
            x = x0 + i if pointing_right else x1 - 1 - i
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
    c = canvas(18, 12); triangle(c, 1, 1, 9, 11, BLACK, False); triangle(c, 9, 1, 17, 11, BLACK, False)
    pictures["RewUp"] = c
    c = canvas(18, 12); triangle(c, 5, 0, 14, 12, GREEN); pictures["PlyUp"] = c
    c = canvas(18, 12); disc(c, 8.5, 5.5, 5, RED); pictures["RecUp"] = c
    c = canvas(14, 14); disc(c, 6.5, 6.5, 5.5, BLACK, ring=True); triangle(c, 9, 0, 14, 6, BLACK)
    pictures["Loop"] = c
    c = canvas(14, 14); rect(c, 2, 2, 4, 12, BLACK); rect(c, 10, 2, 12, 12, BLACK); rect(c, 5, 6, 9, 8, RED)
    pictures["Punch"] = c
    c = canvas(14, 14); rect(c, 2, 2, 4, 12, BLACK); rect(c, 10, 2, 12, 12, BLACK); triangle(c, 5, 4, 9, 10, RED)
    pictures["AutoPunc"] = c
    c = canvas(14, 14); rect(c, 2, 3, 12, 11, BLACK); rect(c, 4, 5, 10, 9, RED); pictures["Overwrit"] = c
    c = canvas(14, 14)
    for i in range(4):
        rect(c, 1 + 3 * i, 10 - 3 * i, 4 + 3 * i, 12, BLACK)
    pictures["Step"] = c
    c = canvas(14, 14); disc(c, 6.5, 6.5, 5.5, GREEN); triangle(c, 5, 3, 10, 10, WHITE); pictures["QuickStart"] = c
    c = canvas(20, 20); disc(c, 9.5, 9.5, 9, RED); rect(c, 8, 4, 12, 12, WHITE); rect(c, 8, 14, 12, 17, WHITE)
    pictures["Panic"] = c
    for name, picture in pictures.items():
        save(f"{out}/{name}.bmp", picture)


if __name__ == "__main__":
    main(sys.argv[1])

#!/usr/bin/env python3
"""Draws the effect properties view's pictures with no library beyond the
standard one: the Save and Delete button faces (16 x 16, 8-bit palette with
the light-grey face colour that the buttons recolour) and the view's icon
(32 x 32 and 16 x 16, 32-bit colour with an AND mask)."""
import os
import struct
import sys

FACE = (0xC0, 0xC0, 0xC0)
BLACK = (0x00, 0x00, 0x00)
SHADOW = (0x80, 0x80, 0x80)
WHITE = (0xFF, 0xFF, 0xFF)
BLUE = (0x20, 0x40, 0xA0)
RED = (0xC0, 0x20, 0x20)
GREEN = (0x20, 0x90, 0x40)
AMBER = (0xE0, 0xA0, 0x20)


def canvas(size, fill):
    return [[fill] * size for _ in range(size)]


def rect(px, x0, y0, x1, y1, colour):
    for y in range(y0, y1 + 1):
        for x in range(x0, x1 + 1):
            px[y][x] = colour


def frame(px, x0, y0, x1, y1, colour):
    for x in range(x0, x1 + 1):
        px[y0][x] = px[y1][x] = colour
    for y in range(y0, y1 + 1):
        px[y][x0] = px[y][x1] = colour


def floppy():
    px = canvas(16, FACE)
    rect(px, 2, 2, 13, 13, BLUE)
    frame(px, 2, 2, 13, 13, BLACK)
    rect(px, 5, 3, 10, 6, WHITE)  # the shutter
    rect(px, 8, 4, 9, 5, BLACK)
    rect(px, 4, 9, 11, 12, WHITE)  # the label
    for y in (10, 11):
        rect(px, 5, y, 10, y, SHADOW)
    return px


def cross():
    px = canvas(16, FACE)
    for i in range(3, 13):
        for d in (0, 1):
            px[i][min(15, i + d)] = RED
            px[i][max(0, 15 - i - d)] = RED
    return px


def bmp8(px):
    colours = []
    for row in px:
        for c in row:
            if c not in colours:
                colours.append(c)
    size = len(px)
    stride = (size + 3) & ~3
    bits = b""
    for row in reversed(px):
        line = bytes(colours.index(c) for c in row)
        bits += line + b"\0" * (stride - size)
    palette = b"".join(struct.pack("<BBBB", c[2], c[1], c[0], 0) for c in colours)
    info = struct.pack("<IiiHHIIiiII", 40, size, size, 1, 8, 0, len(bits), 0, 0, len(colours), 0)
    offset = 14 + len(info) + len(palette)
    return struct.pack("<2sIHHI", b"BM", offset + len(bits), 0, 0, offset) + info + palette + bits


def meter_icon(size):
    """A small rack unit: a dark panel with three knobs and a level bar."""
    px = [[None] * size for _ in range(size)]
    s = size / 32.0

    def r(x0, y0, x1, y1, colour):
        rect(px, int(x0 * s), int(y0 * s), max(int(x0 * s), int(x1 * s) - 1), max(int(y0 * s), int(y1 * s) - 1),
             colour)

    r(1, 6, 31, 27, (0x40, 0x44, 0x50))
    frame(px, int(1 * s), int(6 * s), int(31 * s) - 1, int(27 * s) - 1, BLACK)
    for x in (4, 12, 20):
        r(x, 10, x + 6, 16, AMBER)
    r(4, 20, 14, 23, GREEN)
    r(14, 20, 20, 23, AMBER)
    r(20, 20, 24, 23, RED)
    return px


def icon_image(px):
    size = len(px)
    xor = b""
    for row in reversed(px):
        for c in row:
            xor += struct.pack("<BBBB", c[2], c[1], c[0], 255) if c else b"\0\0\0\0"
    mask_stride = ((size + 31) // 32) * 4
    mask = b""
    for row in reversed(px):
        bits = 0
        for x, c in enumerate(row):
            if c is None:
                bits |= 1 << (mask_stride * 8 - 1 - x)
        mask += bits.to_bytes(mask_stride, "big")
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, len(xor) + len(mask), 0, 0, 0, 0)
    return header + xor + mask


def ico(images):
    out = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    data = b""
    for px in images:
        image = icon_image(px)
        size = len(px)
        out += struct.pack("<BBBBHHII", size % 256, size % 256, 0, 0, 1, 32, len(image), offset + len(data))
        data += image
    return out + data


def main(folder_out):
    with open(os.path.join(folder_out, "FileSave.bmp"), "wb") as out:
        out.write(bmp8(floppy()))
    with open(os.path.join(folder_out, "DeleteX.bmp"), "wb") as out:
        out.write(bmp8(cross()))
    with open(os.path.join(folder_out, "FxPropsView.ico"), "wb") as out:
        out.write(ico([meter_icon(32), meter_icon(16)]))


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.abspath(__file__)))

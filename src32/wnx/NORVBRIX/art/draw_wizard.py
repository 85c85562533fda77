#!/usr/bin/python3
"""Writes the migration wizard's picture ../res/Wizard.bmp (24-bit, 96 x
120): an old folder on the left handing a sheet of settings along a curved
arrow to a new folder on the right, under a starry sky."""
import math
import os
import struct

RES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "res")
W, H = 96, 120

SKY_TOP, SKY_BOTTOM = (24, 32, 96), (96, 120, 200)
OLD, NEW = (150, 120, 70), (230, 190, 60)
SHEET, INK, ARROW, STAR = (250, 250, 240), (70, 70, 90), (250, 240, 120), (255, 255, 210)


def picture():
    px = [[(0, 0, 0)] * W for _ in range(H)]
    for y in range(H):
        t = y / (H - 1)
        px[y] = [tuple(int(a + (b - a) * t) for a, b in zip(SKY_TOP, SKY_BOTTOM))] * W

    def rect(x0, y0, x1, y1, colour):
        for y in range(max(0, y0), min(H, y1)):
            for x in range(max(0, x0), min(W, x1)):
                px[y][x] = colour

    def folder(x, y, colour):
        rect(x, y, x + 14, y + 5, colour)          # tab
        rect(x, y + 4, x + 34, y + 28, colour)     # body
        rect(x, y + 4, x + 34, y + 5, INK)         # fold line

    folder(4, 80, OLD)
    folder(58, 80, NEW)
    # The sheet of settings in flight, with its lines.
    rect(38, 30, 58, 56, SHEET)
    for line in range(34, 54, 4):
        rect(41, line, 55, line + 1, INK)
    # The arrow from the old folder up over the sheet and down to the new.
    for i in range(0, 181):
        a = math.radians(180 - i)
        x = int(48 + 34 * math.cos(a))
        y = int(78 - 56 * math.sin(a))
        rect(x - 1, y - 1, x + 1, y + 1, ARROW)
    for d in range(6):
        rect(82 - d, 72 + d, 83 - d, 73 + d, ARROW)
        rect(82 + d, 72 + d, 83 + d, 73 + d, ARROW)
    for (x, y) in [(8, 8), (20, 20), (70, 10), (88, 24), (50, 6), (12, 40), (84, 44)]:
        rect(x, y, x + 2, y + 2, STAR)
    return px


def write(name, px):
    stride = ((W * 3 + 3) // 4) * 4
    data = b""
    for row in reversed(px):
        line = b"".join(struct.pack("<BBB", b, g, r) for (r, g, b) in row)
        data += line + b"\0" * (stride - len(line))
    info = struct.pack("<IiiHHIIiiII", 40, W, H, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    header = struct.pack("<2sIHHI", b"BM", 14 + len(info) + len(data), 0, 0, 14 + len(info))
    with open(os.path.join(RES, name), "wb") as f:
        f.write(header + info + data)


if __name__ == "__main__":
    write("Wizard.bmp", picture())

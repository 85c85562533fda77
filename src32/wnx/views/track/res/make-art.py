#!/usr/bin/env python3
"""Draws the track view's bitmaps, cursors and icon as plain originals.

Run from this folder: python3 make-art.py. Pictures are drawn as text
masks ('#' black, '.' white or transparent, 'o' the second colour)."""
import struct


def bmp24(path, rows, colors):
    h, w = len(rows), len(rows[0])
    stride = (w * 3 + 3) & ~3
    data = b""
    for row in reversed(rows):
        line = b"".join(bytes(reversed(colors[c])) for c in row)
        data += line + b"\0" * (stride - len(line))
    header = struct.pack("<2sIHHI", b"BM", 14 + 40 + len(data), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, w, h, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    open(path, "wb").write(header + info + data)


def mono_image(rows, hot=None):
    """A 32x32 1-bit image (XOR mask then AND mask) of the rows, which are
    placed at the top left; '#' black, 'o' white, anything else clear."""
    size = 32
    grid = [row.ljust(size, " ") for row in rows] + [" " * size] * (size - len(rows))
    def pack(bit):
        out = b""
        for row in reversed(grid):
            bits = "".join(bit(c) for c in row)
            out += int(bits, 2).to_bytes(4, "big")
        return out
    xor = pack(lambda c: "1" if c == "o" else "0")
    and_ = pack(lambda c: "0" if c in "#o" else "1")
    info = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 1, 0, len(xor) + len(and_), 0, 0, 2, 0)
    palette = struct.pack("<II", 0x000000, 0xFFFFFF)
    return info + palette + xor + and_


def write_cursor(path, rows, hotx, hoty, kind=2):
    image = mono_image(rows)
    head = struct.pack("<HHH", 0, kind, 1)
    entry = struct.pack("<BBBBHHII", 32, 32, 2, 0, hotx, hoty, len(image), 6 + 16)
    open(path, "wb").write(head + entry + image)


COLORS = {".": (192, 192, 192), "#": (0, 0, 0), "o": (255, 255, 255), "r": (200, 0, 0), "b": (0, 0, 160)}

MAG_BIG = [
    "................",
    "....#####.......",
    "...#ooooo#......",
    "..#oo#ooo#......",
    "..#o###oo#......",
    "..#oo#ooo#......",
    "...#ooooo#......",
    "....######......",
    "..........##....",
    "...........##...",
    "............##..",
    ".............#..",
    "................",
]
MAG_SMALL = [row.replace("#ooo#", "#ooo#") for row in MAG_BIG]
MAG_SMALL[3] = "..#ooooo#......."
MAG_SMALL[4] = "..#o###oo#......"
MAG_SMALL[5] = "..#ooooo#......."
MAG_SMALL = [r.ljust(16, ".")[:16] for r in MAG_SMALL]
SELECT = [
    "..............",
    "..#########...",
    "..#.......#...",
    "..#.#####.#...",
    "..#.......#...",
    "..#.#####.#...",
    "..#.......#...",
    "..#########...",
    "..............",
]
# The snap-to-grid switch: a magnet over grid ticks.
SNAPTO = [
    "................",
    "...###....###...",
    "...#r#....#r#...",
    "...#r#....#r#...",
    "...#r#....#r#...",
    "...#r##..##r#...",
    "....#r####r#....",
    ".....#rrrr#.....",
    "......####......",
    "................",
    "..#...#...#...#.",
    "..#...#...#...#.",
    "################",
    "................",
]

ARROW = ["#", "##", "#o#", "#oo#", "#ooo#", "#oooo#", "#ooooo#", "#oooooo#", "#ooo####", "#o#o#", "##.#o#", "#...#o#", "....#o#", ".....#"]


def with_badge(base, badge):
    rows = list(base) + [""] * (20 - len(base))
    for i, b in enumerate(badge):
        rows[12 + i] = rows[12 + i].ljust(12) + b
    return rows


SIZEBAR = [
    "",
    "      ##  ##",
    "      #o##o#",
    "      #o##o#",
    "   #  #o##o#  #",
    "  ##  #o##o#  ##",
    " #o####o##o####o#",
    "#ooooooo##ooooooo#",
    " #o####o##o####o#",
    "  ##  #o##o#  ##",
    "   #  #o##o#  #",
    "      #o##o#",
    "      #o##o#",
    "      ##  ##",
]
TABLETOP = ["", "  ##########", "  #oooooooo#", "  #o######o#", "  #oooooooo#", "  #o######o#", "  #oooooooo#", "  ##########"]
BOX = ["########", "#oooooo#", "#oooooo#", "#oooooo#", "########"]
PLUS = ["########", "#ooo#oo#", "#o###oo#", "#ooo#oo#", "########"]
NODROP = ["", "     ######", "   ##oooooo##", "  #oo######oo#", " #o##     ##o#", " #o# #   ###o#",
          "#o#   # ##o#o#", "#o#    ##o# #o#", "#o#   ##o#  #o#", " #o###o#  ##o#", " #o####   #o#",
          "  #oo######oo#", "   ##oooooo##", "     ######"]

if __name__ == "__main__":
    bmp24("BigMag.bmp", MAG_BIG, COLORS)
    bmp24("SmlMag.bmp", MAG_SMALL, COLORS)
    bmp24("Select.bmp", SELECT, COLORS)
    bmp24("SnapTo.bmp", SNAPTO, COLORS)
    write_cursor("SizeBarH.cur", SIZEBAR, 9, 7)
    write_cursor("TableTop.cur", TABLETOP, 2, 1)
    write_cursor("MarkerDrag.cur", ARROW, 0, 0)
    write_cursor("MarkerCopy.cur", with_badge(ARROW, PLUS), 0, 0)
    write_cursor("MarkerMove.cur", with_badge(ARROW, BOX), 0, 0)
    write_cursor("DragMove.cur", with_badge(ARROW, BOX), 0, 0)
    write_cursor("DragCopy.cur", with_badge(ARROW, PLUS), 0, 0)
    write_cursor("MoveClip.cur", SIZEBAR, 9, 7)
    write_cursor("NoDrop.cur", NODROP, 7, 7)
    icon = ["", " ##############", " #oooooooooooo#", " #o####oo####o#", " #oooooooooooo#",
            " #o####oo##ooo#", " #oooooooooooo#", " #o####oo#####o#", " #oooooooooooo#", " ##############"]
    write_cursor("TrkView.ico", icon, 0, 0, kind=1)

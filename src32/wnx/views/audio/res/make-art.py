#!/usr/bin/env python3
"""Draws the audio view's button pictures and icon as plain originals.

Run from this folder: python3 make-art.py. Pictures are text masks:
'#' black, '.' button face, 'o' white, 'b' blue."""
import struct

COLORS = {".": (192, 192, 192), "#": (0, 0, 0), "o": (255, 255, 255), "b": (0, 0, 160), "r": (200, 0, 0)}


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


def icon(path, rows):
    size = 32
    grid = [row.ljust(size, ".") for row in rows] + ["." * size] * (size - len(rows))
    pixels = b""
    for row in reversed(grid):
        pixels += b"".join(bytes(reversed(COLORS[c])) + b"\xff" for c in row)
    mask = b"\0" * (4 * size)
    info = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, len(pixels) + len(mask), 0, 0, 0, 0)
    image = info + pixels + mask
    head = struct.pack("<HHH", 0, 1, 1)
    entry = struct.pack("<BBBBHHII", size, size, 0, 0, 1, 32, len(image), 6 + 16)
    open(path, "wb").write(head + entry + image)


SCISSORS = [
    "................",
    "..#.........#...",
    "...#.......#....",
    "....#.....#.....",
    ".....#...#......",
    "......#.#.......",
    ".......#........",
    "......#.#.......",
    ".....#...#......",
    "...###...###....",
    "..#..#...#..#...",
    "..#..#...#..#...",
    "...##.....##....",
    "................",
    "................",
    "................",
]
SCRUB = [
    "................",
    "................",
    "...#............",
    "...##...........",
    "...#o#......b...",
    "...#oo#....b.b..",
    "...#ooo#..b...b.",
    "...#oooo#b......",
    "...#ooo##.......",
    "...#o##.........",
    "...##...........",
    "...#............",
    "................",
    "................",
    "................",
    "................",
]
SNAPZERO = [
    "................",
    ".......#........",
    "..bb...#........",
    ".b..b..#........",
    "b....b.#........",
    "......b#........",
    "#######b########",
    ".......#b.....b.",
    ".......#.b...b..",
    ".......#..b.b...",
    ".......#...b....",
    ".......#........",
    "................",
    "................",
    "................",
    "................",
]
WAVE_ICON = [
    "................................",
    "................................",
    "..############################..",
    "..#oooooooooooooooooooooooooo#..",
    "..#oooooooobooooooooooooooooo#..",
    "..#oooooooobooooooboooooooooo#..",
    "..#ooobooobbboooobbbooooboooo#..",
    "..#ooobbobbbbboobbbbbobbboooo#..",
    "..#bbbbbbbbbbbbbbbbbbbbbbbbbb#..",
    "..#ooobbobbbbboobbbbbobbboooo#..",
    "..#ooobooobbboooobbbooooboooo#..",
    "..#oooooooobooooooboooooooooo#..",
    "..#oooooooobooooooooooooooooo#..",
    "..#oooooooooooooooooooooooooo#..",
    "..############################..",
    "..#oooooooooooooooooooooooooo#..",
    "..#oooooooooooooooooooooooooo#..",
    "..#ooooboooooooooooooobooooor#..",
    "..#ooobbboooooooooooobbboooor#..",
    "..#bbbbbbbbbbbbbbbbbbbbbbbbbb#..",
    "..#ooobbboooooooooooobbboooor#..",
    "..#ooooboooooooooooooobooooor#..",
    "..#oooooooooooooooooooooooooo#..",
    "..############################..",
]

bmp24("Scissors.bmp", SCISSORS)
bmp24("Scrub.bmp", SCRUB)
bmp24("SnapZero.bmp", SNAPZERO)
icon("AudView.ico", WAVE_ICON)

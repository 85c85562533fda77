#!/usr/bin/python3
"""Writes the four notification-area icons of the MIDI activity monitor into
../res: IN0_OUT0 (quiet), IN1_OUT0 (input), IN0_OUT1 (output) and IN1_OUT1
(both). Each shows two lamps, input on the left (green when lit) and output
on the right (red when lit); a quiet lamp is dark grey. 16 by 16 pixels, 16
colours, drawn here as text, one character a pixel ('.' is transparent)."""
import os
import struct

RES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "res")

PALETTE = [(0, 0, 0), (128, 128, 128), (64, 64, 64), (0, 255, 0), (255, 0, 0), (255, 255, 255)]
PALETTE += [(0, 0, 0)] * (16 - len(PALETTE))
CHARS = {".": 0, "#": 0, "o": 1, "d": 2, "g": 3, "r": 4, "w": 5}

FRAME = [
    "................",
    "................",
    "..####....####..",
    ".#IIII#..#OOOO#.",
    "#IIIIII##OOOOOO#",
    "#IIIIII##OOOOOO#",
    "#IIIIII##OOOOOO#",
    "#IIIIII##OOOOOO#",
    "#IIIIII##OOOOOO#",
    "#IIIIII##OOOOOO#",
    ".#IIII#..#OOOO#.",
    "..####....####..",
    "................",
    "..w..w....w..w..",
    "..w..w....w..w..",
    "................",
]


def icon(name, input_lit, output_lit):
    rows = [r.replace("I", "g" if input_lit else "d").replace("O", "r" if output_lit else "d") for r in FRAME]
    size = 16
    xor_stride = 8  # 16 pixels at 4 bits
    and_stride = 4  # 16 bits, padded to 32
    xor = b""
    mask = b""
    for row in reversed(rows):
        line = bytearray(xor_stride)
        bits = 0
        for x, ch in enumerate(row):
            line[x // 2] |= CHARS[ch] << 4 if x % 2 == 0 else CHARS[ch]
            if ch == ".":
                bits |= 1 << (15 - x)
        xor += bytes(line)
        mask += struct.pack(">H", bits) + b"\0\0"
    palette = b"".join(struct.pack("<BBBB", b, g, r, 0) for (r, g, b) in PALETTE)
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 4, 0, len(xor) + len(mask), 0, 0, 16, 0)
    image = header + palette + xor + mask
    directory = struct.pack("<HHH", 0, 1, 1) + struct.pack("<BBBBHHII", size, size, 16, 0, 1, 4, len(image), 22)
    with open(os.path.join(RES, name + ".ico"), "wb") as f:
        f.write(directory + image)


icon("IN0_OUT0", False, False)
icon("IN1_OUT0", True, False)
icon("IN0_OUT1", False, True)
icon("IN1_OUT1", True, True)

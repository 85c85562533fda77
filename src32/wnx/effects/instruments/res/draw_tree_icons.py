#!/usr/bin/env python3
"""Draws the 16 x 16 icons of the instrument definitions trees as .ico files
(32-bit colour with an AND mask), with no library beyond the standard one."""
import os
import struct
import sys

KINDS = {  # the colour of each kind of name list
    "PATCH": (0x20, 0x60, 0xC0),
    "NOTE": (0x20, 0x90, 0x30),
    "CTRL": (0xC0, 0x70, 0x10),
    "RPN": (0x90, 0x20, 0x90),
    "NRPN": (0xB0, 0x20, 0x30),
}


def blank():
    return [[None] * 16 for _ in range(16)]


def rect(px, x0, y0, x1, y1, colour):
    for y in range(y0, y1 + 1):
        for x in range(x0, x1 + 1):
            px[y][x] = colour


def frame(px, x0, y0, x1, y1, colour):
    for x in range(x0, x1 + 1):
        px[y0][x] = px[y1][x] = colour
    for y in range(y0, y1 + 1):
        px[y][x0] = px[y][x1] = colour


DARK = (0x30, 0x30, 0x30)
PAPER = (0xFF, 0xFF, 0xF0)
FOLDER = (0xE8, 0xC0, 0x40)


def folder(open_):
    px = blank()
    rect(px, 1, 3, 6, 4, FOLDER)
    rect(px, 1, 5, 14, 13, FOLDER)
    frame(px, 1, 5, 14, 13, DARK)
    if open_:
        rect(px, 3, 8, 15, 13, (0xF8, 0xE0, 0x80))
        frame(px, 3, 8, 15, 13, DARK)
    return px


def generic():
    px = blank()
    rect(px, 4, 4, 11, 11, (0x70, 0x80, 0x90))
    frame(px, 4, 4, 11, 11, DARK)
    return px


def instrument():
    px = blank()
    rect(px, 1, 5, 14, 12, (0xFF, 0xFF, 0xFF))
    frame(px, 1, 5, 14, 12, DARK)
    for x in (3, 5, 9, 11):  # black keys
        rect(px, x, 5, x + 1, 9, DARK)
    return px


def name_list(colour):
    px = blank()
    rect(px, 3, 1, 12, 14, PAPER)
    frame(px, 3, 1, 12, 14, DARK)
    for y in (4, 7, 10):
        rect(px, 5, y, 10, y, colour)
    return px


def list_user(colour):
    px = name_list(colour)
    rect(px, 9, 9, 15, 15, colour)
    frame(px, 9, 9, 15, 15, DARK)
    return px


def list_item(colour):
    px = blank()
    rect(px, 2, 6, 13, 9, colour)
    frame(px, 2, 6, 13, 9, DARK)
    return px


def ico(px):
    xor = b""
    for row in reversed(px):
        for c in row:
            xor += struct.pack("<BBBB", c[2], c[1], c[0], 255) if c else b"\0\0\0\0"
    mask = b""
    for row in reversed(px):
        bits = 0
        for x, c in enumerate(row):
            if c is None:
                bits |= 1 << (15 - x)
        mask += struct.pack(">H", bits) + b"\0\0"
    header = struct.pack("<IiiHHIIiiII", 40, 16, 32, 1, 32, 0, len(xor) + len(mask), 0, 0, 0, 0)
    image = header + xor + mask
    return struct.pack("<HHH", 0, 1, 1) + struct.pack("<BBBBHHII", 16, 16, 0, 0, 1, 32, len(image), 22) + image


def main(folder_out):
    icons = {
        "FolderClosed": folder(False),
        "FolderOpen": folder(True),
        "GenericNode": generic(),
        "Instrument": instrument(),
    }
    for kind, colour in KINDS.items():
        name = kind.capitalize()
        icons[name + "List"] = name_list(colour)
        icons[name + "ListUser"] = list_user(colour)
        icons[name + "ListItem"] = list_item(colour)
    for name, px in icons.items():
        with open(os.path.join(folder_out, name + ".ico"), "wb") as out:
            out.write(ico(px))


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.abspath(__file__)))

#!/usr/bin/python3
"""Writes the tempo view's pictures into this folder: the view's icon, the
draw, line and erase tool buttons and the eraser's cursor (the select
button, the magnifiers and the marker cursors are the track view's). Each is drawn here as text, one character a
pixel, so that it can be reviewed and changed in this file."""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))

# 16 colours; the first four are those the buttons map to system colours
# (text, shadow, face, highlight).
PALETTE = [(0, 0, 0), (128, 128, 128), (192, 192, 192), (255, 255, 255), (0, 0, 160), (200, 40, 40), (255, 230, 120)]
PALETTE += [(0, 0, 0)] * (16 - len(PALETTE))
CHARS = {"#": 0, "o": 1, "-": 2, "w": 3, "b": 4, "r": 5, "y": 6, ".": 2}


def pixels4(rows, transparent=None):
    stride = ((len(rows[0]) * 4 + 31) // 32) * 4
    data = b""
    for row in reversed(rows):
        line = bytearray(stride)
        for x, ch in enumerate(row):
            v = CHARS[ch]
            line[x // 2] |= v << 4 if x % 2 == 0 else v
        data += bytes(line)
    return data


def palette():
    return b"".join(struct.pack("<BBBB", b, g, r, 0) for (r, g, b) in PALETTE)


def bmp4(name, rows):
    height, width = len(rows), len(rows[0])
    assert all(len(r) == width for r in rows), name
    data = pixels4(rows)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 4, 0, len(data), 2835, 2835, 16, 0)
    offset = 14 + len(info) + 64
    header = struct.pack("<2sIHHI", b"BM", offset + len(data), 0, 0, offset)
    with open(os.path.join(HERE, name), "wb") as f:
        f.write(header + info + palette() + data)


def icon(name, rows):
    """32 x 32, 16 colours; '.' is transparent."""
    size = 32
    data = pixels4(rows)
    mask = b""
    for row in reversed(rows):
        bits = 0
        for x, ch in enumerate(row):
            if ch == ".":
                bits |= 1 << (31 - x)
        mask += struct.pack(">I", bits)
    info = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 4, 0, len(data) + len(mask), 0, 0, 16, 0)
    image = info + palette() + data + mask
    directory = struct.pack("<HHH", 0, 1, 1) + struct.pack("<BBBBHHII", size, size, 16, 0, 1, 4, len(image), 22)
    with open(os.path.join(HERE, name), "wb") as f:
        f.write(directory + image)


def cursor(name, rows, hotspot):
    """32 x 32 monochrome: '#' black, 'w' white, ' ' transparent."""
    rows = [r.ljust(32) for r in rows] + [" " * 32] * (32 - len(rows))
    xor, mask = b"", b""
    for row in reversed(rows):
        xbits = abits = 0
        for x, ch in enumerate(row):
            bit = 1 << (31 - x)
            if ch == " ":
                abits |= bit
            elif ch == "w":
                xbits |= bit
        xor += struct.pack(">I", xbits)
        mask += struct.pack(">I", abits)
    info = struct.pack("<IiiHHIIiiII", 40, 32, 64, 1, 1, 0, len(xor) + len(mask), 0, 0, 2, 0)
    pal = struct.pack("<BBBBBBBB", 0, 0, 0, 0, 255, 255, 255, 0)
    image = info + pal + xor + mask
    directory = struct.pack("<HHH", 0, 2, 1)
    entry = struct.pack("<BBBBHHII", 32, 32, 2, 0, hotspot[0], hotspot[1], len(image), 22)
    with open(os.path.join(HERE, name), "wb") as f:
        f.write(directory + entry + image)


def button(glyph):
    """A 24 x 16 button face with a glyph in the middle."""
    rows = ["-" * 24 for _ in range(16)]
    top = (16 - len(glyph)) // 2
    for y, line in enumerate(glyph):
        left = (24 - len(line)) // 2
        rows[top + y] = rows[top + y][:left] + line + rows[top + y][left + len(line):]
    return rows


PENCIL = [
    "--------##",
    "-------#yy#",
    "------#yy#-",
    "-----#yy#--",
    "----#yy#---",
    "---#yy#----",
    "--#yy#-----",
    "-#ww#------",
    "-##-#------",
    "###--------",
]
PENCIL = [r.ljust(11, "-") for r in PENCIL]
LINEDRAW = [
    "#---------",
    "-##-------",
    "---##-----",
    "-----##---",
    "-------##-",
    "---------#",
]
ERASER = [
    "------####",
    "-----#rrr#",
    "----#rrr##",
    "---#rrr#w#",
    "--#www#w#-",
    "-#www#w#--",
    "#www#w#---",
    "#www##----",
    "#####-----",
]
ERASER = [r.ljust(10, "-") for r in ERASER]

bmp4("Pencil.bmp", button(PENCIL))
bmp4("LineDraw.bmp", button(LINEDRAW))
bmp4("Eraser.bmp", button(ERASER))

# The view's icon: a tempo graph, steps rising and falling.
ICON = ["." * 32 for _ in range(32)]
ICON = [list(r) for r in ICON]
for y in range(2, 30):
    for x in range(2, 30):
        ICON[y][x] = "w"
for i in range(2, 30):
    ICON[2][i] = ICON[29][i] = ICON[i][2] = ICON[i][29] = "#"
levels = [(4, 10, 20), (10, 16, 12), (16, 22, 16), (22, 28, 8)]
previous = None
for x0, x1, y in levels:
    for x in range(x0, x1):
        ICON[y][x] = ICON[y + 1][x] = "b"
    if previous is not None:
        for yy in range(min(previous, y), max(previous, y) + 2):
            ICON[yy][x0] = "b"
    ICON[y][x0 - 1] = ICON[y + 1][x0 - 1] = "r"
    previous = y
icon("TmpoView.ico", ["".join(r) for r in ICON])

cursor("Eraser.cur", [
    "      ######",
    "     #wwwww#",
    "    #wwwww##",
    "   #wwwww#w#",
    "  #wwwww#w#",
    " #wwwww#w#",
    "#wwwww#w#",
    "#wwww#w#",
    "#wwww##",
    "######",
], (1, 8))
# The table-top and marker cursors are the track view's (one resource each).

#!/usr/bin/python3
"""Writes the dialog toolkit's small pictures and cursors into ../res:
the check-bit button pictures, the marker lock, the property-pages
dialog's preset Save and Delete buttons, the built-in wallpaper and the
pencil and spin-drag cursors. The pictures are drawn here as text, one
character a pixel, so they can be reviewed and changed in this file."""
import os
import struct

RES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "res")

# 16-colour palette: the four key colours the buttons map to system colours
# (black = text, 0x808080 = shadow, 0xC0C0C0 = face, white = highlight)
# come first; red and dark red draw the record button.
PALETTE = [(0, 0, 0), (128, 128, 128), (192, 192, 192), (255, 255, 255), (255, 0, 0), (128, 0, 0)]
PALETTE += [(0, 0, 0)] * (16 - len(PALETTE))
CHARS = {"#": 0, "o": 1, "-": 2, "w": 3, "r": 4, "R": 5}


def bmp4(name, rows):
    height, width = len(rows), len(rows[0])
    assert all(len(r) == width for r in rows), name
    stride = ((width * 4 + 31) // 32) * 4
    pixels = b""
    for row in reversed(rows):
        line = bytearray(stride)
        for x, ch in enumerate(row):
            v = CHARS[ch]
            line[x // 2] |= v << 4 if x % 2 == 0 else v
        pixels += bytes(line)
    palette = b"".join(struct.pack("<BBBB", b, g, r, 0) for (r, g, b) in PALETTE)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 4, 0, len(pixels), 2835, 2835, 16, 0)
    offset = 14 + len(info) + len(palette)
    header = struct.pack("<2sIHHI", b"BM", offset + len(pixels), 0, 0, offset)
    with open(os.path.join(RES, name), "wb") as f:
        f.write(header + info + palette + pixels)


def bmp24(name, width, height, colour):
    stride = ((width * 3 + 3) // 4) * 4
    pixels = b""
    for y in reversed(range(height)):
        line = bytearray(stride)
        for x in range(width):
            r, g, b = colour(x, y)
            line[x * 3:x * 3 + 3] = bytes((b, g, r))
        pixels += bytes(line)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
    offset = 14 + len(info)
    header = struct.pack("<2sIHHI", b"BM", offset + len(pixels), 0, 0, offset)
    with open(os.path.join(RES, name), "wb") as f:
        f.write(header + info + pixels)


def cursor(name, rows, hotspot):
    """32 x 32 monochrome cursor: '#' black, '.' white, ' ' transparent."""
    assert len(rows) <= 32
    rows = [r.ljust(32) for r in rows] + [" " * 32] * (32 - len(rows))
    xor, mask = b"", b""
    for row in reversed(rows):
        xbits = abits = 0
        for x, ch in enumerate(row):
            bit = 1 << (31 - x)
            if ch == " ":
                abits |= bit
            elif ch == ".":
                xbits |= bit
        xor += struct.pack(">I", xbits)
        mask += struct.pack(">I", abits)
    info = struct.pack("<IiiHHIIiiII", 40, 32, 64, 1, 1, 0, len(xor) + len(mask), 0, 0, 2, 0)
    palette = struct.pack("<BBBBBBBB", 0, 0, 0, 0, 255, 255, 255, 0)
    image = info + palette + xor + mask
    directory = struct.pack("<HHH", 0, 2, 1)
    entry = struct.pack("<BBBBHHII", 32, 32, 2, 0, hotspot[0], hotspot[1], len(image), 6 + 16)
    with open(os.path.join(RES, name), "wb") as f:
        f.write(directory + entry + image)


BUTTONS = {
    "RewUp.bmp": [
        "--------------------",
        "--------------------",
        "--------------------",
        "--------#-------#---",
        "-------##------##---",
        "------###-----###---",
        "-----####----####---",
        "----#####---#####---",
        "-----####----####---",
        "------###-----###---",
        "-------##------##---",
        "--------#-------#---",
        "--------------------",
        "--------------------",
        "--------------------",
        "--------------------",
    ],
    "PlyUp.bmp": [
        "--------------------",
        "--------------------",
        "-------#------------",
        "-------##-----------",
        "-------###----------",
        "-------####---------",
        "-------#####--------",
        "-------######-------",
        "-------#####--------",
        "-------####---------",
        "-------###----------",
        "-------##-----------",
        "-------#------------",
        "--------------------",
        "--------------------",
        "--------------------",
    ],
    "RecUp.bmp": [
        "--------------------",
        "--------------------",
        "--------------------",
        "--------RRRR--------",
        "------RRrrrrRR------",
        "-----Rrrrrrrrr#-----",
        "-----Rrrrrrrrr#-----",
        "----Rrrrrrrrrrr#----",
        "----Rrrrrrrrrrr#----",
        "-----Rrrrrrrrr#-----",
        "-----Rrrrrrrrr#-----",
        "------##rrrr##------",
        "--------####--------",
        "--------------------",
        "--------------------",
        "--------------------",
    ],
    "Loop.bmp": [
        "--------------",
        "--------------",
        "----######----",
        "---#------#---",
        "--#--------#--",
        "--#-------###-",
        "--#--------#--",
        "--#-----------",
        "--#--------#--",
        "-###-------#--",
        "--#--------#--",
        "---#------#---",
        "----######----",
        "--------------",
    ],
    "Punch.bmp": [
        "--------------",
        "--------------",
        "--------------",
        "--------------",
        "-#----------#-",
        "-#----------#-",
        "-#-########-#-",
        "-#-########-#-",
        "-#----------#-",
        "-#----------#-",
        "--------------",
        "--------------",
        "--------------",
        "--------------",
    ],
    "AutoPunc.bmp": [
        "--------------",
        "------##------",
        "-----#--#-----",
        "-----####-----",
        "-#---#--#---#-",
        "-#----------#-",
        "-#-########-#-",
        "-#-########-#-",
        "-#----------#-",
        "-#----------#-",
        "--------------",
        "--------------",
        "--------------",
        "--------------",
    ],
    "Overwrit.bmp": [
        "--------------",
        "--------------",
        "--------------",
        "--oooooooooo--",
        "--oooooooooo--",
        "--------------",
        "--##########--",
        "--##########--",
        "--------------",
        "--oooooooooo--",
        "--oooooooooo--",
        "--------------",
        "--------------",
        "--------------",
    ],
    "Step.bmp": [
        "--------------",
        "--------------",
        "--------------",
        "---------###--",
        "---------#----",
        "------####----",
        "------#-------",
        "---####-------",
        "---#----------",
        "####----------",
        "--------------",
        "--------------",
        "--------------",
        "--------------",
    ],
    "QuickStart.bmp": [
        "--------------",
        "--wwwwwwwwww--",
        "--w--------o--",
        "--w-##--##-o--",
        "--w-##--##-o--",
        "--w--------o--",
        "--w-##--##-o--",
        "--w-##--##-o--",
        "--w--------o--",
        "--oooooooooo--",
        "--------------",
        "--------------",
        "--------------",
        "--------------",
    ],
}

LOCK = [
    "www###www",
    "ww#www#ww",
    "ww#www#ww",
    "ww#www#ww",
    "#########",
    "#ooooooo#",
    "#ooo#ooo#",
    "#ooo#ooo#",
    "#ooooooo#",
    "#########",
]

PENCIL = [
    "              ..",
    "             .##.",
    "            .####.",
    "           .#.###.",
    "          .#.#.#.",
    "         .#.#.#.",
    "        .#.#.#.",
    "       .#.#.#.",
    "      .#.#.#.",
    "     .#.#.#.",
    "    .#.#.#.",
    "   .##.#.#.",
    "  .#..#.#.",
    "  .#...#.",
    " .#...#.",
    " .##.#.",
    ".####.",
    ".##..",
    "...",
]

SPIN_DRAG = [
    "       .",
    "      .#.",
    "     .###.",
    "    .#####.",
    "   .#######.",
    "   ....#....",
    "      .#.",
    "      .#.",
    "      .#.",
    "      .#.",
    "      .#.",
    "   ....#....",
    "   .#######.",
    "    .#####.",
    "     .###.",
    "      .#.",
    "       .",
]

# The preset row's Save (a floppy disk) and Delete (a cross) buttons.
PRESET_BUTTONS = {
    "FileSave.bmp": [
        "----------------",
        "-##############-",
        "-#o#wwwwwwww#o#-",
        "-#o#wwwwwwww#o#-",
        "-#o#wwwwwwww#o#-",
        "-#o#wwwwwwww#o#-",
        "-#o##########o#-",
        "-#oooooooooooo#-",
        "-#ooo#######oo#-",
        "-#ooo#ww#-#-oo#-",
        "-#ooo#ww#-#-oo#-",
        "-#ooo#ww#-#-oo#-",
        "-#ooo#######oo#-",
        "-##############-",
        "----------------",
    ],
    "DeleteX.bmp": [
        "----------------",
        "----------------",
        "---RR------RR---",
        "----RR----RR----",
        "-----RR--RR-----",
        "------RRRR------",
        "-------RR-------",
        "------RRRR------",
        "-----RR--RR-----",
        "----RR----RR----",
        "---RR------RR---",
        "----------------",
        "----------------",
        "----------------",
        "----------------",
    ],
}


def wallpaper(x, y):
    """A quiet woven tile in blue greys: two crossing diagonal bands."""
    a = (x + y) % 32
    b = (x - y) % 32
    shade = 0
    if a < 2 or b < 2:
        shade = 14
    elif a < 4 or b < 4:
        shade = 7
    base = (96, 112, 128)
    return tuple(min(255, c + shade) for c in base)


if __name__ == "__main__":
    for name, rows in BUTTONS.items():
        bmp4(name, rows)
    bmp4("Lock.bmp", LOCK)
    for name, rows in PRESET_BUTTONS.items():
        bmp4(name, rows)
    bmp24("Wallpaper.bmp", 64, 64, wallpaper)
    cursor("Pencil.cur", PENCIL, (0, 18))
    cursor("SpinDrag.cur", SPIN_DRAG, (7, 8))

#!/usr/bin/python3
"""Writes the event list's pictures into this folder: the view's icon (a
sheet of rows with a cursor cell) and the Pick Tracks button (a list with
an up and a down arrow). Each is drawn here as text, one character a pixel."""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))

# 16 colours; the button maps black, grey, silver and white to the system's
# text, shadow, face and highlight colours.
COLOURS = [(0, 0, 0), (128, 128, 128), (192, 192, 192), (255, 255, 255), (0, 96, 0), (0, 0, 192), (192, 0, 0)]
COLOURS += [(0, 0, 0)] * (16 - len(COLOURS))
INDEX = {"#": 0, "o": 1, "-": 2, "w": 3, "g": 4, "b": 5, "r": 6, ".": 2}


def rows_to_nibbles(rows):
    stride = ((len(rows[0]) * 4 + 31) // 32) * 4
    out = bytearray()
    for row in reversed(rows):
        line = bytearray(stride)
        for x, ch in enumerate(row):
            line[x // 2] |= INDEX[ch] << (4 if x % 2 == 0 else 0)
        out += line
    return bytes(out)


def colour_table():
    return b"".join(struct.pack("<BBBB", b, g, r, 0) for (r, g, b) in COLOURS)


def write_bitmap(name, rows):
    width, height = len(rows[0]), len(rows)
    bits = rows_to_nibbles(rows)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 4, 0, len(bits), 2835, 2835, 16, 0)
    start = 14 + len(info) + 64
    head = struct.pack("<2sIHHI", b"BM", start + len(bits), 0, 0, start)
    with open(os.path.join(HERE, name), "wb") as out:
        out.write(head + info + colour_table() + bits)


def write_icon(name, rows):
    bits = rows_to_nibbles(rows)
    mask = b"".join(struct.pack(">I", sum(1 << (31 - x) for x, ch in enumerate(row) if ch == "."))
                    for row in reversed(rows))
    info = struct.pack("<IiiHHIIiiII", 40, 32, 64, 1, 4, 0, len(bits) + len(mask), 0, 0, 16, 0)
    image = info + colour_table() + bits + mask
    entry = struct.pack("<BBBBHHII", 32, 32, 16, 0, 1, 4, len(image), 22)
    with open(os.path.join(HERE, name), "wb") as out:
        out.write(struct.pack("<HHH", 0, 1, 1) + entry + image)


def sheet():
    rows = ["." * 32] * 2
    rows.append(".." + "#" * 28 + "..")
    rows.append(".." + "#" + "o" * 26 + "#" + "..")
    for r in range(12):
        colour = "gbr"[r % 3]
        text = "w" + "".join(("#" if i % 3 else "w") for i in range(5)) + "w" + colour * 8 + "w" * 3 + "#" * (5 + r % 4)
        text = (text + "w" * 26)[:26]
        if r == 5:
            text = text[:7] + "#" * 10 + text[17:]
        rows.append(".." + "#" + text + "#" + "..")
        rows.append(".." + "#" + "o" * 26 + "#" + "..")
    rows.append(".." + "#" * 28 + "..")
    rows += ["." * 32] * (32 - len(rows))
    return rows[:32]


PICK = [
    "----------------",
    "-------#--------",
    "------###-------",
    "-----#####------",
    "----------------",
    "--#########-----",
    "--#wwwwwww#-----",
    "--#########-----",
    "--#wwwwwww#-----",
    "--#########-----",
    "----------------",
    "-----#####------",
    "------###-------",
    "-------#--------",
    "----------------",
]

if __name__ == "__main__":
    write_icon("EvtView.ico", sheet())
    write_bitmap("TrkUpDn.bmp", PICK)

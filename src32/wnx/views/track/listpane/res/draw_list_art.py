#!/usr/bin/python3
"""Writes the pictures of the marker, meter/key and lyrics views into their
res folders: the three view icons and the lyrics view's track picker. Each
is drawn here as text, one character a pixel, so that it can be reviewed
and changed in this file."""
import os
import struct

TRACK = os.path.abspath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))

PALETTE = [(0, 0, 0), (128, 128, 128), (192, 192, 192), (255, 255, 255), (0, 0, 160), (200, 40, 40), (255, 230, 120),
           (0, 128, 0)]
PALETTE += [(0, 0, 0)] * (16 - len(PALETTE))
CHARS = {"#": 0, "o": 1, "-": 2, "w": 3, "b": 4, "r": 5, "y": 6, "g": 7, ".": 2}


def pixels4(rows):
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


def bmp4(path, rows):
    height, width = len(rows), len(rows[0])
    assert all(len(r) == width for r in rows), path
    data = pixels4(rows)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 4, 0, len(data), 2835, 2835, 16, 0)
    offset = 14 + len(info) + 64
    header = struct.pack("<2sIHHI", b"BM", offset + len(data), 0, 0, offset)
    with open(os.path.join(TRACK, path), "wb") as f:
        f.write(header + info + palette() + data)


def icon(path, rows):
    """32 x 32, 16 colours; '.' is transparent."""
    size = 32
    assert len(rows) == size and all(len(r) == size for r in rows), path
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
    with open(os.path.join(TRACK, path), "wb") as f:
        f.write(directory + image)


def sheet(lines):
    """A white sheet with a black border, 24 x 28, centred in 32 x 32; each
    of lines (22 pixels wide) is one row of ink inside the border."""
    rows = ["." * 32 for _ in range(32)]
    rows[2] = "...." + "#" * 24 + "...."
    for y in range(3, 29):
        body = (lines[y - 3] + "w" * 22)[:22]
        rows[y] = "....#" + body + "#...."
    rows[29] = "...." + "#" * 24 + "...."
    return rows


MARKER_ICON = sheet([("w" + "rr" + "w" + "b" * 15 + "www") if i % 3 == 1 else "w" * 22 for i in range(26)])
METER_ICON = sheet([("w" + "##" + "w" + "g" * 15 + "www") if i % 3 == 1 else "w" * 22 for i in range(26)])
LYRICS_ICON = sheet([("w" + "b" * 4 + "w" + "b" * 3 + "w" + "b" * 5 + "w" + "b" * 2 + "wwww") if i % 3 == 1 else
                     "w" * 22 for i in range(26)])

if __name__ == "__main__":
    icon("markers/res/MarkView.ico", MARKER_ICON)
    icon("meterkey/res/MetrView.ico", METER_ICON)
    icon("lyrics/res/LyrcView.ico", LYRICS_ICON)

#!/usr/bin/env python3
"""Draws the piano-roll view's bitmaps, cursors and icon as plain originals.

Run from this folder: python3 make-art.py. Pictures are drawn as text
masks ('#' black, '.' white or transparent, 'o' the second colour)."""
import importlib.util
import os
import struct

# The bitmap and cursor writers are the track view's.
_spec = importlib.util.spec_from_file_location(
    "track_art", os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "track", "res", "make-art.py"))
_track_art = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(_track_art)
bmp24 = _track_art.bmp24
write_cursor = _track_art.write_cursor


def write_icon(path, rows):
    """A 32x32 16-colour icon: '#' black, 'o' white, 'b' blue, '.' grey."""
    size = 32
    grid = [row.ljust(size, ".") for row in rows] + ["." * size] * (size - len(rows))
    index = {"#": 0, "o": 15, "b": 4, ".": 7}
    palette = [(0, 0, 0)] * 16
    palette[15], palette[4], palette[7] = (255, 255, 255), (0, 0, 160), (192, 192, 192)
    pal = b"".join(struct.pack("<BBBB", b, g, r, 0) for (r, g, b) in palette)
    xor = b""
    for row in reversed(grid):
        nib = [index[c] for c in row]
        xor += bytes((nib[i] << 4) | nib[i + 1] for i in range(0, size, 2))
    and_ = b"\0" * (4 * size)
    info = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 4, 0, len(xor) + len(and_), 0, 0, 16, 0)
    image = info + pal + xor + and_
    head = struct.pack("<HHH", 0, 1, 1)
    entry = struct.pack("<BBBBHHII", 32, 32, 16, 0, 1, 4, len(image), 6 + 16)
    open(path, "wb").write(head + entry + image)


COLORS = {".": (192, 192, 192), "#": (0, 0, 0), "o": (255, 255, 255)}



SCRUB_CURSOR = [
    "       #",
    "       #",
    "     #####",
    "    #ooooo#",
    "   #ooooooo#",
    "   #ooooooo#",
    "   #ooooooo#",
    "    #ooooo#",
    "     #####",
    "       #",
    "       #",
]

SIZEBAR_V = [
    "       #",
    "      #o#",
    "     #ooo#",
    "    #ooooo#",
    "      #o#",
    "###############",
    "#ooooooooooooo#",
    "###############",
    "      #o#",
    "    #ooooo#",
    "     #ooo#",
    "      #o#",
    "       #",
]

NOTE_ICON = [
    "................................",
    ".##############################.",
    ".#oooo#oooooooooooooooooooooooo#",
    ".#oooo#oooooooooooooooooooooooo#",
    ".#####.#oooooobbbbbbbbooooooooo#",
    ".#oooo#oooooooooooooooooooooooo#",
    ".#####.#oooooooooooobbbbbbbbooo#",
    ".#oooo#oooooooooooooooooooooooo#",
    ".#oooo#ooobbbbbbooooooooooooooo#",
    ".#oooo#oooooooooooooooooooooooo#",
    ".#####.#ooooooooooooooobbbbbooo#",
    ".#oooo#oooooooooooooooooooooooo#",
    ".#####.#oooooobbbbbbbbooooooooo#",
    ".#oooo#oooooooooooooooooooooooo#",
    ".#oooo#oooooooooooooooooooooooo#",
    ".##############################.",
]

if __name__ == "__main__":
    write_cursor("Scrub.cur", SCRUB_CURSOR, 7, 6)
    write_cursor("SizeBarV.cur", SIZEBAR_V, 7, 6)
    write_icon("NoteView.ico", NOTE_ICON)

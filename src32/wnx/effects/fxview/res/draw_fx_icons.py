#!/usr/bin/env python3
"""Draws the 16 x 16 icons of the effects view (its window icon and the
effect, loop and track items) as .ico files, with the instrument trees'
icon writer."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "instruments", "res"))
from draw_tree_icons import DARK, blank, frame, ico, rect  # noqa: E402

KNOB = (0x40, 0x70, 0xB0)
LOOP = (0x20, 0x90, 0x60)
TRACK = (0xC0, 0x60, 0x20)


def effect():
    """A box with a knob and a slider: one effect instance."""
    px = blank()
    rect(px, 1, 3, 14, 12, (0xE0, 0xE0, 0xE0))
    frame(px, 1, 3, 14, 12, DARK)
    rect(px, 3, 5, 7, 9, KNOB)
    px[6][5] = (0xFF, 0xFF, 0xFF)
    rect(px, 10, 5, 10, 10, DARK)
    rect(px, 9, 7, 11, 8, KNOB)
    return px


def loop():
    """A ring with an arrow head: the send that returns."""
    px = blank()
    frame(px, 2, 3, 13, 12, LOOP)
    frame(px, 3, 4, 12, 11, LOOP)
    rect(px, 6, 2, 8, 2, DARK)
    rect(px, 7, 1, 7, 3, DARK)
    rect(px, 8, 13, 10, 13, DARK)
    rect(px, 9, 12, 9, 14, DARK)
    return px


def track():
    """A strip with a waveform: an audio track."""
    px = blank()
    rect(px, 0, 4, 15, 11, (0xFF, 0xF4, 0xE0))
    frame(px, 0, 4, 15, 11, DARK)
    for x, (y0, y1) in enumerate([(7, 8), (6, 9), (5, 10), (7, 8), (6, 9), (7, 8), (5, 10), (6, 9),
                                  (7, 8), (6, 9), (7, 8), (5, 10), (6, 9), (7, 8)]):
        rect(px, x + 1, y0, x + 1, y1, TRACK)
    return px


def view():
    """The window icon: an effect box above a loop ring."""
    px = blank()
    rect(px, 1, 1, 14, 7, (0xE0, 0xE0, 0xE0))
    frame(px, 1, 1, 14, 7, DARK)
    rect(px, 3, 3, 5, 5, KNOB)
    rect(px, 9, 3, 12, 5, KNOB)
    frame(px, 2, 9, 13, 14, LOOP)
    rect(px, 7, 8, 8, 10, DARK)
    return px


def main(folder_out):
    for name, px in {"FxEffect": effect(), "FxLoop": loop(), "FxTrack": track(), "FxView": view()}.items():
        with open(os.path.join(folder_out, name + ".ico"), "wb") as out:
            out.write(ico(px))


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.abspath(__file__)))

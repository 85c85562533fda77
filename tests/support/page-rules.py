#!/usr/bin/env python3
# The rows and columns of a printed page's picture (a binary PGM, as
# pdftoppm -gray draws it) that are ruled: a row inked over most of the
# printed width is a staff line; a column inked over 30 pixels or more (at
# 100 dpi and the rastral sizes used, a bar line across a staff or a
# system, never a glyph) is a bar line. Thin stems are smoothed to grey at
# this resolution and are not counted. Prints "lines columns".
# Usage: page-rules.py PAGE.pgm
import sys

import numpy as np

with open(sys.argv[1], 'rb') as f:
    data = f.read()
# A binary PGM: magic, width, height, maximum, then the pixels.
fields = data.split(maxsplit=4)
width, height = int(fields[1]), int(fields[2])
pixels = np.frombuffer(fields[4][:width * height], dtype=np.uint8).reshape(height, width)
dark = pixels < 128
left, right = width // 10, width - width // 10
lines = int((dark[:, left:right].mean(axis=1) > 0.6).sum())


def longest(column):
    best = run = 0
    for d in column:
        run = run + 1 if d else 0
        best = max(best, run)
    return best


columns = sum(1 for x in range(left, right) if longest(dark[:, x]) >= 30)
print(lines, columns)

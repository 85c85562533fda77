#!/usr/bin/python3
"""Writes the control panels' pictures into this folder: the widget faces
(button plates, knob body and pointer, slider thumb, the panel wallpaper),
the three tool-strip buttons and the panel view's icon. Faces are drawn by
formulas; the top-left pixel of every face is the colour that lets the
panel through (magenta, or black for the pointer)."""
import math
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
KEY = (255, 0, 255)


def bmp24(name, width, height, pixel):
    stride = ((width * 24 + 31) // 32) * 4
    data = bytearray()
    for y in reversed(range(height)):
        line = bytearray(stride)
        for x in range(width):
            r, g, b = pixel(x, y)
            line[x * 3:x * 3 + 3] = bytes((b, g, r))
        data += line
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    offset = 14 + len(info)
    header = struct.pack("<2sIHHI", b"BM", offset + len(data), 0, 0, offset)
    with open(os.path.join(HERE, name), "wb") as f:
        f.write(header + info + data)


def clamp(v):
    return max(0, min(255, int(v)))


def plate(pressed):
    def pixel(x, y):
        if x == 0 and y == 0:
            return KEY
        w, h = 40, 20
        edge = x == 0 or y == 0 or x == w - 1 or y == h - 1
        if edge:
            return (40, 40, 40)
        light = 1.0 - y / h * 0.35
        if pressed:
            return (clamp(230 * light), clamp(200 * light), clamp(60 * light))
        return (clamp(200 * light), clamp(200 * light), clamp(205 * light))
    return pixel


def knob_body(x, y):
    size = 32
    cx = cy = (size - 1) / 2
    d = math.hypot(x - cx, y - cy)
    if d > size / 2 - 0.5 or (x == 0 and y == 0):
        return KEY
    shade = 1.0 - ((x - cx) + (y - cy)) / size * 0.6
    if d > size / 2 - 2:
        return (50, 50, 55)
    return (clamp(150 * shade), clamp(150 * shade), clamp(160 * shade))


def knob_pointer(x, y):
    if x == 0 and y == 0:
        return (0, 0, 0)
    d = math.hypot(x - 2.5, y - 2.5)
    return (255, 255, 255) if d < 2.6 else (0, 0, 0)


def slider_thumb(x, y):
    w, h = 20, 12
    if x == 0 and y == 0:
        return KEY
    if x in (0, w - 1) or y in (0, h - 1):
        return (30, 30, 30)
    if y == h // 2:
        return (0, 160, 0)
    shade = 1.0 - y / h * 0.4
    return (clamp(210 * shade), clamp(210 * shade), clamp(215 * shade))


def wallpaper(x, y):
    n = (x * 7 + y * 13 + (x * y) % 5) % 9
    return (176 + n, 178 + n, 186 + n)


bmp24("PnlBackButt.bmp", 40, 20, plate(False))
bmp24("PnlForeButt.bmp", 40, 20, plate(True))
bmp24("PnlBackKnob.bmp", 32, 32, knob_body)
bmp24("PnlForeKnob.bmp", 6, 6, knob_pointer)
bmp24("PnlForeSlid.bmp", 20, 12, slider_thumb)
bmp24("PanelWallpaper.bmp", 32, 32, wallpaper)

# Tool-strip buttons (the bitmap-button painter and the check control map
# grey, dark grey, white and black to the system colours).
GREY, DARK, WHITE, BLACK, RED, BLUE = (192, 192, 192), (128, 128, 128), (255, 255, 255), (0, 0, 0), (200, 30, 30), (0, 0, 160)


def camera(x, y):
    if 4 <= x <= 19 and 5 <= y <= 13:
        if math.hypot(x - 11.5, y - 9) < 3:
            return BLUE
        return BLACK if x in (4, 19) or y in (5, 13) else DARK
    if 8 <= x <= 12 and y == 4:
        return BLACK
    return GREY


def record_dot(x, y):
    return RED if math.hypot(x - 11.5, y - 8.5) < 5 else GREY


def update_arrows(x, y):
    d = math.hypot(x - 11.5, y - 8.5)
    if 4 <= d <= 6 and not (x > 11 and y < 8 and y > x - 9):
        return BLUE
    if 14 <= x <= 18 and 2 <= y <= 6 and x - 14 >= y - 2:
        return BLUE
    return GREY


bmp24("Snapshot.bmp", 24, 18, camera)
bmp24("Record.bmp", 24, 18, record_dot)
bmp24("Update.bmp", 24, 18, update_arrows)


def icon(name):
    size = 32
    rows = []
    for y in range(size):
        row = []
        for x in range(size):
            if 2 <= x <= 29 and 3 <= y <= 28:
                if x in (2, 29) or y in (3, 28):
                    row.append(BLACK)
                elif x in (9, 16, 23) and 7 <= y <= 25:
                    row.append(BLACK)
                elif (x, y) in [(c + dx, pos) for c, pos in ((9, 12), (16, 20), (23, 9)) for dx in (-2, -1, 0, 1, 2)]:
                    row.append(BLUE)
                else:
                    row.append(GREY)
            else:
                row.append(None)
        rows.append(row)
    data = bytearray()
    mask = bytearray()
    for row in reversed(rows):
        for p in row:
            r, g, b = p if p else (0, 0, 0)
            data += bytes((b, g, r))
        bits = 0
        for x, p in enumerate(row):
            if p is None:
                bits |= 1 << (31 - x)
        mask += struct.pack(">I", bits)
    info = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 24, 0, len(data) + len(mask), 0, 0, 0, 0)
    image = info + bytes(data) + bytes(mask)
    directory = struct.pack("<HHH", 0, 1, 1) + struct.pack("<BBBBHHII", size, size, 0, 0, 1, 24, len(image), 22)
    with open(os.path.join(HERE, name), "wb") as f:
        f.write(directory + image)


icon("FadeView.ico")

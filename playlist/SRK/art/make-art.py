#!/usr/bin/env python3
"""Draws the playlist program's pictures at their sizes: button glyphs
(monochrome), button faces and list icons (16 colours), the About picture,
the cursors and the program icon. Run it in this folder to rewrite them."""
import struct

# The 16-colour VGA palette.
PAL = [(0,0,0),(128,0,0),(0,128,0),(128,128,0),(0,0,128),(128,0,128),(0,128,128),(192,192,192),
       (128,128,128),(255,0,0),(0,255,0),(255,255,0),(0,0,255),(255,0,255),(0,255,255),(255,255,255)]
BLACK, DGRAY, LGRAY, WHITE, CYAN, BLUE, GREEN, YELLOW, RED, TEAL = 0, 8, 7, 15, 14, 12, 10, 11, 9, 6

def bmp4(path, pixels):
    h = len(pixels); w = len(pixels[0])
    row = ((w * 4 + 31) // 32) * 4
    data = b''
    for y in range(h - 1, -1, -1):
        line = bytearray(row)
        for x in range(w):
            v = pixels[y][x]
            line[x // 2] |= v << (4 if x % 2 == 0 else 0)
        data += bytes(line)
    pal = b''.join(struct.pack('<BBBB', b, g, r, 0) for r, g, b in PAL)
    header = struct.pack('<IiiHHIIiiII', 40, w, h, 1, 4, 0, len(data), 2835, 2835, 16, 16)
    off = 14 + 40 + len(pal)
    open(path, 'wb').write(b'BM' + struct.pack('<IHHI', off + len(data), 0, 0, off) + header + pal + data)

def bmp1(path, pixels):  # 1 = black (ink), 0 = white
    h = len(pixels); w = len(pixels[0])
    row = ((w + 31) // 32) * 4
    data = b''
    for y in range(h - 1, -1, -1):
        line = bytearray(row)
        for x in range(w):
            if not pixels[y][x]:
                line[x // 8] |= 0x80 >> (x % 8)
        data += bytes(line)
    pal = struct.pack('<BBBBBBBB', 0, 0, 0, 0, 255, 255, 255, 0)
    header = struct.pack('<IiiHHIIiiII', 40, w, h, 1, 1, 0, len(data), 2835, 2835, 2, 2)
    off = 14 + 40 + len(pal)
    open(path, 'wb').write(b'BM' + struct.pack('<IHHI', off + len(data), 0, 0, off) + header + pal + data)

def grid(w, h, v=0):
    return [[v] * w for _ in range(h)]

def tri(g, x0, y0, h, right=True):
    for i in range(h):
        d = min(i, h - 1 - i)
        for j in range(d + 1):
            g[y0 + i][x0 + (j if right else h // 2 - j)] = 1

def bar(g, x0, y0, w, h, v=1):
    for y in range(y0, y0 + h):
        for x in range(x0, x0 + w):
            g[y][x] = v

# Glyphs 113..118, 40 x 14, black pixels form the glyph (top 12 rows drawn).
glyphs = {}
g = grid(40, 14); bar(g, 13, 2, 2, 9); tri(g, 16, 2, 9, False); tri(g, 21, 2, 9, False); glyphs[113] = g
g = grid(40, 14); tri(g, 14, 2, 9); tri(g, 19, 2, 9); bar(g, 25, 2, 2, 9); glyphs[114] = g
g = grid(40, 14); tri(g, 17, 1, 11); glyphs[115] = g
g = grid(40, 14); bar(g, 15, 2, 9, 9); glyphs[116] = g
g = grid(40, 14); bar(g, 19, 1, 2, 10); bar(g, 15, 5, 10, 2); glyphs[117] = g
g = grid(40, 14); bar(g, 15, 5, 10, 2); glyphs[118] = g
for n, g in glyphs.items():
    bmp1('glyph%d.bmp' % n, g)

def face(down, sixteen):
    g = grid(40, 14, LGRAY)
    hi, lo = (DGRAY, WHITE) if down else (WHITE, DGRAY)
    for x in range(40):
        g[0][x] = hi; g[13][x] = BLACK if not down else lo
    for y in range(14):
        g[y][0] = hi; g[y][39] = BLACK if not down else lo
    if not down:
        for x in range(1, 39): g[12][x] = DGRAY
        for y in range(1, 13): g[y][38] = DGRAY
    if not sixteen:
        for y in range(2, 12):
            for x in range(2, 37):
                if (x + y) % 11 == 0: g[y][x] = 7
    return g
bmp4('face136.bmp', face(True, False)); bmp4('face137.bmp', face(False, False))
bmp4('face166.bmp', face(True, True)); bmp4('face167.bmp', face(False, True))

def icon(shape, colour):
    g = grid(24, 12, 0)
    for y in range(12):
        for x in range(12):
            inside = shape(x, y)
            g[y][x] = colour if inside else BLACK
            g[y][12 + x] = BLACK if inside else WHITE
    return g
bmp4('kind144.bmp', icon(lambda x, y: 1 <= x <= 10 and 1 <= y <= 10 and (y < 3 or x in (1, 10) or y == 10 or (y == 6 and 3 <= x <= 8)), BLUE))
bmp4('kind145.bmp', icon(lambda x, y: (x in (3, 8) and 1 <= y <= 8) or (1 <= x <= 4 and 8 <= y <= 10) or (6 <= x <= 9 and 8 <= y <= 10) or (y == 1 and 3 <= x <= 8), GREEN))
bmp4('kind146.bmp', icon(lambda x, y: abs((y - 6)) <= [1, 3, 5, 2, 4, 1, 3, 5, 2, 1, 3, 1][x], TEAL))
bmp4('kind162.bmp', icon(lambda x, y: 2 <= x <= 9 and 1 <= y <= 10 and (x in (2, 9) or y in (1, 10)), DGRAY))
bmp4('mode147.bmp', icon(lambda x, y: x >= 3 and abs(y - 6) <= (x - 3) // 1 and x <= 9 and abs(y - 6) <= 9 - x, GREEN))
bmp4('mode148.bmp', icon(lambda x, y: 1 <= x <= 10 and 3 <= y <= 9 and (y in (3, 9) or x in (1, 10) or (y == 6 and x % 2 == 0)), YELLOW))
bmp4('mode149.bmp', icon(lambda x, y: (x - 5.5) ** 2 + (y - 5.5) ** 2 <= 25 and ((x - 5.5) ** 2 + (y - 5.5) ** 2 >= 12 or (x == 5 and 2 <= y <= 6) or (y == 6 and 5 <= x <= 8)), RED))

# The About picture, 152 x 120: a rack of songs over a dark stage.
g = grid(152, 120, BLUE)
for y in range(120):
    for x in range(152):
        if y > 90: g[y][x] = DGRAY
for i in range(6):
    bar(g, 16 + i * 21, 20 + (i % 2) * 6, 16, 64 - (i % 2) * 6, [CYAN, YELLOW, GREEN, WHITE, RED, LGRAY][i])
    bar(g, 18 + i * 21, 24 + (i % 2) * 6, 12, 3, BLACK)
bar(g, 8, 84, 136, 6, LGRAY)
bmp4('about165.bmp', g)

def cursor(path, mask_fn, hot):
    w = h = 32
    xor_rows = b''; and_rows = b''
    for y in range(h - 1, -1, -1):
        xr = bytearray(4); ar = bytearray(4)
        for x in range(w):
            v = mask_fn(x, y)  # None transparent, 0 black, 1 white
            if v is None:
                ar[x // 8] |= 0x80 >> (x % 8)
            elif v == 1:
                xr[x // 8] |= 0x80 >> (x % 8)
        xor_rows += bytes(xr); and_rows += bytes(ar)
    pal = struct.pack('<BBBBBBBB', 0, 0, 0, 0, 255, 255, 255, 0)
    header = struct.pack('<IiiHHIIiiII', 40, w, h * 2, 1, 1, 0, 0, 0, 0, 2, 0)
    image = header + pal + xor_rows + and_rows
    entry = struct.pack('<BBBBHHII', w, h, 2, 0, hot[0], hot[1], len(image), 22)
    open(path, 'wb').write(struct.pack('<HHH', 0, 2, 1) + entry + image)

def arrow(x, y):
    if x <= y and y < 16 and x < 11:
        return 0 if x == 0 or x == y else 1
    return None
def with_box(extra):
    def f(x, y):
        v = arrow(x, y)
        if v is not None: return v
        return extra(x, y)
    return f
def box(x, y):
    if 14 <= x <= 26 and 18 <= y <= 28:
        return 0 if x in (14, 26) or y in (18, 28) else 1
    return None
def plus(x, y):
    b = box(x, y)
    if b is not None and (x == 20 or y == 23) and 16 <= x <= 24 and 20 <= y <= 26: return 0
    return b
def hourglass(x, y):
    if 6 <= y <= 26 and abs(x - 16) <= abs(y - 16) + 1 and 6 <= x <= 26:
        return 0 if abs(x - 16) == abs(y - 16) + 1 or y in (6, 26) else (1 if y < 16 else 0)
    return None
def droparrow(x, y):
    b = box(x, y)
    if b is not None and y == 23 and 16 <= x <= 24: return 0
    if b is not None and abs(y - 23) == 24 - x and x >= 21: return 0
    return b
cursor('copy139.cur', with_box(plus), (0, 0))
cursor('move140.cur', with_box(box), (0, 0))
cursor('wait164.cur', hourglass, (16, 16))
cursor('drop170.cur', with_box(droparrow), (0, 0))

# The program icon TUNEDECK, 32 x 32 in 16 colours: a rack of three records.
w = h = 32
px = grid(32, 32, None)
for y in range(32):
    for x in range(32):
        if 2 <= x <= 29 and 3 <= y <= 28:
            px[y][x] = DGRAY if x in (2, 29) or y in (3, 28) else LGRAY
for i, c in enumerate([CYAN, YELLOW, GREEN]):
    for y in range(6 + i * 7, 11 + i * 7):
        for x in range(5, 27):
            px[y][x] = BLACK if x in (5, 26) or y in (6 + i * 7, 10 + i * 7) else c
row = 16
xor = b''; andm = b''
for y in range(31, -1, -1):
    line = bytearray(row); am = bytearray(4)
    for x in range(32):
        v = px[y][x]
        if v is None:
            am[x // 8] |= 0x80 >> (x % 8)
            v = 0
        line[x // 2] |= v << (4 if x % 2 == 0 else 0)
    xor += bytes(line); andm += bytes(am)
pal = b''.join(struct.pack('<BBBB', b, g_, r, 0) for r, g_, b in PAL)
header = struct.pack('<IiiHHIIiiII', 40, 32, 64, 1, 4, 0, 0, 0, 0, 16, 0)
image = header + pal + xor + andm
open('tunedeck.ico', 'wb').write(struct.pack('<HHH', 0, 1, 1) + struct.pack('<BBBBHHII', 32, 32, 16, 0, 1, 4, len(image), 22) + image)

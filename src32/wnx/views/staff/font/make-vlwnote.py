#!/usr/bin/python3
"""Draws the staff view's notation font "VlwNote" and writes it as a TrueType
file (VLWNOTE.TTR): a symbol font whose character codes name music symbols.

Sizes are font units of a 2048-unit em. The black note head is HEAD_W wide and
SPACE high; its height is the distance between two staff lines, so every
symbol is drawn in staff spaces. A glyph's baseline runs through a note head's
centre, a clef's reference line, a meter digit's centre and the line a rest
belongs to; flags hang from (stem up) or stand on (stem down) the stem's end.
"""
import math
import sys

from fontTools.fontBuilder import FontBuilder
from fontTools.pens.ttGlyphPen import TTGlyphPen
from fontTools.ttLib.tables._c_m_a_p import cmap_format_4

EM = 2048
HEAD_W = round(EM * 8219 / 32000)   # 526: the em is 32000/8219 head widths
SPACE = round(EM * 6094 / 32000)    # 390: and 32000/6094 staff spaces
STROKE = 44                          # thin stroke
THICK = 120                          # heavy stroke


def area(points):
    return sum(x0 * y1 - x1 * y0 for (x0, y0), (x1, y1) in zip(points, points[1:] + points[:1])) / 2


class Glyph:
    """Contours of one glyph; outer contours clockwise, holes counter-clockwise."""

    def __init__(self, advance=None):
        self.contours = []
        self.advance = advance

    def poly(self, points, hole=False):
        pts = [(round(x), round(y)) for x, y in points]
        clockwise = area(pts) < 0
        if clockwise == hole:
            pts.reverse()
        self.contours.append(pts)

    def rect(self, x0, y0, x1, y1, hole=False):
        self.poly([(x0, y0), (x0, y1), (x1, y1), (x1, y0)], hole)

    def ellipse(self, cx, cy, rx, ry, tilt=0.0, hole=False, n=40):
        c, s = math.cos(tilt), math.sin(tilt)
        pts = []
        for i in range(n):
            a = 2 * math.pi * i / n
            x, y = rx * math.cos(a), ry * math.sin(a)
            pts.append((cx + x * c - y * s, cy + x * s + y * c))
        self.poly(pts, hole)

    def stroke(self, points, width):
        """A polyline as overlapping quadrilaterals with round joints."""
        half = width / 2
        for (x0, y0), (x1, y1) in zip(points, points[1:]):
            dx, dy = x1 - x0, y1 - y0
            length = math.hypot(dx, dy) or 1
            nx, ny = -dy / length * half, dx / length * half
            self.poly([(x0 + nx, y0 + ny), (x1 + nx, y1 + ny), (x1 - nx, y1 - ny), (x0 - nx, y0 - ny)])
        for x, y in points[1:-1]:
            self.ellipse(x, y, half, half, n=12)

    def dot(self, cx, cy, r):
        self.ellipse(cx, cy, r, r, n=20)

    def fit(self, x0, y0, x1, y1):
        """Scales the drawing so that its ink box is exactly the given box."""
        xs = [x for c in self.contours for x, _ in c]
        ys = [y for c in self.contours for _, y in c]
        ax0, ax1, ay0, ay1 = min(xs), max(xs), min(ys), max(ys)
        sx = (x1 - x0) / ((ax1 - ax0) or 1)
        sy = (y1 - y0) / ((ay1 - ay0) or 1)
        self.contours = [[(round(x0 + (x - ax0) * sx), round(y0 + (y - ay0) * sy)) for x, y in c]
                         for c in self.contours]
        return self

    def build(self):
        pen = TTGlyphPen(None)
        for c in self.contours:
            pen.moveTo(c[0])
            for p in c[1:]:
                pen.lineTo(p)
            pen.closePath()
        g = pen.glyph()
        xs = [x for c in self.contours for x, _ in c] or [0]
        advance = self.advance if self.advance is not None else max(xs) + 40
        return g, advance


def arc(cx, cy, rx, ry, a0, a1, n=24):
    return [(cx + rx * math.cos(math.radians(a0 + (a1 - a0) * i / n)),
             cy + ry * math.sin(math.radians(a0 + (a1 - a0) * i / n))) for i in range(n + 1)]


# Note heads ---------------------------------------------------------------

def black_head():
    g = Glyph(HEAD_W)
    g.ellipse(0, 0, 300, 190, tilt=math.radians(20))
    return g.fit(0, -SPACE // 2, HEAD_W, SPACE // 2)


def half_head():
    w = HEAD_W + 30
    g = Glyph(w)
    g.ellipse(0, 0, 300, 190, tilt=math.radians(20))
    g.ellipse(0, 0, 215, 62, tilt=math.radians(28), hole=True)
    return g.fit(0, -SPACE // 2, w, SPACE // 2)


def whole_head():
    w = round(HEAD_W * 1.4)
    g = Glyph(w)
    g.ellipse(0, 0, 370, 195)
    g.ellipse(0, 0, 150, 150, tilt=math.radians(-50), hole=True)
    g.contours[-1] = [(round(x * 1.0), round(y * 0.85)) for x, y in g.contours[-1]]
    return g.fit(0, -SPACE // 2, w, SPACE // 2)


# Accidentals ----------------------------------------------------------------

def sharp():
    g = Glyph(round(HEAD_W * 0.8))
    w = round(HEAD_W * 0.7)
    g.rect(w * 0.25, -1.3 * SPACE, w * 0.25 + STROKE, 1.2 * SPACE)
    g.rect(w * 0.7, -1.2 * SPACE, w * 0.7 + STROKE, 1.3 * SPACE)
    for y in (-0.5 * SPACE, 0.5 * SPACE):
        g.poly([(0, y - 40), (w, y + 40), (w, y + 40 + 80), (0, y - 40 + 80)])
    return g.fit(0, -1.4 * SPACE, w, 1.4 * SPACE)


def flat_into(g, x):
    g.rect(x, -0.5 * SPACE, x + STROKE, 2 * SPACE)
    outer = arc(x + STROKE, 0.05 * SPACE, 0.55 * HEAD_W, 0.45 * SPACE, -90, 90)
    inner = arc(x + STROKE, 0.05 * SPACE, 0.38 * HEAD_W, 0.3 * SPACE, 90, -90)
    g.poly(outer + [(x + STROKE, 0.5 * SPACE)] + inner + [(x + STROKE, -0.5 * SPACE)])


def flat():
    g = Glyph(round(HEAD_W * 0.7))
    flat_into(g, 0)
    return g


def double_flat():
    g = Glyph(round(HEAD_W * 1.3))
    flat_into(g, 0)
    flat_into(g, round(HEAD_W * 0.6))
    return g


def natural():
    g = Glyph(round(HEAD_W * 0.6))
    w = round(HEAD_W * 0.45)
    g.rect(0, -0.6 * SPACE, STROKE, 1.4 * SPACE)
    g.rect(w - STROKE, -1.4 * SPACE, w, 0.6 * SPACE)
    for y in (-0.55 * SPACE, 0.35 * SPACE):
        g.poly([(0, y), (w, y + 60), (w, y + 60 + 90), (0, y + 90)])
    return g


def double_sharp():
    g = Glyph(round(HEAD_W * 0.7))
    r = 0.45 * SPACE
    g.stroke([(-r, -r), (r, r)], 70)
    g.stroke([(-r, r), (r, -r)], 70)
    for sx, sy in ((-1, -1), (1, 1), (-1, 1), (1, -1)):
        g.poly([(sx * r, sy * r), (sx * r * 0.4, sy * r), (sx * r, sy * r * 0.4)])
        g.rect(sx * r - 50, sy * r - 50, sx * r + 50, sy * r + 50)
    return g.fit(0, -0.5 * SPACE, round(HEAD_W * 0.6), 0.5 * SPACE)


# Clefs ----------------------------------------------------------------------

def treble(with_octave=False):
    # Baseline on the G line; the clef reaches 4.5 spaces above it and 2.5 below.
    S = SPACE
    g = Glyph(round(HEAD_W * 1.8))
    spiral = arc(420, 0.1 * S, 0.95 * S * 0.75 / 0.9, 1.0 * S, 100, 420, 40)
    spiral = [(x * 1.0, y) for x, y in spiral]
    g.stroke(spiral, 95)
    g.stroke(arc(420, 0.1 * S, 0.4 * S, 0.45 * S, 60, 300, 16), 70)
    # Spine from the curl up to the loop at the top and down to the tail.
    g.stroke([(520, 1.1 * S), (560, 2.5 * S), (560, 3.6 * S), (480, 4.4 * S), (380, 4.0 * S), (350, 3.0 * S),
              (420, 1.0 * S), (470, -1.6 * S), (420, -2.2 * S), (300, -2.2 * S)], 75)
    g.dot(300, -2.0 * S, 0.28 * S)
    if with_octave:
        g.ellipse(430, -3.0 * S, 0.32 * S, 0.3 * S)
        g.ellipse(430, -3.0 * S, 0.18 * S, 0.16 * S, hole=True)
        g.ellipse(430, -3.55 * S, 0.36 * S, 0.33 * S)
        g.ellipse(430, -3.55 * S, 0.2 * S, 0.18 * S, hole=True)
    return g


def bass():
    # Baseline on the F line: the curl starts at the line, dots either side of it.
    S = SPACE
    g = Glyph(round(HEAD_W * 1.9))
    g.dot(0.45 * S, 0, 0.33 * S)
    curl = arc(0.95 * S, 0.15 * S, 0.95 * S * 0.75, 0.85 * S, 180, -40, 30)
    curl += [(1.7 * S, -1.2 * S), (1.2 * S, -2.0 * S), (0.25 * S, -2.6 * S)]
    g.stroke(curl, 100)
    g.dot(2.25 * S, 0.5 * S, 0.16 * S)
    g.dot(2.25 * S, -0.5 * S, 0.16 * S)
    return g


def c_clef():
    S = SPACE
    g = Glyph(round(HEAD_W * 1.8))
    g.rect(0, -2 * S, 0.35 * S, 2 * S)
    g.rect(0.5 * S, -2 * S, 0.62 * S, 2 * S)
    for sign in (1, -1):
        pts = [(0.62 * S, sign * 0.05 * S), (0.9 * S, sign * 0.6 * S)]
        pts += [(x, sign * y) for x, y in arc(1.5 * S, 1.35 * S, 0.6 * S, 0.65 * S, 200, 360 + 150, 20)]
        g.stroke(pts, 80)
    return g


# Pedal marks -----------------------------------------------------------------

def pedal_down():
    S = SPACE
    g = Glyph(round(S * 3.4))
    # P
    g.stroke([(0.2 * S, -0.8 * S), (0.35 * S, 1.0 * S)], 110)
    g.stroke(arc(0.55 * S, 0.55 * S, 0.55 * S, 0.45 * S, 100, -120, 18), 90)
    # e
    g.stroke(arc(1.65 * S, -0.2 * S, 0.38 * S, 0.42 * S, 0, 330, 20), 70)
    g.stroke([(1.3 * S, -0.15 * S), (2.0 * S, -0.15 * S)], 60)
    # d
    g.stroke(arc(2.65 * S, -0.3 * S, 0.35 * S, 0.4 * S, 0, 360, 20), 70)
    g.stroke([(3.0 * S, -0.7 * S), (3.0 * S, 0.9 * S)], 70)
    g.dot(3.3 * S, -0.7 * S, 0.1 * S)
    return g


def pedal_up():
    S = SPACE
    g = Glyph(round(S * 1.6))
    cx, cy = 0.75 * S, 0.2 * S
    g.ellipse(cx, cy, 0.4 * S, 0.4 * S)
    g.ellipse(cx, cy, 0.25 * S, 0.25 * S, hole=True)
    for i in range(8):
        a = math.radians(22.5 + 45 * i)
        g.stroke([(cx + 0.4 * S * math.cos(a), cy + 0.4 * S * math.sin(a)),
                  (cx + 0.75 * S * math.cos(a), cy + 0.75 * S * math.sin(a))], 55)
    return g


# Meter digits: two spaces high, centred on the baseline ----------------------

SEGMENTS = {
    '0': [[(0.5 + 0.5 * math.cos(math.radians(a)), math.sin(math.radians(a))) for a in range(90, 451, 15)]],
    '1': [[(0.3, 0.7), (0.55, 1), (0.55, -1)], [(0.25, -1), (0.85, -1)]],
    '2': [[(0, 0.6), (0.2, 1), (0.8, 1), (1, 0.6), (0.9, 0.2), (0, -1), (1, -1)]],
    '3': [[(0, 0.8), (0.3, 1), (0.8, 1), (1, 0.6), (0.75, 0.05), (0.35, 0.05)],
          [(0.75, 0.05), (1, -0.5), (0.8, -1), (0.3, -1), (0, -0.8)]],
    '4': [[(0.7, -1), (0.7, 1), (0, -0.35), (1, -0.35)]],
    '5': [[(0.95, 1), (0.1, 1), (0.05, 0.15), (0.7, 0.2), (1, -0.3), (0.8, -1), (0.25, -1), (0, -0.75)]],
    '6': [[(0.9, 0.9), (0.5, 1), (0.05, 0.5), (0, -0.6), (0.3, -1), (0.75, -1), (1, -0.55), (0.8, -0.05),
           (0.3, 0), (0.02, -0.3)]],
    '7': [[(0, 1), (1, 1), (0.4, -1)]],
    '8': [[(0.5, 0), (0.1, 0.3), (0.15, 0.85), (0.5, 1), (0.85, 0.85), (0.9, 0.3), (0.5, 0), (0.05, -0.4),
           (0.2, -0.95), (0.5, -1), (0.8, -0.95), (0.95, -0.4), (0.5, 0)]],
    '9': [[(0.98, 0.3), (0.7, 0), (0.25, 0.05), (0, 0.55), (0.25, 1), (0.7, 1), (1, 0.6), (0.95, -0.5),
           (0.5, -1), (0.1, -0.9)]],
}


def digit(ch):
    w = round(HEAD_W * 1.0)
    g = Glyph(round(HEAD_W * 1.25))
    half = SPACE - 45
    for line in SEGMENTS[ch]:
        g.stroke([(60 + x * (w - 120), y * half) for x, y in line], 105)
    return g


# Flags: one to three, stem up hanging from the stem's top, stem down standing
# on its bottom --------------------------------------------------------------

def flags(count, up):
    S = SPACE
    g = Glyph(0)
    sign = -1 if up else 1
    for i in range(count):
        y0 = sign * i * 0.75 * S
        pts = [(0, y0), (0.15 * HEAD_W, y0 + sign * 0.5 * S), (0.65 * HEAD_W, y0 + sign * 1.2 * S),
               (0.75 * HEAD_W, y0 + sign * 1.9 * S), (0.55 * HEAD_W, y0 + sign * 2.6 * S)]
        g.stroke(pts, 90)
    g.rect(0, min(0, sign * 0.3 * S), STROKE, max(0, sign * 0.3 * S))
    return g


# Rests: around the line they belong to --------------------------------------

def quarter_rest():
    S = SPACE
    g = Glyph(round(HEAD_W * 0.9))
    g.stroke([(0.15 * S, 1.5 * S), (0.75 * S, 0.7 * S), (0.25 * S, 0.15 * S), (0.8 * S, -0.6 * S),
              (0.35 * S, -0.75 * S), (0.55 * S, -1.4 * S)], 100)
    return g


def hook_rest(hooks):
    S = SPACE
    g = Glyph(round(HEAD_W * (0.9 + 0.15 * hooks)))
    top = 0.7 * S
    x_top = 0.5 * S + 0.25 * S * hooks
    bottom = top - (1.5 + 0.9 * (hooks - 1)) * S
    g.stroke([(x_top, top), (x_top - 0.3 * S * (top - bottom) / (2 * S), bottom)], 70)
    for i in range(hooks):
        y = top - i * 0.9 * S
        x = x_top - 0.3 * S * (i * 0.9 * S) / (2 * S)
        g.dot(x - 0.45 * S, y - 0.05 * S, 0.2 * S)
        g.stroke([(x - 0.55 * S, y - 0.2 * S), (x - 0.3 * S, y - 0.3 * S), (x, y)], 55)
    return g


GLYPHS = {
    '!': double_sharp, '#': sharp, '&': lambda: treble(False), '*': pedal_up, '?': bass, 'B': c_clef,
    'O': lambda: treble(True), 'P': pedal_down, 'a': double_flat, 'b': flat,
    'c': lambda: flags(1, True), 'd': lambda: flags(1, False), 'e': lambda: flags(2, True),
    'f': lambda: flags(2, False), 'j': lambda: flags(3, True), 'l': lambda: flags(3, False),
    'h': half_head, 'n': natural, 'q': black_head, 'r': quarter_rest, 's': lambda: hook_rest(1),
    't': lambda: hook_rest(2), 'u': lambda: hook_rest(3), 'w': whole_head,
}
for d in '0123456789':
    GLYPHS[d] = (lambda ch: lambda: digit(ch))(d)


def glyph_name(ch):
    return 'sym%02X' % ord(ch)


def build(path):
    order = ['.notdef', 'space'] + [glyph_name(ch) for ch in sorted(GLYPHS)]
    fb = FontBuilder(EM, isTTF=True)
    fb.setupGlyphOrder(order)
    glyphs, metrics = {}, {}
    empty = TTGlyphPen(None)
    glyphs['.notdef'] = empty.glyph()
    glyphs['space'] = TTGlyphPen(None).glyph()
    metrics['.notdef'] = (HEAD_W, 0)
    metrics['space'] = (HEAD_W, 0)
    for ch in sorted(GLYPHS):
        g, advance = GLYPHS[ch]().build()
        glyphs[glyph_name(ch)] = g
        metrics[glyph_name(ch)] = advance
    fb.setupGlyf(glyphs)
    hmtx = {}
    for name in order:
        adv = metrics[name] if isinstance(metrics[name], int) else metrics[name][0]
        g = fb.font['glyf'][name]
        lsb = getattr(g, 'xMin', 0) if g.numberOfContours else 0
        hmtx[name] = (adv, lsb)
    fb.setupHorizontalMetrics(hmtx)
    ascent, descent = 5 * SPACE, 4 * SPACE
    fb.setupHorizontalHeader(ascent=ascent, descent=-descent)
    # Placeholder Unicode map; replaced by the symbol map below.
    fb.setupCharacterMap({0x20: 'space'})
    fb.setupNameTable({'familyName': 'VlwNote', 'styleName': 'Regular', 'uniqueFontIdentifier': 'VlwNote Regular',
                       'fullName': 'VlwNote', 'psName': 'VlwNote', 'version': 'Version 1.000'})
    fb.setupOS2(sTypoAscender=ascent, sTypoDescender=-descent, sTypoLineGap=0, usWinAscent=ascent,
                usWinDescent=descent, fsType=0, achVendID='VLW ', ulCodePageRange1=1 << 31, ulCodePageRange2=0,
                usFirstCharIndex=0xF020, usLastCharIndex=0xF0FF, ulUnicodeRange1=0, ulUnicodeRange2=0,
                ulUnicodeRange3=0, ulUnicodeRange4=0, usWeightClass=400)
    fb.setupPost()
    # A symbol font: the Windows symbol encoding (3, 0) maps 0xF000 + code.
    sub = cmap_format_4(4)
    sub.platformID, sub.platEncID, sub.language = 3, 0, 0
    sub.cmap = {0xF020: 'space'}
    for ch in GLYPHS:
        sub.cmap[0xF000 + ord(ch)] = glyph_name(ch)
    fb.font["cmap"].tables = [sub]
    fb.save(path)


if __name__ == '__main__':
    if len(sys.argv) != 2:
        sys.exit('usage: make-vlwnote.py OUTPUT.TTR')
    build(sys.argv[1])

#!/usr/bin/python3
"""Checks a built VLWNOTE.TTR: its names, its symbol character map and code
page bit, that every glyph code of the staff view has ink, and the black note
head's proportions, from which the view derives every other length."""
import sys

from fontTools.ttLib import TTFont

CODES = '!#&*0123456789?BOPabcdefhjlnqrstuw'
EM_PER_HEAD_WIDTH = 32000 / 8219
EM_PER_SPACE = 32000 / 6094


def fail(message):
    sys.exit('VLWNOTE check failed: ' + message)


def main(path):
    font = TTFont(path)
    names = font['name']
    family = names.getName(1, 3, 1) or names.getName(1, 3, 0)
    if family is None or family.toUnicode() != 'VlwNote':
        fail('family name is not "VlwNote"')
    full = names.getName(4, 3, 1) or names.getName(4, 3, 0)
    if full is None or full.toUnicode() != 'VlwNote':
        fail('full name is not "VlwNote"')
    symbol = font['cmap'].getcmap(3, 0)
    if symbol is None:
        fail('no Windows symbol character map (3, 0)')
    if font['cmap'].getcmap(3, 1) is not None:
        fail('a Unicode map (3, 1) would make it a text font')
    os2 = font['OS/2']
    if not os2.ulCodePageRange1 & (1 << 31):
        fail('the symbol code page bit (31) is not set')
    glyf = font['glyf']
    for ch in CODES:
        name = symbol.cmap.get(0xF000 + ord(ch))
        if name is None:
            fail('code %r is not mapped' % ch)
        g = glyf[name]
        if g.numberOfContours == 0:
            fail('glyph for %r has no ink' % ch)
    extra = sorted(chr(c - 0xF000) for c in symbol.cmap if c != 0xF020 and chr(c - 0xF000) not in CODES)
    if extra:
        fail('codes outside the table are mapped: %s' % ''.join(extra))
    em = font['head'].unitsPerEm
    head = glyf[symbol.cmap[0xF000 + ord('q')]]
    width, height = head.xMax - head.xMin, head.yMax - head.yMin
    if abs(em / width - EM_PER_HEAD_WIDTH) > 0.02:
        fail('black head width %d: em / width %.3f, want %.3f' % (width, em / width, EM_PER_HEAD_WIDTH))
    if abs(em / height - EM_PER_SPACE) > 0.02:
        fail('black head height %d: em / height %.3f, want %.3f' % (height, em / height, EM_PER_SPACE))
    if not (head.yMin < 0 < head.yMax) or abs(head.yMax + head.yMin) > 2:
        fail('the black head is not centred on the baseline')
    for ch in 'hw':
        g = glyf[symbol.cmap[0xF000 + ord(ch)]]
        if g.yMax - g.yMin != height or abs(g.yMax + g.yMin) > 2:
            fail('head %r is not one staff space high about the baseline' % ch)
    for ch, up in (('c', True), ('e', True), ('j', True), ('d', False), ('f', False), ('l', False)):
        g = glyf[symbol.cmap[0xF000 + ord(ch)]]
        if up and g.yMax > height // 2:
            fail('flag %r does not hang from the stem end' % ch)
        if not up and g.yMin < -height // 2:
            fail('flag %r does not stand on the stem end' % ch)
    print('VLWNOTE check: %s passes (%d glyph codes, head %dx%d of em %d)' % (path, len(CODES), width, height, em))


if __name__ == '__main__':
    if len(sys.argv) != 2:
        sys.exit('usage: check-vlwnote.py VLWNOTE.TTR')
    main(sys.argv[1])

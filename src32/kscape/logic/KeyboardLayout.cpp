#include "src32/kscape/logic/KeyboardLayout.h"

namespace kscape {

namespace {

// Index among the octave's white keys for each white pitch class.
const int kWhiteIndex[12] = {0, -1, 1, -1, 2, 3, -1, 4, -1, 5, -1, 6};
const int kWhitePitch[7] = {0, 2, 4, 5, 7, 9, 11};
const int kBlackOrder[5] = {1, 3, 6, 8, 10};

} // namespace

bool IsBlackKey(int note)
{
    const int pitch = ((note % 12) + 12) % 12;
    return kWhiteIndex[pitch] < 0;
}

void KeyboardLayout::Layout(int width, int height, int textHeight)
{
    clientWidth = width + 1;
    clientHeight = height + 1;
    margin = 5;
    sliderWidth = 3 * vScrollWidth / 2 + 10;
    keyboardLeft = 3 * sliderWidth + 4 * margin;
    const int w = keyWidth;
    const int natural = kWhiteKeyCount * w;
    totalWidth = natural;
    if (clientWidth - keyboardLeft < natural) {
        const int overflow = keyboardLeft + natural - clientWidth;
        maxScroll = w * ((overflow + w - 1) / w);
        if (scrollPos > maxScroll)
            scrollPos = maxScroll;
        scrollPos = w * (scrollPos / w);
        scrollBarShown = true;
    } else {
        scrollPos = 0;
        maxScroll = 0;
        scrollBarShown = false;
    }
    whiteLength = 8 * w;
    blackLength = 5 * w;
    octaveWidth = 7 * w;
    blackWidth = BlackWidthFor(w);
    blackHalf = blackWidth / 2;
    blackTwoThirds = blackWidth * 2 / 3;
    blackRest = blackWidth - blackTwoThirds;
    keysTop = textHeight + 2 * margin;
    rowHeight = 2 * textHeight + 2;
    minClientWidth = 7 * vScrollWidth + keyboardLeft;
    minClientHeight = 18 * minKeyWidth;
}

int KeyboardLayout::FontHeight() const
{
    return 2 * BlackWidthFor(keyWidth);
}

int KeyboardLayout::BlackKeyOffset(int pitchClass) const
{
    const int w = keyWidth;
    switch (pitchClass) {
    case 1: return w - blackTwoThirds;
    case 3: return 2 * w - blackRest;
    case 6: return 4 * w - blackTwoThirds;
    case 8: return 5 * w - blackHalf;
    case 10: return 6 * w - blackRest;
    default: return -1;
    }
}

bool KeyboardLayout::KeyRect(int note, KeyBox& box) const
{
    const int pitch = ((note % 12) + 12) % 12;
    const int x0 = octaveWidth * (note / 12) + keyboardLeft - scrollPos;
    box.top = keysTop;
    if (kWhiteIndex[pitch] >= 0) {
        box.left = x0 + kWhiteIndex[pitch] * keyWidth;
        box.right = box.left + keyWidth;
        box.bottom = keysTop + whiteLength;
    } else {
        box.left = x0 + BlackKeyOffset(pitch);
        box.right = box.left + blackWidth;
        box.bottom = keysTop + blackLength;
    }
    return box.left <= clientWidth && box.right > keyboardLeft;
}

int KeyboardLayout::KeyHit(int x, int y, bool& definite) const
{
    definite = false;
    if (x < keyboardLeft || x > clientWidth || octaveWidth <= 0)
        return -1;
    const int px = x - keyboardLeft + scrollPos;
    const int py = y - keysTop;
    if (px < 0 || px > totalWidth || py < 0 || py > whiteLength)
        return -1;
    const int octave = px / octaveWidth;
    if (octave > kHighestOctave)
        return -1;
    const int rem = px % octaveWidth;
    int pitch = kWhitePitch[rem * 7 / octaveWidth];
    definite = true;
    if (py < blackLength) {
        bool black = false;
        for (int candidate : kBlackOrder) {
            const int left = BlackKeyOffset(candidate);
            if (left <= rem && rem < left + blackWidth) {
                pitch = candidate;
                black = true;
                break;
            }
        }
        if (!black && py < blackLength / 2)
            definite = false;
    }
    const int note = octave * 12 + pitch;
    if (note < 0 || note > 127) {
        definite = false;
        return -1;
    }
    return note;
}

} // namespace kscape

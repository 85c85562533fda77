// Where everything of the piano keyboard lies for a client size and a key
// width: sliders, keys, the note line and the octave-selector rows; which
// key a point falls on.
#pragma once

namespace kscape {

const int kKeyCount = 120;
const int kWhiteKeyCount = 70;
const int kHighestOctave = 9;

bool IsBlackKey(int note);

struct KeyBox {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

struct KeyboardLayout {
    // Inputs kept from the last layout.
    int keyWidth = 10;
    int scrollPos = 0;
    int vScrollWidth = 16;
    int minKeyWidth = 3;

    // Figures derived by Layout.
    int clientWidth = 0;
    int clientHeight = 0;
    int margin = 5;
    int sliderWidth = 0;
    int keyboardLeft = 0;
    int totalWidth = 0;
    int maxScroll = 0;
    bool scrollBarShown = false;
    int whiteLength = 0;
    int blackLength = 0;
    int octaveWidth = 0;
    int blackWidth = 0;
    int blackHalf = 0;
    int blackTwoThirds = 0;
    int blackRest = 0;
    int keysTop = 0;
    int rowHeight = 0;
    int minClientWidth = 0;
    int minClientHeight = 0;

    // Lays out a client area of width by height; textHeight is the height
    // of "Xy" in the keyboard font, which is 2 × black width high (see
    // FontHeight).
    void Layout(int width, int height, int textHeight);
    // The height of the keyboard font for the current key width.
    int FontHeight() const;
    static int BlackWidthFor(int keyWidth) { return keyWidth * 65 / 100 + 1; }

    // The key's rectangle; returns whether any of it is visible.
    bool KeyRect(int note, KeyBox& box) const;
    // The note at a point (-1 none); definite is false in the upper half of
    // the black-key zone between two black keys, and wherever there is no key.
    int KeyHit(int x, int y, bool& definite) const;
    // Left edge of a black key inside its octave; -1 for a white key.
    int BlackKeyOffset(int pitchClass) const;
};

} // namespace kscape

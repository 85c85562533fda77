/*
 * Checks the pixel geometry of the drawn keyboard: sizes derived from the key width, the scroll
 * range, the rectangle of a note and the note under a point. Key width and scroll position are set
 * first, and Layout works out the rest from them. KeyRect and KeyHit are checked against each
 * other, so a key must be hit where its rectangle lies.
 */
#include "src32/kscape/logic/KeyboardLayout.h"

#include <gtest/gtest.h>

#include <ostream>

using namespace kscape;

namespace {

// Layout may correct scrollPos, so the result can hold another position than the one asked for.
KeyboardLayout LaidOut(int keyWidth, int clientWidth, int scrollPos = 0)
{
    KeyboardLayout layout;
    layout.keyWidth = keyWidth;
    layout.vScrollWidth = 16;
    layout.scrollPos = scrollPos;
    layout.Layout(clientWidth - 1, 400, 16);
    return layout;
}

TEST(KeyboardLayout, FiguresAtKeyWidthTen)
{
    const KeyboardLayout layout = LaidOut(10, 1000);
    EXPECT_EQ(layout.sliderWidth, 34);
    EXPECT_EQ(layout.keyboardLeft, 122);
    EXPECT_EQ(layout.octaveWidth, 70);
    EXPECT_EQ(layout.blackWidth, 7);
    EXPECT_EQ(layout.blackLength, 50);
    EXPECT_EQ(layout.whiteLength, 80);
    EXPECT_EQ(layout.totalWidth, 700);
    // From a black width of 7, whole-number division gives 3 for the half and 4 for two thirds,
    // which leaves 3.
    EXPECT_EQ(layout.blackHalf, 3);
    EXPECT_EQ(layout.blackTwoThirds, 4);
    EXPECT_EQ(layout.blackRest, 3);
    EXPECT_EQ(layout.keysTop, 16 + 10);
    EXPECT_EQ(layout.rowHeight, 34);
    EXPECT_EQ(layout.minClientWidth, 7 * 16 + 122);
    EXPECT_EQ(layout.minClientHeight, 54);
    EXPECT_EQ(layout.FontHeight(), 14);
}

TEST(KeyboardLayout, TheWholeKeyboardVisibleHidesTheScrollBar)
{
    // The keys end at 122 + 700 = 822, inside the 900 pixels, so the requested scroll of 70 falls
    // back to 0.
    const KeyboardLayout layout = LaidOut(10, 900, 70);
    EXPECT_FALSE(layout.scrollBarShown);
    EXPECT_EQ(layout.scrollPos, 0);
    EXPECT_EQ(layout.maxScroll, 0);
}

TEST(KeyboardLayout, ANarrowWindowScrollsInWholeKeys)
{
    // 122 + 700 - 600 = 222 pixels hidden: 23 keys of 10.
    const KeyboardLayout layout = LaidOut(10, 600, 999);
    EXPECT_TRUE(layout.scrollBarShown);
    EXPECT_EQ(layout.maxScroll, 230);
    // The request of 999 is held to the maximum. The range rounds up, as 220 would leave 2 pixels
    // hidden, while the position 57 below rounds down to 50.
    EXPECT_EQ(layout.scrollPos, 230);
    const KeyboardLayout rounded = LaidOut(10, 600, 57);
    EXPECT_EQ(rounded.scrollPos, 50);
}

class KeyGeometry : public ::testing::TestWithParam<int> {};

// A point well inside each key's own part hits that key, definitely.
TEST_P(KeyGeometry, EveryKeyIsHitWhereItIsDrawn)
{
    const int w = GetParam();
    const KeyboardLayout layout = LaidOut(w, 122 + 70 * w + 40);
    for (int note = 0; note < kKeyCount; ++note) {
        KeyBox box;
        ASSERT_TRUE(layout.KeyRect(note, box)) << note;
        // The box excludes its right edge, hence the - 1. White keys are probed just below the
        // black ones, where none can cover them.
        const int x = (box.left + box.right - 1) / 2;
        const int y = IsBlackKey(note) ? layout.keysTop + layout.blackLength / 2
                                       : layout.keysTop + layout.blackLength + 1;
        bool definite = false;
        EXPECT_EQ(layout.KeyHit(x, y, definite), note) << "w " << w << " note " << note;
        EXPECT_TRUE(definite) << note;
        EXPECT_EQ(box.bottom - box.top, IsBlackKey(note) ? layout.blackLength : layout.whiteLength);
        EXPECT_EQ(box.right - box.left, IsBlackKey(note) ? layout.blackWidth : w);
    }
}

// Scrolled by three octaves, keys move left by three octave widths and the
// first ones are out of view.
TEST_P(KeyGeometry, ScrollingMovesTheKeysAndTheHits)
{
    const int w = GetParam();
    const KeyboardLayout layout = LaidOut(w, 122 + 30 * w, 21 * w);
    // 21 white keys make three octaves; this makes sure the request was not cut to a smaller
    // scroll range.
    ASSERT_EQ(layout.scrollPos, 21 * w);
    KeyBox box;
    EXPECT_FALSE(layout.KeyRect(35, box));
    ASSERT_TRUE(layout.KeyRect(36, box));
    EXPECT_EQ(box.left, layout.keyboardLeft);
    bool definite = false;
    EXPECT_EQ(layout.KeyHit(layout.keyboardLeft + 1, layout.keysTop + layout.whiteLength - 1, definite), 36);
    EXPECT_TRUE(definite);
}

INSTANTIATE_TEST_SUITE_P(Widths, KeyGeometry, ::testing::Values(10, 23));

TEST(KeyboardLayout, TheUpperPartOfEBetweenTheBlackKeysIsNotDefinite)
{
    const KeyboardLayout layout = LaidOut(10, 1000);
    KeyBox e;
    layout.KeyRect(64, e);
    bool definite = true;
    const int x = e.left + 4;  // between D# and F#
    EXPECT_EQ(layout.KeyHit(x, layout.keysTop + 2, definite), 64);
    EXPECT_FALSE(definite);
    // Row 26 is still beside the black keys, which are 50 long, yet it already counts as definite.
    EXPECT_EQ(layout.KeyHit(x, layout.keysTop + layout.blackLength / 2 + 1, definite), 64);
    EXPECT_TRUE(definite);
}

struct MissCase {
    const char* name;
    int dx, dy;  // from the keyboard's top-left corner
};

void PrintTo(const MissCase& c, std::ostream* os) { *os << c.name; }

class KeyMiss : public ::testing::TestWithParam<MissCase> {};

TEST_P(KeyMiss, NoKeyOutsideTheKeys)
{
    const KeyboardLayout layout = LaidOut(10, 1000);
    // Starts true so that the last check proves KeyHit clears it on a miss.
    bool definite = true;
    EXPECT_EQ(layout.KeyHit(layout.keyboardLeft + GetParam().dx, layout.keysTop + GetParam().dy, definite), -1);
    EXPECT_FALSE(definite);
}

// The keys are 80 high and 700 wide, so 81 and 701 lie just past them, though still inside the
// window.
INSTANTIATE_TEST_SUITE_P(
    Points, KeyMiss,
    ::testing::Values(MissCase{"LeftOfTheKeys", -1, 40}, MissCase{"AboveTheKeys", 40, -1},
                      MissCase{"BelowTheKeys", 40, 81}, MissCase{"RightOfTheLastKey", 701, 40}),
    [](const ::testing::TestParamInfo<MissCase>& info) { return std::string(info.param.name); });

} // namespace

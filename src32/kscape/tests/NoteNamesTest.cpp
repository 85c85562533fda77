/*
 * Checks note names, speaker frequencies and the corner of a centred window against fixed values.
 * The first two run from tables of cases; the corner is checked by direct calls.
 */
#include "src32/kscape/logic/CenterWindow.h"
#include "src32/kscape/logic/NoteNames.h"

#include <gtest/gtest.h>

#include <ostream>

#include <cstring>

using namespace kscape;

namespace {

struct NameCase {
    int note;
    // Null marks a note outside 0 to 127, which FormatNoteName must refuse.
    const char* text;
};

void PrintTo(const NameCase& c, std::ostream* os) { *os << c.note; }

class NoteName : public ::testing::TestWithParam<NameCase> {};

TEST_P(NoteName, NamesTheNoteWithItsOctaveAndNumber)
{
    // The filler text shows that a refused note leaves the buffer untouched.
    char buffer[16] = "unchanged";
    const NameCase& c = GetParam();
    EXPECT_EQ(FormatNoteName(c.note, buffer), c.text != nullptr);
    EXPECT_STREQ(buffer, c.text ? c.text : "unchanged");
}

INSTANTIATE_TEST_SUITE_P(Notes, NoteName,
                         ::testing::Values(NameCase{60, "C5 (60)"}, NameCase{0, "C0 (0)"},
                                           NameCase{127, "G10 (127)"}, NameCase{61, "C#5 (61)"},
                                           NameCase{128, nullptr}, NameCase{-1, nullptr}));

struct HzCase {
    int note;
    unsigned hz;
};

void PrintTo(const HzCase& c, std::ostream* os) { *os << c.note; }

class SpeakerHz : public ::testing::TestWithParam<HzCase> {};

TEST_P(SpeakerHz, SoundsTwoOctavesAboveConcertPitch)
{
    EXPECT_EQ(NoteToSpeakerHz(GetParam().note), GetParam().hz);
}

// Note 57 is the A of 220 Hz at concert pitch; two octaves up makes 880.
INSTANTIATE_TEST_SUITE_P(Notes, SpeakerHz,
                         ::testing::Values(HzCase{48, 523}, HzCase{0, 32}, HzCase{127, 50176},
                                           HzCase{60, 1046}, HzCase{57, 880}));

// Only x is rounded, and downwards: (1024 - 300) / 2 = 362 becomes 360, while y stays (768 - 200)
// / 2 = 284.
TEST(CenterWindow, TheLeftEdgeLandsOnAMultipleOfEight)
{
    const POINT corner = CenteredTopLeft(1024, 768, 300, 200);
    EXPECT_EQ(corner.x, 360);
    EXPECT_EQ(corner.y, 284);
    EXPECT_EQ(CenteredTopLeft(1024, 768, 301, 200).x, 360);
    EXPECT_EQ(CenteredTopLeft(800, 600, 100, 100).x % 8, 0);
}

} // namespace

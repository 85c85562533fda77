/*
 * Checks note names, their parsing, staff positions and key signature names against fixed tables
 * and by round trips. Names depend on the key, the spelling and a global base octave, which the
 * tests change through a scope object that puts the old value back. The round trips feed the
 * output of one function to its inverse over the keys -7 to 7 and the spellings 0 to 3.
 */
#include <gtest/gtest.h>
#include <string>
#include "src32/wnx/shell/values/PitchNames.h"

namespace {

// previous is read in the initializer, before the body sets the new octave. The destructor
// restores it even when a failed ASSERT leaves the test early.
struct BaseOctaveScope
{
    explicit BaseOctaveScope(int octave) : previous(GetBaseOctave()) { SetBaseOctave(octave); }
    ~BaseOctaveScope() { SetBaseOctave(previous); }
    int previous;
};

std::string name(int note, int key, int spelling = 0)
{
    char text[16];
    NoteName(note, key, text, spelling);
    return text;
}

struct NameCase
{
    int note, key, spelling, baseOctave;
    const char* text;
};

TEST(PitchNames, NoteNameSpellsByKeyAndSpelling)
{
    // The octave is note / 12 plus the base octave: 60 gives 5, or 4 with base -1. It follows the
    // letter, so 60 spelled as B sharp is "B#4" and 71 as C flat is "Cb6". The sign x raises by
    // two semitones and the double quote lowers by two. From 128 up a note has a letter but no
    // octave: 132 - 128 = 4 is E, written "E ?".
    const NameCase cases[] = {
        {60, 0, 0, 0, "C 5"},   {60, 0, 0, -1, "C 4"}, {70, -1, 0, 0, "Bb5"},  {70, 2, 0, 0, "A#5"},
        {132, 0, 0, 0, "E ?"},  {61, 0, 0, 0, "Db5"},  {60, 0, 1, 0, "B#4"},  {60, -7, 0, 0, "D\"5"},
        {67, 5, 0, 0, "Fx5"},   {0, 0, 0, 0, "C 0"},   {127, 0, 0, 0, "G 10"}, {71, -7, 0, 0, "Cb6"},
        {64, 0, 3, 0, "Fb5"},   {61, 0, 2, 0, "C#5"},
    };
    for (const NameCase& c : cases)
    {
        BaseOctaveScope octave(c.baseOctave);
        EXPECT_EQ(name(c.note, c.key, c.spelling), c.text) << c.note << " key " << c.key;
    }
}

TEST(PitchNames, NotesOutsideTheRangeAreRefused)
{
    char text[16];
    EXPECT_FALSE(NoteName(-1, 0, text, 0));
    EXPECT_STREQ(text, "???");
    EXPECT_FALSE(NoteName(140, 0, text, 0));
    EXPECT_STREQ(text, "???");
    // 139 is the last of the twelve notes without an octave, 128 + 11 = B. The notes on either
    // side of the whole range are refused, yet still get a text.
    EXPECT_TRUE(NoteName(139, 0, text, 0));
    EXPECT_STREQ(text, "B ?");
}

struct ParseCase
{
    const char* text;
    bool anyOctave;
    int key;
    int note;
    int spelling;
};

TEST(PitchNames, ParseNoteNameReadsLetterAccidentalAndOctave)
{
    // A note of -1 means the text is refused, and a spelling of -1 that it is not checked. "G?" is
    // 128 + 7 = 135, accepted just when anyOctave is set. "G#10" would be 128, one past the
    // highest note, and is refused.
    const ParseCase cases[] = {
        {"db5", false, 0, 61, 0},  {"c#5", false, 0, 61, 2}, {"C-1", false, 0, -1, -1}, {"G?", true, 0, 135, -1},
        {"G?", false, 0, -1, -1},  {"  C 5", false, 0, 60, 0}, {"Bb5", false, -1, 70, 0}, {"a#5", false, 2, 70, 0},
        {"H5", false, 0, -1, -1},  {"C", false, 0, -1, -1},   {"G10", false, 0, 127, 0}, {"G#10", false, 0, -1, -1},
        {"B#4", false, 0, 60, 1},  {"C\"5", false, 0, 58, 3}, {"", false, 0, -1, -1},
    };
    for (const ParseCase& c : cases)
    {
        int spelling = -1;
        EXPECT_EQ(ParseNoteName(c.text, c.anyOctave, c.key, &spelling), c.note) << c.text;
        if (c.spelling >= 0)
            EXPECT_EQ(spelling, c.spelling) << c.text;
    }
}

TEST(PitchNames, ParseWithALowerBaseOctave)
{
    BaseOctaveScope octave(-1);
    // With base -1 the octave number is raised by one before it counts: (4 + 1) * 12 = 60, and
    // "C-1" becomes note 0, although it is refused with base 0.
    EXPECT_EQ(ParseNoteName("C4", false, 0, nullptr), 60);
    EXPECT_EQ(ParseNoteName("C-1", false, 0, nullptr), 0);
}

TEST(PitchNames, EveryNoteAndSpellingRoundTrips)
{
    for (int key = -7; key <= 7; ++key)
        for (int spelling = 0; spelling <= 3; ++spelling)
            for (int note = 0; note <= 127; ++note)
            {
                char text[16];
                ASSERT_TRUE(NoteName(note, key, text, spelling));
                int parsed = -1;
                const int back = ParseNoteName(text, false, key, &parsed);
                if (back < 0)
                    continue; // e.g. B#-1 or Dbb11 lie outside the notes
                ASSERT_EQ(back, note) << text;
                char again[16];
                // Two spellings can give the same text, so the parsed spelling need not equal the
                // one put in. It must, however, produce the same text again.
                NoteName(note, key, again, parsed);
                ASSERT_STREQ(again, text) << "key " << key << " spelling " << spelling;
            }
}

TEST(PitchNames, StaffPitchMarksImpliedAccidentals)
{
    // The low byte counts letters from C of octave 0, seven to an octave: F in octave 5 is 5 * 7 +
    // 3 = 38. The high byte is the sign, with 0x80 added when the key already implies it, as F
    // sharp in G major, so that it need not be drawn.
    EXPECT_EQ(NoteToStaffPitch(66, 1, 0), 38 | (('#' | 0x80) << 8));
    EXPECT_EQ(NoteToStaffPitch(66, 0, 0), 38 | ('#' << 8));
    EXPECT_EQ(NoteToStaffPitch(60, 0, 0), 35 | ((' ' | 0x80) << 8));
    EXPECT_EQ(NoteToStaffPitch(65, 1, 2), 38 | (' ' << 8)); // F natural in G major needs its sign
    EXPECT_EQ(NoteToStaffPitch(70, -1, 0), 41 | (('b' | 0x80) << 8));
    EXPECT_EQ(NoteToStaffPitch(-1, 0, 0), -1);
    EXPECT_EQ(NoteToStaffPitch(128, 0, 0), -1);
}

TEST(PitchNames, StaffPitchRoundTripsForEveryKey)
{
    // The two notes at either end of 0..127 are left out of this round trip. The word is read back
    // with the key it was made with, and the spelling returned in back is not compared.
    for (int key = -7; key <= 7; ++key)
        for (int spelling = 0; spelling <= 3; ++spelling)
            for (int note = 2; note <= 125; ++note)
            {
                const int word = NoteToStaffPitch(note, key, spelling);
                int back = -1;
                ASSERT_EQ(StaffPitchToNote(word, key, &back), note) << note << " key " << key;
            }
}

TEST(PitchNames, KeySignatureNames)
{
    char text[32];
    ASSERT_TRUE(LoadKeySignatureName(-7, text, sizeof text));
    EXPECT_STREQ(text, "7 Flats (C-Flat)");
    ASSERT_TRUE(LoadKeySignatureName(0, text, sizeof text));
    EXPECT_STREQ(text, "C");
    ASSERT_TRUE(LoadKeySignatureName(6, text, sizeof text));
    EXPECT_STREQ(text, "6 Sharps (F-Sharp)");
    // 8 lies beyond the range of -7 to 7 sharps or flats; the call fails and also empties the text
    // left from the last name.
    EXPECT_FALSE(LoadKeySignatureName(8, text, sizeof text));
    EXPECT_STREQ(text, "");
}

TEST(PitchNames, BaseOctaveIsHeldToItsRange)
{
    // Needed for its destructor: the test ends with the base octave at -8, which would shift the
    // names in later tests.
    BaseOctaveScope keep(0);
    SetBaseOctave(100);
    EXPECT_EQ(GetBaseOctave(), 89);
    SetBaseOctave(-20);
    EXPECT_EQ(GetBaseOctave(), -8);
}

} // namespace

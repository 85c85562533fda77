// The layout engine over small songs: each case lays out one measure of one
// staff and compares its voices, slots, ties and drawn accidentals.
#include "src32/wnx/views/tests/staff/engine/StaffEngineSong.h"

namespace
{
// One note, placed in measure 1 of track 1. In a quarter meter beat 2 with tick 70 lies 480 + 70 =
// 550 ticks into the measure.
struct NoteSpec
{
    int beat;   // 1-based
    int tick;   // ticks after the beat, at PPQ 480
    int key;
    int dur;
    int chan;
};

// The input of one layout and the text expected from it. The cases fill it by position, so a new
// or moved field means changing each of them.
struct MeasureCase
{
    const char* name;
    int top;
    CMeterKey::MeterBottom bottom;
    // Positive values count sharps: with 1, G major, an F sharp on step 38 reads "8(38)", an F
    // natural after it "8(n38)", and the next F sharp "8(#38)".
    int keySig;
    // Sets how finely times are rounded. At 2 the quantum is 120 ticks, so a start at 50 goes back
    // to 0 and one at 70 past the beat goes on to 120, two units.
    int resolution;
    // When set, a first note of 240 ticks is drawn as a quarter, "8(35)", rather than as an eighth
    // and a rest.
    bool fillRests;
    // When set, a note is cut short where a later one starts, instead of the later one opening a
    // second voice.
    bool trimNotes;
    bool chanSeparate;
    std::vector<NoteSpec> notes;
    int slot;          // measure slot to read (first page measure is slot 1)
    // In the notation of Measure: 32 units make a whole note, so a unit is 60 ticks and a quarter
    // is 8. Lengths marked "t" count 48 to the whole, so three of "4t" fill a quarter too.
    const char* expected;
};

// Joins the song fixture with a case as its parameter, so each case starts from a new song and an
// empty page.
class StaffMeasureCase : public StaffEngineSong, public ::testing::WithParamInterface<MeasureCase>
{
};

TEST_P(StaffMeasureCase, LaysOutTheMeasure)
{
    const MeasureCase& c = GetParam();
    // The PPQ and the meter come before the notes, because Tick asks the song's meter map for the
    // times and the durations are written for 480.
    UsePPQ(480);
    SetMeter(c.top, c.bottom, c.keySig);
    ShowTrack(1);
    view.resolution = c.resolution;
    view.fillRests = c.fillRests;
    view.trimNotes = c.trimNotes;
    view.settings.chanSeparateVoices = c.chanSeparate;
    for (const NoteSpec& n : c.notes)
        Note(1, Tick(1, n.beat, n.tick), n.key, n.dur, n.chan);
    // Measure only reads the lists a layout has built, so a layout that gave up must stop the test
    // here.
    ASSERT_EQ(StaffLayoutWholePage, Layout());
    EXPECT_EQ(c.expected, Measure(c.slot)) << c.name;
    EXPECT_TRUE(host.errors.empty());
}

const int Q = 480;

// As an example, the note of the trim case starts at 480 + 240 = 720 ticks, unit 12, and ends at
// unit 20. It is cut at the half measure, 16, into two tied pieces of 4, and the earlier half note
// shrinks from 16 to 12. The tests are named by index because the descriptions contain spaces,
// which a test name can't have; a case put in the middle therefore renumbers those after it.
INSTANTIATE_TEST_SUITE_P(
    Cases, StaffMeasureCase,
    ::testing::Values(
        MeasureCase{"a C major scale in quarters", 4, CMeterKey::Quarter, 0, 2, false, false, true,
                    {{1, 0, 60, Q, 0}, {2, 0, 62, Q, 0}, {3, 0, 64, Q, 0}, {4, 0, 65, Q, 0}}, 1,
                    "8(35) 8(36) 8(37) 8(38)"},
        MeasureCase{"a start within half a quantum snaps to the quantum", 4, CMeterKey::Quarter, 0, 2, false, false,
                    true, {{1, 50, 60, Q, 0}, {2, 70, 62, Q - 70, 0}}, 1, "8(35) r2 6(36) r16"},
        MeasureCase{"three eighth triplets on a beat", 4, CMeterKey::Quarter, 0, 2, false, false, true,
                    {{1, 0, 60, 160, 0}, {1, 160, 62, 160, 0}, {1, 320, 64, 160, 0}}, 1,
                    "4t(35) 4t(36) 4t(37) r8 r16"},
        MeasureCase{"triplets on the second beat", 4, CMeterKey::Quarter, 0, 2, false, false, true,
                    {{2, 0, 60, 160, 0}, {2, 160, 62, 160, 0}, {2, 320, 64, 160, 0}}, 1,
                    "r8 4t(35) 4t(36) 4t(37) r16"},
        MeasureCase{"a triplet rhythm starting off its group stays straight", 4, CMeterKey::Quarter, 0, 2, false,
                    false, true, {{1, 240, 60, 160, 0}, {1, 400, 62, 160, 0}, {2, 80, 64, 160, 0}}, 1,
                    "r4 2(35) 2(36)~ ^2(36) 2(37) r4 r16"},
        MeasureCase{"a dotted half at the start is one note", 4, CMeterKey::Quarter, 0, 2, false, false, true,
                    {{1, 0, 60, 3 * Q, 0}}, 1, "24(35) r8"},
        MeasureCase{"a note of 10 units at 6 is cut into 2 and 8", 4, CMeterKey::Quarter, 0, 3, false, false, true,
                    {{1, 360, 60, 600, 0}}, 1, "r6 2(35)~ ^8(35) r16"},
        MeasureCase{"with fill a short first quarter grows to the beat", 4, CMeterKey::Quarter, 0, 2, true, false,
                    true, {{1, 0, 60, Q / 2, 0}}, 1, "8(35) r8 r16"},
        MeasureCase{"without fill it stays an eighth", 4, CMeterKey::Quarter, 0, 2, false, false, true,
                    {{1, 0, 60, Q / 2, 0}}, 1, "4(35) r4 r8 r16"},
        MeasureCase{"with fill a note ending on a beat does not grow", 4, CMeterKey::Quarter, 0, 2, true, false,
                    true, {{1, 0, 60, Q, 0}}, 1, "8(35) r8 r16"},
        MeasureCase{"F sharp in G major, then F natural, then F sharp again", 4, CMeterKey::Quarter, 1, 2, false,
                    false, true, {{1, 0, 66, Q, 0}, {2, 0, 65, Q, 0}, {3, 0, 66, Q, 0}}, 1,
                    "8(38) 8(n38) 8(#38) r8"},
        MeasureCase{"an accidental in C is drawn once a measure", 4, CMeterKey::Quarter, 0, 2, false, false, true,
                    {{1, 0, 61, Q, 0}, {2, 0, 61, Q, 0}, {3, 0, 60, Q, 0}}, 1, "8(b36) 8(36) 8(35) r8"},
        MeasureCase{"two notes on different channels make two voices, lower channel first", 4, CMeterKey::Quarter, 0,
                    2, false, false, true, {{1, 0, 60, 4 * Q, 1}, {1, 0, 72, 4 * Q, 0}}, 1, "32(42) | 32(35)"},
        MeasureCase{"without channel voices they form a chord", 4, CMeterKey::Quarter, 0, 2, false, false, false,
                    {{1, 0, 60, 4 * Q, 1}, {1, 0, 72, 4 * Q, 0}}, 1, "32(35,42)"},
        MeasureCase{"the second voice's half rest merges with two quarters", 4, CMeterKey::Quarter, 0, 2, false,
                    false, false,
                    {{1, 0, 60, 2 * Q, 0}, {3, 0, 60, Q, 0}, {4, 0, 60, Q, 0}, {1, 0, 76, Q, 0}, {2, 0, 76, Q, 0}},
                    1, "16(35) 8(35) 8(35) | 8(44) 8(44) r16"},
        MeasureCase{"with trim a note in the last quarter cuts the earlier one", 4, CMeterKey::Quarter, 0, 2, false,
                    true, true, {{1, 0, 60, 2 * Q, 0}, {2, 240, 62, Q, 0}}, 1, "12(35) 4(36)~ ^4(36) r4 r8"},
        MeasureCase{"without trim it opens a second voice, which keeps its tie", 4, CMeterKey::Quarter, 0, 2, false, false, true,
                    {{1, 0, 60, 2 * Q, 0}, {2, 240, 62, Q, 0}}, 1, "16(35) r16 | r8 r4 4(36)~ ^4(36) r4 r8"},
        MeasureCase{"voices that cross exchange material so that the first stays below", 4, CMeterKey::Quarter, 0, 2,
                    false, false, false,
                    {{1, 0, 60, 2 * Q, 0}, {3, 0, 60, Q, 0}, {4, 0, 60, Q, 0}, {1, 0, 67, Q, 0}, {2, 0, 69, Q, 0},
                     {3, 0, 57, 2 * Q, 0}},
                    1, "16(35) 16(33) | 8(39) 8(40) 8(35) 8(35)"},
        MeasureCase{"in 3/4 rests are at most a dotted quarter", 3, CMeterKey::Quarter, 0, 2, false, false, true,
                    {{1, 0, 60, Q / 2, 0}}, 1, "4(35) r4 r8 r8"},
        MeasureCase{"in 6/8 a dotted quarter rest fills each half", 6, CMeterKey::Eighth, 0, 2, false, false, true,
                    {{1, 0, 60, 3 * Q / 2, 0}}, 1, "12(35) r12"}),
    [](const ::testing::TestParamInfo<MeasureCase>& info) { return "Case" + std::to_string(info.index); });
} // namespace

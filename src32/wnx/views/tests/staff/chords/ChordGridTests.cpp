// The chord grid: what a click on the grid editor does with each finger,
// moving the frets from the fret prompt, and Play's strum heard at the
// port driver's capture port while a test clock stands in for the waits.
#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "seqeng/model/events/Event.h"
#include "seqeng/model/song/Seq.h"
#include "seqeng/model/tracks/Track.h"
#include "seqeng/realtime/entry/SeqEngine.h"
#include "seqeng/realtime/transport/Transport.h"
#include "seqeng/tests/EnginePortConfig.h"
#include "src32/wnx/edit/tests/EditTestFrame.h"
#include "src32/wnx/views/staff/chords/ChordGrid.h"
#include "src32/wnx/views/staff/render/StaffMarks.h"
#include "src32/wnx/views/tests/CapturedShorts.h"

namespace {

CEvent EmptyGrid()
{
    CEvent chord(CEvent::Chord);
    chord.SetText("C");
    chord.SetGridStringCount(ChordGridStrings);
    return chord;
}

TEST(StaffChordGrid, ClicksPlaceFingersInTurnAndOpenOrMuteStrings)
{
    CEvent chord = EmptyGrid();
    int finger = 1;
    const struct
    {
        int string, row, fingerBefore, fret, finger, fingerAfter;
    } clicks[] = {
        {1, 3, 1, 3, 1, 2}, {2, 2, 2, 2, 2, 3}, {4, 1, 3, 1, 3, 4}, {3, 4, 4, 4, 4, 1}, // 4 then 1 again
        {5, 0, 1, 0, ChordFingerOpen, 1},                                                // row 0: open
        {0, 2, ChordFingerThumb, 2, ChordFingerThumb, 1},                                // after a thumb, 1
        {5, 3, ChordFingerMuted, 0, ChordFingerMuted, ChordFingerMuted},                 // X mutes any row
        {0, 0, ChordFingerOpen, 0, ChordFingerOpen, ChordFingerOpen},
    };
    for (const auto& c : clicks)
    {
        finger = c.fingerBefore;
        EXPECT_TRUE(PlaceChordFinger(chord, c.string, c.row, finger)) << c.string << "/" << c.row;
        EXPECT_EQ(c.fret, chord.GetFret(c.string)) << c.string << "/" << c.row;
        EXPECT_EQ(c.finger, chord.GetFinger(c.string)) << c.string << "/" << c.row;
        EXPECT_EQ(c.fingerAfter, finger) << c.string << "/" << c.row;
    }
    // Below the grid a fretting finger changes nothing; beside it neither.
    finger = 1;
    EXPECT_FALSE(PlaceChordFinger(chord, 1, 5, finger));
    EXPECT_FALSE(PlaceChordFinger(chord, 6, 2, finger));
}

TEST(StaffChordGrid, TheFretPromptMovesEveryFrettedString)
{
    // Fingered frets 5 to 7: the grid shows rows 5 to 8 (base 4).
    CEvent chord = EmptyGrid();
    const int frets[ChordGridStrings] = {0, 7, 6, 5, 0, -1};
    for (int i = 0; i < ChordGridStrings; ++i)
    {
        chord.SetFret(i, frets[i] < 0 ? 0 : frets[i]);
        chord.SetFinger(i, frets[i] > 0 ? CEvent::Finger1 : frets[i] == 0 ? CEvent::FingerOpen : CEvent::FingerUnset);
    }
    ASSERT_EQ(4, ChordGridBaseFret(chord));
    // The first row (fret 5) is to show fret 3: everything moves down by 2.
    ShiftChordFrets(chord, 1, 3);
    EXPECT_EQ(5, chord.GetFret(1));
    EXPECT_EQ(4, chord.GetFret(2));
    EXPECT_EQ(3, chord.GetFret(3));
    EXPECT_EQ(0, chord.GetFret(0));
    EXPECT_EQ(0, chord.GetFret(5));
}

// Records the waits instead of waiting.
class TestClock : public ChordClock
{
public:
    unsigned long Now() override { return now; }
    void WaitUntil(unsigned long time) override
    {
        waits.push_back(time - start);
        if (time > now)
            now = time;
    }
    unsigned long start = 5000;
    unsigned long now = 5000;
    std::vector<unsigned long> waits;
};

// Outside the shell's sandbox, whose registry roots would hide the
// prefix's port driver; port 0 is the first capture port.
class StaffChordStrum : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(first.IsOpen());
        ASSERT_LE(SeqOpen("", INT_MAX), SeqOpenNoAudioDriver);
        frame.reset(new CEditTestFrame);
        ASSERT_TRUE(CTransport::SetPlaySeq(frame->m_song));
        track = CTrack::Create(frame->m_song, 0);
        track->SetPort(0);
        track->SetChan(0);
        old = SetChordClock(&clock);
        first.Clear();
    }
    void TearDown() override
    {
        SetChordClock(old);
        CTransport::SetPlaySeq(nullptr);
        frame.reset();
        SeqClose();
    }

    PortConfig config;
    vlwmidi_test::CaptureReader first{"VLW Capture 1"};
    std::unique_ptr<CEditTestFrame> frame;
    CTrack* track = nullptr;
    TestClock clock;
    ChordClock* old = nullptr;
};

TEST_F(StaffChordStrum, PlayStrumsLowToHighAndStopsEveryStringASecondLater)
{
    // E major: 0 2 2 1 0 0.
    CEvent chord = EmptyGrid();
    const int frets[ChordGridStrings] = {0, 2, 2, 1, 0, 0};
    for (int i = 0; i < ChordGridStrings; ++i)
    {
        chord.SetFret(i, frets[i]);
        chord.SetFinger(i, frets[i] ? CEvent::Finger1 : CEvent::FingerOpen);
    }
    ASSERT_TRUE(StrumChord(chord, track, nullptr, nullptr));
    const std::vector<std::string> expected = {
        "90 28 64", "90 2F 64", "90 34 64", "90 38 64", "90 3B 64", "90 40 64",
        "90 28 00", "90 2F 00", "90 34 00", "90 38 00", "90 3B 00", "90 40 00",
    };
    EXPECT_EQ(expected, HeardShorts(first));
    // 166 ms after each string, then a second after the last.
    EXPECT_EQ((std::vector<unsigned long>{166, 332, 498, 664, 830, 996, 1830}), clock.waits);
}

TEST_F(StaffChordStrum, MutedStringsAreSilentAndOtherGridsAreNotPlayed)
{
    CEvent chord = EmptyGrid();
    for (int i = 0; i < ChordGridStrings; ++i)
    {
        chord.SetFret(i, 0);
        chord.SetFinger(i, i < 2 ? CEvent::FingerUnset : CEvent::FingerOpen);
    }
    ASSERT_TRUE(StrumChord(chord, track, nullptr, nullptr));
    EXPECT_EQ(8u, HeardShorts(first).size());
    first.Clear();
    CEvent ukulele(CEvent::Chord);
    ukulele.SetGridStringCount(4);
    EXPECT_FALSE(StrumChord(ukulele, track, nullptr, nullptr));
    EXPECT_TRUE(HeardShorts(first).empty());
}

} // namespace

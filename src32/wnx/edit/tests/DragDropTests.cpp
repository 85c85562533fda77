// Drag and drop through DragDropSelection, as the views will call it: a move
// and a copy, each one undo entry; the measure-aligned span; a whole clip
// arriving as its own clip; a drop above the first row.
#include <gtest/gtest.h>

#include <set>

#include "seqeng/model/song/Seq.h"
#include "seqeng/model/song/SeqDicts.h"
#include "seqeng/model/streams/Stream.h"
#include "seqeng/model/tracks/Track.h"
#include "src32/wnx/edit/clipboard/CmdDragDrop.h"
#include "src32/wnx/edit/clipboard/DragDropOptions.h"
#include "src32/wnx/edit/tests/ClipEditFixture.h"

namespace {

// Collects event times from every clip of the track, so a drop that lands in a new clip counts the
// same as one merged into an old clip. Being a multiset, it keeps two notes at one time as two
// entries. A track number that isn't found gives an empty set.
std::multiset<long> TrackTimes(CSeq* song, int number)
{
    std::multiset<long> times;
    CTrack* track = nullptr;
    song->GetTracks()->Lookup(number, &track);
    for (int s = 0; track && s < track->GetStreams()->GetCount(); ++s)
        for (long t : EventTimes(track->GetStreams()->GetAt(s)))
            times.insert(t);
    return times;
}

// Returns 0 both for a track that isn't found and for one without clips.
int ClipCount(CSeq* song, int number)
{
    CTrack* track = nullptr;
    song->GetTracks()->Lookup(number, &track);
    return track ? track->GetStreams()->GetCount() : 0;
}

class DragDrop : public ClipEdit
{
protected:
    void SetUp() override
    {
        ClipEdit::SetUp();
        // The options are a global shared by the whole test program, so they are kept here and put
        // back in TearDown; otherwise one test's drop behaviour would carry over into the next.
        kept = DragDropOptions;
        DragDropOptions = DragDropOptionValues();
        DragDropOptions.notLoaded = false;
        DragDropOptions.askEveryTime = 0;
    }
    void TearDown() override
    {
        DragDropOptions = kept;
        ClipEdit::TearDown();
    }
    DragDropOptionValues kept;
};

TEST_F(DragDrop, AMoveOneTrackDownIsOneUndoEntry)
{
    SelectTrackRange(1, 960, 1919);
    ASSERT_EQ(DragDropSelection(sel, nullptr, 0, 1, 0, DragDropNewClips), 1);
    EXPECT_EQ(GetUndoActionCount(), 1);
    EXPECT_EQ(TrackTimes(frame.m_song, 1).count(960), 0u);
    // Track 1 has a note every 480 ticks, so the range 960 to 1919 holds those at 960 and 1440.
    // With no time offset they join track 2's 0, 960, 1920 and 2880, which is why 960 appears
    // twice.
    EXPECT_EQ(TrackTimes(frame.m_song, 2), (std::multiset<long>{0, 960, 960, 1440, 1920, 2880}));
    ASSERT_TRUE(UndoOneStep());
    EXPECT_EQ(DumpSong(frame.m_song), dump0);
}

TEST_F(DragDrop, ACopyLeavesTheSourceAndIsOneUndoEntry)
{
    SelectTrackRange(1, 960, 1919);
    ASSERT_EQ(DragDropSelection(sel, nullptr, 1920, 1, 0, DragDropCopy | DragDropNewClips), 1);
    EXPECT_EQ(GetUndoActionCount(), 1);
    EXPECT_EQ(TrackTimes(frame.m_song, 1).size(), 16u);
    // The offset of 1920 turns 960 and 1440 into 2880 and 3360, so 2880 now appears twice on track
    // 2 while track 1 keeps its 16 notes.
    EXPECT_EQ(TrackTimes(frame.m_song, 2), (std::multiset<long>{0, 960, 1920, 2880, 2880, 3360}));
    ASSERT_TRUE(UndoOneStep());
    EXPECT_EQ(DumpSong(frame.m_song), dump0);
}

TEST_F(DragDrop, ReplaceWithMeasureAlignWipesWholeMeasures)
{
    // Track 2's notes 0..2880 (one and a half measures) copied onto track 1.
    for (const bool align : {false, true})
    {
        SCOPED_TRACE(align ? "aligned" : "unaligned");
        DragDropOptions.dropBehavior = 1;
        DragDropOptions.measureAlign = align ? 1 : 0;
        // The second pass starts from an empty selection, so nothing selected for the first drop
        // is added to it.
        sel->SelectNone();
        SelectTrackRange(2, 0, 2880);
        ASSERT_EQ(DragDropSelection(sel, nullptr, 0, -1, 0, DragDropCopy | DragDropNewClips), 1);
        std::multiset<long> expected{0, 960, 1920, 2880};
        // Track 1's own notes survive only past the replaced span. Unaligned, the span ends with
        // the last copied note at 2880 and the next survivor is 3360; aligned, the notes at 3360
        // and 3840 go as well, leaving 4320 as the first.
        for (long t = align ? 4320 : 3360; t <= 7200; t += 480)
            expected.insert(t);
        EXPECT_EQ(TrackTimes(frame.m_song, 1), expected);
        ASSERT_TRUE(UndoOneStep());
        EXPECT_EQ(DumpSong(frame.m_song), dump0);
    }
}

TEST_F(DragDrop, AWhollySelectedClipArrivesAsItsOwnClip)
{
    SelectTrackRange(2, 0, 7679);
    // No flags are passed: it is a move, and new clips are not asked for, yet the whole clip must
    // still arrive separately.
    ASSERT_EQ(DragDropSelection(sel, nullptr, 0, -1, 0, 0), 1);
    EXPECT_EQ(ClipCount(frame.m_song, 1), 2) << "not merged into track 1's clip";
    EXPECT_TRUE(TrackTimes(frame.m_song, 2).empty());
    ASSERT_TRUE(UndoOneStep());
    EXPECT_EQ(TrackTimes(frame.m_song, 1).size(), 16u);
    EXPECT_EQ(TrackTimes(frame.m_song, 2), (std::multiset<long>{0, 960, 1920, 2880}));
}

TEST_F(DragDrop, ARowAboveTheFirstFailsAndChangesNothing)
{
    // The row list holds tracks 1 and 2 only, so one row up from track 1 has no track to land on.
    // The drop must then return 0 without leaving an undo entry.
    CIntToTrackPtrDict rows;
    for (int number : {1, 2})
    {
        CTrack* track = nullptr;
        frame.m_song->GetTracks()->Lookup(number, &track);
        rows.Add(number, track);
    }
    SelectTrackRange(1, 960, 1919);
    EXPECT_EQ(DragDropSelection(sel, &rows, 0, -1, 0, DragDropNewClips), 0);
    EXPECT_EQ(GetUndoActionCount(), 0);
    EXPECT_EQ(DumpSong(frame.m_song), dump0);
}

} // namespace

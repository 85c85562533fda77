// The fixture of the clipboard command tests: a test frame with the
// clipboard test song, one view and its selection, the first dump, and an
// empty undo history and clipboard before and after.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "seqeng/model/song/Seq.h"
#include "seqeng/model/streams/Stream.h"
#include "seqeng/model/tracks/Track.h"
#include "src32/wnx/edit/selection/TrkEvtSelection.h"
#include "src32/wnx/edit/tests/ClipboardTestSong.h"
#include "src32/wnx/edit/tests/EditTestFrame.h"
#include "src32/wnx/edit/tests/SongDump.h"
#include "src32/wnx/edit/undo/UndoHistory.h"
#include "src32/wnx/shell/clipboard/ClipboardSong.h"

typedef std::vector<long> Times;

inline Times EventTimes(const CStream* clip)
{
    Times times;
    for (int i = 0; clip && i < clip->GetLength(); ++i)
        times.push_back(clip->GetAt(i).GetTime());
    return times;
}

class ClipEdit : public testing::Test
{
protected:
    void SetUp() override
    {
        ClearUndoHistory();
        FillClipboardTestSong(frame.m_song);
        view = frame.OpenView();
        ASSERT_NE(view, nullptr);
        sel = view->m_selection.get();
        dump0 = DumpSong(frame.m_song);
    }
    void TearDown() override
    {
        ClearUndoHistory();
        ClearClipboardSong();
    }

    void SelectTrackRange(int track, long from, long thru)
    {
        sel->SetTickRange(from, thru);
        ASSERT_TRUE(sel->SelectTrack(track, 1));
    }

    // A clip on a new track 3 that shares the events of track 1's clip and
    // starts at start; the first dump is taken again with it. Null when the
    // song could not take it.
    CStream* LinkTrack1ClipOnTrack3(long start)
    {
        CStream* lead = ClipOfTrack(frame.m_song, 1);
        CTrack* track3 = lead ? CTrack::Create(frame.m_song, 3) : nullptr;
        CStream* linked = track3 ? lead->CreateCopy(track3, CStream::CopyEventsLink, CStream::CopyPropsAll) : nullptr;
        if (linked)
            linked->SetStartTime(start);
        dump0 = DumpSong(frame.m_song);
        return linked;
    }

    CEditTestFrame frame;
    CLoggingView* view = nullptr;
    CTrkEvtSelection* sel = nullptr;
    std::string dump0;
};

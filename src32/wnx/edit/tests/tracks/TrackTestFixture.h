// The fixture of the Track menu's command tests: a test frame with a new
// current song of 480 ticks a quarter, a current track the test chooses,
// and an empty undo history before and after.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "seqeng/model/song/Seq.h"
#include "seqeng/model/streams/Stream.h"
#include "seqeng/model/tracks/Track.h"
#include "src32/wnx/edit/tests/EditTestFrame.h"
#include "src32/wnx/edit/tests/SongDump.h"
#include "src32/wnx/edit/tests/UndoSandbox.h"
#include "src32/wnx/edit/tests/filter/FilterTestSong.h"
#include "src32/wnx/edit/tracks/CurrentTrack.h"
#include "src32/wnx/shell/transport/TransportCommands.h"

class TrackCommandTest : public UndoSandbox
{
protected:
    void SetUp() override
    {
        UndoSandbox::SetUp();
        frame.reset(new CEditTestFrame);
        frame->m_song->SetPPQ(480);
        m_oldCurrent = CurrentTrackNumber;
        s_current = 0;
        CurrentTrackNumber = [] { return s_current; };
    }
    void TearDown() override
    {
        CurrentTrackNumber = m_oldCurrent;
        ClearUndoHistory();
        frame.reset();
        UndoSandbox::TearDown();
    }

    CSeq* Song() const { return frame->m_song; }
    CTrack* Track(int number) const { return LookupTrack(frame->m_song, number); }
    // A track with a name and, when given, one clip of notes.
    CTrack* MakeTrack(int number, const char* name, const filtertest::NamedEvents& events = {})
    {
        CTrack* track = CTrack::Create(frame->m_song, number);
        track->SetName(name);
        if (!events.empty())
            filtertest::AddClip(frame->m_song, number, events);
        return track;
    }
    // The names of the tracks in slot order, "number:name" each.
    std::string Slots() const
    {
        std::string text;
        for (int i = 0; i < 256; ++i)
            if (const CTrack* track = LookupTrack(frame->m_song, i))
                text += std::to_string(i) + ":" + track->GetName() + " ";
        return text;
    }

    std::unique_ptr<CEditTestFrame> frame;
    static int s_current;

private:
    int (*m_oldCurrent)() = nullptr;
};

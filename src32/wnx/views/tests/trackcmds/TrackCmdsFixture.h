// The fixture of the track reordering, insertion, deletion and routing
// tests: the shell's sandbox with an empty undo history, a test frame with
// one logging view over a new current song of 480 ticks a quarter, a
// current track the test chooses, and no audio input routed before or
// after.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "seqeng/model/audio/AudioRecordMapper.h"
#include "seqeng/model/events/Event.h"
#include "seqeng/model/song/Seq.h"
#include "seqeng/model/streams/Stream.h"
#include "seqeng/model/tracks/Track.h"
#include "src32/wnx/edit/tests/EditTestFrame.h"
#include "src32/wnx/edit/tests/SongDump.h"
#include "src32/wnx/edit/tracks/CurrentTrack.h"
#include "src32/wnx/edit/undo/UndoHistory.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"
#include "src32/wnx/shell/tests/ShellSandbox.h"
#include "src32/wnx/shell/transport/TransportCommands.h"
#include "src32/wnx/shell/views/AppViews.h"

class TrackCmdsTest : public ShellSandbox
{
protected:
    void SetUp() override
    {
        ShellSandbox::SetUp();
        ClearUndoHistory();
        CAudioRecordMapper::m_map.RemoveAll();
        frame.reset(new CEditTestFrame);
        frame->m_song->SetPPQ(480);
        m_oldCurrent = CurrentTrackNumber;
        s_current = 0;
        CurrentTrackNumber = [] { return s_current; };
    }
    void TearDown() override
    {
        g_bPlaying = 0;
        CurrentTrackNumber = m_oldCurrent;
        SetUndoAppendRefused(false);
        ClearUndoHistory();
        CAudioRecordMapper::m_map.RemoveAll();
        frame.reset();
        ShellSandbox::TearDown();
    }

    CSeq* Song() const { return frame->m_song; }
    CTrack* Track(int number) const { return LookupTrack(frame->m_song, number); }

    // A named track with one clip of one note whose key tells the track
    // apart.
    CTrack* MakeTrack(int number, const std::string& name)
    {
        CTrack* track = CTrack::Create(frame->m_song, number);
        track->SetName(name.c_str());
        CStream* clip = CStream::Create(track, 1, CStream::RecordInTrack);
        CEvent note(CEvent::Note);
        note.SetTime(480 * (number % 8));
        note.SetKey(20 + number % 100);
        note.SetVel(90);
        note.SetDur(240);
        clip->Append(note);
        return track;
    }
    // Tracks named by single letters from "A" on, in the given slots.
    void MakeTracks(const std::vector<int>& numbers)
    {
        char name[2] = "A";
        for (int number : numbers)
        {
            MakeTrack(number, name);
            ++name[0];
        }
    }
    // The tracks in slot order, "number:name" each.
    std::string Slots() const
    {
        std::string text;
        CIntToTrackPtrDict* tracks = frame->m_song->GetTracks();
        for (int i = 0; i < tracks->GetCount(); ++i)
        {
            int number = 0;
            CTrack* track = nullptr;
            tracks->GetAt(i, &number, &track);
            if (!text.empty())
                text += " ";
            text += std::to_string(number) + ":" + (track->GetName() ? track->GetName() : "");
        }
        return text;
    }
    // A view that logs the hints, opened once the tracks exist.
    CLoggingView* View()
    {
        if (!m_view)
        {
            m_view = frame->OpenView();
            ActiveViewWindow = m_view->m_window;
        }
        return m_view;
    }
    // The hint codes of the last steps, in order.
    std::vector<int> HintCodes()
    {
        std::vector<int> codes;
        for (const std::string& hint : View()->TakeHints())
            codes.push_back(std::stoi(hint));
        return codes;
    }

    std::unique_ptr<CEditTestFrame> frame;
    static int s_current;

private:
    int (*m_oldCurrent)() = nullptr;
    CLoggingView* m_view = nullptr;
};

// The event list on the program's frame inside the test process: the track
// view's fixture (sandbox, fonts, frame, a new current song) with the track
// view open, so that the list opens on the tracks it names, as View > Event
// List does.
#pragma once

#include "src32/wnx/views/tests/trackview/TrackViewFixture.h"

#include <vector>

#include "seqeng/model/events/Event.h"
#include "seqeng/model/streams/Stream.h"
#include "seqeng/model/tracks/Track.h"
#include "src32/wnx/edit/appselection/AppSelection.h"
#include "src32/wnx/edit/selection/TrkEvtSelection.h"
#include "src32/wnx/shell/views/AppViews.h"
#include "src32/wnx/shell/views/ViewRegistry.h"
#include "src32/wnx/views/eventlist/EventListColumns.h"
#include "src32/wnx/views/eventlist/EventView.h"
#include "src32/wnx/views/eventlist/EventViewFactory.h"

class EventListFixture : public TrackViewFixture
{
protected:
    void SetUp() override
    {
        TrackViewFixture::SetUp();
        CurrentSeq->SetPPQ(480);
        RegisterViewFactory(kEventViewType, &GetEventViewFactory());
        ASSERT_EQ(1, GetEventViewFactory().RegisterClasses());
        ASSERT_EQ(1, GetEventViewFactory().Init());
    }
    void TearDown() override
    {
        CloseClosableViews();
        Pump();
        TrackViewFixture::TearDown();
    }

    // A track with one clip of notes (key, time) on channel 0.
    CTrack* AddTrack(int number, const std::vector<std::pair<int, long>>& notes)
    {
        CTrack* track = CTrack::Create(CurrentSeq, number);
        CStream* clip = CStream::Create(track, 4, CStream::RecordInTrack);
        for (const auto& n : notes)
            clip->Append(Note(n.first, n.second));
        return track;
    }
    static CEvent Note(int key, long time)
    {
        CEvent note(CEvent::Note);
        note.SetKey(key);
        note.SetVel(100);
        note.SetDur(240);
        note.SetTime(time);
        return note;
    }
    static CTrack* Track(int number)
    {
        CTrack* track = nullptr;
        return CurrentSeq->GetTracks()->Lookup(number, &track) ? track : nullptr;
    }
    static CStream* Clip(int number, int index = 0)
    {
        CTrack* track = Track(number);
        return track && index < track->GetStreams()->GetCount() ? track->GetStreams()->GetAt(index) : nullptr;
    }
    // Opens the track view with track current (and the tracks selected
    // there), then View > Event List.
    CEventView* OpenEventList(int current)
    {
        if (!TheTrackView && !OpenView())
            return nullptr;
        SetTrackViewCurrentTrack(current);
        ::SendMessageA(MdiClientWindow, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(TheTrackView->GetHwnd()), 0);
        Pump();
        OpenAppView(kEventViewType);
        Pump();
        return dynamic_cast<CEventView*>(GetActiveAppView());
    }
    // A list of 150 notes, a ten-bar ramp, in a song titled "Harbour
    // Lights": more rows than one printed page holds.
    CEventView* OpenLongList()
    {
        *CurrentSeq->GetTitleString() = "Harbour Lights";
        std::vector<std::pair<int, long>> notes;
        for (int i = 0; i < kLongListNotes; ++i)
            notes.push_back({48 + i % 24, 120L * i});
        AddTrack(0, notes);
        return OpenEventList(0);
    }
    static constexpr int kLongListNotes = 150;

    static void Key(CEventView* view, WPARAM key)
    {
        ::SendMessageA(view->m_hwndPane, WM_KEYDOWN, key, 1);
        Pump();
    }
    static void Char(CEventView* view, WPARAM character)
    {
        ::SendMessageA(view->m_hwndPane, WM_CHAR, character, 1);
        Pump();
    }
    static void Cursor(CEventView* view, int row, int column)
    {
        view->m_nCurRow = row;
        view->m_nCurCol = column;
    }
    static std::string Title(CEventView* view)
    {
        char text[256] = "";
        ::GetWindowTextA(view->GetHwnd(), text, sizeof text);
        return text;
    }
    static int SongEventCount()
    {
        int count = 0;
        const CIntToTrackPtrDict* tracks = CurrentSeq->GetTracks();
        for (int t = 0; t < tracks->GetCount(); ++t)
        {
            const CStreamPtrArray* clips = tracks->GetAt(t)->GetStreams();
            for (int s = 0; s < clips->GetCount(); ++s)
                count += clips->GetAt(s)->GetLength();
        }
        return count;
    }
};

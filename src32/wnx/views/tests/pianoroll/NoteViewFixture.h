// The piano-roll tests' fixture: the grid tests' frame (sandbox, MDI
// client, a 480-tick song) with the interface font's metrics fixed, the
// view type's classes registered, and a track 0 whose notes the tests lay.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "seqeng/model/events/Event.h"
#include "seqeng/model/streams/Stream.h"
#include "seqeng/model/tracks/Track.h"
#include "src32/wnx/edit/appselection/AppSelection.h"
#include "src32/wnx/edit/selection/TrkEvtSelection.h"
#include "src32/wnx/shell/program/DisplayObjects.h"
#include "src32/wnx/views/pianoroll/NoteView.h"
#include "src32/wnx/views/tests/grid/GridTestFrame.h"

class NoteViewFixture : public GridTestFrame
{
protected:
    void SetUp() override
    {
        GridTestFrame::SetUp();
        m_oldLineHeight = LineHeight;
        m_oldCharWidth = AveCharWidth;
        LineHeight = 16;
        AveCharWidth = 7;
        ASSERT_TRUE(GetNoteViewFactory().RegisterClasses());
        ASSERT_TRUE(GetNoteViewFactory().Init());
        m_track = CTrack::Create(Song(), 0);
        m_stream = CStream::Create(m_track, 16, CStream::RecordInTrack);
    }
    void TearDown() override
    {
        for (HWND window : m_windows)
            if (::IsWindow(window))
                ::DestroyWindow(window);
        GetNoteViewFactory().Terminate();
        LineHeight = m_oldLineHeight;
        AveCharWidth = m_oldCharWidth;
        GridTestFrame::TearDown();
    }
    // A new view, shown at a fixed size with its left edge at tick left.
    CNoteView* Open(int width = 760, int height = 560)
    {
        auto* view = dynamic_cast<CNoteView*>(GetNoteViewFactory().CreateOrActivate());
        if (view)
        {
            m_windows.push_back(view->GetHwnd());
            ::ShowWindow(view->GetHwnd(), SW_SHOWNORMAL);
            ::MoveWindow(view->GetHwnd(), 0, 0, width, height, TRUE);
        }
        return view;
    }
    int AddNote(long time, int key, unsigned duration, int velocity = 100, int channel = 0)
    {
        CEvent note(CEvent::Note);
        note.SetTime(time);
        note.SetKey(key);
        note.SetDur(static_cast<uint16_t>(duration));
        note.SetVel(velocity);
        note.SetMidiChan(channel);
        m_stream->Append(note);
        return m_stream->GetLength() - 1;
    }
    // The indexes of the selected events of the test's stream.
    std::string Selected() const
    {
        std::string text;
        for (int i = 0; i < m_stream->GetLength(); ++i)
        {
            long a = 0, b = 0;
            if (GetAppSelection()->IsEventSelected(m_stream, i, 0, &a, &b))
                text += (text.empty() ? "" : " ") + std::to_string(i);
        }
        return text;
    }
    // "time:key" of every event of the test's stream, in stream order.
    std::string Notes() const
    {
        std::string text;
        for (int i = 0; i < m_stream->GetLength(); ++i)
            text += (i ? " " : "") + std::to_string(m_stream->GetAt(i).GetTime()) + ":" +
                    std::to_string(m_stream->GetAt(i).GetKey());
        return text;
    }
    static void Mouse(HWND window, UINT message, int x, int y, UINT keys = 0)
    {
        ::SendMessageA(window, message, keys, MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y)));
    }

    CTrack* m_track = nullptr;
    CStream* m_stream = nullptr;
    std::vector<HWND> m_windows;

private:
    int m_oldLineHeight = 0;
    int m_oldCharWidth = 0;
};

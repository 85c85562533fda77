// A frame with a collecting view whose tracks new staff views show, songs
// built in code and the views opened in a test closed at its end.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "seqeng/model/events/Event.h"
#include "seqeng/model/song/SeqDicts.h"
#include "seqeng/model/streams/Stream.h"
#include "seqeng/model/tracks/Track.h"
#include "src32/wnx/shell/memory/GlobalBlockFile.h"
#include "src32/wnx/shell/program/DisplayObjects.h"
#include "src32/wnx/shell/program/FrameHandles.h"
#include "src32/wnx/shell/views/AppViews.h"
#include "src32/wnx/views/staff/view/StaffView.h"
#include "src32/wnx/views/tests/grid/GridTestFrame.h"
#include "src32/wnx/views/tests/staff/StaffViewSource.h"
#include "util/files/MemFile.h"

// Gives each test a frame and a source view whose track list decides what a new staff view shows.
// A test builds tracks with MakeTrack, assigns them to collecting.tracks and then calls Open,
// which creates the view from that list. Save and Load pass a view's state through global blocks
// as strings, so a test can cut or alter a record between the two.
class StaffViewWindow : public GridTestFrame
{
protected:
    void SetUp() override
    {
        GridTestFrame::SetUp();
        const std::string failed = source.Open();
        // A fatal failure here skips the test body, but GoogleTest still runs TearDown.
        ASSERT_TRUE(failed.empty()) << failed;
    }
    void TearDown() override
    {
        // A test may already have closed a view, for example by removing a track it shows, so each
        // handle is checked first. The views go before the source and the frame they were opened
        // on.
        for (HWND window : windows)
            if (::IsWindow(window))
                ::DestroyWindow(window);
        source.Close();
        GridTestFrame::TearDown();
    }

    // Notes follow each other without gaps: keys {60, 62} give notes at 0 and 480, each 480 ticks
    // long.
    CTrack* MakeTrack(int number, std::vector<int> keys)
    {
        CTrack* track = CTrack::Create(Song(), number);
        CStream* stream = CStream::Create(track, 16, CStream::RecordInTrack);
        long t = 0;
        for (int key : keys)
        {
            CEvent note(CEvent::Note);
            note.SetTime(t);
            note.SetKey(key);
            note.SetVel(100);
            note.SetDur(480);
            stream->Append(note);
            t += 480;
        }
        return track;
    }
    // A new view on the collecting view's tracks (an open staff view would
    // otherwise be the active view that gives them).
    CStaffView* Open()
    {
        ActiveViewWindow = collecting.window;
        auto* view = dynamic_cast<CStaffView*>(GetStaffViewFactory().CreateOrActivate());
        if (view)
        {
            // Recorded at once, so TearDown closes the view even when a later assertion ends the
            // test.
            windows.push_back(view->GetHwnd());
            ::ShowWindow(view->GetHwnd(), SW_SHOWNORMAL);
            ::MoveWindow(view->GetHwnd(), 0, 0, 800, 500, TRUE);
        }
        return view;
    }
    // The frame on the screen with its views painted, for a picture.
    static void ShowFrame()
    {
        ::ShowWindow(FrameWindow, SW_SHOWNORMAL);
        ::RedrawWindow(FrameWindow, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    }
    static std::string Save(CStaffView* view)
    {
        std::string saved;
        WriteThroughGlobalBlock(
            16, [view](CMemFile* file) { return view->SaveState(file); },
            [&saved](unsigned char* data, long length) {
                // Copied with its explicit length, because the record is binary and contains zero
                // bytes.
                saved.assign(reinterpret_cast<const char*>(data), static_cast<size_t>(length));
                return 1;
            });
        return saved;
    }
    // The length told to the view is separate from the record's real size, so a test can claim 72
    // bytes for a 76-byte record. The class GUID comes from the factory, and fromLayout selects
    // whether the view keeps its tracks (1) or takes the stored ones (0).
    static int Load(CStaffView* view, const std::string& record, long length, int fromLayout)
    {
        GUID guid = {};
        GetStaffViewFactory().GetClassGuid(&guid);
        return ReadThroughGlobalBlock(reinterpret_cast<const unsigned char*>(record.data()),
                                      static_cast<long>(record.size()), [&](CMemFile* file) {
                                          return view->LoadState(file, &guid, length, fromLayout);
                                      });
    }
    static std::vector<int> ShownTracks(const CStaffView* view)
    {
        std::vector<int> numbers;
        for (int i = 0; i < view->Tracks()->GetCount(); ++i)
        {
            int n = 0;
            view->Tracks()->GetAt(i, &n, nullptr);
            numbers.push_back(n);
        }
        return numbers;
    }
    static std::string Title(HWND window)
    {
        char text[256] = "";
        ::GetWindowTextA(window, text, sizeof text);
        return text;
    }

    StaffViewSource source;
    // Refers into source, so source has to be declared before it.
    TrackSourceView& collecting = source.collecting;
    std::vector<HWND> windows;
};

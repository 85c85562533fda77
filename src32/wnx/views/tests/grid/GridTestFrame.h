// The fixture of the grid, tempo and marker tests: the shell's sandbox, a
// frame window with an MDI client, a new current song of 480 ticks a
// quarter (4/4, 120 BPM) and an empty undo history before and after. Hints
// are sent, not posted, so each step's effects are complete when it returns.
#pragma once

#include <gtest/gtest.h>

#include "seqeng/model/maps/MarkerMap.h"
#include "seqeng/model/maps/TempoMap.h"
#include "seqeng/model/song/Seq.h"
#include "src32/wnx/edit/appselection/AppSelection.h"
#include "src32/wnx/edit/undo/UndoHistory.h"
#include "src32/wnx/shell/program/FrameHandles.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"
#include "src32/wnx/shell/settings/StartSettings.h"
#include "src32/wnx/shell/tests/ShellSandbox.h"
#include "src32/wnx/shell/transport/TransportCommands.h"
#include "src32/wnx/shell/ui/ControlClasses.h"
#include "src32/wnx/shell/values/ValueSong.h"

// Puts a test song, frame and MDI client into the shell's globals and puts the earlier values back
// afterwards. SetUp saves each global before it overwrites it. TearDown works backwards: it
// empties the history and destroys the windows while the test song is still current, then restores
// the globals and destroys the song. A derived fixture must call these two methods first in its
// SetUp and last in its TearDown. TempoList and MarkerList turn the maps into text, so one
// comparison checks times, values and order together.
class GridTestFrame : public ShellSandbox
{
protected:
    void SetUp() override
    {
        ShellSandbox::SetUp();
        ClearUndoHistory();
        RegisterControlClasses();
        WNDCLASSA wc = {};
        // The class stays registered after a test, so later tests in the same process find it here
        // and skip a second registration, which would fail.
        if (!::GetClassInfoA(::GetModuleHandleA(nullptr), "GridTestFrame", &wc))
        {
            wc.lpfnWndProc = frameProc;
            wc.hInstance = ::GetModuleHandleA(nullptr);
            wc.lpszClassName = "GridTestFrame";
            wc.hCursor = ::LoadCursor(nullptr, IDC_ARROW);
            ::RegisterClassA(&wc);
        }
        m_frame = ::CreateWindowA("GridTestFrame", "Grid test frame", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 0, 0,
                                  900, 700, nullptr, nullptr, ::GetModuleHandleA(nullptr), nullptr);
        CLIENTCREATESTRUCT mdi = {};
        mdi.idFirstChild = 490;
        m_client = ::CreateWindowA("MDICLIENT", nullptr, WS_CHILD | WS_CLIPCHILDREN | WS_VISIBLE, 0, 0, 880, 660,
                                   m_frame, nullptr, ::GetModuleHandleA(nullptr), &mdi);
        m_oldFrame = FrameWindow;
        m_oldClient = MdiClientWindow;
        FrameWindow = m_frame;
        MdiClientWindow = m_client;
        m_oldPostRedraws = Settings.postRedraws;
        Settings.postRedraws = 0;
        m_oldSong = CurrentSeq;
        m_song = CSeq::Create();
        m_song->SetPPQ(480);
        CTempoMap* tempos = m_song->GetTempoMap();
        // The entry is copied out, changed and written back. Tempos are held in hundredths of a
        // BPM, so 12000 is 120.00.
        CTempo first = tempos->GetAt(0);
        first.SetBPM(12000);
        tempos->SetAt(0, first, 1);
        CurrentSeq = m_song;
        SetValueSong(m_song);
        m_oldPlaying = g_bPlaying;
        g_bPlaying = 0;
    }
    void TearDown() override
    {
        g_bPlaying = m_oldPlaying;
        ClearUndoHistory();
        ::DestroyWindow(m_frame);
        MSG msg;
        // Messages still queued for this thread are used up here, so none of them reaches the next
        // test.
        while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
            ::DispatchMessageA(&msg);
        FrameWindow = m_oldFrame;
        MdiClientWindow = m_oldClient;
        Settings.postRedraws = m_oldPostRedraws;
        DestroyAppSelection();
        SetValueSong(m_oldSong);
        CurrentSeq = m_oldSong;
        // The song goes after CurrentSeq and the value song point elsewhere, so neither is left
        // with a destroyed song.
        CSeq::Destroy(m_song);
        ShellSandbox::TearDown();
    }

    CSeq* Song() const { return m_song; }
    CMarkerMap* Markers() const { return m_song->GetMarkerMap(); }
    CTempoMap* Tempos() const { return m_song->GetTempoMap(); }
    // "tick:tempo" of every tempo change, in order.
    std::string TempoList() const
    {
        std::string text;
        // A song at 120.00 that changes to 90.00 at measure 5 reads "0:12000 7680:9000"; an empty
        // map gives an empty string.
        for (int i = 0; i < Tempos()->GetLength(); ++i)
            text += (i ? " " : "") + std::to_string(Tempos()->GetAt(i).GetTime()) + ":" +
                    std::to_string(Tempos()->GetAt(i).GetBPM());
        return text;
    }
    // "raw:locked:name" of every marker, in order.
    std::string MarkerList() const
    {
        std::string text;
        for (int i = 0; i < Markers()->GetLength(); ++i)
        {
            const CMarker& m = Markers()->GetAt(i);
            // A marker without a name (null) is listed with an empty name, since a null pointer
            // must not be appended to a string.
            text += (i ? " " : "") + std::to_string(m.GetRawTime()) + ":" + std::to_string(m.GetIsLocked() ? 1 : 0) +
                    ":" + (m.GetName() ? m.GetName() : "");
        }
        return text;
    }

    HWND m_frame = nullptr;
    HWND m_client = nullptr;

private:
    static LRESULT CALLBACK frameProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
    {
        // The client handle is passed as null, so the default frame processing has no MDI client
        // to act on.
        return ::DefFrameProcA(window, nullptr, message, wParam, lParam);
    }

    CSeq* m_song = nullptr;
    CSeq* m_oldSong = nullptr;
    HWND m_oldFrame = nullptr;
    HWND m_oldClient = nullptr;
    int m_oldPostRedraws = 1;
    int m_oldPlaying = 0;
};

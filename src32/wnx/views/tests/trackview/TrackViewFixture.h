// The track view on the program's frame inside the test process: the
// shell's sandbox (own registry keys and INI file), the program's fonts and
// window classes, a shown frame with its MDI client, a new song as the
// current song and the track view made by its factory's init pass.
#pragma once

#include "src32/wnx/shell/tests/ShellSandbox.h"

#include <string>

#include "seqeng/model/song/Seq.h"
#include "seqeng/realtime/transport/Transport.h"
#include "src32/wnx/edit/appselection/AppSelection.h"
#include "src32/wnx/edit/undo/UndoHistory.h"
#include "src32/wnx/shell/frame/FrameWindow.h"
#include "src32/wnx/shell/hints/UpdateHints.h"
#include "src32/wnx/shell/nxinit/GdiObjects.h"
#include "src32/wnx/shell/nxinit/WindowClasses.h"
#include "src32/wnx/shell/program/FrameHandles.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"
#include "src32/wnx/views/track/TrackView.h"
#include "src32/wnx/views/track/TrackViewFactory.h"

class TrackViewFixture : public ShellSandbox
{
protected:
    void SetUp() override
    {
        ShellSandbox::SetUp();
        ASSERT_EQ(1, CreateGdiObjects());
        ASSERT_EQ(1, RegisterWindowClasses());
        CurrentSeq = CSeq::Create();
        ChangeCounter = 0;
        ASSERT_NE(nullptr, CreateFrameWindow(SW_SHOWNORMAL, 0, 0, 1000, 720));
        ::ShowWindow(FrameWindow, SW_SHOWNORMAL);
        ASSERT_EQ(1, GetTrackViewFactory().RegisterClasses());
    }
    void TearDown() override
    {
        if (FrameWindow)
            ::DestroyWindow(FrameWindow);
        Pump();
        ClearUndoHistory();
        CTransport::SetPlaySeq(nullptr);
        DestroyAppSelection();
        if (CurrentSeq)
            CSeq::Destroy(CurrentSeq);
        CurrentSeq = nullptr;
        ChangeCounter = 0;
        DeleteGdiObjects();
        ShellSandbox::TearDown();
    }
    // Makes the view as start-up does; it is TheTrackView afterwards.
    CTrackView* OpenView()
    {
        if (GetTrackViewFactory().Init() != 1)
            return nullptr;
        Pump();
        return TheTrackView;
    }
    // The view's frame destroyed (its settings written) and made again.
    CTrackView* RestartView()
    {
        if (TheTrackView)
            ::SendMessageA(MdiClientWindow, WM_MDIDESTROY, reinterpret_cast<WPARAM>(TheTrackView->GetHwnd()), 0);
        Pump();
        return OpenView();
    }
    static void Pump()
    {
        MSG msg;
        while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
        {
            ::TranslateMessage(&msg);
            ::DispatchMessageA(&msg);
        }
    }
    // Sends a key to the track list, with Shift held or not.
    static void Key(CTrackView* view, WPARAM key, bool shift = false)
    {
        BYTE keys[256] = {};
        ::GetKeyboardState(keys);
        keys[VK_SHIFT] = shift ? 0x80 : 0;
        ::SetKeyboardState(keys);
        ::SendMessageA(view->m_hwndTrackList, WM_KEYDOWN, key, 1);
        keys[VK_SHIFT] = 0;
        ::SetKeyboardState(keys);
        Pump();
    }
    // The centre of track's cell of column kind in the track list.
    static POINT CellCentre(CTrackView* view, int kind, int track)
    {
        RECT cell = {};
        view->GetCellRect(kind, track, &cell);
        return {(cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2};
    }
    static LPARAM At(POINT p) { return MAKELPARAM(p.x, p.y); }
};

// The track list's repaint of all 256 track rows (a song with a track in
// every slot, the pane scrolled through them a page at a time, each page
// painted whole) beside a plain ExtTextOut of the same cell texts into the
// same window, in one run. The ratio says what the pane adds to the bare
// text output: column geometry, icons, rules and the focus frame.
#include <cstdio>
#include <string>
#include <vector>

#include <windows.h>

#include "bench/BenchTiming.h"
#include "bench/views/BenchWindows.h"
#include "seqeng/model/song/Seq.h"
#include "seqeng/model/tracks/Track.h"
#include "src32/wnx/shell/errors/MessageBoxSink.h"
#include "src32/wnx/shell/frame/FrameWindow.h"
#include "src32/wnx/shell/nxinit/GdiObjects.h"
#include "src32/wnx/shell/nxinit/WindowClasses.h"
#include "src32/wnx/shell/program/FrameHandles.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"
#include "src32/wnx/views/track/TrackCellText.h"
#include "src32/wnx/views/track/TrackView.h"
#include "src32/wnx/views/track/TrackViewFactory.h"

int main()
{
    if (!StartViewBench())
        return 1;
    CurrentSeq = CSeq::Create();
    for (int t = 0; t < 256; ++t)
    {
        CTrack* track = CTrack::Create(CurrentSeq, t);
        char name[32];
        std::snprintf(name, sizeof name, "Track %d", t + 1);
        track->SetName(name);
        track->SetChan(t % 16);
        track->SetVolume(100);
        track->SetPan(64);
        track->SetBank(t % 3 ? -1 : 2);
        track->SetPatch(t % 128);
    }
    if (!CreateFrameWindow(SW_SHOWNORMAL, 0, 0, 1000, 740) || !GetTrackViewFactory().RegisterClasses() ||
        !GetTrackViewFactory().Init() || !TheTrackView)
    {
        std::printf("the track view could not be made\n");
        return 1;
    }
    ::ShowWindow(FrameWindow, SW_SHOWNORMAL);
    ::SendMessageA(MdiClientWindow, WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(TheTrackView->GetHwnd()), 0);
    Pump();
    CTrackView* view = TheTrackView;
    HWND list = view->m_hwndTrackList;
    const int rows = view->VisibleRows();
    if (rows < 1)
    {
        std::printf("no row is visible\n");
        return 1;
    }

    if (!::IsWindowVisible(list))
    {
        std::printf("the track list is not visible\n");
        return 1;
    }
    const double paint = SecondsPerCall([&] {
        for (int top = 0; top < 256; top += rows)
        {
            view->m_nTopTrack = top;
            ::InvalidateRect(list, nullptr, TRUE);
            ::UpdateWindow(list);
        }
    });

    // The same texts, each at its cell's place, with nothing else.
    const int U = TrackUnitX();
    const double plain = SecondsPerCall([&] {
        for (int top = 0; top < 256; top += rows)
        {
            HDC dc = ::GetDC(list);
            HGDIOBJ old = ::SelectObject(dc, view->m_hFont);
            for (int t = top; t < top + rows && t < 256; ++t)
            {
                CTrack* track = nullptr;
                CurrentSeq->GetTracks()->Lookup(t, &track);
                const int y = (t - top) * view->RowHeight() + view->m_yRows;
                for (int c = 1; c < kTrackColumnCount; ++c)
                {
                    const std::string text = TrackCellText(track, view->m_aColumns[c].m_nKind);
                    ::ExtTextOutA(dc, view->m_aColumns[c].m_nX * U, y, 0, nullptr, text.c_str(),
                                  static_cast<UINT>(text.size()), nullptr);
                }
            }
            ::SelectObject(dc, old);
            ::ReleaseDC(list, dc);
        }
    });

    std::printf("track list, 256 rows in pages of %d: %.3f ms per full repaint\n", rows, paint * 1e3);
    std::printf("ExtTextOut of the same cell texts:     %.3f ms\n", plain * 1e3);
    std::printf("ratio: %.2f\n", plain > 0 ? paint / plain : 0.0);

    ::DestroyWindow(FrameWindow);
    Pump();
    CSeq::Destroy(CurrentSeq);
    CurrentSeq = nullptr;
    DeleteGdiObjects();
    return 0;
}

// The event list on a track of 1,000,000 events (four interleaved clips of
// notes, controllers and wheel events): a full repaint of the pane, a
// one-line scroll and Page Down, each beside a plain owner-drawn list box
// that paints the same cell texts in the same window size, in one run; and
// the list's rebuild after a selection hint beside a plain merge of the
// same events' times.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include <windows.h>

#include "bench/BenchTiming.h"
#include "bench/views/BenchWindows.h"
#include "seqeng/model/song/Seq.h"
#include "seqeng/model/streams/Stream.h"
#include "seqeng/model/tracks/Track.h"
#include "src32/wnx/shell/errors/MessageBoxSink.h"
#include "src32/wnx/shell/hints/UpdateHints.h"
#include "src32/wnx/shell/nxinit/GdiObjects.h"
#include "src32/wnx/shell/nxinit/WindowClasses.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"
#include "src32/wnx/shell/ui/ShellHooks.h"
#include "src32/wnx/shell/values/ValueSong.h"
#include "src32/wnx/views/eventlist/EventFieldText.h"
#include "src32/wnx/views/eventlist/EventListColumns.h"
#include "src32/wnx/views/eventlist/EventView.h"
#include "src32/wnx/views/eventlist/EventViewFactory.h"

namespace {

// kEvents must stay divisible by kClips: the fill deals event i to clip i % kClips, and each clip
// is created with kEvents / kClips, here 250,000.
const int kEvents = 1000000;
const int kClips = 4;
// HostProc has no other way to reach the view. Null before the view is made and again after it is
// deleted, which DrawPlainRow tests.
CEventView* g_view = nullptr;

// The plain list: every cell text of the row at its column's place.
void DrawPlainRow(const DRAWITEMSTRUCT* item)
{
    // Windows sends item -1 when a list box has no item to draw, for instance to show the focus on
    // an empty list.
    if (item->itemID == static_cast<UINT>(-1) || !g_view)
        return;
    const int row = static_cast<int>(item->itemID);
    ::FillRect(item->hDC, &item->rcItem, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
    CStream* stream = nullptr;
    int index = 0;
    // Two lookups for one row: this one finds the clip, whose parent track the text function
    // needs, and the next one copies the event. The index is not used afterwards.
    g_view->m_events.GetAt(row, &stream, &index);
    const CEvent event = g_view->m_events.GetAt(row);
    char text[kEventFieldTextSize];
    const int c = ShellAveCharWidth();
    // Column 0 is left out, so the texts drawn are those of columns 1 to kEventColumnCount - 1.
    for (int k = 1; k < kEventColumnCount; ++k)
    {
        // Both are passed by address and then ignored: each text starts at its column's left edge,
        // with no right alignment and no clipping rectangle.
        int right = 1, clip = 0;
        const int n = GetEventFieldText(stream->GetParentTrack(), event, k, text, sizeof text, &right, &clip);
        // A column without text for this event draws nothing. Column places count in average
        // character widths plus half of one: with c = 6 and left = 10 the text starts at x = 63.
        if (n > 0)
            ::ExtTextOutA(item->hDC, EventListColumns[k].left * c + c / 2, item->rcItem.top, 0, nullptr, text,
                          static_cast<UINT>(n), nullptr);
    }
}

LRESULT CALLBACK HostProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_DRAWITEM)
    {
        // The plain list box is a child of the host, so its owner-draw messages arrive here rather
        // than in the list box's own procedure.
        DrawPlainRow(reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
        return TRUE;
    }
    // A list box with fixed-height owner-drawn rows asks for the height while it is being created,
    // so this must be answered before CreateWindowEx returns.
    if (message == WM_MEASUREITEM)
    {
        reinterpret_cast<MEASUREITEMSTRUCT*>(lParam)->itemHeight = static_cast<UINT>(ShellLineHeight());
        return TRUE;
    }
    return ::DefWindowProcA(window, message, wParam, lParam);
}

} // namespace

int main()
{
    if (!StartViewBench(&GetEventViewFactory()))
        return 1;
    CurrentSeq = CSeq::Create();
    CurrentSeq->SetPPQ(480);
    SetValueSong(CurrentSeq);
    CTrack* track = CTrack::Create(CurrentSeq, 0);
    CStream* clips[kClips];
    for (int s = 0; s < kClips; ++s)
        clips[s] = CStream::Create(track, kEvents / kClips, CStream::RecordInTrack);
    for (int i = 0; i < kEvents; ++i)
    {
        // Out of five events in a row three are notes, one is a controller and one a wheel event.
        // Since 5 and 4 share no factor, the kinds spread over all four clips.
        CEvent event(i % 5 == 3 ? CEvent::Control : i % 5 == 4 ? CEvent::Wheel : CEvent::Note);
        if (event.GetType() == CEvent::Note)
        {
            event.SetKey(36 + i % 60);
            event.SetVel(64 + i % 60);
            event.SetDur(120);
        }
        // Times rise strictly: i = 0 to 5 gives 0, 5, 10, 15, 16, 21. Appending therefore keeps
        // each clip in time order, 16 ticks apart, which the plain merge below relies on, and no
        // two clips share a time.
        event.SetTime(i * 4L + (i % kClips));
        clips[i % kClips]->Append(event);
    }

    WNDCLASSA wc = {};
    wc.lpfnWndProc = HostProc;
    wc.hInstance = g_hInstance;
    wc.lpszClassName = "BenchEventListHost";
    ::RegisterClassA(&wc);
    const int width = 900, height = 700;
    HWND host = ::CreateWindowExA(0, wc.lpszClassName, "event list", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0,
                                  width, height, nullptr, nullptr, g_hInstance, nullptr);
    CSet<CTrack*> tracks;
    tracks.Include(track);
    g_view = new CEventView(host, tracks);
    // The pane and scroll bar handles used below are read after this call, which makes the child
    // windows.
    g_view->CreateChildren();
    HWND pane = g_view->m_hwndPane;
    ::MoveWindow(pane, 0, 0, width - 40, height - 60, TRUE);
    ::ShowWindow(g_view->m_hwndVScroll, SW_HIDE);
    Pump();
    // A list with fewer rows would make the comparison with the plain list meaningless, so nothing
    // is timed unless the count is exact.
    if (g_view->m_events.GetLength() != kEvents)
    {
        std::printf("the list holds %d events\n", g_view->m_events.GetLength());
        return 1;
    }

    // The plain list box of the same size over the same rows, beside it.
    HWND plain = ::CreateWindowExA(0, "LISTBOX", "", WS_CHILD | WS_VSCROLL | LBS_OWNERDRAWFIXED | LBS_NODATA |
                                       LBS_NOINTEGRALHEIGHT,
                                   0, 0, width - 40, height - 60, host, nullptr, g_hInstance, nullptr);
    ::SendMessageA(plain, LB_SETCOUNT, kEvents, 0);
    ::SendMessageA(plain, WM_SETFONT, reinterpret_cast<WPARAM>(ShellUiFont()), 0);

    const int middle = kEvents / 2;
    // Both windows cover the same place in the host, so one is hidden before the other is shown.
    // The rows are set directly to the middle, leaving room to scroll for the timings that follow.
    auto showPane = [&] {
        ::ShowWindow(plain, SW_HIDE);
        ::ShowWindow(pane, SW_SHOW);
        g_view->m_nTopRow = g_view->m_nCurRow = middle;
        Pump();
    };
    auto showPlain = [&] {
        ::ShowWindow(pane, SW_HIDE);
        ::ShowWindow(plain, SW_SHOW);
        ::SendMessageA(plain, LB_SETTOPINDEX, middle, 0);
        Pump();
    };

    showPane();
    // UpdateWindow sends the paint message at once, so the painting falls inside the timed call
    // instead of waiting in the queue.
    const double paneFull = SecondsPerCall([&] {
        ::InvalidateRect(pane, nullptr, TRUE);
        ::UpdateWindow(pane);
    });
    // The position is not put back between calls, so each call scrolls one line further than the
    // last.
    const double paneLine = SecondsPerCall([&] {
        ::SendMessageA(pane, WM_VSCROLL, SB_LINEDOWN, 0);
        ::UpdateWindow(pane);
    });
    g_view->m_nTopRow = g_view->m_nCurRow = 0;
    const double panePage = SecondsPerCall([&] {
        // Goes back to the top while two full pages still remain, so that each key press has a
        // whole page to move. With 40 visible rows that happens from top row 999,920 on.
        if (g_view->m_nTopRow + 2 * g_view->VisibleRows() >= kEvents)
            g_view->m_nTopRow = g_view->m_nCurRow = 0;
        ::SendMessageA(pane, WM_KEYDOWN, VK_NEXT, 1);
        ::UpdateWindow(pane);
    });

    showPlain();
    const double plainFull = SecondsPerCall([&] {
        ::InvalidateRect(plain, nullptr, TRUE);
        ::UpdateWindow(plain);
    });
    const double plainLine = SecondsPerCall([&] {
        ::SendMessageA(plain, WM_VSCROLL, SB_LINEDOWN, 0);
        ::UpdateWindow(plain);
    });
    ::SendMessageA(plain, LB_SETTOPINDEX, 0, 0);
    const double plainPage = SecondsPerCall([&] {
        // The same rewind for the list box, with a fixed margin of 200 rows: it returns to the top
        // once the top index reaches 999,800.
        if (::SendMessageA(plain, LB_GETTOPINDEX, 0, 0) + 200 >= kEvents)
            ::SendMessageA(plain, LB_SETTOPINDEX, 0, 0);
        ::SendMessageA(plain, WM_VSCROLL, SB_PAGEDOWN, 0);
        ::UpdateWindow(plain);
    });

    // The rebuild after a selection hint, and a plain merge of the clips'
    // event times.
    showPane();
    // Validating the pane discards the repaint the hint may have asked for, so the figure holds
    // the rebuild and no drawing.
    const double rebuild = SecondsPerCall([&] {
        ::SendMessageA(pane, WM_UPDATEHINT, HINT_SELECTION, 0);
        ::ValidateRect(pane, nullptr);
    });
    std::vector<long> merged;
    // Merges the clips one after another into a growing result of 250,000, 500,000, 750,000 and
    // 1,000,000 times, so 2,500,000 values are written in all. The first round merges with an
    // empty vector and is a plain copy.
    const double merge = SecondsPerCall([&] {
        std::vector<long> a, b;
        for (int s = 0; s < kClips; ++s)
        {
            b.clear();
            const int n = clips[s]->GetLength();
            b.reserve(static_cast<size_t>(n));
            for (int i = 0; i < n; ++i)
                b.push_back(clips[s]->GetAt(i).GetTime());
            // std::merge writes into existing elements and its output may not overlap its inputs,
            // hence the resize and the separate vector. The swap then makes the result the next
            // round's input.
            merged.resize(a.size() + b.size());
            std::merge(a.begin(), a.end(), b.begin(), b.end(), merged.begin());
            a.swap(merged);
        }
        merged.swap(a);
    });

    std::printf("event list of %d events, pane %d rows:\n", kEvents, g_view->VisibleRows());
    std::printf("full repaint   %8.3f ms   owner-drawn list box %8.3f ms   ratio %.2f\n", paneFull * 1e3,
                plainFull * 1e3, plainFull > 0 ? paneFull / plainFull : 0.0);
    std::printf("one-line scroll%8.3f ms   owner-drawn list box %8.3f ms   ratio %.2f\n", paneLine * 1e3,
                plainLine * 1e3, plainLine > 0 ? paneLine / plainLine : 0.0);
    std::printf("Page Down      %8.3f ms   owner-drawn list box %8.3f ms   ratio %.2f\n", panePage * 1e3,
                plainPage * 1e3, plainPage > 0 ? panePage / plainPage : 0.0);
    std::printf("rebuild after a selection hint %8.3f ms   plain merge of the times %8.3f ms   ratio %.2f\n",
                rebuild * 1e3, merge * 1e3, merge > 0 ? rebuild / merge : 0.0);

    // The view goes before its host window and before the song whose track it shows. Clearing the
    // pointer makes DrawPlainRow ignore a late draw message while the host is destroyed.
    delete g_view;
    g_view = nullptr;
    ::DestroyWindow(host);
    Pump();
    // The shared value song is cleared first so that it does not keep pointing at the destroyed
    // sequence.
    SetValueSong(nullptr);
    CSeq::Destroy(CurrentSeq);
    CurrentSeq = nullptr;
    DeleteGdiObjects();
    return 0;
}

// The piano roll on a dense song of 100,000 notes: the note pane's full
// paint at three time zooms, and with 100,000 controller values more the
// note pane and the controller pane together, each beside a plain loop
// that fills the same rectangles from a vector into the same device
// context; then the hit test of one mouse move and the work of one Now
// hint (moving the Now line) beside the same plain loop's share of one
// rectangle test per note in view.
#include <algorithm>
#include <cstdio>
#include <vector>

#include <windows.h>

#include "bench/BenchTiming.h"
#include "bench/views/BenchWindows.h"
#include "seqeng/model/song/Seq.h"
#include "seqeng/model/streams/Stream.h"
#include "seqeng/model/tracks/Track.h"
#include "src32/wnx/shell/errors/MessageBoxSink.h"
#include "src32/wnx/shell/nxinit/GdiObjects.h"
#include "src32/wnx/shell/nxinit/WindowClasses.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"
#include "src32/wnx/shell/values/ValueSong.h"
#include "src32/wnx/views/pianoroll/NoteView.h"

namespace {

const int kNotes = 100000;

// The rectangles of the events a pane shows now, as the plain loop fills
// them.
std::vector<RECT> NoteRects(CNoteView* view, CTrack* track)
{
    // The result depends on the view's present scroll position, zoom and top key, so it has to be
    // collected again after any of them changes.
    std::vector<RECT> rects;
    const long right = view->TickRight();
    CStreamPtrArray* streams = track->GetStreams();
    for (int s = 0; s < streams->GetCount(); ++s)
    {
        CStream* stream = streams->GetAt(s);
        // A note has a length, so one that starts left of the view can still reach into it; the
        // scan therefore starts at ScanBackStart and not at m_tickLeft. A negative index is raised
        // to 0, and an empty stream ends the loop at once.
        for (int i = std::max(0, stream->IndexForTimeGE(view->ScanBackStart())); i < stream->GetLength(); ++i)
        {
            const CEvent e = stream->GetAt(i);
            // Relies on the stream being in time order: the first event at or past the right edge
            // ends the scan of this stream.
            if (e.GetTime() >= right)
                break;
            // Both key limits are inclusive. The type test matters once the controller stream is
            // on the same track.
            if (e.GetType() == CEvent::Note && e.GetKey() >= view->BottomKey() && e.GetKey() <= view->m_nTopKey)
                rects.push_back(view->GetNoteRect(stream, i));
        }
    }
    return rects;
}

std::vector<RECT> ValueRects(CNoteView* view, CTrack* track)
{
    std::vector<RECT> rects;
    RECT client;
    ::GetClientRect(view->m_hwndCtrl, &client);
    // The right limit comes from the controller pane's own client width, not from TickRight as in
    // NoteRects.
    const long right = view->XToTick(client.right);
    CStreamPtrArray* streams = track->GetStreams();
    for (int s = 0; s < streams->GetCount(); ++s)
    {
        CStream* stream = streams->GetAt(s);
        // A controller value has no length, so the scan can begin at the left edge itself.
        for (int i = std::max(0, stream->IndexForTimeGE(view->m_tickLeft)); i < stream->GetLength(); ++i)
        {
            if (stream->GetAt(i).GetTime() >= right)
                break;
            // There is no test of the event's type here; an event is left out when its bar
            // rectangle comes back empty.
            const RECT r = view->GetValueBarRect(stream, i);
            if (!::IsRectEmpty(&r))
                rects.push_back(r);
        }
    }
    return rects;
}

// Draws straight into the window's device context, outside any paint message. Fetching the context
// and clearing the background to white are part of the time, as a pane's full paint also has to
// cover its background. The stock brushes need no deleting.
double PlainFill(HWND window, const std::vector<RECT>& rects)
{
    HBRUSH brush = static_cast<HBRUSH>(::GetStockObject(GRAY_BRUSH));
    return SecondsPerCall([&] {
        RECT client;
        ::GetClientRect(window, &client);
        HDC dc = ::GetDC(window);
        ::FillRect(dc, &client, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
        for (const RECT& r : rects)
            ::FillRect(dc, &r, brush);
        ::ReleaseDC(window, dc);
    });
}

// Invalidating alone would merely queue a paint; UpdateWindow makes it happen inside the timed
// call.
double FullPaint(HWND window)
{
    return SecondsPerCall([&] {
        ::InvalidateRect(window, nullptr, TRUE);
        ::UpdateWindow(window);
    });
}

} // namespace

int main()
{
    if (!StartViewBench(&GetNoteViewFactory()))
        return 1;
    CurrentSeq = CSeq::Create();
    CurrentSeq->SetPPQ(480);
    SetValueSong(CurrentSeq);
    CTrack* track = CTrack::Create(CurrentSeq, 0);
    CStream* stream = CStream::Create(track, kNotes, CStream::RecordInTrack);
    // Chords of eight notes every sixteenth over the keys around middle C.
    for (int i = 0; i < kNotes; ++i)
    {
        CEvent note(CEvent::Note);
        // At 480 ticks a quarter, 120 is a sixteenth. Notes 0 to 7 start at 0, notes 8 to 15 at
        // 120, and the last chord at 1,499,880.
        note.SetTime((i / 8) * 120L);
        // Steps of 5 within 36 keys give a chord eight different keys: the first has 48, 53, 58
        // and so on up to 83.
        note.SetKey(48 + (i * 5) % 36);
        note.SetVel(40 + i % 80);
        // Lengths cycle through 60, 180, 300 and 420 ticks, so three notes in four overlap the
        // chord that follows.
        note.SetDur(static_cast<uint16_t>(60 + (i % 4) * 120));
        stream->Append(note);
    }

    WNDCLASSA wc = {};
    wc.lpfnWndProc = ::DefWindowProcA;
    wc.hInstance = g_hInstance;
    wc.lpszClassName = "BenchNotePaneHost";
    ::RegisterClassA(&wc);
    const int width = 1000, height = 700;
    HWND host = ::CreateWindowExA(0, wc.lpszClassName, "piano roll", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, width,
                                  height, nullptr, nullptr, g_hInstance, nullptr);
    auto* view = new CNoteView(host, track);
    if (!view->Create())
    {
        std::printf("the view's panes could not be made\n");
        return 1;
    }
    RECT client;
    ::GetClientRect(host, &client);
    // The host's window procedure is the default one and passes nothing on, so the view has to be
    // told its size by hand before it is used.
    view->OnSize(SIZE_RESTORED, client.right, client.bottom);
    view->m_tickLeft = 480L * 4 * 100; // measure 101: notes all around
    // Above the song's highest key, 83, so the top of the note range is in view.
    view->m_nTopKey = 90;
    Pump();

    std::printf("piano roll, %d notes, note pane %dx%d:\n", kNotes, view->NotePaneWidth(), view->NotePaneHeight());
    const int zooms[] = {10, 50, 100};
    for (int zoom : zooms)
    {
        // The zoom is set before the rectangles are collected, since both the boxes and the range
        // of notes in view depend on it. The plain fill then paints over the pane, which the next
        // full paint replaces.
        view->m_nZoomTime = zoom;
        const std::vector<RECT> rects = NoteRects(view, track);
        const double pane = FullPaint(view->m_hwndNotes);
        const double plain = PlainFill(view->m_hwndNotes, rects);
        std::printf("zoom %3d%%: %6zu boxes  full paint %8.3f ms  plain fill %8.3f ms  ratio %.2f\n", zoom,
                    rects.size(), pane * 1e3, plain * 1e3, plain > 0 ? pane / plain : 0.0);
    }

    // Hit testing at the mouse's moves and the Now line's moves, at 50 %.
    view->m_nZoomTime = 50;
    // Taken again at 50 %, because the rectangles of the loop above belong to the last zoom, 100
    // %.
    const std::vector<RECT> rects = NoteRects(view, track);
    const int paneWidth = view->NotePaneWidth(), paneHeight = view->NotePaneHeight();
    int step = 0;
    const double hit = SecondsPerCall([&] {
        CStream* s = nullptr;
        int index = -1;
        long tick = 0;
        // The step numbers the pane's pixels row by row and wraps at the last one. With a width of
        // 900, step 925 is the point x = 25, y = 1. The pane must not be empty, or the remainder
        // would divide by zero.
        step = (step + 37) % (paneWidth * paneHeight);
        view->HitTestNote(view->m_hwndNotes, step % paneWidth, step / paneWidth, &s, &index, &tick);
    });
    // Tests all rectangles without stopping at a hit, so the cost does not depend on where the
    // point lies. The volatile result keeps the compiler from removing the loop.
    const double plainHit = SecondsPerCall([&] {
        step = (step + 37) % (paneWidth * paneHeight);
        const POINT p = {step % paneWidth, step / paneWidth};
        volatile int found = -1;
        for (size_t i = 0; i < rects.size(); ++i)
            if (::PtInRect(&rects[i], p))
                found = static_cast<int>(i);
        (void)found;
    });
    std::printf("hit test per mouse move %8.4f ms  plain rectangle test %8.4f ms  ratio %.2f\n", hit * 1e3,
                plainHit * 1e3, plainHit > 0 ? hit / plainHit : 0.0);
    const long right = view->TickRight();
    long now = view->m_tickLeft;
    // The time wraps to the left edge before it reaches the right one, so each hint stays within
    // the view.
    const double nowHint = SecondsPerCall([&] {
        now += 10;
        if (now >= right)
            now = view->m_tickLeft;
        view->OnNowChanged(now);
    });
    std::printf("one Now hint in view    %8.4f ms  plain rectangle test %8.4f ms  ratio %.2f\n", nowHint * 1e3,
                plainHit * 1e3, plainHit > 0 ? nowHint / plainHit : 0.0);

    // The controller-dense variant: a volume value beside every note.
    CStream* values = CStream::Create(track, kNotes, CStream::RecordInTrack);
    for (int i = 0; i < kNotes; ++i)
    {
        CEvent volume(CEvent::Control);
        // Eight values fall in each 120-tick chord step, one for each note, so this stream covers
        // the same stretch of the song.
        volume.SetTime(i * 15L);
        volume.SetCtrlNum(7);
        volume.SetCtrlVal(i % 128);
        values->Append(volume);
    }
    view->SetControllerKind(3);
    // Must match the controller number given to the events above, or the pane would be looking for
    // another controller.
    view->m_nCtrlNumber = 7;
    view->m_nCtrlChannel = 0;
    std::printf("with %d controller values more, note pane and controller pane:\n", kNotes);
    for (int zoom : zooms)
    {
        view->m_nZoomTime = zoom;
        const std::vector<RECT> noteRects = NoteRects(view, track), valueRects = ValueRects(view, track);
        // The two panes are timed one after the other and their times added; the plain side is
        // added up the same way.
        const double pane = FullPaint(view->m_hwndNotes) + FullPaint(view->m_hwndCtrl);
        const double plain = PlainFill(view->m_hwndNotes, noteRects) + PlainFill(view->m_hwndCtrl, valueRects);
        std::printf("zoom %3d%%: %6zu boxes %6zu bars  full paint %8.3f ms  plain fill %8.3f ms  ratio %.2f\n", zoom,
                    noteRects.size(), valueRects.size(), pane * 1e3, plain * 1e3, plain > 0 ? pane / plain : 0.0);
    }

    // The view holds the track, so it is deleted before the host window and well before the
    // sequence that owns the track.
    delete view;
    ::DestroyWindow(host);
    Pump();
    SetValueSong(nullptr);
    CSeq::Destroy(CurrentSeq);
    CurrentSeq = nullptr;
    DeleteGdiObjects();
    return 0;
}

/*
 * Sounds and lights the notes under a vertical line that the mouse drags along the staff. Press,
 * move and release meet in scrubTo, which compares the tick of its last call with the new one,
 * starts the notes entered, stops the notes left and moves the line. m_tick, m_scanStart and
 * m_lineX carry the state between calls, with NoTick and NoLine standing for none. A release
 * passes NoLine as x, which ends the notes and takes the line away.
 */
#include <algorithm>
#include <climits>

#include "seqeng/model/maps/MeterMap.h"
#include "seqeng/model/song/Seq.h"
#include "seqeng/model/song/SeqDicts.h"
#include "seqeng/model/streams/Stream.h"
#include "seqeng/model/tracks/Track.h"
#include "src32/wnx/views/staff/print/StaffPrint.h"
#include "src32/wnx/views/staff/render/StaffHighlightRedraw.h"
#include "src32/wnx/views/staff/view/StaffTimeScroll.h"
#include "src32/wnx/views/staff/view/StaffToolBar.h"
#include "src32/wnx/views/staff/view/StaffView.h"
#include "src32/wnx/views/staff/view/tools/StaffTools.h"

namespace
{
const long NoTick = 0x7FFFFFFF;
} // namespace

CStaffToolScrub::~CStaffToolScrub()
{
    // The tool goes mid-scrub (another tool, the view closing): nothing it
    // sounds may go on sounding.
    m_sounding.StopAll();
}

void CStaffToolScrub::OnMouseDown(HWND pane, int doubleClick, int x, int, UINT)
{
    CStaffView* view = StaffViewOfPane(pane);
    if (doubleClick || !view || m_active)
        return;
    ::SetCapture(pane);
    m_active = true;
    view->Entry().scrubbing = true;
    // With no previous tick no note counts as sounding already, so the first scrubTo starts what
    // lies under the line.
    m_tick = NoTick;
    m_scanStart = NoTick;
    scrubTo(pane, view, x, false);
}

void CStaffToolScrub::OnMouseMove(HWND pane, int x, int y, UINT)
{
    SetCursor();
    CStaffView* view = StaffViewOfPane(pane);
    if (!view)
        return;
    if (m_active && ::GetCapture() == pane)
    {
        // Past an edge the view moves a beat or a staff and the line stays
        // on the edge; the move repeats while the button is held.
        if (ScrollStaffPastEdge(view->GetHwnd(), pane, StaffEdgeTime | StaffEdgeRows, x, y))
        {
            scrubTo(pane, view, x, true);
            StaffHit at;
            at.event.SetTime(StaffTimeAtX(view->Layout(), view->HitQuery(x, 0, false, false, false)));
            view->ShowPosition(at, false);
            if (HWND field = ::GetDlgItem(view->GetHwnd(), SvPositionField))
                ::UpdateWindow(field);
            KeepStaffEdgeScrolling(pane);
            return;
        }
        scrubTo(pane, view, x, false);
    }
    StaffHit hit;
    const int kind = view->HitTest(x, y, false, false, false, hit);
    view->ShowPosition(hit, kind == HitStaff);
}

void CStaffToolScrub::OnMouseUp(HWND pane, int, int, UINT)
{
    if (!m_active)
        return;
    // Cleared before the capture is released, so that a further call meanwhile returns at the
    // check above.
    m_active = false;
    CStaffView* view = StaffViewOfPane(pane);
    if (view)
    {
        scrubTo(pane, view, NoLine, false);
        view->Entry().scrubbing = false;
    }
    m_lineX = NoLine;
    // Whatever the walk could not reach (the song changed meanwhile) stops
    // too.
    m_sounding.StopAll();
    if (::GetCapture() == pane)
        ::ReleaseCapture();
}

void CStaffToolScrub::OnCancelMode(HWND pane)
{
    OnMouseUp(pane, 0, 0, StaffCancelDrag);
}

void CStaffToolScrub::scrubTo(HWND pane, CStaffView* view, int x, bool repainted)
{
    const StaffLayoutView& layout = view->Layout();
    CSeq* song = layout.song;
    if (!song)
        return;
    const bool release = x == NoLine;
    const long newTick = release ? NoTick : StaffTimeAtX(layout, view->HitQuery(x, 0, false, false, false));
    long scanStart = NoTick;
    if (!release)
    {
        // The scan begins some measures before the first one shown, to find notes that started
        // earlier and still last. With first 10 and back 4 it begins at measure 6, with first 3 at
        // measure 1.
        const int first = view->FirstMeasure();
        const int back = std::clamp(layout.settings.preScanMeasures, 1, 1024);
        scanStart = song->GetMeterMap()->Mbt2Tick(first > back ? first - back : 1, 1, 0);
    }
    // The range covers the old position as well as the new one, so that notes started by the last
    // call are found and stopped even after the view has moved. On release scanStart is NoTick,
    // the largest value, so the old start is taken.
    const long from = std::min(scanStart, m_scanStart);
    const long to = m_lineX == NoLine ? newTick : release ? m_tick : std::max(newTick, m_tick);
    StaffHighlightState colours = view->HighlightState(view->NowTime());
    colours.scrubbing = true;
    bool sent = false;
    if (newTick != m_tick && from != NoTick)
    {
        // A note sounds at least as long as it is lit.
        const long minimum = colours.minHiliteTicks ? colours.minHiliteTicks : (layout.ppq >> (layout.resolution + 1)) + 1;
        for (int e = 0; e < layout.page.trackCount; ++e)
        {
            CTrack* track = nullptr;
            if (!song->GetTracks()->Lookup(layout.page.tracks[e].track, &track) || !track)
                continue;
            CStreamPtrArray* streams = track->GetStreams();
            for (int s = 0; s < streams->GetCount(); ++s)
            {
                CStream* stream = streams->GetAt(s);
                const int end = to == NoTick ? stream->GetLength() : stream->IndexForTimeGT(to);
                for (int i = std::max(0, stream->IndexForTimeGE(from)); i < end && i < stream->GetLength(); ++i)
                {
                    const CEvent ev = stream->GetAt(i);
                    if (ev.GetType() != CEvent::Note)
                        continue;
                    const long start = ev.GetTime();
                    // With ppq 960, resolution 2 and no minHiliteTicks the minimum is (960 >> 3) +
                    // 1 = 121: a note of 30 ticks at 1000 then counts for ticks 1000 to 1120.
                    const long length = ev.GetDur() > minimum ? ev.GetDur() : minimum;
                    // A note under the line at both ticks is neither stopped nor started again, so
                    // it sounds on while the line moves within it.
                    const bool was = m_tick != NoTick && start <= m_tick && m_tick < start + length;
                    const bool is = newTick != NoTick && start <= newTick && newTick < start + length;
                    if (was && !is)
                        m_sounding.Stop(ev);
                    else if (is && !was)
                        m_sounding.Start(track, ev);
                    sent |= was != is;
                }
            }
        }
    }
    // A pane painted anew holds no line and no lit note any more.
    const long lit = repainted ? NoTick : m_tick;
    // This must follow the choice of the scan range, which still needs the old line position.
    if (repainted)
        m_lineX = NoLine;
    if (HDC dc = ::GetDC(pane))
    {
        RECT client = {};
        ::GetClientRect(pane, &client);
        // R2_NOT inverts the pixels, so drawing the same line a second time restores what was
        // beneath it.
        auto invertLine = [&](int lineX) {
            if (lineX == NoLine)
                return;
            const int rop = ::SetROP2(dc, R2_NOT);
            ::MoveToEx(dc, lineX, 0, nullptr);
            ::LineTo(dc, lineX, client.bottom);
            ::SetROP2(dc, rop);
        };
        // The old line goes, the notes whose colour changes between the two
        // ticks are drawn again (only the marks when no note changed), and
        // the new line comes.
        invertLine(m_lineX);
        if (lit != newTick && !StaffPrintBusy())
        {
            const StaffRenderOptions options = view->RenderOptions(&colours);
            const int saved = ::SaveDC(dc);
            ::SetWindowOrgEx(dc, layout.originX, layout.originY, nullptr);
            // The last argument is false after a repaint even if no note started or stopped, since
            // the lit notes have to be drawn again.
            RedrawStaffHighlights(dc, view->Layout(), view->Fonts(), options, lit, newTick, false,
                                  !sent && !repainted);
            ::RestoreDC(dc, saved);
        }
        if (!release)
            invertLine(x);
        ::ReleaseDC(pane, dc);
    }
    m_lineX = release ? NoLine : x;
    m_tick = newTick;
    m_scanStart = scanStart;
}

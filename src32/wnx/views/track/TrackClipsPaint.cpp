// The clips pane's painting: the header with the marker strip and the
// measure ruler, vertical rules, one row per track with its clips, their
// names and miniature contents, gap dots between clips, the selection as a
// checker, and the Now line; plus the invalidation helpers the editing
// code uses.
#include "src32/wnx/views/track/TrackView.h"

#include <algorithm>
#include <climits>

#include "audio/engine/transport/AudTransport.h"
#include "seqeng/model/events/Event.h"
#include "seqeng/model/maps/MarkerMap.h"
#include "seqeng/model/maps/MeterMap.h"
#include "seqeng/model/maps/TempoMap.h"
#include "seqeng/model/song/Seq.h"
#include "seqeng/model/streams/Stream.h"
#include "seqeng/model/tracks/Track.h"
#include "src32/wnx/edit/appselection/AppSelection.h"
#include "src32/wnx/edit/selection/SelectionVisitors.h"
#include "src32/wnx/edit/selection/TrkEvtSelection.h"
#include "src32/wnx/shell/program/DisplayObjects.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"
#include "src32/wnx/shell/transport/TransportCommands.h"
#include "src32/wnx/shell/ui/ColorTable.h"
#include "src32/wnx/shell/ui/ShellHooks.h"
#include "util/containers/RangeSet.h"
#include "util/module/MulDiv32.h"
#include "util/window/CheckerDimmer.h"
#include "util/window/Draw3dRect.h"

namespace {

HFONT StandardFont()
{
    return UiFont ? UiFont : ShellUiFont();
}

// Opaque text output with an empty string fills the rectangle in the background colour without
// needing a brush. The previous background colour is put back, so callers can go on drawing text
// with theirs.
void ClipsFillSolid(HDC dc, int left, int top, int right, int bottom, COLORREF colour)
{
    const COLORREF old = ::SetBkColor(dc, colour);
    RECT r = {left, top, right, bottom};
    ::ExtTextOutA(dc, left, top, ETO_OPAQUE, &r, "", 0, nullptr);
    ::SetBkColor(dc, old);
}

} // namespace

// Null stands alike for no song and for a number outside 0 to 255.
CTrack* ClipsSongTrack(int number)
{
    CTrack* track = nullptr;
    if (CurrentSeq && number >= 0 && number <= 255)
        CurrentSeq->GetTracks()->Lookup(number, &track);
    return track;
}

// The result is a snapshot: after a change of scroll position, zoom or pane size, callers need a
// new one.
ClipsGeometry CTrackView::Geometry() const
{
    ClipsGeometry g;
    g.tLeft = m_tLeft;
    g.ppq = m_nPPQ;
    g.zoomTime = m_nZoomTime;
    g.cxClips = m_cxClips;
    g.cyClips = m_cyClips;
    g.yRows = m_yRows;
    // The row height is kept at 1 or more because the painting divides by it to find the rows to
    // draw.
    g.rowHeight = std::max(1, RowHeight());
    g.topTrack = m_nTopTrack;
    return g;
}

void CTrackView::GetClipRect(CStream* s, RECT* rect)
{
    const CTrack* track = s->GetParentTrack();
    // A clip without a parent track is placed as if it were on track 0.
    const ClipBox box =
        Geometry().ClipRect(s->GetStartTime(), s->GetEndTime(), track ? track->GetTrackNumber() : 0);
    *rect = {box.left, box.top, box.right, box.bottom};
}

void CTrackView::PaintClips(HWND pane)
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaintBackground(pane, &ps);
    PaintClipsOn(dc, ps.rcPaint, ps.fErase != 0);
    ::EndPaint(pane, &ps);
}

// Paints from back to front: header, measure rules, markers, ruler, rows with their clips, and
// finally the Now line. The order matters, since clips must cover the rules and marker lines, and
// the Now line inverts whatever is already there.
void CTrackView::PaintClipsOn(HDC dc, const RECT& update, bool erase)
{
    HWND pane = m_hwndClips;
    if (erase)
        ::FillRect(dc, &update, ::GetSysColorBrush(COLOR_BTNFACE));
    RECT client = {};
    ::GetClientRect(pane, &client);
    const ClipsGeometry g = Geometry();
    const long tRight = g.RightTime();
    const int U = TrackUnitX();
    const int V = TrackUnitY();
    const int H = g.rowHeight;
    const RECT& upd = update;
    ::SetBkColor(dc, ::GetSysColor(COLOR_BTNFACE));
    ::SetTextColor(dc, ::GetSysColor(COLOR_BTNTEXT));
    CSeq* song = CurrentSeq;
    CTrkEvtSelection* selection = FindAppSelection();

    // Header: strip and ruler with their raised edges.
    ClipsFillSolid(dc, client.left, client.top, client.right, m_yRows, ::GetSysColor(COLOR_BTNFACE));
    // The frame is one pixel wider than the pane on both sides, so its left and right edges fall
    // outside and just the top and bottom ones show.
    Draw3dRectOutset(dc, {client.left - 1, client.top, client.right + 1, m_yRows});
    if (!song)
        return;
    const CMeterMap* meter = song->GetMeterMap();

    if (m_bVerticalRules)
    {
        HPEN pen = ::CreatePen(PS_SOLID, 1, GetElementColor(2));
        HGDIOBJ old = ::SelectObject(dc, pen);
        // The first rule belongs to the measure that contains the left edge, so it may lie
        // slightly to the left of the pane.
        for (long t = meter->Mbt2Tick(meter->Tick2Meas(m_tLeft), 1, 0); t < tRight; t = meter->TickNextMeas(t))
        {
            const int x = g.X(t);
            ::MoveToEx(dc, x, m_yRows, nullptr);
            ::LineTo(dc, x, m_cyClips);
        }
        ::SelectObject(dc, old);
        ::DeleteObject(pen);
    }

    HGDIOBJ oldFont = ::SelectObject(dc, StandardFont());
    const CMarkerMap* markers = song->GetMarkerMap();
    if (markers && markers->GetLength() > 0)
    {
        const int yM = std::max<int>(V / 2, upd.top);
        const COLORREF colour = GetElementColor(19);
        ::SetTextColor(dc, colour);
        // The marker found for the left edge may lie before it and is then skipped. Stopping at
        // the first marker beyond the right edge relies on the markers being in time order.
        for (int i = markers->IndexForTime(m_tLeft); i < markers->GetLength(); ++i)
        {
            const long tm = markers->GetTickTime(markers->GetAt(i));
            if (tm > tRight)
                break;
            if (tm < m_tLeft)
                continue;
            const int x = g.X(tm);
            ClipsFillSolid(dc, x, V / 4, x + U, 3 * V / 4, colour);
            ::SetBkColor(dc, ::GetSysColor(COLOR_BTNFACE));
            const char* name = markers->GetAt(i).GetName();
            ::TextOutA(dc, x + 5 * U / 4, 1, name, lstrlenA(name));
            ClipsFillSolid(dc, x, yM, x + 1, upd.bottom, colour);
        }
        ::SetTextColor(dc, ::GetSysColor(COLOR_BTNTEXT));
    }

    RECT rulerBand = {0, V, m_cxClips, 2 * V};
    RECT meet = {};
    if (::IntersectRect(&meet, &rulerBand, &upd))
    {
        ::SetBkColor(dc, ::GetSysColor(COLOR_BTNFACE));
        ::SetTextColor(dc, ::GetSysColor(COLOR_BTNTEXT));
        SIZE w0 = {};
        ::GetTextExtentPoint32A(dc, "0000", 4, &w0);
        int pxBar = g.AbsX(4L * m_nPPQ);
        // Zoomed far out, a measure can shrink to zero pixels; the label step is worked out from a
        // width of at least 1.
        if (pxBar <= 0)
            pxBar = 1;
        const int step = RulerLabelStep(w0.cx, pxBar);
        int m = RulerFirstLabel(meter->Tick2Meas(m_tLeft), step);
        long t = meter->Mbt2Tick(m, 1, 0);
        HPEN shadow = ::CreatePen(PS_SOLID, 1, ::GetSysColor(COLOR_BTNSHADOW));
        if (m >= 0 && t >= 0)
        {
            while (t < tRight)
            {
                const int next = m + step;
                const long t2 = meter->Mbt2Tick(next, 1, 0);
                RECT cell = {g.X(t), V, g.X(t2), 2 * V};
                if (step > 1)
                {
                    HGDIOBJ old = ::SelectObject(dc, shadow);
                    // Measures between two labels get a short line in the lower half of the ruler.
                    // With a step of 4 and a label at 8, these are 9, 10 and 11, and the next
                    // label is 12.
                    for (int k = m + 1; k < next; ++k)
                    {
                        const int xk = g.X(meter->Mbt2Tick(k, 1, 0));
                        ::MoveToEx(dc, xk, V + V / 2, nullptr);
                        ::LineTo(dc, xk, 2 * V);
                    }
                    ::SelectObject(dc, old);
                }
                char number[16];
                wsprintfA(number, "%d", m);
                ::TextOutA(dc, cell.left, V, number, lstrlenA(number));
                Draw3dRectOutset(dc, cell);
                // If the next label does not lie later in time, the loop would never reach the
                // right edge, so it ends here.
                if (t2 <= t)
                    break;
                t = t2;
                m = next;
            }
        }
        ::DeleteObject(shadow);
        if (selection && m_nDragMode != CLIPDRAG_RULER)
        {
            // Both ends are limited to the visible span. A selection wholly outside it gives a
            // left edge that is not below the right one, and nothing is inverted.
            RECT range = {g.X(std::max(selection->GetFrom(), m_tLeft)), V,
                          g.X(std::min(selection->GetThru(), tRight)), 2 * V};
            if (range.left < range.right)
                ::InvertRect(dc, &range);
        }
    }

    // Rows.
    const int first = std::max(0, (static_cast<int>(upd.top) - m_yRows) / H);
    // This rounds up so that a partly exposed row is included. With rows 16 high, an update ending
    // 40 pixels below m_yRows gives (16 + 40 - 1) / 16 = 3.
    const int last = (H + static_cast<int>(upd.bottom) - m_yRows - 1) / H;
    // The offsets tie the checker patterns and the gap dots to song time and track rather than to
    // the pane, so newly exposed parts line up with what is already on screen after scrolling.
    const int ox = g.AbsX(m_tLeft);
    const int oy = H * m_nTopTrack + m_yRows;
    {
        // Both dimmers live in this inner block and are destroyed before the font is restored and
        // the Now line is drawn.
        CCheckerDimmer dense(dc, 4 * U, std::min(H, 256), ox, oy, CCheckerDimmer::eCheckerboard);
        CCheckerDimmer sparse(dc, 30, std::min(H, 258), ox, oy, CCheckerDimmer::eSparse);
        const long from = selection ? selection->GetFrom() : 0;
        // Without a selection the range runs from 0 to -1 and is thus empty, which keeps the
        // uncovered set below empty too.
        const long thru = selection ? selection->GetThru() : -1;
        const long halfConst = meter->GetTicksPerMeasure(1) / 2;
        const long margin = song->GetPPQ() / 5;
        const bool manyMeters = meter->GetLength() >= 2;
        // With a single meter every measure is equally long, so half a measure is worked out once;
        // with more meters it depends on the time asked for.
        auto half = [&](long t) { return manyMeters ? meter->GetTicksPerMeasure(t) / 2 : halfConst; };
        HBRUSH rules = ::CreateSolidBrush(GetElementColor(2));
        for (int k = first; k <= last; ++k)
        {
            const int n = m_nTopTrack + k;
            // Track numbers end at 255, so rows below that stay empty.
            if (n > 255)
                break;
            CTrack* track = ClipsSongTrack(n);
            if (!track)
                continue;
            const bool rowSel = selection && selection->CheckTrackSelected(n, 0);
            // This starts as the whole selected range, and each clip visited cuts its own span
            // out. What is left are the selected stretches of empty track, drawn after the clips.
            CRangeSet uncovered;
            if (thru >= from)
                uncovered.Include(from, thru + 1);
            long prevEnd = 0;
            const CStreamPtrArray* streams = track->GetStreams();
            for (int i = 0; i < streams->GetCount(); ++i)
            {
                CStream* s = streams->GetAt(i);
                if (!s || s->GetLength() == 0)
                    continue;
                const long start = s->GetStartTime();
                const long end = s->GetEndTime();
                // Clips outside the visible span are cut out too and still move prevEnd on, so
                // this comes before the visibility test.
                uncovered.Exclude(start, end + 1);
                // Gap dots in the middle of each measure of the empty stretch.
                const long gapFrom = prevEnd > 0 ? prevEnd : m_tLeft;
                if (start >= m_tLeft && tRight >= gapFrom)
                {
                    int y = H / 2 + H * k + m_yRows;
                    // Dots sit on even positions counted from the scrolled origin, as px does
                    // below, which keeps them in step with each other at any scroll position.
                    y += (y + oy) % 2;
                    const long limit = std::min(tRight, start);
                    const int xs0 = g.X(std::max(from, m_tLeft));
                    const int xs1 = g.X(std::min(thru, tRight));
                    // In 4/4 at 480 ticks per quarter note a measure has 1920 ticks, so the dots
                    // fall at 960, 2880, 4800 and so on.
                    long t = meter->Mbt2Tick(meter->Tick2Meas(gapFrom), 1, 0) + half(gapFrom);
                    while (t < limit)
                    {
                        // A dot must keep more than a fifth of a quarter note away from the clips
                        // on both sides, which is 96 ticks at 480 per quarter note.
                        if (prevEnd + margin < t && t < start - margin)
                        {
                            int px = g.X(t);
                            px += (px + ox) % 2;
                            // Inside the selected range of a selected row the dot is black and one
                            // pixel wide; elsewhere it is two pixels wide in the colour of the
                            // rules.
                            if (rowSel && xs0 < px && px < xs1)
                            {
                                RECT dot = {px, y, px + 1, y + 2};
                                ::FillRect(dc, &dot, static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
                            }
                            else
                            {
                                RECT dot = {px, y, px + 2, y + 2};
                                ::FillRect(dc, &dot, rules);
                            }
                        }
                        const long next = meter->TickNextMeas(t);
                        const long stepped = next + half(next);
                        // Guards against an endless loop if the step to the next measure does not
                        // move forward.
                        if (stepped <= t)
                            break;
                        t = stepped;
                    }
                }
                // Clips may overlap, so a short clip inside a longer one must not pull the end
                // back and open a gap where the longer one still runs.
                prevEnd = std::max(prevEnd, end);
                if (end >= m_tLeft && start <= tRight)
                {
                    const bool audioPort = track->GetPort() < 0;
                    const bool sel = rowSel && selection->IsStreamSelected(s);
                    const bool whole = sel && selection->IsWholeStreamSelected(s, 1);
                    const bool exact = selection && selection->IsStreamTimeRangeSelected(s);
                    const uint32_t own = s->GetColor();
                    // A stored colour of 0xFFFFFFFF means the clip has none of its own; the
                    // default then depends on whether the track is on an audio port.
                    const COLORREF clipColour = own == 0xFFFFFFFFu ? GetElementColor(audioPort ? 18 : 17) : own;
                    // A wholly selected clip swaps its fill and ink colours, and the contents,
                    // name and link marks drawn below follow from these two.
                    const COLORREF fill = whole ? GetElementColor(1) : clipColour;
                    const COLORREF ink = whole ? clipColour : GetElementColor(1);
                    ::SetBkColor(dc, fill);
                    ::SetTextColor(dc, ink);
                    RECT r = {};
                    GetClipRect(s, &r);
                    ::ExtTextOutA(dc, r.left + 1, r.top, ETO_OPAQUE | ETO_CLIPPED, &r, "", 0, nullptr);
                    // The contents come before the name, whose opaque box would otherwise be
                    // painted over.
                    if (m_bDrawClipContents)
                        DrawClipContents(dc, s, &r);
                    if (s->IsLinked())
                    {
                        HPEN dot = ::CreatePen(PS_DOT, 0, ink);
                        HGDIOBJ oldPen = ::SelectObject(dc, dot);
                        HGDIOBJ oldBrush = ::SelectObject(dc, ::GetStockObject(HOLLOW_BRUSH));
                        ::Rectangle(dc, r.left + 1, r.top + 1, r.right - 1, r.bottom - 1);
                        ::SelectObject(dc, oldBrush);
                        ::SelectObject(dc, oldPen);
                        ::DeleteObject(dot);
                        static const POINT corner[6] = {{1, 1}, {2, 1}, {3, 1}, {1, 2}, {2, 2}, {1, 3}};
                        for (const POINT& p : corner)
                            ::SetPixel(dc, r.left + p.x, r.top + p.y, ink);
                    }
                    if (m_bDrawClipNames)
                        DrawClipName(dc, s->GetName(), &r, 4);
                    // A clip selected whole and over its exact time range already shows this by
                    // its swapped colours. Any other selected clip gets a checker over the
                    // selected part, dense when its time range is selected and sparse otherwise,
                    // kept inside the clip's edges.
                    if (sel && !(whole && exact))
                    {
                        RECT d = {std::max<long>(r.left + 1, g.X(std::max(from, m_tLeft))), r.top + 1,
                                  std::min<long>(r.right - 1, g.X(std::min(thru, tRight))), r.bottom - 1};
                        ::SetBkColor(dc, fill);
                        if (d.left < d.right)
                            (exact ? dense : sparse).Draw(dc, d);
                    }
                    // The raised edge is drawn after the contents, name and checker so that none
                    // of them covers it.
                    Draw3dRectOutset(dc, r);
                }
                // The test stands at the end so that the gap before the first clip beyond the
                // right edge still gets its dots. It relies on clips being in order of start time;
                // later ones could not be seen anyway.
                if (start >= tRight)
                    break;
            }
            if (rowSel)
            {
                ::SetBkColor(dc, GetElementColor(0));
                const long top = g.RowTop(n);
                for (int i = 0; i < uncovered.GetCount(); ++i)
                {
                    const auto* range = uncovered.GetAt(i);
                    RECT d = {std::max<long>(g.X(range->from), client.left), top,
                              std::min<long>(g.X(range->to), client.right), top + H};
                    if (d.left < d.right)
                        dense.Draw(dc, d);
                }
            }
        }
        ::DeleteObject(rules);
    }
    ::SelectObject(dc, oldFont);
    // Drawn after everything else, because the line is an inversion and anything painted over it
    // would spoil its later removal by a second inversion.
    if (m_tNow >= m_tLeft)
        DrawNowLine(dc, m_tNow);
}

void CTrackView::DrawClipName(HDC dc, const char* name, const RECT* clip, int dx)
{
    if (!name || !*name)
        return;
    SIZE size = {};
    const int length = lstrlenA(name);
    ::GetTextExtentPoint32A(dc, name, length, &size);
    // The opaque box is just wide enough for the text and one extra pixel and ends at the clip's
    // right edge, so the rest of the clip's contents stay visible. The colours are those the
    // caller has set.
    RECT r = {clip->left + dx, clip->top, std::min<long>(clip->right, clip->left + dx + size.cx + 1), clip->bottom};
    if (r.left < r.right)
        ::ExtTextOutA(dc, clip->left + dx + 1, clip->top, ETO_OPAQUE | ETO_CLIPPED, &r, name, length, nullptr);
}

void CTrackView::DrawClipContents(HDC dc, CStream* s, const RECT* clip)
{
    if (!s->GetLength() || !CurrentSeq)
        return;
    const ClipsGeometry g = Geometry();
    // The marks are opaque fills in the background colour, so that colour is set to the current
    // text colour. The caller must therefore have chosen the clip's ink before the call.
    const COLORREF oldBk = ::SetBkColor(dc, ::GetTextColor(dc));
    RECT inner = {clip->left + 2, clip->top + 2, clip->right - 2, clip->bottom - 2};
    const int h = inner.bottom - inner.top + 1;
    const CTempoMap* tempo = CurrentSeq->GetTempoMap();
    const long rate = CAudTransport::GetSampleRate();
    const long tRight = g.RightTime();
    const long sLeft = tempo->Tick2Sample(m_tLeft, rate);
    const long sRight = tempo->Tick2Sample(tRight, rate);
    // A clip with audio is scanned from its first event, since a long wave may begin far to the
    // left. Other clips start m_nScanBack quarter notes before the left edge, so notes that began
    // earlier but still sound can show: a value of 4 at 480 ticks goes back 1920 ticks.
    int i = s->GetAudEventCount() >= 1
                ? 0
                : s->IndexForTimeGE(std::max(0L, m_tLeft - static_cast<long>(m_nScanBack) * CurrentSeq->GetPPQ()));
    // INT_MAX matches no drawable column, so the first note and the first mark count as being in a
    // new one.
    long lastNoteX = INT_MAX;
    long lastMarkX = INT_MAX;
    RECT r = {0, 0, 0, 0};
    for (; i < s->GetLength(); ++i)
    {
        long t = 0;
        const CEvent& e = s->GetRefAt(i, &t);
        const long x = g.X(t);
        // Events are in time order, so nothing after this one can be visible.
        if (x > m_cxClips)
            break;
        const int kind = static_cast<int>(e.GetType());
        if (kind == CEvent::Wave)
        {
            // Drawing waves can take long, so playback is given data between them while the song
            // runs.
            if (g_bPlaying && m_bDrawPlayingAudio)
                CAudTransport::PumpData();
            long s0 = 0, s1 = 0;
            s->GetRefAtSamples(i, &s0, &s1);
            // Samples before time zero are cut off for the width and the visible range, while
            // DrawWavePicture still receives the uncut start s0.
            const long c0 = std::max(0L, s0), c1 = std::max(0L, s1);
            // The width of the whole wave is taken from absolute positions, so it does not change
            // with scrolling or with how much of the wave is visible.
            const int cxWhole = g.AbsX(tempo->Sample2Tick(c1, rate)) - g.AbsX(tempo->Sample2Tick(c0, rate));
            if (cxWhole != 0 && e.GetAudEvent())
            {
                const long vs = std::max(c0, sLeft), ve = std::min(c1, sRight);
                RECT wave = {g.X(tempo->Sample2Tick(vs, rate)), clip->top + 1, g.X(tempo->Sample2Tick(ve, rate)),
                             clip->bottom - 1};
                DrawWavePicture(dc, &wave, s0, e.GetAudEvent(), cxWhole, vs, ve);
            }
            continue;
        }
        // Only the first mark in a pixel column sets the rectangle, which spares dense controller
        // data from being measured again and again. With h at 32, a value of 64 out of 128 gives a
        // bar 16 pixels high.
        auto bar = [&](int value, int scale) {
            if (lastMarkX != x)
            {
                r = {x, inner.bottom - ::MulDiv(h, value, scale), x + 1, inner.bottom};
                lastMarkX = x;
            }
        };
        switch (kind)
        {
        case 0x90:
        {
            // The key sets the height: with h at 32, key 64 lies 16 pixels above the bottom. The
            // line is one pixel thick and at least one pixel long, however short the note.
            r.top = inner.bottom - ::MulDiv(h, e.GetKey(), 128);
            r.bottom = r.top + 1;
            const long xe = g.X(t + e.GetDur());
            if (x != xe || lastNoteX != x)
            {
                r.left = x;
                r.right = std::max(x + 1, xe);
                lastNoteX = x;
            }
            break;
        }
        case 0xA0:
        case 0xD0: bar(e.GetPressure(), 128); break;
        case 0xB0:
        {
            const int number = e.GetCtrlNum();
            // These four controllers get a bar of a quarter of the height whatever their value;
            // the others show their value.
            if (number != 0 && number != 32 && number != 64 && number != 65)
                bar(e.GetCtrlVal() & 0x7F, 128);
            else if (lastMarkX != x)
            {
                r = {x, inner.bottom - h / 4, x + 1, inner.bottom};
                lastMarkX = x;
            }
            break;
        }
        case 0xE0:
            if (lastMarkX != x)
            {
                const int mid = inner.top + h / 2;
                // The bend is measured from its centre: a wheel of 8192 gives 0 and a bar up to
                // the middle, 16383 one almost to the top, and 0 one of next to no height.
                const int v = e.GetWheel() - 8192;
                r = {x, mid - ::MulDiv(h / 2, v, 8192), x + 1, inner.bottom};
                lastMarkX = x;
            }
            break;
        default:
            if (lastMarkX != x)
            {
                r = {x, inner.bottom - h / 4, x + 1, inner.bottom};
                lastMarkX = x;
            }
            break;
        }
        // Skips the output while no rectangle has been set yet and for marks wholly to the left of
        // the pane.
        if (r.right > 0)
            ::ExtTextOutA(dc, r.left, r.top, ETO_OPAQUE, &r, "", 0, nullptr);
    }
    ::SetBkColor(dc, oldBk);
}

void CTrackView::DrawNowLine(HDC dc, long t)
{
    const int x = XOfTime(t);
    RECT client = {};
    ::GetClientRect(m_hwndClips, &client);
    // Inverting the pixels means that a second call with the same time removes the line again.
    // ShowNow depends on this, so calls have to stay paired.
    const int oldRop = ::SetROP2(dc, R2_NOT);
    ::MoveToEx(dc, x, m_yRows, nullptr);
    ::LineTo(dc, x, client.bottom);
    ::SetROP2(dc, oldRop);
}

void CTrackView::ShowNow(long t)
{
    const long visible = Geometry().Ticks(m_cxClips);
    if (m_hwndClips && m_tLeft <= t && t < m_tLeft + visible)
    {
        // While the time stays within the same pixel column nothing is drawn, which avoids flicker
        // during playback.
        if (XOfTime(m_tNow) != XOfTime(t))
        {
            HDC dc = ::GetDC(m_hwndClips);
            // The old line is inverted away only if it was in view; otherwise this would draw a
            // stray line instead of removing one.
            if (m_tNow >= m_tLeft && m_tNow < m_tLeft + visible)
                DrawNowLine(dc, m_tNow);
            DrawNowLine(dc, t);
            ::ReleaseDC(m_hwndClips, dc);
        }
    }
    else if (!(::GetKeyState(VK_SCROLL) & 1))
    {
        m_tLeft = std::max(0L, t);
        UpdateTimeScrollBar();
        if (m_hwndClips)
            ::InvalidateRect(m_hwndClips, nullptr, TRUE);
    }
    else if (m_hwndClips && m_tNow >= m_tLeft && m_tNow < m_tLeft + visible)
    {
        // With Scroll Lock on the pane stays where it is, so the old line is just removed and no
        // new one is drawn.
        HDC dc = ::GetDC(m_hwndClips);
        DrawNowLine(dc, m_tNow);
        ::ReleaseDC(m_hwndClips, dc);
    }
    // This comes last because the old time is needed above to remove the old line. A repaint
    // requested above arrives later as a message and then sees the new time.
    m_tNow = t;
}

void CTrackView::InvalidateClip(CStream* s)
{
    if (!m_hwndClips || !s)
        return;
    RECT r = {};
    GetClipRect(s, &r);
    ::InvalidateRect(m_hwndClips, &r, TRUE);
}

void CTrackView::InvalidateRuler()
{
    if (!m_hwndClips)
        return;
    RECT client = {};
    ::GetClientRect(m_hwndClips, &client);
    // The ruler is the second header row, from one to two vertical units; the marker strip above
    // it is left alone.
    client.top = TrackUnitY();
    client.bottom = 2 * TrackUnitY();
    ::InvalidateRect(m_hwndClips, &client, TRUE);
}

namespace {

// The selection's tracks and clips, each invalidated where it shows.
class SelectionInvalidator : public IForEachTrack, public IForEachStream
{
public:
    SelectionInvalidator(CTrackView* view, long from, long thru) : m_view(view), m_from(from), m_thru(thru) {}

    int Visit(CSelection*, CTrack* track) override
    {
        const int n = track->GetTrackNumber();
        // Rows scrolled off the top are skipped; those below the pane need no test, since an area
        // outside the window has no effect.
        if (n >= m_view->m_nTopTrack)
        {
            const ClipsGeometry g = m_view->Geometry();
            // One extra pixel on each side covers rounding at the edges of the selection. The
            // background is not erased for these areas.
            RECT row = {g.X(std::max(m_from, m_view->m_tLeft)) - 1, g.RowTop(n),
                        g.X(std::min(m_thru, g.RightTime())) + 1, g.RowTop(n) + g.rowHeight};
            ::InvalidateRect(m_view->m_hwndClips, &row, FALSE);
        }
        return 0;
    }
    int Visit(CSelection*, CStream* stream) override
    {
        m_view->InvalidateClip(stream);
        return 0;
    }

private:
    CTrackView* m_view;
    long m_from;
    long m_thru;
};

} // namespace

void CTrackView::InvalidateSelection()
{
    // The ruler here and the number column at the end are refreshed even without a selection, so
    // that one just cleared disappears from them as well.
    InvalidateRuler();
    CTrkEvtSelection* selection = FindAppSelection();
    if (selection && m_hwndClips)
    {
        SelectionInvalidator visit(this, selection->GetFrom(), selection->GetThru());
        if (selection->ForEachTrack(&visit))
            selection->ForEachStream(&visit, 0);
    }
    InvalidateNumberColumn();
}

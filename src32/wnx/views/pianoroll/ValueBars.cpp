// The controller pane's bars: the value an event shows, the rectangle of
// its bar, hit testing of bars, their redrawing and the value read-out.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "seqeng/model/song/Seq.h"
#include "seqeng/model/streams/Stream.h"
#include "seqeng/model/tracks/Track.h"
#include "src32/wnx/shell/program/DisplayObjects.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"
#include "src32/wnx/shell/values/ValueKinds.h"
#include "src32/wnx/views/pianoroll/NoteView.h"

namespace {

const int kValueBarsWheelKind = 1;
const int kValueBarsWheelCentre = 8192;

// The last value read-out any piano roll showed; the same pair is not
// drawn again.
long g_lastValueTick = -1;
// The starting tick of -1 can't match a real request, because ShowValueReadout raises negative
// ticks to 0, so the first read-out gets past the comparison.
int g_lastValue = -1 - 16384;

// Gives 0 for a null window. A client rectangle starts at 0, so its bottom is its height.
int clientHeight(HWND window)
{
    RECT client = {};
    if (window)
        ::GetClientRect(window, &client);
    return client.bottom;
}

} // namespace

// Built afresh on each call, so bars follow the pane's current height, scroll position and scale
// without any cached geometry to refresh.
ValueGeometry CNoteView::ValueAxis() const
{
    ValueGeometry g;
    g.topValue = m_nCtrlTopValue;
    g.scale = std::max(m_nCtrlScale, 1);
    g.maxValue = GetControllerMax();
    g.paneHeight = clientHeight(m_hwndCtrl);
    return g;
}

// The pane's kind picks the getter, and kinds from 3 up read the controller value. A rejected
// event leaves *value at 0.
bool CNoteView::GetControllerValue(const CEvent& e, int* value) const
{
    *value = 0;
    if (!IsControllerEvent(e))
        return false;
    switch (m_nCtrlKind)
    {
    case 0: *value = e.GetVel(); break;
    case 1: *value = e.GetWheel(); break;
    case 2: *value = e.GetPressure(); break;
    default: *value = e.GetCtrlVal(); break;
    }
    return true;
}

// An event the pane doesn't show gives an empty rectangle, which InvalidateValueBar tests for. The
// index must be valid for the stream.
RECT CNoteView::GetValueBarRect(CStream* stream, int index) const
{
    RECT r = {};
    int value = 0;
    const CEvent e = stream->GetAt(index);
    if (!GetControllerValue(e, &value))
        return r;
    const ValueBarRows rows = ValueBarRowsFor(ValueAxis(), value, m_nCtrlKind == kValueBarsWheelKind);
    r.left = TickToX(e.GetTime());
    r.right = r.left + 2;
    r.top = rows.top;
    r.bottom = rows.bottom;
    return r;
}

void CNoteView::InvalidateValueBar(CStream* stream, int index, bool alsoNote)
{
    if (m_hwndCtrl)
    {
        const RECT r = GetValueBarRect(stream, index);
        if (!::IsRectEmpty(&r))
        {
            // The dot of a value at its base reaches two pixels around it.
            RECT around = {r.left - 2, r.top - 2, r.right + 2, r.bottom + 2};
            ::InvalidateRect(m_hwndCtrl, &around, TRUE);
        }
    }
    // In kind 0 the bar is a note's velocity, so the note itself can be redrawn too, even when
    // there is no controller pane.
    if (alsoNote && m_nCtrlKind == 0 && stream->GetAt(index).GetType() == CEvent::Note)
        InvalidateNote(stream, index, false);
}

// The tick under x is filled in even on a miss or without a track. Where bars overlap, the first
// match in stream order, then event order, wins.
bool CNoteView::HitTestValueBar(HWND window, int x, int y, CStream** stream, int* index, long* tick)
{
    *stream = nullptr;
    *index = -1;
    if (tick)
        *tick = XToTick(x);
    if (!m_pTrack)
        return false;
    RECT client;
    ::GetClientRect(window, &client);
    const long tickRight = XToTick(client.right);
    const POINT p = {x, y};
    CStreamPtrArray* streams = m_pTrack->GetStreams();
    for (int s = 0; s < streams->GetCount(); ++s)
    {
        CStream* each = streams->GetAt(s);
        for (int i = std::max(0, each->IndexForTimeGE(m_tickLeft)); i < each->GetLength(); ++i)
        {
            const CEvent e = each->GetAt(i);
            // Leaving the loop here, rather than skipping the event, relies on the stream being in
            // time order.
            if (e.GetTime() >= tickRight)
                break;
            if (!IsControllerEvent(e))
                continue;
            const RECT bar = GetValueBarRect(each, i);
            // PtInRect leaves out the right and bottom edges, so a bar starting at x 100 is hit at
            // 100 and 101.
            if (::PtInRect(&bar, p))
            {
                *stream = each;
                *index = i;
                return true;
            }
        }
    }
    return false;
}

void CNoteView::ShowValueReadout(long tick, int value)
{
    if (tick < 0)
        tick = 0;
    // The wheel is shown relative to its centre: 8192 reads 0 and 10000 reads 1808.
    if (m_nCtrlKind == kValueBarsWheelKind)
        value -= kValueBarsWheelCentre;
    // Compared after clamping and centring, so ticks -5 and 0 with the same value count as one
    // read-out.
    if (tick == g_lastValueTick && value == g_lastValue)
        return;
    g_lastValueTick = tick;
    g_lastValue = value;
    if (!m_hwndRuler || !CurrentSeq)
        return;
    char time[ValueTextSize] = "";
    FormatValue(&tick, Time, time, 0, sizeof time);
    char text[128];
    std::snprintf(text, sizeof text, "%s   %d", time, value);
    drawReadout(text, 45);
}

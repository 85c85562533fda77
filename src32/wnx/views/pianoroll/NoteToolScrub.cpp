/*
 * Lets the user hear notes by dragging a vertical line over them. A press takes the track's output
 * route and the mouse capture, and each move passes the old and new line positions to step, which
 * redraws the line and sends a note on or off where the line entered or left a note. The sounding
 * notes are kept in a list, so a release, a cancel or the tool's destruction can silence them.
 */
#include <algorithm>
#include <climits>

#include "seqeng/model/streams/Stream.h"
#include "seqeng/model/tracks/Track.h"
#include "seqeng/realtime/ports/TheOutPorts.h"
#include "src32/wnx/views/pianoroll/NoteTools.h"
#include "src32/wnx/views/pianoroll/NoteView.h"

CNoteToolScrub::~CNoteToolScrub()
{
    // The view replaces or deletes the tool mid-drag (another tool, the
    // view or the song closing): nothing it sounds may go on sounding.
    stopAll();
}

void CNoteToolScrub::OnMouseDown(HWND window, int doubleClick, int x, int, UINT)
{
    CNoteView* view = GetNoteViewFromWindow(window);
    if (doubleClick || !view)
        return;
    if (CTrack* track = view->m_pTrack)
    {
        // The route is fixed at the press so that each note off follows its note on, even if the
        // track's settings change during the drag.
        m_port = track->GetPort();
        m_channel = track->GetChan();
        m_keyOffset = track->GetKeyPlus();
        m_velOffset = track->GetVelPlus();
    }
    step(window, view, kNoLine, x);
    m_xLine = x;
    ::SetCapture(window);
}

void CNoteToolScrub::OnMouseMove(HWND window, int x, int y, UINT)
{
    SetCursor();
    CNoteView* view = GetNoteViewFromWindow(window);
    if (!view)
        return;
    if (::GetCapture() != window || m_xLine == kNoLine)
    {
        view->ShowNoteReadout(view->XToTick(x), view->YToKey(y), false);
        return;
    }
    // With the capture held, x goes negative once the pointer leaves the pane on the left.
    x = std::max(x, 0);
    if (x != m_xLine)
    {
        step(window, view, m_xLine, x);
        m_xLine = x;
    }
}

void CNoteToolScrub::OnMouseUp(HWND window, int, int, UINT)
{
    if (m_xLine == kNoLine)
        return;
    const int old = m_xLine;
    // Cleared before the capture is released, so a nested call made by the loss of capture returns
    // at the test above.
    m_xLine = kNoLine;
    if (CNoteView* view = GetNoteViewFromWindow(window))
        step(window, view, old, kNoLine);
    // Whatever the walk did not reach (the track changed meanwhile) stops
    // too.
    stopAll();
    if (::GetCapture() == window)
        ::ReleaseCapture();
}

void CNoteToolScrub::OnCancelMode(HWND window)
{
    OnMouseUp(window, 0, 0, kNoteGestureCancel);
}

void CNoteToolScrub::send(const CEvent& note, bool on)
{
    if (m_port < 0)
        return;
    CEvent message = note;
    if (!on)
        message.SetVel(0);
    CTheOutPorts::RenderMidiEvent(m_port, m_channel, message, m_keyOffset, m_velOffset);
    if (on)
    {
        m_sounding.push_back(note);
        return;
    }
    // Notes are matched by key and channel only, and one entry goes per note off, so stopAll's
    // loop shrinks the list.
    auto same = [&](const CEvent& e) { return e.GetKey() == note.GetKey() && e.GetMidiChan() == note.GetMidiChan(); };
    auto found = std::find_if(m_sounding.begin(), m_sounding.end(), same);
    if (found != m_sounding.end())
        m_sounding.erase(found);
}

void CNoteToolScrub::stopAll()
{
    while (!m_sounding.empty())
        send(m_sounding.back(), false);
}

void CNoteToolScrub::step(HWND window, CNoteView* view, int oldX, int newX)
{
    if (HDC dc = ::GetDC(window))
    {
        RECT client;
        ::GetClientRect(window, &client);
        // Inverting erases the old line and draws the new one in one pass. Equal positions would
        // cancel out, so OnMouseMove steps only when x changes.
        const int oldRop = ::SetROP2(dc, R2_NOT);
        for (int x : {oldX, newX})
            if (x != kNoLine)
            {
                ::MoveToEx(dc, x, 0, nullptr);
                ::LineTo(dc, x, client.bottom);
            }
        ::SetROP2(dc, oldRop);
        ::ReleaseDC(window, dc);
    }
    CTrack* track = view->m_pTrack;
    if (!track)
        return;
    // No line becomes LONG_MAX, a tick before no note's end, so a press only starts notes and a
    // release only stops them.
    const long oldTick = oldX == kNoLine ? LONG_MAX : view->XToTick(oldX);
    const long newTick = newX == kNoLine ? LONG_MAX : view->XToTick(newX);
    const long span = static_cast<long>(view->m_nPPQ) * view->m_nScanBack;
    const long limit = view->TickRight() + span;
    CStreamPtrArray* streams = track->GetStreams();
    for (int s = 0; s < streams->GetCount(); ++s)
    {
        CStream* stream = streams->GetAt(s);
        for (int i = std::max(0, stream->IndexForTimeGE(view->ScanBackStart())); i < stream->GetLength(); ++i)
        {
            const CEvent e = stream->GetAt(i);
            const long start = e.GetTime();
            if (start > limit)
                break;
            if (e.GetType() != CEvent::Note)
                continue;
            const long end = start + view->DisplayLength(e.GetDur());
            if (end > limit)
                continue;
            // The end is exclusive: a note at 480 with length 240 stops when the line goes from
            // 700 to 720.
            const bool wasInside = start <= oldTick && oldTick < end;
            const bool isInside = start <= newTick && newTick < end;
            if (isInside && !wasInside)
                send(e, true);
            else if (wasInside && !isInside)
                send(e, false);
        }
    }
}

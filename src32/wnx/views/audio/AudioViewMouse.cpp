// The audio view's own mouse gestures in the wave pane: the hit test of
// clips, renaming a clip in place from its label, and turning a clip's
// volume knob. While the knob turns the pointer is hidden and confined to
// one column; whatever ends the gesture (release, cancel, a capture taken
// away, the view's destruction) shows and frees it again.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "audio/engine/clips/AudEvent.h"
#include "seqeng/model/events/Event.h"
#include "seqeng/model/streams/Stream.h"
#include "seqeng/realtime/transport/Transport.h"
#include "src32/wnx/edit/actions/EventActions.h"
#include "src32/wnx/shell/program/DisplayObjects.h"
#include "src32/wnx/shell/ui/InPlaceEditor.h"
#include "src32/wnx/shell/values/ValueKind.h"
#include "src32/wnx/views/audio/AudioView.h"
#include "src32/wnx/views/audio/AudioViewIds.h"
#include "src32/wnx/views/audio/AudioViewSupport.h"
#include "src32/wnx/views/audio/tools/AudioTool.h"
#include "src32/wnx/views/audio/tools/AudioToolLine.h"
#include "src32/wnx/views/audio/tools/AudioToolSelect.h"
#include "src32/wnx/views/audio/params/AudioEventParams.h"
#include "src32/wnx/views/audio/params/AudioEventParamsIds.h"
#include "seqeng/model/maps/TempoMap.h"
#include "seqeng/model/song/Seq.h"
#include "seqeng/model/tracks/Track.h"
#include "src32/wnx/shell/menuhelp/MenuState.h"
#include "src32/wnx/shell/program/FrameHandles.h"
#include "src32/wnx/shell/values/ValueKinds.h"
#include "util/module/MulDiv32.h"

// Pixel rectangle of a clip, cut to the pane enlarged by its own size on every side. In an 800
// pixel wide pane the limits are -800 and 1600, so a clip from -50000 to 100000 yields just these.
// Edges far outside thus stay out of sight without huge coordinates. A clip wholly beyond the
// limits gives an inverted, empty rectangle.
RECT CAudioView::GetEventRect(int row, long start, long end) const
{
    RECT r = {};
    ::GetClientRect(m_wave, &r);
    const int w = r.right - r.left, h = r.bottom - r.top;
    ::InflateRect(&r, w, h);
    const int left = m_time.UnitToPixel(start), right = m_time.UnitToPixel(end);
    const int top = m_rows.UnitToPixel(static_cast<long>(row) * kRowUnits);
    const int bottom = m_rows.UnitToPixel(static_cast<long>(row + 1) * kRowUnits);
    if (left >= r.left)
        r.left = left;
    if (right <= r.right)
        r.right = right;
    if (top >= r.top)
        r.top = top;
    if (bottom <= r.bottom)
        r.bottom = bottom;
    return r;
}

// Fills m_hit for a point in the wave pane and returns whether a clip lies there. The old hit is
// forgotten first, so after a miss m_hit is empty. The row list has to be current, because the
// clip pointers in it are followed.
bool CAudioView::HitTest(int x, int y)
{
    m_hit = AudioHit();
    const long sample = m_time.PixelToUnit(x);
    const long row = m_rows.PixelToUnit(y) / kRowUnits;
    if (row < 0 || row >= static_cast<long>(m_rowList.size()))
        return false;
    const std::vector<AudioRowClip>& clips = m_rowList[row].clips;
    // Runs backwards, so where clips overlap the last one in the row's list wins.
    for (size_t i = clips.size(); i-- > 0;)
    {
        const AudioRowClip& c = clips[i];
        if (c.start > sample)
            continue;
        const long end = c.start + c.clip->GetDuration();
        // The end is exclusive: a clip at 1000 with duration 500 is hit at 1499 but not at 1500. A
        // clip of zero duration can't be hit.
        if (sample >= end)
            continue;
        m_hit.hit = true;
        m_hit.row = static_cast<int>(row);
        m_hit.clip = c;
        m_hit.rect = GetEventRect(static_cast<int>(row), c.start, end);
        break;
    }
    if (!m_hit.hit)
        return false;
    const RECT& r = m_hit.rect;
    // Total height of all rows in pixels, computed in 64 bits because the product can exceed a
    // long.
    const long long total = static_cast<long long>(m_rows.Extent()) * m_rows.Num() / m_rows.Den();
    // The border of 4 pixels is dropped when the rows are at their minimum total height, where it
    // would take too much of a clip.
    const int margin = total > m_rows.MinTotalPixels() ? 4 : 0;
    // Both comparisons are strict. For a clip from 100 to 200 with margin 4, x from 105 to 195 is
    // inside.
    m_hit.inside = r.left + margin < x && x < r.right - margin && r.top + margin < y && y < r.bottom - margin;
    // Label in the upper left corner, knob in the lower left one. In a low clip the two can
    // overlap; OnWaveMouseDown then prefers the label.
    m_hit.onLabel = m_hit.inside && x < r.left + m_textCell.cx && y < r.top + m_textCell.cy;
    m_hit.onKnob = m_hit.inside && x < r.left + AudioViewLayout.scrollHeight &&
                   y >= r.bottom - AudioViewLayout.scrollHeight;
    return true;
}

// Has to match the knob area in HitTest. It relies on m_hit, which therefore must stay unchanged
// as long as the knob is turned.
RECT CAudioView::KnobRect() const
{
    const int side = AudioViewLayout.scrollHeight;
    return RECT{m_hit.rect.left, m_hit.rect.bottom - side, m_hit.rect.left + side, m_hit.rect.bottom};
}

// Draws a raised button with a pointer line for a value from 0 to 127. The system colour brush
// belongs to Windows and is not deleted, unlike the two pens.
void CAudioView::DrawVolumeKnob(HDC dc, const RECT& r, int value)
{
    HPEN light = ::CreatePen(PS_SOLID, 0, ::GetSysColor(COLOR_BTNHIGHLIGHT));
    HPEN shadow = ::CreatePen(PS_SOLID, 0, ::GetSysColor(COLOR_BTNSHADOW));
    HGDIOBJ oldPen = ::SelectObject(dc, ::GetStockObject(BLACK_PEN));
    HGDIOBJ oldBrush = ::SelectObject(dc, ::GetSysColorBrush(COLOR_BTNFACE));
    ::Rectangle(dc, r.left, r.top, r.right, r.bottom);
    // Arcs run counterclockwise: the light one covers the upper left half, the shadow the lower
    // right.
    const RECT in = {r.left + 2, r.top + 2, r.right - 2, r.bottom - 2};
    ::SelectObject(dc, light);
    ::Arc(dc, in.left, in.top, in.right, in.bottom, in.right, in.top, in.left, in.bottom);
    ::SelectObject(dc, shadow);
    ::Arc(dc, in.left, in.top, in.right, in.bottom, in.left, in.bottom, in.right, in.top);
    ::SelectObject(dc, ::GetStockObject(BLACK_PEN));
    const int cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
    const int length = AudioViewLayout.scrollHeight / 2 - 2;
    // The constant is 135 degrees in radians. 64 points straight up, 0 gives -135 degrees (lower
    // left) and 127 gives about 133 degrees (lower right). The sine serves x and the negated
    // cosine y, since y grows downwards.
    const double angle = (value - 64) * 2.356194490192345 / 64;
    ::MoveToEx(dc, cx, cy, nullptr);
    ::LineTo(dc, cx + static_cast<int>(std::sin(angle) * length), cy - static_cast<int>(std::cos(angle) * length));
    ::SelectObject(dc, oldBrush);
    ::SelectObject(dc, oldPen);
    ::DeleteObject(light);
    ::DeleteObject(shadow);
}

// Label and knob come before the tool, except with the line tool, which gets every press. Stale
// rows refuse the press, because HitTest would read outdated clips.
void CAudioView::OnWaveMouseDown(HWND pane, bool doubleClick, int x, int y, UINT keys)
{
    if ((keys & MK_RBUTTON) || m_rowsStale)
        return;
    m_hit = AudioHit();
    HitTest(x, y);
    // The knob drag measures from this point and puts the pointer back to it after each step.
    m_press = POINT{x, y};
    if (m_tool != AvToolLine && m_hit.onLabel)
        RenameEvent();
    else if (m_tool != AvToolLine && m_hit.onKnob)
        BeginKnobDrag(pane, x);
    else if (m_currentTool)
        m_currentTool->OnMouseDown(pane, doubleClick ? 1 : 0, x, y, keys);
}

void CAudioView::BeginKnobDrag(HWND pane, int x)
{
    POINT column = {x, 0};
    ::ClientToScreen(pane, &column);
    // One pixel wide, as the right edge is exclusive: the pointer can move up and down only.
    const RECT confine = {column.x, column.y, column.x + 1, AudioViewLayout.screenHeight};
    ::ClipCursor(&confine);
    // A hit without a stream starts at the middle value; TrackKnobDrag will show the turning but
    // store nothing.
    m_knobValue = m_hit.clip.stream ? m_hit.clip.stream->GetRefAtSamples(m_hit.clip.index, nullptr, nullptr).GetVel()
                                    : 64;
    m_knobDrag = true;
    m_knobPane = pane;
    // ShowCursor keeps a count, so the flag records that exactly one hide has to be undone by
    // RestorePointer.
    m_pointerHidden = true;
    ::ShowCursor(FALSE);
    ::SetCapture(pane);
}

// While turning, changes the value and redraws the knob. With final set, y is ignored and the
// value is written to the event as an undoable change.
void CAudioView::TrackKnobDrag(HWND pane, int y, bool final)
{
    if (!final)
    {
        // Upwards raises the value: pressed at y 100 and now at 97, 64 becomes 67.
        const int diff = m_press.y - y;
        if (diff == 0)
            return;
        m_knobValue = std::max(0, std::min(127, m_knobValue + diff));
        // Putting the pointer back lets the drag go on without reaching a screen edge. The move
        // this causes arrives with a difference of 0 and ends above.
        POINT back = m_press;
        ::ClientToScreen(pane, &back);
        ::SetCursorPos(back.x, back.y);
    }
    if (HDC dc = ::GetDC(pane))
    {
        DrawVolumeKnob(dc, KnobRect(), m_knobValue);
        ::ReleaseDC(pane, dc);
    }
    if (!final || !m_hit.clip.stream)
        return;
    // The frame's keys still work while the knob holds the mouse: the clip
    // list may have changed since the press.
    const int index = KnobClipIndex();
    // The clip is gone, so nothing is stored; the repaint removes the knob drawn over its old
    // place.
    if (index < 0)
    {
        ::InvalidateRect(pane, &m_hit.rect, FALSE);
        m_hit = AudioHit();
        return;
    }
    m_hit.clip.index = index;
    CEvent copy = m_hit.clip.stream->GetRefAtSamples(index, nullptr, nullptr);
    copy.SetVel(m_knobValue);
    // AfterOwnEdit clears m_hit and then reads its argument, so it needs a copy and not m_hit
    // itself.
    const AudioHit edited = m_hit;
    if (CModifyEvent::DoAndRecord(edited.clip.stream, edited.clip.index, edited.clip.stream, copy, m_hWnd, 1, nullptr))
        AfterOwnEdit(edited);
}

// Finds where the pressed clip stands in its stream now. Returns -1 without a song, when the song
// no longer holds the stream, or when the stream no longer holds the clip.
int CAudioView::KnobClipIndex() const
{
    CStream* stream = m_hit.clip.stream;
    const CAudEvent* clip = m_hit.clip.clip;
    if (!stream || !clip || !CurrentSeq)
        return -1;
    // Compared by address only until found: a stream the song no longer
    // holds may be gone.
    bool held = false;
    const CIntToTrackPtrDict* tracks = CurrentSeq->GetTracks();
    for (int t = 0; t < tracks->GetCount() && !held; ++t)
    {
        const CStreamPtrArray* streams = tracks->GetAt(t)->GetStreams();
        for (int s = 0; s < streams->GetCount() && !held; ++s)
            held = streams->GetAt(s) == stream;
    }
    if (!held)
        return -1;
    // The type is tested first, so only Wave events are asked for their clip.
    auto holdsClip = [&](int i) {
        const CEvent& event = stream->GetRefAtSamples(i, nullptr, nullptr);
        return event.GetType() == CEvent::Wave && event.GetAudEvent() == clip;
    };
    const int count = stream->GetLength();
    // The old index is tried first; the full search is needed only after events were inserted or
    // removed.
    if (m_hit.clip.index >= 0 && m_hit.clip.index < count && holdsClip(m_hit.clip.index))
        return m_hit.clip.index;
    for (int i = 0; i < count; ++i)
        if (holdsClip(i))
            return i;
    return -1;
}

// Brings the view up to date after an edit it made itself. The argument must not be m_hit, which
// is cleared before the argument's last use.
void CAudioView::AfterOwnEdit(const AudioHit& edited)
{
    // The hit state and the row held the replaced clip.
    const int row = edited.row;
    m_hit = AudioHit();
    if (row < 0 || row >= static_cast<int>(m_rowList.size()))
        return;
    // If the row can't be read again, the whole pane is repainted and the stale flag keeps mouse
    // gestures off the old clips.
    if (!BuildRow(m_rowList[row]))
    {
        m_rowsStale = true;
        ::InvalidateRect(m_wave, nullptr, TRUE);
        return;
    }
    // With a known clip its rectangle is enough; otherwise the full band of the row is redrawn.
    if (edited.hit)
        ::InvalidateRect(m_wave, &edited.rect, FALSE);
    else
    {
        RECT band = RowBand(row);
        ::InvalidateRect(m_wave, &band, FALSE);
    }
}

// May be called repeatedly: the flag lets ShowCursor(TRUE) run once per hide, so the display count
// stays balanced.
void CAudioView::RestorePointer()
{
    ::ClipCursor(nullptr);
    if (m_pointerHidden)
    {
        m_pointerHidden = false;
        ::ShowCursor(TRUE);
    }
}

// Ends the knob gesture, storing the value if apply is set and otherwise repainting the clip from
// its stored one. Does nothing when no drag runs.
void CAudioView::EndKnobDrag(bool apply)
{
    if (!m_knobDrag)
        return;
    HWND pane = m_knobPane;
    // Cleared before the capture is released, because ReleaseCapture sends WM_CAPTURECHANGED at
    // once and OnWaveCaptureChanged would otherwise take it for a lost drag.
    m_knobDrag = false;
    m_knobPane = nullptr;
    RestorePointer();
    if (apply)
        TrackKnobDrag(pane, m_press.y, true);
    else
        ::InvalidateRect(pane, &m_hit.rect, FALSE);
    if (::GetCapture() == pane)
        ::ReleaseCapture();
}

// Composes the position text: time and percent in the wave pane, time alone in the ruler, percent
// elsewhere. An exact sample is shown as given, any other position after snapping. Without a song
// the time stays empty, except in the sample format.
void CAudioView::ReadoutText(HWND window, int x, int y, bool exact, long exactSample, char* text, int size)
{
    const bool timed = window == m_wave || window == m_ruler;
    long p = 0;
    char time[64] = "";
    if (timed)
    {
        p = exact ? exactSample : m_time.PixelToUnit(x);
        const CTempoMap* tempos = CurrentSeq ? CurrentSeq->GetTempoMap() : nullptr;
        if (m_timeFormat == 2)
        {
            long shown = p;
            if (!exact && m_snap.snapOn)
                shown = std::max(0L, SnapSample(p, 0));
            std::snprintf(time, sizeof time, "%ld", shown);
        }
        else if (tempos)
        {
            long tick = tempos->Sample2Tick(p, m_sampleRate);
            if (!exact)
                tick = std::max(0L, SnapSampleToTick(p, 0));
            if (m_timeFormat == 1)
                tempos->Tick2HmsfStr(tick, time);
            else
                FormatValue(&tick, MbtTime, time, 0, sizeof time);
        }
    }
    // The row's top edge reads 100, its centre line 0, its bottom -100;
    // while the line tool draws, the distance from its row's centre.
    const long v = window == m_ruler ? 0 : m_rows.PixelToUnit(y);
    // At a quarter of the row's height this gives 50, at three quarters -50.
    long percent = MulDiv32(200, 0x4000 - (v - kRowUnits * (v / kRowUnits)), kRowUnits);
    bool lineDrawing = false;
    if (const auto* line = dynamic_cast<const CAudioToolLine*>(m_currentTool.get()))
        if (line->GetRow() >= 0 && ::GetCapture())
        {
            lineDrawing = true;
            // Measured from the line's own row, so it can pass the usual limits: a pointer one
            // full row below that centre reads -200.
            percent = MulDiv32(200, static_cast<long>(line->GetRow()) * kRowUnits + 0x4000 - v, kRowUnits);
        }
    m_time.lastReadOut = timed ? p : 0;
    m_rows.lastReadOut = v;
    if (window == m_wave)
        std::snprintf(text, size, AudioViewString(IDS_AV_READOUT_XY), time, percent);
    else if (window == m_ruler && !lineDrawing)
        std::snprintf(text, size, AudioViewString(IDS_AV_READOUT_X), time);
    else
        std::snprintf(text, size, AudioViewString(IDS_AV_READOUT_Y), percent);
}

// Handles moves for all three panes in a fixed order: a running gesture, the read-out, hit state
// and pointer shape, then the tool. A knob drag takes the move for itself, so the read-out stands
// still.
void CAudioView::OnMouseMove(HWND window, int x, int y, UINT keys)
{
    if (m_rowsStale)
        return;
    const HWND capture = ::GetCapture();
    bool exact = false;
    long exactSample = 0;
    if (capture)
    {
        if (m_knobDrag)
        {
            if (capture == window)
                TrackKnobDrag(window, y, false);
            return;
        }
        if (m_markerStripState != 0 && capture == window)
            MarkerStripDrag(window, x, keys);
        // While clips are moved the read-out shows where the block lands.
        if (const auto* select = dynamic_cast<const CAudioToolSelect*>(m_currentTool.get()))
            if (select->GetState() == CAudioToolSelect::PressedOnClip ||
                select->GetState() == CAudioToolSelect::DraggingClips)
            {
                exact = true;
                exactSample = select->BlockStart();
            }
    }
    char text[128] = "";
    ReadoutText(window, x, y, exact, exactSample, text, sizeof text);
    RECT client = {};
    ::GetClientRect(m_hWnd, &client);
    const AudioViewLayoutMetrics& m = AudioViewLayout;
    // The read-out sits right of the buttons, from 24 to at most 33 button widths: with 25 pixel
    // buttons from 600 to 825. A narrower window shows none.
    if (24 * m.buttonWidth < client.right - m.scrollWidth)
        if (HDC dc = ::GetDC(m_hWnd))
        {
            const RECT box = {24 * m.buttonWidth, m.buttonTop + 4, std::min<LONG>(client.right - m.scrollWidth, 33 * m.buttonWidth),
                              m.buttonTop + m.buttonHeight};
            HGDIOBJ oldFont = ::SelectObject(dc, UiFont ? UiFont : ::GetStockObject(DEFAULT_GUI_FONT));
            ::SetBkColor(dc, ::GetSysColor(COLOR_BTNFACE));
            ::SetTextColor(dc, ::GetSysColor(COLOR_BTNTEXT));
            ::ExtTextOutA(dc, box.left, box.top, ETO_CLIPPED | ETO_OPAQUE, &box, text,
                          static_cast<UINT>(std::strlen(text)), nullptr);
            ::SelectObject(dc, oldFont);
            ::ReleaseDC(m_hWnd, dc);
        }
    if (m_markerStripState != 0)
        return;
    // Under capture the hit is kept, because the running gesture still refers to the pressed clip.
    if (!capture)
        m_hit = AudioHit();
    if (!capture && window == m_wave && m_tool != AvToolLine)
    {
        HitTest(x, y);
        if (m_hit.onLabel)
            ::SetCursor(::LoadCursor(nullptr, IDC_IBEAM));
        else if (m_hit.onKnob)
            ShowNamedCursor("SPINCTRL_DRAG");
        else if (m_currentTool)
            m_currentTool->UpdateCursor();
    }
    else if (!capture && window == m_ruler)
    {
        // Tested before the strip, whose own pointer shape would otherwise hide that of a marker
        // lying in it.
        if (MarkerHitTest(x, y))
            ShowNamedCursor("MARKERMOVE");
        else if (y <= AudioViewLayout.stripHeight)
            ShowNamedCursor("TABLETOP");
        else if (m_currentTool)
            m_currentTool->UpdateCursor();
    }
    else if (!capture && m_currentTool)
        m_currentTool->UpdateCursor();
    // Comes last, so the tool finds m_hit already updated for this position.
    if (m_currentTool)
        m_currentTool->OnMouseMove(window, x, y, keys);
}

void CAudioView::OnWaveMouseUp(HWND pane, int x, int y, UINT keys)
{
    if (m_knobDrag)
        EndKnobDrag(true);
    else if (m_currentTool)
        m_currentTool->OnMouseUp(pane, x, y, keys);
}

void CAudioView::OnRightButtonDown(HWND window, int x, int y, UINT keys)
{
    if ((keys & MK_LBUTTON) || m_knobDrag || m_rowsStale)
        return;
    m_hit = AudioHit();
    if (window != m_wave)
        return;
    HitTest(x, y);
    // Shift with the right button goes straight to the properties; the menu does not appear.
    if ((keys & MK_SHIFT) && m_hit.hit)
    {
        OpenEventProperties();
        return;
    }
    if (m_currentTool)
        m_currentTool->OnRightButtonDown(window, 0, x, y, keys);
    // The menu's reference point is snapped in time: pixel to sample, snapped sample, back to
    // pixel. The height stays as pressed.
    m_press = POINT{m_time.UnitToPixel(SnapSample(m_time.PixelToUnit(x), 0)), y};
    ShowContextMenu(window, x, y);
}

void CAudioView::ShowContextMenu(HWND window, int x, int y)
{
    if (!m_contextPopup)
        return;
    // Runs before the properties item is set, so that the clip test has the last word on that
    // item.
    EnableMenuCommands(m_contextPopup);
    ::EnableMenuItem(m_contextPopup, CMD_AUDIO_EVENT_PROPERTIES,
                     MF_BYCOMMAND | (m_hit.hit && m_hit.clip.stream ? MF_ENABLED : MF_GRAYED | MF_DISABLED));
    // Kept apart because pointer moves clear m_hit, while the chosen command still needs the clip
    // that was clicked.
    m_contextHit = m_hit;
    POINT at = {x, y};
    ::ClientToScreen(window, &at);
    ::TrackPopupMenu(m_contextPopup, TPM_RIGHTBUTTON, at.x, at.y, 0, m_hWnd, nullptr);
}

// Returns true when the dialog changed something, whether in place or otherwise. Without a clip in
// a stream no dialog opens.
bool CAudioView::OpenEventProperties()
{
    if (!m_hit.hit || !m_hit.clip.stream)
        return false;
    // A copy, since m_hit can change while the dialog is open and AfterOwnEdit clears it.
    const AudioHit edited = m_hit;
    const AudioEventParamsResult result =
        DoAudioEventParams(FrameWindow, m_hWnd, edited.clip.stream, edited.clip.index, IDC_AEP_TIME);
    if (result == AudioEventChangedInPlace)
    {
        // The change notice skipped this view: it reads the row again and
        // repaints the clip itself.
        AfterOwnEdit(edited);
    }
    else
        m_hit = AudioHit();
    return result != AudioEventUnchanged;
}

void CAudioView::OnHeaderMouseDown(HWND pane, bool doubleClick, int x, int y, UINT keys)
{
    if (m_currentTool && !m_rowsStale)
        m_currentTool->OnMouseDown(pane, doubleClick ? 1 : 0, x, y, keys);
}

void CAudioView::OnRulerMouseDown(HWND pane, bool doubleClick, int x, int y, UINT keys)
{
    if (m_rowsStale)
        return;
    // The marker strip at the top takes its presses itself. A double click there is swallowed and
    // reaches neither markers nor tool.
    if (y <= AudioViewLayout.stripHeight)
    {
        if (!doubleClick)
            MarkerStripPress(pane, x, y, keys);
        return;
    }
    // Cycles through the three formats: 0, 1, 2 and back to 0.
    if (doubleClick)
        SetTimeFormat((m_timeFormat + 1) % 3);
    else if (m_currentTool)
        m_currentTool->OnMouseDown(pane, 0, x, y, keys);
}

void CAudioView::OnRulerMouseMove(HWND pane, int x, int y, UINT keys)
{
    if (m_rowsStale)
        return;
    OnMouseMove(pane, x, y, keys);
    // A press held in the ruler drags Now, unless a marker is moved, a
    // scrub holds the transport or the transport runs.
    if (m_markerStripState == 0 && ::GetCapture() == pane && !m_scrubbing && !CTransport::IsPlaying() &&
        !CTransport::IsRecording())
        SetNowAtX(x);
}

void CAudioView::OnRulerMouseUp(HWND pane, int x, int y, UINT keys)
{
    // A release that ends a marker drag is kept from the tool, which did not get the press either.
    if (m_markerStripState != 0)
    {
        MarkerStripRelease(pane, x, keys);
        return;
    }
    if (m_currentTool)
        m_currentTool->OnMouseUp(pane, x, y, keys);
}

void CAudioView::OnHeaderCapturedMouse(HWND pane, UINT message, int x, int y, UINT keys)
{
    // Handled before the capture test: when this message arrives the pane no longer holds the
    // capture, and the tool would never hear of the loss.
    if (m_currentTool && message == WM_CAPTURECHANGED)
        m_currentTool->OnCaptureLost(pane);
    if (!m_currentTool || ::GetCapture() != pane)
        return;
    switch (message)
    {
    case WM_MOUSEMOVE: m_currentTool->OnMouseMove(pane, x, y, keys); break;
    case WM_LBUTTONUP: m_currentTool->OnMouseUp(pane, x, y, keys); break;
    case WM_CANCELMODE: m_currentTool->OnCancelMode(pane); break;
    default: break;
    }
}

// Serves the wave pane and the ruler. One gesture at most is cancelled: the knob, else a marker
// drag, else the tool's. The pointer is freed first in every case.
void CAudioView::OnWaveCancelMode(HWND pane)
{
    ::ClipCursor(nullptr);
    if (m_knobDrag)
        EndKnobDrag(false);
    else if (!CancelMarkerStrip(pane) && m_currentTool)
        m_currentTool->OnCancelMode(pane);
    ::SetFocus(m_hWnd);
}

void CAudioView::OnWaveCaptureChanged(HWND pane)
{
    // The capture went elsewhere without a cancel: the knob keeps its
    // stored value and the pointer comes back; a tool's gesture ends.
    if (m_knobDrag)
    {
        m_knobDrag = false;
        ::InvalidateRect(m_knobPane, &m_hit.rect, FALSE);
        m_knobPane = nullptr;
    }
    // Also runs after a normal release, where EndKnobDrag has already restored the pointer; the
    // second call then changes nothing.
    RestorePointer();
    if (m_currentTool)
        m_currentTool->OnCaptureLost(pane);
}

void CAudioView::RenameEvent()
{
    // The in-place editor runs while pointer moves reset the hit state.
    const AudioHit target = m_hit;
    CAudEvent* clip = target.clip.clip;
    if (!clip || !target.clip.stream)
        return;
    char text[128] = "";
    // Copies at most 127 characters; the zeroed buffer supplies the end mark that strncpy omits
    // for longer names.
    std::strncpy(text, clip->GetDescription(), sizeof text - 1);
    SIZE size = {0, 0};
    if (HDC dc = ::GetDC(m_wave))
    {
        ::GetTextExtentPoint32A(dc, text, static_cast<int>(std::strlen(text)), &size);
        ::ReleaseDC(m_wave, dc);
    }
    // A clip that begins left of the pane gets its editor at the pane's edge, where it can be
    // seen.
    const int x = std::max(0, m_time.UnitToPixel(target.clip.start));
    const int y = std::max(0, m_rows.UnitToPixel(static_cast<long>(target.row) * kRowUnits));
    const int width = std::max<int>(size.cx, 20 * m_textCell.cx);
    const int height = std::max<int>(size.cy, m_textCell.cy) + 4;
    HWND focus = ::GetFocus();
    int endKey = 0;
    const bool edited = EditValueInPlace(m_wave, UiFont, x, y, width, height, Text, text, 0, 127, WS_BORDER, 0, &endKey);
    if (focus && ::IsWindow(focus))
        ::SetFocus(focus);
    // The stream may have become shorter while the editor was open, so the index is tested again
    // before use.
    if (!edited || target.clip.index >= target.clip.stream->GetLength())
        return;
    // The new name goes through an undoable change of the event.
    CEvent copy = target.clip.stream->GetRefAtSamples(target.clip.index, nullptr, nullptr);
    CAudEvent* renamed = copy.GetAudEvent();
    // An unchanged name ends here and leaves no undo step.
    if (!renamed || std::strcmp(text, renamed->GetDescription()) == 0)
        return;
    renamed->SetDescription(text);
    if (CModifyEvent::DoAndRecord(target.clip.stream, target.clip.index, target.clip.stream, copy, m_hWnd, 1, nullptr))
        AfterOwnEdit(target);
}

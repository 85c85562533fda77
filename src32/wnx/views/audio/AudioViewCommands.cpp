/*
 * Routes the audio view's window messages: keys and left clicks go to the current tool, commands
 * to the zoom axes, snap and time format, and change notices from the song to repaints or row
 * updates. A notice either rebuilds a row at once or sets m_rowsStale, which puts off the
 * rereading and keeps left clicks from the tool meanwhile. Both axes convert units to pixels, so
 * zooming and following Now work through them. The Now line is inverted straight onto the wave
 * pane, so its drawing and erasing must stay paired. The last methods are the callbacks that the
 * pending pictures use for their timer and repaints.
 */
#include "src32/wnx/views/audio/AudioView.h"


#include <algorithm>
#include <cstring>

#include "audio/engine/clips/AudEvent.h"
#include "audio/engine/entry/AudLib.h"
#include "audio/engine/tracks/AudTrack.h"
#include "audio/engine/transport/AudTransport.h"
#include "seqeng/model/maps/MeterMap.h"
#include "seqeng/model/maps/TempoMap.h"
#include "seqeng/model/song/Seq.h"
#include "seqeng/model/events/Event.h"
#include "seqeng/model/streams/Stream.h"
#include "seqeng/model/tracks/Track.h"
#include "seqeng/realtime/transport/Transport.h"
#include "src32/wnx/edit/appselection/AppSelection.h"
#include "src32/wnx/edit/selection/TrkEvtSelection.h"
#include "src32/wnx/shell/errors/GuardedWindowProc.h"
#include "src32/wnx/shell/hints/UpdateHints.h"
#include "src32/wnx/shell/menuhelp/MenuText.h"
#include "src32/wnx/shell/program/DisplayObjects.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"
#include "src32/wnx/shell/settings/IniSettings.h"
#include "src32/wnx/shell/settings/StartSettings.h"
#include "src32/wnx/shell/clipboard/TrackHelpers.h"
#include "src32/wnx/shell/ui/ControlClasses.h"
#include "src32/wnx/shell/ui/TrackDialogs.h"
#include "src32/wnx/shell/views/AppViews.h"
#include "src32/wnx/views/audio/AudioViewEntries.h"
#include "src32/wnx/views/audio/AudioViewIds.h"
#include "src32/wnx/views/audio/tools/AudioTool.h"
#include "src32/wnx/shell/ShellIds.h"
#include "src32/wnx/shell/program/FrameHandles.h"
#include "src32/wnx/views/audio/frame/AudioViewRecord.h"
#include "util/files/File.h"
#include "util/module/MulDiv32.h"
#include "util/strings/ResourceStrings.h"
#include "util/window/BitmapButton.h"
#include "src32/wnx/views/audio/AudioViewSupport.h"
#include "src32/wnx/views/audio/params/AudioEventParams.h"
#include "src32/wnx/views/audio/params/AudioEventParamsIds.h"
#include "src32/wnx/edit/clipboard/CmdCutOrDelete.h"
#include "src32/wnx/shell/frame/StatusBar.h"
#include "src32/wnx/shell/wndbase/Mnemonics.h"

// Messages.

LRESULT CAudioView::OnMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case WM_SIZE:
    {
        // The default handling runs first, since an MDI child depends on it for maximizing and
        // restoring; the children are placed afterwards and its result is still what the message
        // returns.
        const LRESULT result = DefViewWindowProc(m_hWnd, message, wParam, lParam);
        OnSize(static_cast<int>(wParam), LOWORD(lParam), HIWORD(lParam));
        return result;
    }
    case WM_DRAWITEM:
    {
        const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        const char* bitmap = nullptr;
        char name[64] = "";
        switch (item->CtlID)
        {
        case AvZoomOutRows:
        case AvZoomOutTime: bitmap = AudioViewString(IDS_AV_SMALL_MAGNIFIER); break;
        case AvZoomInRows:
        case AvZoomInTime: bitmap = AudioViewString(IDS_AV_BIG_MAGNIFIER); break;
        default: bitmap = AudioViewString(IDS_AV_BUTTON_TRKUPDN); break;
        }
        StripMnemonicPairs(bitmap, name, sizeof name);
        DrawBitmapButton(AudioViewResources(), name, item);
        return TRUE;
    }
    case WM_PAINT: OnPaint(); return 0;
    case WM_QUERYENDSESSION: return 1;
    case WM_KEYDOWN:
    case WM_KEYUP:
    {
        // A key that ends a gesture holding the mouse does nothing more.
        const bool captured = ::GetCapture() != nullptr;
        // The capture has to be read before this call, because the tool may release the mouse
        // while it handles the key, and OnKey could then no longer tell that a gesture had been
        // under way.
        if (m_currentTool)
            m_currentTool->OnKey(m_hWnd, static_cast<int>(wParam), message == WM_KEYDOWN, LOWORD(lParam),
                                 HIWORD(lParam));
        OnKey(static_cast<int>(wParam), message == WM_KEYDOWN, captured);
        return 0;
    }
    case WM_CHAR:
        // The buttons' letters: S, C, L, B the tools, N snap, Z snap to
        // zero crossings, T the tracks, M, H, A the time format.
        if (!::GetCapture())
            DispatchMnemonic(m_hWnd, static_cast<int>(wParam));
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        // A press is dropped while the rows are stale, as the clips listed in them may no longer
        // match the song, and also while the right button is down. The casts to short keep
        // coordinates negative when the pointer is left of or above the window.
        if (m_currentTool && !m_rowsStale && !(wParam & MK_RBUTTON))
            m_currentTool->OnMouseDown(m_hWnd, message == WM_LBUTTONDBLCLK, static_cast<short>(LOWORD(lParam)),
                                       static_cast<short>(HIWORD(lParam)), static_cast<UINT>(wParam));
        return 0;
    case WM_RBUTTONDOWN:
        OnRightButtonDown(m_hWnd, static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)),
                          static_cast<UINT>(wParam));
        return 0;
    case WM_CANCELMODE: OnWaveCancelMode(m_hWnd); return 0;
    case WM_LBUTTONUP:
        if (m_currentTool && !m_rowsStale)
            m_currentTool->OnMouseUp(m_hWnd, static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)),
                                     static_cast<UINT>(wParam));
        return 0;
    case WM_COMMAND: OnCommand(LOWORD(wParam), HIWORD(wParam), lParam); return 0;
    case WM_TIMER: OnTimer(static_cast<UINT>(wParam)); return 0;
    case WM_HSCROLL: m_time.OnScroll(LOWORD(wParam), HIWORD(wParam)); return 0;
    case WM_VSCROLL: m_rows.OnScroll(LOWORD(wParam), HIWORD(wParam)); return 0;
    case WM_MENUSELECT:
        if (FrameWindow)
            return ::SendMessageA(FrameWindow, message, wParam, lParam);
        return 0;
    case WM_MDIACTIVATE:
        // For an MDI child lParam is the window being activated, so one handler serves both the
        // view that gains activation and the one that loses it.
        if (reinterpret_cast<HWND>(lParam) == m_hWnd)
            ActiveAudioView = this;
        else
        {
            // The position read-out leaves the status line to the frame.
            MsgLine(nullptr);
            // Cleared only while it still names this view, so that another audio view that has
            // already registered itself is not wiped out.
            if (ActiveAudioView == this)
                ActiveAudioView = nullptr;
        }
        // Breaks rather than returns, because MDI children must pass this message on to the
        // default handling.
        break;
    case WM_UPDATEHINT: OnUpdateHint(static_cast<unsigned>(LOWORD(wParam)), lParam); return 0;
    // The cast matters: with several base classes the CAppView part does not start at the object's
    // own address, and the receiver can only turn the integer back into a CAppView pointer.
    case WM_GETAPPVIEW: return reinterpret_cast<LRESULT>(static_cast<CAppView*>(this));
    default: break;
    }
    return DefViewWindowProc(m_hWnd, message, wParam, lParam);
}

// Places the children from one table of rectangles and then lets both axes refresh their scroll
// bars. A minimized window is left alone, so the children keep their last layout.
void CAudioView::OnSize(int type, int w, int h)
{
    if (type == SIZE_MINIMIZED)
        return;
    const AudioViewLayoutMetrics& m = AudioViewLayout;
    RECT rulerClient = {};
    struct Place
    {
        int id, x, y, cx, cy;
    };
    // With the default metrics and an 800 by 600 client, the ruler starts at y 19 and is 30 high,
    // ending at paneTop 49, where the wave pane begins with 764 by 535 pixels. Along the bottom,
    // the time scroll bar covers x 21 to 736, followed by four cells of 16 pixels: zoom out, zoom
    // in, track picker and size grip.
    const Place places[] = {
        {AvHeaders, 0, m.paneTop, m.headerWidth, h - m.paneTop},
        {AvRuler, m.headerWidth + 1, 2 * m.buttonTop + m.buttonHeight, w - m.scrollWidth - m.headerWidth,
         m.stripHeight + m.buttonHeight},
        {AvZoomOutRows, w - m.scrollWidth, h - 3 * m.scrollHeight, m.scrollWidth, m.scrollHeight},
        {AvZoomInRows, w - m.scrollWidth, h - 2 * m.scrollHeight, m.scrollWidth, m.scrollHeight},
        {AvZoomOutTime, w - 4 * m.scrollWidth, h - m.scrollHeight, m.scrollWidth, m.scrollHeight},
        {AvZoomInTime, w - 3 * m.scrollWidth, h - m.scrollHeight, m.scrollWidth, m.scrollHeight},
        {AvPickTracks, w - 2 * m.scrollWidth, h - m.scrollHeight, m.scrollWidth, m.scrollHeight},
        {AvSizeGrip, w - m.scrollWidth, h - m.scrollHeight, m.scrollWidth, m.scrollHeight},
        {AvTimeScroll, m.headerWidth + 1, h - m.scrollHeight, w - 4 * m.scrollWidth - 1 - m.headerWidth,
         m.scrollHeight},
        {AvWavePane, m.headerWidth, m.paneTop, w - m.scrollWidth - m.headerWidth, h - m.scrollHeight - m.paneTop},
        {AvRowScroll, w - m.scrollWidth, 0, m.scrollWidth, h - 3 * m.scrollHeight},
    };
    // The count is only a starting size; the structure grows as children are added.
    HDWP defer = ::BeginDeferWindowPos(1);
    for (const Place& p : places)
        if (HWND child = ::GetDlgItem(m_hWnd, p.id))
        {
            // Without SWP_NOZORDER the null insert-after handle means the top of the z-order, so
            // the row scroll bar is raised above its siblings while the others keep their places.
            const UINT flags = p.id == AvRowScroll ? 0 : SWP_NOZORDER;
            // Each call may return a different handle, which must replace the old one; null means
            // failure, after which the batch may not be ended. Sizes are clamped because a very
            // small window makes the table's differences negative.
            if (defer)
                defer = ::DeferWindowPos(defer, child, nullptr, p.x, p.y, std::max(p.cx, 0), std::max(p.cy, 0), flags);
        }
    if (defer)
        ::EndDeferWindowPos(defer);
    // A maximized window cannot be resized by its corner, so the grip is hidden and disabled then.
    if (HWND grip = ::GetDlgItem(m_hWnd, AvSizeGrip))
    {
        ::ShowWindow(grip, type == SIZE_MAXIMIZED ? SW_HIDE : SW_SHOWNA);
        ::EnableWindow(grip, type == SIZE_MAXIMIZED ? FALSE : TRUE);
    }
    (void)rulerClient;
    // Has to follow the move, since the scroll ranges depend on how many pixels the panes now
    // have.
    m_time.UpdateScrollBar();
    m_rows.UpdateScrollBar();
}

// Steps by a factor of two, or with Shift goes to the end of the range: straight to the largest
// ratio, or outward until ZoomOut refuses, with 32 steps as an upper bound. The result tells the
// caller whether to store the ratio and repaint; the outward Shift case reports true even when
// nothing moved.
bool CAudioView::StepZoom(ZoomScrollAxis& axis, bool in, bool shift)
{
    if (!shift)
        return (in ? axis.ZoomIn(2) : axis.ZoomOut(2)) != 0;
    if (in)
        return axis.SetRatio(axis.MaxRatio(), 1) != 0;
    for (int i = 0; i < 32 && axis.ZoomOut(2); ++i)
    {
    }
    return true;
}

// Handles the view's own buttons and passes unknown ids to the frame with their code and control.
// The notification code is filtered first, so other codes are dropped even for ids meant for the
// frame.
void CAudioView::OnCommand(int id, int code, LPARAM control)
{
    if (code != 0 && code != 5 && code != 8)
        return;
    const bool shift = ::GetKeyState(VK_SHIFT) < 0;
    AudioViewDefaultSettings& d = GetAudioViewDefaults();
    switch (id)
    {
    case AvZoomOutRows:
    case AvZoomInRows:
        if (StepZoom(m_rows, id == AvZoomInRows, shift))
        {
            d.rowZoomNum = m_rows.Num();
            d.rowZoomDen = m_rows.Den();
            ::InvalidateRect(m_wave, nullptr, TRUE);
            m_rows.UpdateScrollBar();
            ::InvalidateRect(m_headers, nullptr, TRUE);
        }
        break;
    case AvZoomOutTime:
    case AvZoomInTime:
    {
        // Taken before the zoom, because afterwards the old ratio is gone and the column where Now
        // stood could not be found.
        const int c = m_time.UnitToPixel(m_now);
        if (StepZoom(m_time, id == AvZoomInTime, shift))
        {
            d.timeZoomNum = m_time.Num();
            d.timeZoomDen = m_time.Den();
            // The cached pictures were drawn for the old ratio, so they are dropped before the
            // cache is given the new one.
            m_cache.Clear();
            m_cache.SetRatio(m_time.Num(), m_time.Den());
            RECT client = {};
            ::GetClientRect(m_wave, &client);
            // Keep Now at its pixel column when it was in sight.
            const long offset = MulDiv32(c, m_time.Den(), m_time.Num());
            m_time.UpdateScrollBar();
            // Example: Now at sample 1000000 in column 100, zoomed from 1/512 to 1/256. The offset
            // is 100 * 256 = 25600, so the origin becomes 974400 and Now lands in column 100
            // again. Near the start of the song the origin stops at 0 and Now shifts left instead.
            if (client.left <= c && c < client.right && offset < m_time.MaxOrigin())
                m_time.SetOrigin(std::max(0L, m_now - offset), false);
            ::InvalidateRect(m_wave, nullptr, TRUE);
            m_time.UpdateScrollBar();
            ::InvalidateRect(m_ruler, nullptr, TRUE);
        }
        break;
    }
    case AvToolSelect:
    case AvToolScissors:
    case AvToolLine:
    case AvToolScrub:
        SelectTool(id);
        break;
    case AvSnap:
        // Code 0 is the plain toggle, read back from the button's check state; the other codes
        // admitted above open the grid dialog. Accepting the dialog also turns snapping on, and
        // setting the check by message sends no click back here.
        if (code == 0)
        {
            m_snap.snapOn = ::IsDlgButtonChecked(m_hWnd, AvSnap) == BST_CHECKED;
            d.snapOn = m_snap.snapOn ? 1 : 0;
        }
        else if (m_snap.DoSnapToDialog(m_hWnd, AudioViewSongPpq()))
        {
            d.snapNum = m_snap.grid;
            d.snapDen = m_snap.gridPpq;
            d.snapOn = 1;
            m_snap.snapOn = true;
            ::SendDlgItemMessageA(m_hWnd, AvSnap, BM_SETCHECK, BST_CHECKED, 0);
        }
        break;
    case AvFormatMbt:
    case AvFormatSmpte:
    // Relies on the three format ids being consecutive and in the order of the format values 0, 1
    // and 2; CheckRadioButton in SetTimeFormat depends on the same order.
    case AvFormatSamples: SetTimeFormat(id - AvFormatMbt); break;
    case AvSnapZero:
        if (code == 0)
        {
            m_snap.SetSnapToZero(::IsDlgButtonChecked(m_hWnd, AvSnapZero) == BST_CHECKED);
            d.snapToZero = m_snap.SnapToZero() ? 1 : 0;
        }
        break;
    case CMD_AUDIO_EVENT_PROPERTIES:
        // The remembered right-click clip is used once and then cleared, so a later command
        // without a context menu works on the clip last hit.
        if (m_contextHit.hit)
            m_hit = m_contextHit;
        m_contextHit = AudioHit();
        OpenEventProperties();
        break;
    case AvPickTracks:
        if (code == 0 || code == 5)
        {
            CSet<int> numbers;
            for (const auto& entry : m_shown)
                numbers.Include(entry.first);
            if (DoTrackSetDialog(&numbers, m_hWnd) == 1)
            {
                // The shown set is replaced only after the dialog was accepted. Numbers out of
                // range, or whose track cannot be ensured or looked up, are left out without a
                // message.
                m_shown.clear();
                for (int i = 0; i < numbers.GetCount(); ++i)
                {
                    const int number = numbers.GetAt(i);
                    if (number < 0 || number >= AudioMaxTracks || !EnsureTrack(number, true))
                        continue;
                    if (CTrack* track = LookupTrack(number, CurrentSeq))
                        m_shown[number] = track;
                }
                m_rowsStale = true;
                ::InvalidateRect(m_hWnd, nullptr, TRUE);
                ::InvalidateRect(m_wave, nullptr, TRUE);
                ::InvalidateRect(m_headers, nullptr, TRUE);
            }
        }
        break;
    default:
        if (FrameWindow)
            ::SendMessageA(FrameWindow, WM_COMMAND, MAKEWPARAM(id, code), control);
        // Returns without taking the focus, which the frame's command may have given to another
        // window; the view's own buttons hand it back below so that keys keep reaching the view.
        return;
    }
    ::SetFocus(m_hWnd);
}

// BeginPaint and EndPaint run even for an icon, because the update region must be validated or
// WM_PAINT would keep coming.
void CAudioView::OnPaint()
{
    PAINTSTRUCT ps = {};
    HDC dc = ::BeginPaint(m_hWnd, &ps);
    if (!dc)
        return;
    if (!::IsIconic(m_hWnd))
    {
        const AudioViewLayoutMetrics& m = AudioViewLayout;
        HPEN light = ::CreatePen(PS_SOLID, 0, ::GetSysColor(COLOR_BTNHIGHLIGHT));
        HGDIOBJ oldPen = ::SelectObject(dc, light);
        ::MoveToEx(dc, m.headerWidth - 1, m.buttonHeight, nullptr);
        ::LineTo(dc, m.headerWidth - 1, m.paneTop - 1);
        ::LineTo(dc, 0, m.paneTop - 1);
        ::SelectObject(dc, oldPen);
        ::DeleteObject(light);
        // FillRect leaves out the bottom edge: with paneTop 49 the face covers rows 0 to 47, and
        // the highlight line in row 48 stays visible.
        RECT corner = {0, 0, m.headerWidth + 1, m.paneTop - 1};
        ::FillRect(dc, &corner, ::GetSysColorBrush(COLOR_BTNFACE));
        RECT ruler = {};
        if (m_ruler)
            ::GetClientRect(m_ruler, &ruler);
        RECT row = {m.headerWidth, 0, m.headerWidth + ruler.right, 2 * m.buttonTop + m.buttonHeight};
        ::FillRect(dc, &row, ::GetSysColorBrush(COLOR_BTNFACE));
    }
    ::EndPaint(m_hWnd, &ps);
}

void CAudioView::SetTimeFormat(int format)
{
    m_timeFormat = format;
    ::InvalidateRect(m_ruler, nullptr, TRUE);
    GetAudioViewDefaults().timeFormat = format;
    ::CheckRadioButton(m_hWnd, AvFormatMbt, AvFormatSamples, AvFormatMbt + format);
}

// Acts on key presses only. The captured argument tells whether the mouse was held before the tool
// saw the key, while the local capture tells whether it still is; Delete needs both to be clear.
void CAudioView::OnKey(int key, bool down, bool captured)
{
    if (!down)
        return;
    const HWND capture = ::GetCapture();
    if (key == VK_DELETE)
    {
        // Delete ends a gesture without a change; otherwise it deletes the
        // selection.
        if (!captured && !capture)
            DeleteSelectionNow(GetAppSelection());
        return;
    }
    if (key == VK_ESCAPE)
    {
        // Cancelling goes through the pane that holds the mouse, so that its own handler ends the
        // gesture. A capture held by some other window is left alone.
        if (capture && (capture == m_wave || capture == m_ruler || capture == m_headers))
            ::SendMessageA(capture, WM_CANCELMODE, 0, 0);
        return;
    }
    int code = -1;
    // Paging, Home and End move through the rows; only the left and right arrows switch to the
    // time axis.
    ZoomScrollAxis* axis = &m_rows;
    switch (key)
    {
    case VK_PRIOR: code = SB_PAGEUP; break;
    case VK_NEXT: code = SB_PAGEDOWN; break;
    case VK_HOME: code = SB_TOP; break;
    case VK_END: code = SB_BOTTOM; break;
    case VK_UP: code = SB_LINEUP; break;
    case VK_DOWN: code = SB_LINEDOWN; break;
    case VK_LEFT: code = SB_LINELEFT; axis = &m_time; break;
    case VK_RIGHT: code = SB_LINERIGHT; axis = &m_time; break;
    default: return;
    }
    // Scrolling under a held mouse would shift the content beneath the gesture, so the key only
    // beeps.
    if (capture)
        ::MessageBeep(0);
    else
        axis->OnScroll(code, 0);
}

void CAudioView::OnTimer(UINT id)
{
    // Polls on whichever timer fired, without looking at the id; the tool gets the id to recognize
    // its own.
    m_pending.Poll();
    if (m_currentTool)
        m_currentTool->OnTimer(m_hWnd, id);
}

void CAudioView::OnUpdateHint(unsigned code, LPARAM data)
{
    switch (code)
    {
    case HINT_MARKERS:
    case HINT_TEMPO:
        ::InvalidateRect(m_ruler, nullptr, TRUE);
        // A new tempo map changes which sample a tick falls on, so sample positions held in the
        // rows can no longer be relied on.
        m_rowsStale = true;
        ::InvalidateRect(m_hWnd, nullptr, TRUE);
        ::InvalidateRect(m_wave, nullptr, TRUE);
        break;
    case HINT_SELECTION:
        m_ownTracks.clear();
        if (!data)
        {
            ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
            ::InvalidateRect(m_headers, nullptr, TRUE);
            break;
        }
        // The rows of the tracks selected before and after, over the times
        // selected before and after.
        {
            const auto* record = reinterpret_cast<const SelectionChangeRecord*>(data);
            const CTempoMap* tempos = CurrentSeq ? CurrentSeq->GetTempoMap() : nullptr;
            // Both halves are needed: the previous one to remove the old highlight, the current
            // one to show the new. The span is widened by a tick at each end and cut to the pane;
            // without a tempo map the full width is repainted.
            for (const SelectionChangeRecord::Half* half : {&record->previous, &record->current})
            {
                RECT span = {};
                ::GetClientRect(m_wave, &span);
                if (tempos)
                {
                    const int left = m_time.UnitToPixel(tempos->Tick2Sample(half->from - 1, m_sampleRate));
                    const int right = m_time.UnitToPixel(tempos->Tick2Sample(half->thru + 1, m_sampleRate));
                    span.left = std::max<int>(span.left, left);
                    span.right = std::min<int>(span.right, right);
                }
                for (int i = 0; i < half->tracks.GetCount(); ++i)
                {
                    const int row = RowOfTrack(half->tracks.GetAt(i));
                    if (row < 0)
                        continue;
                    const RECT band = RowBand(row);
                    RECT r = {span.left, band.top, span.right, band.bottom};
                    ::InvalidateRect(m_wave, &r, TRUE);
                }
            }
        }
        ::InvalidateRect(m_headers, nullptr, TRUE);
        ::InvalidateRect(m_ruler, nullptr, TRUE);
        break;
    case HINT_NOW: SetNowLine(static_cast<long>(data), false); break;
    case HINT_TRACK_EVENTS:
        // A negative number names no single track, so the rows are only marked stale; a track
        // number has its row rebuilt right away.
        if (data < 0)
        {
            m_rowsStale = true;
            ::InvalidateRect(m_wave, nullptr, TRUE);
        }
        else
        {
            RebuildRows(static_cast<int>(data));
            ::InvalidateRect(m_headers, nullptr, TRUE);
            ::InvalidateRect(m_ruler, nullptr, TRUE);
        }
        break;
    case HINT_STREAM_REMOVING:
    {
        // The row of the stream's track is rebuilt once the stream is gone.
        const auto* stream = reinterpret_cast<const CStream*>(data);
        const CTrack* owner = stream ? stream->GetParentTrack() : nullptr;
        for (const CAudViewTrk& row : m_rowList)
            if (row.track && row.track == owner)
            {
                ::PostMessageA(m_hWnd, WM_UPDATEHINT, HINT_TRACK_EVENTS, row.number);
                return;
            }
        break;
    }
    case HINT_TRACKS_INSERTED:
    {
        const int first = static_cast<short>(LOWORD(data));
        const int count = static_cast<short>(HIWORD(data));
        // Built in a second map because renumbering in place could overwrite entries still
        // waiting. With first 3 and count 2, track 2 stays, 3 becomes 5 and 5 becomes 7; numbers
        // outside the track range are dropped.
        std::map<int, CTrack*> moved;
        for (const auto& entry : m_shown)
        {
            const int number = entry.first >= first ? entry.first + count : entry.first;
            if (number >= 0 && number < AudioMaxTracks)
                moved[number] = entry.second;
        }
        m_shown.swap(moved);
        m_rowsStale = true;
        ::InvalidateRect(m_headers, nullptr, TRUE);
        ::InvalidateRect(m_wave, nullptr, TRUE);
        break;
    }
    case HINT_TRACKS_RENUMBERED:
    {
        // The table is indexed by old track number and gives the new one, so it must reach the
        // highest number shown. An entry of AudioMaxTracks or more takes the track out of the
        // view.
        const auto* numbers = reinterpret_cast<const unsigned short*>(data);
        if (!numbers)
            break;
        std::map<int, CTrack*> moved;
        for (const auto& entry : m_shown)
            if (numbers[entry.first] < AudioMaxTracks)
                moved[numbers[entry.first]] = entry.second;
        m_shown.swap(moved);
        m_rowsStale = true;
        ::InvalidateRect(m_headers, nullptr, TRUE);
        ::InvalidateRect(m_wave, nullptr, TRUE);
        break;
    }
    case HINT_TRACK_REMOVED:
        if (m_shown.erase(static_cast<int>(data)))
        {
            m_rowsStale = true;
            ::InvalidateRect(m_wave, nullptr, TRUE);
        }
        break;
    case HINT_SONG_CLOSED:
        if (HWND client = ::GetParent(m_hWnd))
            ::SendMessageA(client, WM_MDIDESTROY, reinterpret_cast<WPARAM>(m_hWnd), 0);
        break;
    case 3: case 4: case 5: case 6: case 7: case 8: case 9: case 10: case 11: case 20: break;
    // A code not listed above gets a full redraw, children included, so a new kind of notice shows
    // up without a case of its own.
    default: ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN); break;
    }
}

// Inverts the pixels of one column, so a second call at the same place restores them. The height
// comes from the wave pane whichever device context is passed.
void CAudioView::DrawNowLine(HDC dc, long sample)
{
    RECT client = {};
    ::GetClientRect(m_wave, &client);
    const int x = m_time.UnitToPixel(sample);
    const int old = ::SetROP2(dc, R2_NOT);
    ::MoveToEx(dc, x, client.top, nullptr);
    ::LineTo(dc, x, client.bottom);
    ::SetROP2(dc, old);
}

// Moves the line from its old column to the new one and scrolls when Now leaves the pane. During a
// paint the call is ignored entirely, and m_skipNextNow swallows exactly one call; in both cases
// m_now keeps its old value.
void CAudioView::SetNowLine(long time, bool inSamples)
{
    if (m_painting)
        return;
    if (m_skipNextNow)
    {
        m_skipNextNow = false;
        return;
    }
    const long now = inSamples || !CurrentSeq ? time : CurrentSeq->GetTempoMap()->Tick2Sample(time, m_sampleRate);
    const int oldX = m_time.UnitToPixel(m_now);
    HDC dc = ::GetDC(m_wave);
    // The old line is erased before any scrolling, which would carry the inverted pixels along.
    // Moves that stay within one pixel column draw nothing.
    if (dc && m_nowShown && oldX != m_time.UnitToPixel(now))
        DrawNowLine(dc, m_now);
    m_now = now;
    RECT client = {};
    ::GetClientRect(m_wave, &client);
    const long right = m_time.Origin() + MulDiv32(client.right, m_time.Den(), m_time.Num());
    // Scroll Lock switches the following off, and a held mouse suspends it so that the content
    // does not move during a drag.
    if ((m_now < m_time.Origin() || m_now > right) && !(::GetKeyState(VK_SCROLL) & 1) && !::GetCapture())
    {
        const long width = right - m_time.Origin();
        // Past the right edge Now becomes the left edge; before the left edge it becomes the right
        // edge. At 1/512 a 764-pixel pane spans 391168 samples, so with origin 1000000 and Now at
        // 900000 the new origin is 508832.
        long origin = m_now > right ? m_now : m_time.Origin() + m_now - right;
        origin = std::min(origin, m_time.Extent() - width);
        // Also catches audio shorter than the pane, where the extent minus the width is negative.
        if (origin < 1)
            origin = 0;
        m_time.SetOrigin(origin, true);
    }
    if (dc && oldX != m_time.UnitToPixel(m_now))
        DrawNowLine(dc, m_now);
    if (dc)
        ::ReleaseDC(m_wave, dc);
    m_nowShown = true;
}

// Pending pictures.

void CAudioView::StartPollTimer(unsigned period)
{
    ::SetTimer(m_hWnd, PendingPictureSet::TimerId, period, nullptr);
}

void CAudioView::StopPollTimer()
{
    ::KillTimer(m_hWnd, PendingPictureSet::TimerId);
}

// Holds drawing back during playback and recording unless the shared setting allows it. The
// setting is read at each call, so a change reaches views that are already open.
bool CAudioView::DrawingHeldBack()
{
    return (CTransport::IsPlaying() || CTransport::IsRecording()) && !GetAudioViewDefaults().drawPlayingAudio;
}

bool CAudioView::IsPictureReady(CFileRef* picture)
{
    return CAudEvent::IsPictureReady(picture) != 0;
}

// Repaints without erasing the background first, which avoids a flash when a picture becomes
// ready.
void CAudioView::InvalidateRow(int row)
{
    RECT band = RowBand(row);
    ::InvalidateRect(m_wave, &band, FALSE);
}


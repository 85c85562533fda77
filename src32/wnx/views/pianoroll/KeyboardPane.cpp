// The piano roll's keyboard ("NV.4"): one row per key beside the note
// pane's rows, black keys drawn short and dark, each C labelled. Pressing
// a key sounds it, dragging plays the keys one at a time, and the release
// selects the notes of the keys touched (Shift adds, Ctrl toggles).
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "seqeng/model/streams/Stream.h"
#include "seqeng/model/tracks/Track.h"
#include "src32/wnx/edit/appselection/AppSelection.h"
#include "src32/wnx/edit/selection/TrkEvtSelection.h"
#include "src32/wnx/shell/program/DisplayObjects.h"
#include "src32/wnx/shell/ui/ColorTable.h"
#include "util/window/MouseMoveGenerator.h"
#include "src32/wnx/views/pianoroll/NotePanes.h"
#include "src32/wnx/views/pianoroll/NoteView.h"

namespace {

// Key 0 is a C, so the remainder by 12 is the place in the octave: 61 gives 1, a black key, and 60
// gives 0, the white C.
bool isBlackKey(int key)
{
    switch (key % 12)
    {
    case 1:
    case 3:
    case 6:
    case 8:
    case 10: return true;
    default: return false;
    }
}

} // namespace

// A drum kit or other named keys: one name a row, in a font as tall as the
// row, on the button face.
void CNoteView::PaintKeyNames(HDC dc, const RECT& paint)
{
    ::FillRect(dc, &paint, ::GetSysColorBrush(COLOR_BTNFACE));
    const int row = RowHeight();
    if (row <= 0)
        return;
    // A positive height asks for the character cell's height, so that a line of text fits the row.
    HFONT font = ::CreateFontA(row, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, VARIABLE_PITCH | FF_SWISS, "");
    HGDIOBJ oldFont = ::SelectObject(dc, font ? font : (UiFont ? UiFont : ::GetStockObject(DEFAULT_GUI_FONT)));
    ::SetTextColor(dc, GetElementColor(1));
    ::SetBkColor(dc, ::GetSysColor(COLOR_BTNFACE));
    TEXTMETRICA metrics = {};
    ::GetTextMetricsA(dc, &metrics);
    // Rows count down from the top key. The loop ends at key 0 or below the painted area, and rows
    // above that area are skipped.
    for (int r = 0;; ++r)
    {
        const int key = m_nTopKey - r;
        const int top = row * r;
        if (key < 0 || top > paint.bottom)
            break;
        if (top + row < paint.top)
            continue;
        char name[64];
        GetKeyName(key, name, sizeof name);
        ::TextOutA(dc, 0, row / 2 + top - metrics.tmHeight / 2, name, static_cast<int>(std::strlen(name)));
    }
    ::SelectObject(dc, oldFont);
    // The font can be deleted now that the old one is back in the device context; the fallback
    // fonts are not ours to delete.
    if (font)
        ::DeleteObject(font);
}

// Shows either a name list or a piano. For the piano, the background serves as the white keys, and
// just the black keys, separators and labels are drawn over it.
void CNoteView::PaintKeyboard(HWND window)
{
    PAINTSTRUCT ps;
    HDC dc = ::BeginPaint(window, &ps);
    if (!dc)
        return;
    RECT client;
    ::GetClientRect(window, &client);
    if (!ShowsPiano())
    {
        PaintKeyNames(dc, ps.rcPaint);
        ::EndPaint(window, &ps);
        return;
    }
    ::FillRect(dc, &ps.rcPaint, s_keyboardBrush ? s_keyboardBrush : static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
    const int row = RowHeight();
    if (row > 0)
    {
        HGDIOBJ oldFont = UiFont ? ::SelectObject(dc, UiFont) : nullptr;
        ::SetBkMode(dc, TRANSPARENT);
        // Black keys take two thirds of the width; the separators between white keys start where
        // they end.
        const int blackWidth = client.right * 2 / 3;
        for (int key = m_nTopKey; key >= 0; --key)
        {
            const int y = KeyToY(key);
            if (y > ps.rcPaint.bottom)
                break;
            if (y + row < ps.rcPaint.top)
                continue;
            if (isBlackKey(key))
            {
                // FillRect leaves out the bottom edge, so the key covers all but the last pixel
                // row, where a separator may go.
                RECT r = {0, y, blackWidth, y + row - 1};
                ::FillRect(dc, &r, static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
            }
            // A line across the full width below each C marks the octave.
            if (key % 12 == 0 || key == 0)
            {
                ::MoveToEx(dc, 0, y + row - 1, nullptr);
                ::LineTo(dc, client.right, y + row - 1);
                // In rows under 6 pixels the label is left out.
                if (row >= 6)
                {
                    char label[8];
                    // The octave is the key divided by 12, so key 60 reads C5.
                    std::snprintf(label, sizeof label, "C%d", key / 12);
                    SIZE size = {};
                    ::GetTextExtentPoint32A(dc, label, static_cast<int>(std::strlen(label)), &size);
                    ::TextOutA(dc, client.right - size.cx - 2, y + row - size.cy, label,
                               static_cast<int>(std::strlen(label)));
                }
            }
            else if (key % 12 == 5 || m_nZoomKeys < 4)
            {
                ::MoveToEx(dc, blackWidth, y + row - 1, nullptr);
                ::LineTo(dc, client.right, y + row - 1);
            }
        }
        if (oldFont)
            ::SelectObject(dc, oldFont);
    }
    ::EndPaint(window, &ps);
}

// Draws the outline of a key range by inverting pixels, so a second call with the same keys and
// the same top key removes it. The callers have to pair their calls that way.
void CNoteView::InvertKeyRange(int a, int b)
{
    const int row = RowHeight();
    // With top key 72 and rows of 10 pixels, keys 60 to 64 run from y = 80 to y = 130. The 1 added
    // below takes in the whole row of the lowest key.
    const int y1 = row * (m_nTopKey - std::max(a, b));
    const int y2 = row * (m_nTopKey - std::min(a, b) + 1);
    // The outline runs on across the note pane. Pending painting is finished first in each window,
    // since painting after the inversion would wipe parts of the outline and upset its removal.
    for (HWND window : {m_hwndKeys, m_hwndNotes})
    {
        if (!window)
            continue;
        ::UpdateWindow(window);
        RECT client;
        ::GetClientRect(window, &client);
        HDC dc = ::GetDC(window);
        if (!dc)
            continue;
        HPEN pen = ::CreatePen(PS_SOLID, 2, RGB(0, 0, 0));
        HGDIOBJ oldPen = ::SelectObject(dc, pen);
        const int oldRop = ::SetROP2(dc, R2_NOT);
        for (int y : {y1, y2})
        {
            ::MoveToEx(dc, 0, y, nullptr);
            ::LineTo(dc, client.right + 1, y);
        }
        // The left side is drawn on the keyboard alone; in the note pane the two lines run on from
        // it.
        if (window == m_hwndKeys)
        {
            ::MoveToEx(dc, 0, y1, nullptr);
            ::LineTo(dc, 0, y2);
        }
        ::SetROP2(dc, oldRop);
        ::SelectObject(dc, oldPen);
        ::DeleteObject(pen);
        ::ReleaseDC(window, dc);
    }
}

// Marks the selected notes for repainting by asking the selection, so it has to run before the
// selection is cleared.
void CNoteView::RedrawSelectedNotes()
{
    CTrkEvtSelection* selection = GetAppSelection();
    if (!selection)
        return;
    ForEachEventBefore(TickRight(), [&](CStream* stream, int i, const CEvent& e) {
        long a = 0, b = 0;
        if (e.GetType() == CEvent::Note && selection->IsEventSelected(stream, i, 0, &a, &b))
            InvalidateNote(stream, i);
    });
    // The bars show the selection too, so the controller pane is repainted along with the notes.
    if (m_hwndCtrl)
        ::InvalidateRect(m_hwndCtrl, nullptr, m_nCtrlKind == 0);
}

void CNoteView::OnKeyboardLButtonDown(HWND window, int, int y, UINT)
{
    ::SetCapture(window);
    const int key = YToKey(y);
    m_bKeyPressed = 1;
    m_keyAudition.Start(m_pTrack, m_nDefChannel, key, m_nDefVelocity);
    // The key first pressed stays one end of the range until the release; the other end follows
    // the mouse.
    m_nKeyAnchor = key;
    InvertKeyRange(m_nKeyAnchor, key);
}

void CNoteView::OnKeyboardMouseMove(HWND window, int, int y, UINT)
{
    if (::GetCapture() != window || !m_bKeyPressed)
        return;
    // Read before MoveTo replaces it, since the old outline is taken away with this key.
    const int previous = m_keyAudition.Key();
    const int key = YToKey(y);
    if (key == previous)
        return;
    m_keyAudition.MoveTo(key);
    // The old outline goes before any scrolling and the new one comes after it, because the rows
    // are counted from the top key, which a scroll changes.
    InvertKeyRange(m_nKeyAnchor, previous);
    RECT client;
    ::GetClientRect(window, &client);
    int moved = 0;
    if (y < client.top)
        moved = ScrollKeys(SB_LINEUP, 0);
    else if (y >= client.bottom)
        moved = ScrollKeys(SB_LINEDOWN, 0);
    InvertKeyRange(m_nKeyAnchor, key);
    // Another mouse move is asked for after a scroll, so that scrolling goes on while the mouse
    // rests outside the pane.
    if (moved)
        GenerateMouseMoveWhileLButtonIsDown(window, m_hWnd, 100);
}

void CNoteView::OnKeyboardLButtonUp(HWND window, int, int, UINT keys)
{
    if (::GetCapture() != window || !m_bKeyPressed)
        return;
    endKeyPress(window, keys);
}

// A lost capture ends the press as a release without Shift or Ctrl would, including the selection
// of the keys' notes.
void CNoteView::OnKeyboardCaptureLost(HWND window)
{
    if (m_bKeyPressed)
        endKeyPress(window, 0);
}

// Shared end of a key press: silences the note, removes the outline and selects the notes on the
// keys touched.
void CNoteView::endKeyPress(HWND window, UINT keys)
{
    // The gesture ends before the capture goes, so that losing the capture
    // here does not end it twice.
    m_bKeyPressed = 0;
    const int last = m_keyAudition.Key();
    m_keyAudition.Stop();
    if (::GetCapture() == window)
        ::ReleaseCapture();
    InvertKeyRange(m_nKeyAnchor, last);
    CTrkEvtSelection* selection = GetAppSelection();
    if (!selection || !m_pTrack)
        return;
    bool changed = false;
    const bool ctrl = (keys & MK_CONTROL) != 0;
    // Without Shift or Ctrl the new notes replace the selection. The old ones are marked for
    // repainting first, as they cannot be found once it is empty.
    if (!ctrl && !(keys & MK_SHIFT))
    {
        RedrawSelectedNotes();
        selection->SelectNone();
        changed = true;
    }
    // The drag may have gone either way: from key 64 down to 60, the range is 60 to 64 with both
    // ends included.
    const int lo = std::min(m_nKeyAnchor, last), hi = std::max(m_nKeyAnchor, last);
    CStreamPtrArray* streams = m_pTrack->GetStreams();
    for (int s = 0; s < streams->GetCount(); ++s)
    {
        CStream* stream = streams->GetAt(s);
        // Goes through the whole stream, so notes outside the visible time are selected as well.
        for (int i = 0; i < stream->GetLength(); ++i)
        {
            const CEvent e = stream->GetAt(i);
            if (e.GetType() != CEvent::Note || e.GetKey() < lo || e.GetKey() > hi)
                continue;
            long a = 0, b = 0;
            const bool selected = selection->IsEventSelected(stream, i, 0, &a, &b) != 0;
            // Ctrl toggles each note and takes precedence when Shift is held too.
            if (ctrl)
            {
                if (selected)
                    selection->DeselectEvent(stream, i);
                else
                    selection->SelectEvent(stream, i);
            }
            else if (!selected)
            {
                selection->SelectEvent(stream, i);
            }
            else
            {
                // Already selected and staying so, which needs no repainting and is no change.
                continue;
            }
            InvalidateNote(stream, i);
            changed = true;
        }
    }
    // The ruler and the other listeners are told once after the loop, and not when the selection
    // stayed the same.
    if (changed)
    {
        if (m_hwndRuler)
            ::InvalidateRect(m_hwndRuler, nullptr, TRUE);
        NotifySelectionChanged(m_hWnd);
    }
}

LRESULT KeyboardPaneWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    CNoteView* view = GetNoteViewFromWindow(window);
    if (!view)
        return ::DefWindowProcA(window, message, wParam, lParam);
    // Signed, so that a drag above the pane gives a negative y and scrolls up.
    const int x = static_cast<short>(LOWORD(lParam));
    const int y = static_cast<short>(HIWORD(lParam));
    const UINT keys = static_cast<UINT>(wParam);
    switch (message)
    {
    case WM_PAINT: view->PaintKeyboard(window); return 0;
    // Windows can report the second of two quick presses as a double click; taking it as a press
    // lets a key be repeated quickly.
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: view->OnKeyboardLButtonDown(window, x, y, keys); return 0;
    case WM_MOUSEMOVE: view->OnKeyboardMouseMove(window, x, y, keys); return 0;
    case WM_LBUTTONUP: view->OnKeyboardLButtonUp(window, x, y, keys); return 0;
    case WM_RBUTTONDOWN:
        // A nonzero answer means both panes need repainting, the keyboard for its rows and the
        // note pane beside it.
        if (view->DoNoteNameListDialog())
            for (HWND pane : {window, view->m_hwndNotes})
                if (pane)
                    ::InvalidateRect(pane, nullptr, TRUE);
        return 0;
    // Either message may follow an ended press; the pressed flag makes the second one do nothing.
    case WM_CANCELMODE:
    case WM_CAPTURECHANGED: view->OnKeyboardCaptureLost(window); return 0;
    default: return ::DefWindowProcA(window, message, wParam, lParam);
    }
}

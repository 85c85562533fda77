// The piano roll's keyboard ("NV.4"): one row per key beside the note
// pane's rows, black keys drawn short and dark, each C labelled.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "src32/wnx/shell/program/DisplayObjects.h"
#include "src32/wnx/views/pianoroll/NotePanes.h"
#include "src32/wnx/views/pianoroll/NoteView.h"

namespace {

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

void CNoteView::PaintKeyboard(HWND window)
{
    PAINTSTRUCT ps;
    HDC dc = ::BeginPaint(window, &ps);
    if (!dc)
        return;
    RECT client;
    ::GetClientRect(window, &client);
    ::FillRect(dc, &ps.rcPaint, s_keyboardBrush ? s_keyboardBrush : static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
    const int row = RowHeight();
    if (row > 0)
    {
        HGDIOBJ oldFont = UiFont ? ::SelectObject(dc, UiFont) : nullptr;
        ::SetBkMode(dc, TRANSPARENT);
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
                RECT r = {0, y, blackWidth, y + row - 1};
                ::FillRect(dc, &r, static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
            }
            if (key % 12 == 0 || key == 0)
            {
                ::MoveToEx(dc, 0, y + row - 1, nullptr);
                ::LineTo(dc, client.right, y + row - 1);
                if (row >= 6)
                {
                    char label[8];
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

LRESULT KeyboardPaneWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    CNoteView* view = GetNoteViewFromWindow(window);
    if (view && message == WM_PAINT)
    {
        view->PaintKeyboard(window);
        return 0;
    }
    return ::DefWindowProcA(window, message, wParam, lParam);
}

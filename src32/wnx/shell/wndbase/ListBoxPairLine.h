// Connection lines between the selected items of two list boxes that
// stand side by side in a dialog (an item on the left linked to one on the
// right), drawn in the gap between them.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

class CListBoxPairLine
{
public:
    CListBoxPairLine(int penStyle, int penWidth, COLORREF lineColor, COLORREF backgroundColor);
    CListBoxPairLine(const CListBoxPairLine&) = delete;
    CListBoxPairLine& operator=(const CListBoxPairLine&) = delete;

    // Measures the gap between the lists and watches them: a list that
    // scrolls redraws the gap; a list that is destroyed takes the
    // dialog's link to this object with it.
    bool Attach(HWND dialog, HWND left, HWND right);
    // The line from the left list's anchor item to the right list's.
    void DrawLink(HDC dc, HWND left, HWND right) const;

    // The gap in the dialog's client coordinates.
    RECT Gap() const { return m_gap; }
    // The object a dialog is linked to, or null.
    static CListBoxPairLine* OfDialog(HWND dialog);

    // Where a list's line ends: the middle of its anchor item in dialog
    // coordinates, or the list's top or bottom when the item is scrolled
    // out of sight (then hidden).
    struct Anchor
    {
        bool found = false;
        int y = 0;
        bool hidden = false;
    };
    static Anchor AnchorOf(HWND dialog, HWND list);

private:
    static LRESULT CALLBACK ListProc(HWND list, UINT message, WPARAM wParam, LPARAM lParam);

    int m_penStyle, m_penWidth;
    COLORREF m_lineColor, m_backgroundColor;
    HWND m_dialog = nullptr;
    RECT m_gap = {};
};

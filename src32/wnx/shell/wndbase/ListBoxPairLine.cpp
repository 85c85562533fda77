/*
 * Draws a line through the gap between two list boxes, joining the selected item of one to that of
 * the other. Attach stores the gap, puts ListProc in front of both lists' procedures and ties the
 * object to the dialog as a window property, through which ListProc finds it to invalidate the gap
 * on scrolling. DrawLink asks the lists for their items anew on each call. The property is a bare
 * pointer, so the object must live as long as it is set.
 */
#include "src32/wnx/shell/wndbase/ListBoxPairLine.h"

#include <algorithm>
#include <vector>

namespace {

const char kThisProperty[] = "CListBoxPairLine_this_ptr";
// Each list keeps the procedure it had before, for every message.
const char kPreviousProcProperty[] = "CListBoxPairLine_previous_proc";
// Shared by all objects and made by the first constructor; while it is 0, OfDialog gives null and
// Attach fails.
ATOM thisAtom = 0;

RECT rectInDialog(HWND dialog, HWND child)
{
    RECT r;
    ::GetWindowRect(child, &r);
    ::MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

// In a multiple-selection list the first selected item whose top is not scrolled off above is
// taken; otherwise the list's current item, or -1 when there is none.
int anchorItem(HWND list)
{
    const LONG style = ::GetWindowLongA(list, GWL_STYLE);
    if (style & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL))
    {
        const int count = static_cast<int>(::SendMessageA(list, LB_GETSELCOUNT, 0, 0));
        if (count > 0)
        {
            std::vector<int> selected(static_cast<size_t>(count));
            ::SendMessageA(list, LB_GETSELITEMS, static_cast<WPARAM>(count),
                           reinterpret_cast<LPARAM>(selected.data()));
            for (int item : selected)
            {
                RECT r;
                if (::SendMessageA(list, LB_GETITEMRECT, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&r)) !=
                        LB_ERR &&
                    r.top >= 0)
                    return item;
            }
        }
    }
    const LRESULT current = ::SendMessageA(list, LB_GETCURSEL, 0, 0);
    return current == LB_ERR ? -1 : static_cast<int>(current);
}

} // namespace

CListBoxPairLine::CListBoxPairLine(int penStyle, int penWidth, COLORREF lineColor, COLORREF backgroundColor)
    : m_penStyle(penStyle), m_penWidth(penWidth), m_lineColor(lineColor), m_backgroundColor(backgroundColor)
{
    if (!thisAtom)
        thisAtom = ::GlobalAddAtomA(kThisProperty);
}

CListBoxPairLine* CListBoxPairLine::OfDialog(HWND dialog)
{
    return thisAtom ? static_cast<CListBoxPairLine*>(::GetPropA(dialog, MAKEINTATOM(thisAtom))) : nullptr;
}

bool CListBoxPairLine::Attach(HWND dialog, HWND left, HWND right)
{
    if (!thisAtom || !dialog || !left || !right)
        return false;
    m_dialog = dialog;
    const RECT l = rectInDialog(dialog, left), r = rectInDialog(dialog, right);
    // From the left list's right edge to the right list's left edge, over the height of both. It
    // is computed only here, so lists that move later need another Attach.
    m_gap = {l.right, std::min(l.top, r.top), r.left, std::max(l.bottom, r.bottom)};
    for (HWND list : {left, right})
    {
        // Replacing the procedure twice would store ListProc as its own predecessor, and it would
        // call itself without end.
        if (::GetPropA(list, kPreviousProcProperty))
            continue; // already watched
        const LONG_PTR previous =
            ::SetWindowLongPtrA(list, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CListBoxPairLine::ListProc));
        ::SetPropA(list, kPreviousProcProperty, reinterpret_cast<HANDLE>(previous));
    }
    return ::SetPropA(dialog, MAKEINTATOM(thisAtom), this) != FALSE;
}

CListBoxPairLine::Anchor CListBoxPairLine::AnchorOf(HWND dialog, HWND list)
{
    Anchor anchor;
    const int item = anchorItem(list);
    RECT r;
    if (item < 0 ||
        ::SendMessageA(list, LB_GETITEMRECT, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&r)) == LB_ERR)
        return anchor;
    anchor.found = true;
    // An item from 32 to 48 has its middle at 40 in the list's coordinates, which are then mapped
    // to the dialog's.
    POINT middle = {0, (r.top + r.bottom) / 2};
    ::MapWindowPoints(list, dialog, &middle, 1);
    const RECT box = rectInDialog(dialog, list);
    anchor.y = middle.y;
    // An item scrolled out of view is pinned to the nearer edge of its list and marked hidden, so
    // that the line still points its way.
    if (middle.y < box.top)
    {
        anchor.y = box.top;
        anchor.hidden = true;
    }
    else if (middle.y > box.bottom)
    {
        anchor.y = box.bottom;
        anchor.hidden = true;
    }
    return anchor;
}

void CListBoxPairLine::DrawLink(HDC dc, HWND left, HWND right) const
{
    const Anchor from = AnchorOf(m_dialog, left), to = AnchorOf(m_dialog, right);
    if (!from.found || !to.found || (from.hidden && to.hidden))
        return;
    // With an opaque background mode this colour fills the breaks of a dashed or dotted pen.
    const COLORREF oldBackground = ::SetBkColor(dc, m_backgroundColor);
    HPEN pen = ::CreatePen(m_penStyle, m_penWidth, m_lineColor);
    HGDIOBJ oldPen = ::SelectObject(dc, pen);
    // With a gap from 100 to 140 the line runs level to 120, up or down there, then level to 140.
    // A hidden end loses its level piece.
    const int middle = (m_gap.left + m_gap.right) / 2;
    ::MoveToEx(dc, from.hidden ? middle : m_gap.left, from.y, nullptr);
    ::LineTo(dc, middle, from.y);
    ::LineTo(dc, middle, to.y);
    if (!to.hidden)
        ::LineTo(dc, m_gap.right, to.y);
    ::SelectObject(dc, oldPen);
    ::DeleteObject(pen);
    ::SetBkColor(dc, oldBackground);
}

LRESULT CALLBACK CListBoxPairLine::ListProc(HWND list, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Fetched first because WM_DESTROY removes the property below, while the message must still
    // reach the previous procedure.
    const auto previous = reinterpret_cast<WNDPROC>(::GetPropA(list, kPreviousProcProperty));
    try
    {
        HWND dialog = ::GetParent(list);
        if (message == WM_VSCROLL)
        {
            // This only marks the gap as stale; the previous procedure scrolls the list
            // afterwards.
            if (CListBoxPairLine* line = OfDialog(dialog))
                ::InvalidateRect(dialog, &line->m_gap, TRUE);
        }
        else if (message == WM_DESTROY)
        {
            // The first list destroyed takes the object off the dialog, so OfDialog gives null
            // from then on; the second finds nothing to remove.
            if (thisAtom)
                ::RemovePropA(dialog, MAKEINTATOM(thisAtom));
            ::SetWindowLongPtrA(list, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous));
            ::RemovePropA(list, kPreviousProcProperty);
        }
    }
    catch (...)
    {
        ::OutputDebugStringA("NORVBRIX: a paired list's message handler failed\n");
    }
    return previous ? ::CallWindowProcA(previous, list, message, wParam, lParam)
                    : ::DefWindowProcA(list, message, wParam, lParam);
}

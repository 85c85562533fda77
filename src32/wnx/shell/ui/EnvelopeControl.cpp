/*
 * An envelope editor: a point array that is also the handler of the child window showing it. The
 * window keeps a pointer to the array in its extra window word, and the window procedure passes
 * messages on to Handle. Moving the mouse picks a segment or a point, pressing the button starts a
 * drag with that choice (inserting a point if needed), and releasing it ends the drag. Points are
 * stored in value units with x not descending, and are converted to pixels for drawing and hit
 * testing.
 */
#include "src32/wnx/shell/ui/EnvelopeControl.h"

#include <cstdlib>
#include <vector>
#include "src32/wnx/shell/ui/ColorTable.h"
#include "src32/wnx/shell/ui/ControlClasses.h"

namespace {

const char envelopeControlClassName[] = "EnvCtl";
const int nearPixels = 3;

LRESULT CALLBACK envCtlProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    try
    {
        if (message == WM_NCCREATE)
        {
            const CREATESTRUCTA* cs = reinterpret_cast<const CREATESTRUCTA*>(lParam);
            if (!cs->lpCreateParams)
                return FALSE; // an envelope control needs its point list
            // Stored this early so that the messages that follow, WM_CREATE among them, find the
            // array. The array must outlive the window.
            SetWindowLongPtrA(window, 0, reinterpret_cast<LONG_PTR>(cs->lpCreateParams));
        }
        CPointArray* points = reinterpret_cast<CPointArray*>(GetWindowLongPtrA(window, 0));
        if (!points)
            return DefWindowProcA(window, message, wParam, lParam);
        return points->Handle(window, message, wParam, lParam);
    }
    catch (...)
    {
        // No exception may pass through the system's calling code. Capture and cursor clip are
        // undone because a drag may have been under way, which would leave the mouse confined.
        ReleaseCapture();
        ClipCursor(nullptr);
        return 0;
    }
}

POINT mouseOf(LPARAM lParam)
{
    // The words are read as signed: during capture the mouse can be left of or above the client
    // area, where -1 would otherwise read as 65535.
    return {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
}

long mulDiv(long a, long b, long c)
{
    // A zero range or an empty plot gives offset 0; MulDiv alone would return -1. Otherwise the
    // result is rounded to the nearest integer.
    return c == 0 ? 0 : MulDiv(a, b, c);
}

// The distance from the mouse to the line through a and b: horizontal for
// a vertical line, vertical for a horizontal one, else the larger of both.
int distanceToLine(POINT a, POINT b, POINT m)
{
    if (a.x == b.x)
        return std::abs(m.x - a.x);
    if (a.y == b.y)
        return std::abs(m.y - a.y);
    // The two tests above keep both divisors here from being zero.
    const long yOnLine = a.y + MulDiv(b.y - a.y, m.x - a.x, b.x - a.x);
    const long xOnLine = a.x + MulDiv(b.x - a.x, m.y - a.y, b.y - a.y);
    const int dy = std::abs(m.y - static_cast<int>(yOnLine));
    const int dx = std::abs(m.x - static_cast<int>(xOnLine));
    return dx > dy ? dx : dy;
}

} // namespace

bool RegisterEnvCtl()
{
    return RegisterControlClass(envelopeControlClassName, envCtlProc, 0, reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1));
}

CPointArray::CPointArray(long yMin, long yMax, bool noInsertion, bool mirror)
    : CGrowBuf(sizeof(POINT), 4, 0), m_yMin(yMin), m_yMax(yMax), m_noInsertion(noInsertion), m_mirror(mirror)
{
    m_pencil = LoadCursorA(GetControlResourceModule(), "PENCIL");
}

CPointArray::~CPointArray()
{
    if (m_pencil)
        DestroyCursor(m_pencil);
}

bool CPointArray::Add(POINT point)
{
    return InsertAt(GetLength(), point);
}

bool CPointArray::InsertAt(int index, POINT point)
{
    if (!Insert(index, 1))
        return false;
    SetAt(index, point);
    return true;
}

bool CPointArray::RemoveAt(int index)
{
    if (index < 0 || index >= GetLength())
        return false;
    Copy(index, this, index + 1, GetLength());
    return SetLength(GetLength() - 1) != 0;
}

HWND CPointArray::CreateEnvCtl(HWND dialog, int placeholderId)
{
    // Hit testing and the x range both rely on ascending x; equal neighbours are allowed. These
    // checks come before the placeholder is destroyed, so a refused call leaves the dialog
    // unchanged.
    for (int i = 1; i < GetCount(); ++i)
        if (GetAt(i).x < GetAt(i - 1).x)
            return nullptr;
    HWND placeholder = GetDlgItem(dialog, placeholderId);
    if (!placeholder || GetCount() < 2)
        return nullptr;
    m_xMin = GetAt(0).x;
    m_xMax = GetAt(GetCount() - 1).x;
    RECT r;
    GetWindowRect(placeholder, &r);
    // From screen to dialog client coordinates, since the new child is placed relative to the
    // dialog. It also takes over the placeholder's id.
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&r), 2);
    DestroyWindow(placeholder);
    m_hWnd = CreateWindowExA(0, envelopeControlClassName, "", WS_CHILD | WS_VISIBLE | WS_BORDER, r.left, r.top, r.right - r.left,
                             r.bottom - r.top, dialog, reinterpret_cast<HMENU>(static_cast<INT_PTR>(placeholderId)),
                             GetModuleHandleA(nullptr), this);
    if (m_hWnd)
        setPlotRect();
    return m_hWnd;
}

void CPointArray::setPlotRect()
{
    GetClientRect(m_hWnd, &m_plot);
    // The margin leaves room for the point squares, which reach 2 pixels to each side of a point
    // on the edge.
    InflateRect(&m_plot, -3, -3);
}

void CPointArray::Refresh()
{
    // The x range follows the end points, so call this after changing the points from outside. The
    // y range stays as constructed.
    if (GetCount() > 0)
    {
        m_xMin = GetAt(0).x;
        m_xMax = GetAt(GetCount() - 1).x;
    }
    if (m_hWnd)
        InvalidateRect(m_hWnd, nullptr, TRUE);
}

POINT CPointArray::ToPixel(POINT v) const
{
    // Pixel y grows downwards, so yMin lies at the bottom. With a plot from 3 to 103 and x values
    // 0 to 200, x = 50 gives 3 + 100 * 50 / 200 = 28.
    return {m_plot.left + mulDiv(m_plot.right - m_plot.left, v.x - m_xMin, m_xMax - m_xMin),
            m_plot.bottom - mulDiv(m_plot.bottom - m_plot.top, v.y - m_yMin, m_yMax - m_yMin)};
}

POINT CPointArray::ToValue(POINT p) const
{
    // The inverse of ToPixel, but only to the pixel: with 200 values over 100 pixels, neighbouring
    // pixels are 2 values apart.
    return {m_xMin + mulDiv(m_xMax - m_xMin, p.x - m_plot.left, m_plot.right - m_plot.left),
            m_yMin + mulDiv(m_yMax - m_yMin, m_plot.bottom - p.y, m_plot.bottom - m_plot.top)};
}

bool CPointArray::closeTo(POINT a, POINT b) const
{
    return std::abs(a.x - b.x) <= nearPixels && std::abs(a.y - b.y) <= nearPixels;
}

void CPointArray::paint(HWND window)
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaintBackground(window, &ps);
    HPEN rules = CreatePen(PS_SOLID, 1, GetElementColor(ColorRules));
    HPEN drawing = CreatePen(PS_SOLID, 1, GetElementColor(ColorDrawing));
    HGDIOBJ oldPen = SelectObject(dc, rules);
    HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
    const int n = GetCount();
    std::vector<POINT> line(static_cast<size_t>(n));
    if (m_mirror)
    {
        for (int i = 0; i < n; ++i)
        {
            POINT v = GetAt(i);
            // Reflects the value about the middle of the range: with 0 to 127, 100 becomes 27. The
            // mirrored line is drawn first so that the real one lies over it.
            v.y = m_yMax + m_yMin - v.y;
            line[static_cast<size_t>(i)] = ToPixel(v);
        }
        Polyline(dc, line.data(), n);
    }
    SelectObject(dc, drawing);
    for (int i = 0; i < n; ++i)
        line[static_cast<size_t>(i)] = ToPixel(GetAt(i));
    Polyline(dc, line.data(), n);
    // Rectangle leaves out its right and bottom edges, so -2 and +3 give a 5 by 5 square centred
    // on the point.
    for (const POINT& p : line)
        Rectangle(dc, p.x - 2, p.y - 2, p.x + 3, p.y + 3);
    // The old objects go back first, because a pen must not be deleted while it is selected into a
    // DC.
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
    DeleteObject(drawing);
    DeleteObject(rules);
    EndPaint(window, &ps);
}

void CPointArray::hover(POINT mouse)
{
    m_segment = -1;
    m_dragged = -1;
    for (int i = 0; i + 1 < GetCount(); ++i)
    {
        const POINT a = ToPixel(GetAt(i)), b = ToPixel(GetAt(i + 1));
        // The half-open test gives a shared x to the segment on its right and passes over segments
        // with no width in pixels. At most one segment is examined.
        if (!(a.x <= mouse.x && mouse.x < b.x))
            continue;
        bool isNear = distanceToLine(a, b, mouse) <= nearPixels;
        int dragged = -1;
        if (isNear)
        {
            // An end point takes precedence over the line, and the left one over the right.
            // Elsewhere on the line dragged stays -1, which makes buttonDown insert a point,
            // unless insertion is off.
            if (closeTo(mouse, a))
                dragged = i;
            else if (closeTo(mouse, b))
                dragged = i + 1;
            else if (m_noInsertion)
                isNear = false;
        }
        if (isNear)
        {
            m_segment = i;
            m_dragged = dragged;
            m_segmentPixels[0] = a;
            m_segmentPixels[1] = b;
        }
        break;
    }
    SetCursor(m_segment >= 0 && m_pencil ? m_pencil : LoadCursor(nullptr, IDC_ARROW));
}

void CPointArray::buttonDown(POINT mouse)
{
    // Uses what the last hover found; with no segment picked the press does nothing.
    if (m_segment < 0)
        return;
    if (m_dragged < 0)
    {
        if (!InsertAt(m_segment + 1, ToValue(mouse)))
            return; // the points stay as they were
        m_dragged = m_segment + 1;
        RECT r;
        GetClientRect(m_hWnd, &r);
        r.left = m_segmentPixels[0].x - 3;
        r.right = m_segmentPixels[1].x + 4;
        InvalidateRect(m_hWnd, &r, TRUE);
    }
    // The first and last points move only up and down; the others stay
    // between their neighbours.
    RECT clip = m_plot;
    const int last = GetCount() - 1;
    if (m_dragged == 0)
        clip.left = clip.right = ToPixel(GetAt(0)).x;
    else if (m_dragged == last)
        clip.left = clip.right = m_plot.right;
    else
    {
        clip.left = ToPixel(GetAt(m_dragged - 1)).x;
        clip.right = ToPixel(GetAt(m_dragged + 1)).x;
    }
    // ClipCursor leaves out the right and bottom edges. The extra pixel makes them reachable, and
    // gives the clip of an end point a width of 1 instead of 0.
    clip.right += 1;
    clip.bottom += 1;
    MapWindowPoints(m_hWnd, nullptr, reinterpret_cast<POINT*>(&clip), 2);
    ClipCursor(&clip);
    if (m_pencil)
        SetCursor(m_pencil);
    // Capture keeps the moves coming here and is what Handle checks to tell a drag from a hover.
    SetCapture(m_hWnd);
}

void CPointArray::drag(POINT mouse)
{
    // The clip holds the real cursor; synthetic input is held the same way.
    const int last = GetCount() - 1;
    if (m_dragged == 0)
        mouse.x = ToPixel(GetAt(0)).x;
    else if (m_dragged == last)
        mouse.x = m_plot.right;
    else
    {
        const long left = ToPixel(GetAt(m_dragged - 1)).x, right = ToPixel(GetAt(m_dragged + 1)).x;
        mouse.x = mouse.x < left ? left : mouse.x > right ? right : mouse.x;
    }
    mouse.y = mouse.y < m_plot.top ? m_plot.top : mouse.y > m_plot.bottom ? m_plot.bottom : mouse.y;
    POINT value = ToValue(mouse);
    // An end point keeps its stored x instead of one computed back from a pixel.
    if (m_dragged == 0 || m_dragged == last)
        value.x = GetAt(m_dragged).x;
    // The checker sees the array still holding the old point. If it refuses, the point stays at
    // its last accepted place and the drag goes on.
    if (m_pChecker && !m_pChecker->AcceptMove(*this, m_dragged, value))
        return;
    SetAt(m_dragged, value);
    // Only the segments on either side of the point change, so just that strip is redrawn, over
    // the full height to take in the mirrored line.
    const int before = m_dragged > 0 ? m_dragged - 1 : 0;
    const int after = m_dragged < last ? m_dragged + 1 : last;
    RECT r;
    GetClientRect(m_hWnd, &r);
    r.left = ToPixel(GetAt(before)).x - 3;
    r.right = ToPixel(GetAt(after)).x + 4;
    InvalidateRect(m_hWnd, &r, TRUE);
}

void CPointArray::buttonUp()
{
    const int last = GetCount() - 1;
    // Dropping an inner point onto a neighbour, within 3 pixels both ways, deletes it. The end
    // points are never removed this way.
    if (m_dragged > 0 && m_dragged < last)
    {
        const POINT p = ToPixel(GetAt(m_dragged));
        if (closeTo(p, ToPixel(GetAt(m_dragged - 1))) || closeTo(p, ToPixel(GetAt(m_dragged + 1))))
        {
            RemoveAt(m_dragged);
            Refresh();
        }
    }
    endDrag();
}

void CPointArray::endDrag()
{
    // With no segment picked, another press does nothing until hover has run again.
    m_dragged = -1;
    m_segment = -1;
    ClipCursor(nullptr);
    if (GetCapture() == m_hWnd)
        ReleaseCapture();
}

LRESULT CPointArray::Handle(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case WM_CREATE:
        // CreateWindowExA has not returned yet, so the handle is set here for setPlotRect to use.
        m_hWnd = window;
        setPlotRect();
        return 0;
    case WM_SIZE: setPlotRect(); return 0;
    case WM_PAINT: paint(window); return 0;
    case WM_NCPAINT:
        if (PaintSunkenBorderIfAny(window))
            return 0;
        break;
    case WM_MOUSEMOVE:
        if (GetCapture() == window && m_dragged >= 0)
            drag(mouseOf(lParam));
        else
            hover(mouseOf(lParam));
        return 0;
    case WM_LBUTTONDOWN: buttonDown(mouseOf(lParam)); return 0;
    case WM_LBUTTONUP:
        if (GetCapture() == window)
            buttonUp();
        return 0;
    case WM_KEYDOWN:
        // Escape ends the drag through WM_CANCELMODE; the point stays where it was last moved and
        // is not put back.
        if (wParam == VK_ESCAPE && GetCapture())
            SendMessageA(GetCapture(), WM_CANCELMODE, 0, 0);
        return 0;
    case WM_CANCELMODE: endDrag(); return 0;
    case WM_GETDLGCODE: return DLGC_WANTALLKEYS;
    case WM_SETCURSOR:
        // The default handling would put the class's arrow back over the pencil.
        if (LOWORD(lParam) == HTCLIENT)
            return TRUE; // the mouse handlers set it
        break;
    // The array lives on without its window; Refresh then only updates the x range.
    case WM_NCDESTROY: m_hWnd = nullptr; break;
    default: break;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

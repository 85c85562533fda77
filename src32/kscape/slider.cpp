#include "src32/kscape/slider.h"

#include "src32/kscape/vlwfootl.h"

#include <algorithm>
#include <cstring>

namespace {

const int kThumbHeight = 13;
const char kChkBitClass[] = "ChkBit";
// The check state and the text-mode font live in the window's extra bytes.
const int kCheckWord = 0;
const int kFontWord = 2;
const LONG kTextMode = 0x10000;

HFONT g_labelFont = nullptr;

HBRUSH FaceBrush()
{
    return ::GetSysColorBrush(COLOR_BTNFACE);
}

} // namespace

CSlider::CSlider(UINT labelId, int minimum, int maximum, int resetValue)
    : m_labelId(labelId), m_value(0), m_minimum(minimum), m_maximum(maximum), m_resetValue(resetValue)
{
    if (!g_labelFont)
        g_labelFont = MakeFont("Arial", 12, 0, false, false);
}

void CSlider::SetPosition(int x, int y)
{
    ::OffsetRect(&m_frame, x - m_frame.left, y - m_frame.top);
    ::OffsetRect(&m_label, x + 1 - m_label.left, y + 1 - m_label.top);
    ::OffsetRect(&m_track, x + 13 - m_track.left, y + 1 - m_track.top);
}

void CSlider::SetSize(int width, int height)
{
    const int x = m_frame.left;
    const int y = m_frame.top;
    m_frame.right = x + width;
    m_frame.bottom = y + height;
    m_label.right = x + width - 1;
    m_label.bottom = y + height - 1;
    m_track.right = x + width - 2;
    m_track.bottom = y + height - 2;
}

void CSlider::DrawValueChange(HDC dc, int, int)
{
    Draw(dc);
}

void CSlider::SetValue(int value, bool force)
{
    if (value == m_value && !force)
        return;
    KSCAPE_ASSERT(value >= std::min(m_minimum, m_maximum) && value <= std::max(m_minimum, m_maximum));
    m_value = value;
    OnSliderChanged(this, value);
}

void CSlider::DrawWithLabel(HDC dc)
{
    DrawLabel(dc);
    Draw(dc);
}

void CSlider::DrawLabel(HDC dc)
{
    ::FillRect(dc, &m_label, FaceBrush());
    HGDIOBJ oldFont = ::SelectObject(dc, g_labelFont);
    const int oldMode = ::SetBkMode(dc, TRANSPARENT);
    const COLORREF oldColour = ::SetTextColor(dc, ::GetSysColor(COLOR_BTNTEXT));
    DrawVerticalText(dc, GetResString(m_labelId), m_label.left + 6, m_label.top,
                     m_label.bottom - m_label.top);
    ::SetTextColor(dc, oldColour);
    ::SetBkMode(dc, oldMode);
    ::SelectObject(dc, oldFont);
}

CVertSlider::CVertSlider(UINT labelId, int minimum, int maximum, int resetValue)
    : CSlider(labelId, minimum, maximum, resetValue)
{
}

void CVertSlider::SetPosition(int x, int y)
{
    CSlider::SetPosition(x, y);
    const int top = m_track.top + 7;
    const int left = m_track.left + (m_track.right - m_track.left) / 2 - 2;
    ::OffsetRect(&m_groove, left - m_groove.left, top - m_groove.top);
}

void CVertSlider::SetSize(int width, int height)
{
    CSlider::SetSize(width, height);
    m_groove.left = m_track.left + (m_track.right - m_track.left) / 2 - 2;
    m_groove.right = m_groove.left + 4;
    m_groove.top = m_track.top + 7;
    m_groove.bottom = m_track.bottom - 7;
}

int CVertSlider::ThumbY(int value) const
{
    const int range = m_maximum - m_minimum;
    if (range == 0)
        return m_groove.bottom;
    return m_groove.bottom - ::MulDiv(value - m_minimum, m_groove.bottom - m_groove.top, range);
}

void CVertSlider::DrawTrackBackground(HDC dc) const
{
    ::FillRect(dc, &m_track, FaceBrush());
    ::FillRect(dc, &m_groove, static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
}

void CVertSlider::DrawThumb(HDC dc, int centreY) const
{
    const int width = m_track.right - m_track.left;
    RECT thumb = {m_track.left, centreY - 6, m_track.right, centreY - 6 + kThumbHeight};
    ::FillRect(dc, &thumb, FaceBrush());
    Draw3dRectOutset(dc, thumb);
    const int inset = std::max(width / 8, 2);
    struct Stripe {
        int y;
        COLORREF colour;
    };
    const Stripe stripes[3] = {{5, ::GetSysColor(COLOR_BTNSHADOW)},
                               {7, ::GetSysColor(COLOR_BTNHIGHLIGHT)},
                               {6, RGB(0, 128, 0)}};
    for (const Stripe& stripe : stripes) {
        HPEN pen = ::CreatePen(PS_SOLID, 1, stripe.colour);
        HGDIOBJ old = ::SelectObject(dc, pen);
        ::MoveToEx(dc, thumb.left + inset, thumb.top + stripe.y, nullptr);
        ::LineTo(dc, thumb.left + width - inset, thumb.top + stripe.y);
        ::SelectObject(dc, old);
        ::DeleteObject(pen);
    }
}

void CVertSlider::Draw(HDC dc)
{
    DrawTrackBackground(dc);
    RECT frame = {m_track.left - 1, m_track.top, m_track.right + 1, m_track.bottom + 1};
    Draw3dRectInset(dc, frame);
    DrawThumb(dc, ThumbY(m_value));
}

void CVertSlider::DrawValueChange(HDC dc, int oldValue, int newValue)
{
    const int oldY = ThumbY(oldValue);
    const int newY = ThumbY(newValue);
    if (oldY == newY)
        return;
    DrawThumb(dc, newY);
    // Only the strip the thumb left uncovered is painted again.
    RECT strip = {m_track.left, 0, m_track.right, 0};
    if (newY < oldY) {
        strip.top = newY + 7;
        strip.bottom = oldY + 7;
    } else {
        strip.top = oldY - 6;
        strip.bottom = newY - 6;
    }
    const int saved = ::SaveDC(dc);
    ::IntersectClipRect(dc, strip.left, strip.top, strip.right, strip.bottom);
    DrawTrackBackground(dc);
    ::RestoreDC(dc, saved);
}

void CVertSlider::ButtonDown(HWND window, int x, int y)
{
    m_dragAnchor = kNoDrag;
    Drag(window, x, y, MK_LBUTTON);
}

void CVertSlider::Drag(HWND window, int x, int y, WPARAM keyFlags)
{
    if (!(keyFlags & MK_LBUTTON))
        return;
    const int low = std::min(m_minimum, m_maximum);
    const int high = std::max(m_minimum, m_maximum);
    int value = m_value;
    bool fineStep = false;
    if (m_dragAnchor != kNoDrag && (y == m_dragAnchor - 1 || y == m_dragAnchor + 1)) {
        // One pixel up or down is one unit, while the thumb stays on the
        // anchor line: a long range can be set to the unit on a short track.
        const int candidate = y < m_dragAnchor ? m_value + 1 : m_value - 1;
        if (candidate > high || candidate < low)
            return;
        if (ThumbY(candidate) == m_dragAnchor) {
            value = candidate;
            fineStep = true;
            POINT back = {x, m_dragAnchor};
            ::ClientToScreen(window, &back);
            ::SetCursorPos(back.x, back.y);
        }
    }
    if (!fineStep) {
        y = std::clamp(y, static_cast<int>(m_groove.top), static_cast<int>(m_groove.bottom));
        if (y == m_dragAnchor)
            return;
        m_dragAnchor = y;
        const int height = m_groove.bottom - m_groove.top;
        value = height == 0 ? m_minimum
                            : m_minimum + ::MulDiv(m_groove.bottom - y, m_maximum - m_minimum, height);
        value = std::clamp(value, low, high);
    }
    if (value == m_value)
        return;
    HDC dc = ::GetDC(window);
    DrawValueChange(dc, m_value, value);
    ::ReleaseDC(window, dc);
    SetValue(value, false);
}

void CVertSlider::ButtonUp(HWND window, int, int, WPARAM)
{
    if (m_resetValue != kNoReset) {
        HDC dc = ::GetDC(window);
        DrawValueChange(dc, m_value, m_resetValue);
        ::ReleaseDC(window, dc);
        SetValue(m_resetValue, false);
    }
    m_dragAnchor = kNoDrag;
}

namespace {

void PaintChkBit(HWND window)
{
    PAINTSTRUCT ps;
    HDC dc = ::BeginPaint(window, &ps);
    RECT client;
    ::GetClientRect(window, &client);
    const bool enabled = ::IsWindowEnabled(window) != 0;
    const bool checked = ::GetWindowWord(window, kCheckWord) != 0;
    int background = COLOR_BTNFACE, text = COLOR_BTNTEXT;
    if (!enabled) {
        text = COLOR_BTNSHADOW;
    } else if (checked) {
        background = COLOR_HIGHLIGHT;
        text = COLOR_HIGHLIGHTTEXT;
    }
    ::FillRect(dc, &client, ::GetSysColorBrush(background));
    char name[64] = "";
    ::GetWindowTextA(window, name, sizeof name);
    if (::GetWindowLongA(window, GWL_STYLE) & kTextMode) {
        HFONT font = reinterpret_cast<HFONT>(static_cast<UINT_PTR>(
            static_cast<unsigned short>(::GetWindowWord(window, kFontWord))));
        HGDIOBJ old = font ? ::SelectObject(dc, font) : nullptr;
        ::SetBkMode(dc, TRANSPARENT);
        ::SetTextColor(dc, ::GetSysColor(text));
        ::DrawTextA(dc, name, -1, &client, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        if (old)
            ::SelectObject(dc, old);
    } else if (HBITMAP bitmap = ::LoadBitmapA(ResourceInstance(), name)) {
        BITMAP info = {};
        ::GetObjectA(bitmap, sizeof info, &info);
        HDC memory = ::CreateCompatibleDC(dc);
        HGDIOBJ old = ::SelectObject(memory, bitmap);
        const DWORD rop = enabled && checked && GetNumberOfColors() == 2 ? NOTSRCCOPY : SRCCOPY;
        if (client.right < info.bmWidth || client.bottom < info.bmHeight) {
            ::StretchBlt(dc, 1, 1, client.right - 1, client.bottom - 1, memory, 0, 0, info.bmWidth,
                         info.bmHeight, rop);
        } else {
            ::BitBlt(dc, (client.right - info.bmWidth) / 2, (client.bottom - info.bmHeight) / 2,
                     info.bmWidth, info.bmHeight, memory, 0, 0, rop);
        }
        ::SelectObject(memory, old);
        ::DeleteDC(memory);
        ::DeleteObject(bitmap);
    }
    const bool fewColours = GetNumberOfColors() < 3;
    HPEN shadow = fewColours ? static_cast<HPEN>(::GetStockObject(BLACK_PEN))
                             : ::CreatePen(PS_SOLID, 1, ::GetSysColor(COLOR_BTNSHADOW));
    HGDIOBJ oldPen = ::SelectObject(dc, shadow);
    const int right = client.right - 1, bottom = client.bottom - 1;
    if (checked) {
        for (int i = 1; i <= 2; ++i) {
            ::MoveToEx(dc, i, bottom - 1, nullptr);
            ::LineTo(dc, i, i);
            ::LineTo(dc, right, i);
        }
        ::SelectObject(dc, ::GetStockObject(WHITE_PEN));
        ::MoveToEx(dc, 1, bottom - 1, nullptr);
        ::LineTo(dc, right - 1, bottom - 1);
        ::LineTo(dc, right - 1, 0);
    } else {
        ::SelectObject(dc, ::GetStockObject(WHITE_PEN));
        ::MoveToEx(dc, 1, bottom - 1, nullptr);
        ::LineTo(dc, 1, 1);
        ::LineTo(dc, right, 1);
        ::SelectObject(dc, shadow);
        ::MoveToEx(dc, 1, bottom - 1, nullptr);
        ::LineTo(dc, right - 1, bottom - 1);
        ::LineTo(dc, right - 1, 0);
    }
    ::SelectObject(dc, ::GetStockObject(BLACK_PEN));
    ::SelectObject(dc, ::GetStockObject(NULL_BRUSH));
    ::Rectangle(dc, 0, 0, client.right, client.bottom);
    ::SelectObject(dc, oldPen);
    if (!fewColours)
        ::DeleteObject(shadow);
    ::EndPaint(window, &ps);
}

LRESULT CALLBACK ChkBitWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    try {
        switch (message) {
        case WM_CREATE:
            ::SetWindowWord(window, kCheckWord, 0);
            ::SetWindowWord(window, kFontWord, 0);
            return 0;
        case WM_ENABLE:
            ::InvalidateRect(window, nullptr, FALSE);
            return 0;
        case WM_PAINT:
            PaintChkBit(window);
            return 0;
        case WM_SETFONT:
            ::SetWindowWord(window, kFontWord, static_cast<WORD>(reinterpret_cast<UINT_PTR>(
                                                   reinterpret_cast<HFONT>(wParam))));
            if (LOWORD(lParam))
                ::InvalidateRect(window, nullptr, TRUE);
            return 0;
        case BM_GETCHECK:
            return ::GetWindowWord(window, kCheckWord);
        case BM_SETCHECK:
            if (::GetWindowWord(window, kCheckWord) != static_cast<WORD>(wParam)) {
                ::SetWindowWord(window, kCheckWord, static_cast<WORD>(wParam));
                ::InvalidateRect(window, nullptr, FALSE);
            }
            return 0;
        case WM_LBUTTONDOWN:
            // One command a press; the check state is the parent's to set.
            ::PostMessageA(::GetParent(window), WM_COMMAND,
                           MAKEWPARAM(::GetDlgCtrlID(window), 0), reinterpret_cast<LPARAM>(window));
            return 0;
        default:
            return ::DefWindowProcA(window, message, wParam, lParam);
        }
    } catch (...) {
        // Nothing may unwind into the system's window code.
        return 0;
    }
}

} // namespace

bool RegisterChkBitClass(HINSTANCE instance)
{
    WNDCLASSA existing;
    if (::GetClassInfoA(instance, kChkBitClass, &existing))
        return true;
    WNDCLASSA wc = {};
    wc.lpfnWndProc = &ChkBitWndProc;
    wc.cbWndExtra = 4;
    wc.hInstance = instance;
    wc.hCursor = ::LoadCursor(nullptr, IDC_ARROW);
    wc.hbrBackground = static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH));
    wc.lpszClassName = kChkBitClass;
    return ::RegisterClassA(&wc) != 0;
}

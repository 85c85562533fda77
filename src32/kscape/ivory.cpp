/*
 * Runs a piano keyboard window that turns mouse, computer keys and sliders into MIDI messages.
 * Window messages enter at WndProc and go through Handle to the mouse, key, scroll and paint
 * methods. Notes from mouse and keys pass through PressNote and ReleaseNote, which count the
 * holders of a note, then SoundNote, which records what sounds, and SendNote, which sends it.
 * Drawing and hit testing share m_layout, so Layout has to run after a change of size or key
 * width. The object belongs to its window: WM_DESTROY silences the keyboard, saves the key maps
 * and deletes it.
 */
#include "src32/kscape/ivory.h"

#include "src32/kscape/logic/LoopbackPort.h"
#include "src32/kscape/logic/NoteNames.h"
#include "src32/kscape/vlwfootl.h"
#include "src32/kscape/vlwkey.h"

#include <algorithm>
#include <cstdlib>
#include <cstdio>
#include <cstring>

using kscape::CKeyMapEntry;
using kscape::KeyBox;

namespace {

const char kIvoryClass[] = "VLWIvory";
// The two are bits of m_holdFlags. The first is set while its key is down, the second is switched
// over by each press; released notes go on sounding until both are clear.
const unsigned kHoldKey = 1;
const unsigned kLatch = 2;
const int kZoomInId = 723;
const int kZoomOutId = 724;
// The glide beyond the keys' ends moves one key this often.
const int kGlideRepeatMs = 80;

// The most recently constructed keyboard: the sliders report to it.
CIvory* g_keyboard = nullptr;

bool KeyHeldNow(int virtualKey)
{
    // Caps Lock counts as held while it is switched on, read from the toggle bit. Other keys are
    // read from the bit that tells whether they are down now.
    if (virtualKey == VK_CAPITAL)
        return (::GetKeyState(VK_CAPITAL) & 1) != 0;
    return (::GetAsyncKeyState(virtualKey) & 0x8000) != 0;
}

bool RegisterIvoryClass(HINSTANCE instance)
{
    // Registering a class name twice in one module fails, so a second keyboard uses the class that
    // is there.
    WNDCLASSA existing;
    if (::GetClassInfoA(instance, kIvoryClass, &existing))
        return true;
    WNDCLASSA wc = {};
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = &CIvory::WndProc;
    // Room for one pointer at offset 0, where WndProc keeps the CIvory of the window.
    wc.cbWndExtra = sizeof(void*);
    wc.hInstance = instance;
    wc.hCursor = ::LoadCursor(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = kIvoryClass;
    return ::RegisterClassA(&wc) != 0;
}

} // namespace

// The sliders' callback names no keyboard, so the report goes to the latest one, which then looks
// for the slider among its own.
void OnSliderChanged(CSlider* slider, int value)
{
    if (g_keyboard)
        g_keyboard->OnSliderChanged(slider, value);
}

CIvory::CIvory(HWND parent, HINSTANCE instance, const RECT* rect)
    : m_parent(parent), m_keys(&KeyHeldNow)
{
    // Set before the sliders are made, so that a report from them finds its keyboard.
    g_keyboard = this;
    RECT client;
    if (rect)
        client = *rect;
    else
        ::GetClientRect(parent, &client);
    m_layout.vScrollWidth = ::GetSystemMetrics(SM_CXVSCROLL);
    Layout(&client);
    if (!RegisterIvoryClass(instance))
        return;
    // The last argument reaches WndProc with WM_CREATE, which ties the window to this object.
    m_window = ::CreateWindowA(kIvoryClass, "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN,
                               client.left, client.top, client.right - client.left,
                               client.bottom - client.top, parent, nullptr, instance, this);
    // Without a window the object has no sliders and no key map. RedrawNote and RedrawNoteLine
    // test m_window and then do nothing.
    if (!m_window)
        return;
    // Index 0 is the pitch wheel with 14 bits and its centre at 8192, 1 is modulation and 2 the
    // velocity of new notes. Velocity starts at 1 because a note-on with velocity 0 means
    // note-off.
    static const int kMinimum[3] = {0, 0, 1};
    static const int kMaximum[3] = {0x3FFF, 127, 127};
    static const int kReset[3] = {8192, CVertSlider::kNoReset, CVertSlider::kNoReset};
    static const int kStart[3] = {8192, 0, 100};
    for (int i = 0; i < 3; ++i)
        m_sliders[i] = new CVertSlider(1001 + i, kMinimum[i], kMaximum[i], kReset[i]);
    // The start values go out at once: pitch wheel 8192, modulation 0.
    for (int i = 0; i < 3; ++i)
        SetControllerValue(i, kStart[i], false);
    if (RegisterChkBitClass(instance)) {
        const int size = ::GetSystemMetrics(SM_CXVSCROLL);
        m_zoomIn = ::CreateWindowA("ChkBit", "bigmag", WS_CHILD | WS_VISIBLE, 0, 0, size, size, m_window,
                                   reinterpret_cast<HMENU>(static_cast<INT_PTR>(kZoomInId)), instance,
                                   nullptr);
        m_zoomOut = ::CreateWindowA("ChkBit", "smlmag", WS_CHILD | WS_VISIBLE, 0, 0, size, size, m_window,
                                    reinterpret_cast<HMENU>(static_cast<INT_PTR>(kZoomOutId)), instance,
                                    nullptr);
    }
    // Created hidden and without a size: Layout shows it when the keys do not fit, and ResizeTo
    // gives it its place.
    m_scrollBar = ::CreateWindowA("scrollbar", "", WS_CHILD | SBS_HORZ | SBS_BOTTOMALIGN, 0, 0, 0, 0,
                                  m_window, nullptr, instance, nullptr);
    // Comes after the children are created, because it places the sliders, buttons and scroll bar.
    ResizeTo(client);
    LoadKeyMaps();
}

CIvory::~CIvory()
{
    // A newer keyboard may have taken the pointer over, and that one must keep it.
    if (g_keyboard == this)
        g_keyboard = nullptr;
}

// Leaves the receiver at rest and gives up what the window held. WndProc clears m_window before
// the call, so the notes switched off here are not drawn.
void CIvory::Destroy()
{
    SpeakerPlayNote(-1, 0);
    AllNotesOff();
    // Sustain pedal up, modulation 0 and the pitch wheel at its centre: the bytes 0x00 and 0x40
    // make 64 * 128 = 8192.
    kscape::SendShortMsg(0, 0xB0, 64, 0);
    kscape::SendShortMsg(0, 0xB0, 1, 0);
    kscape::SendShortMsg(0, 0xE0, 0x00, 0x40);
    SaveKeyMaps();
    for (HWND* child : {&m_scrollBar, &m_zoomIn, &m_zoomOut}) {
        if (*child)
            ::DestroyWindow(*child);
        *child = nullptr;
    }
    for (CVertSlider*& slider : m_sliders) {
        delete slider;
        slider = nullptr;
    }
    if (m_font)
        ::DeleteObject(m_font);
    m_font = nullptr;
}

LRESULT CALLBACK CIvory::WndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    try {
        if (message == WM_CREATE) {
            auto* create = reinterpret_cast<CREATESTRUCTA*>(lParam);
            ::SetWindowLongPtrA(window, 0, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
            return 0;
        }
        // Messages sent before WM_CREATE, such as WM_NCCREATE, find no pointer and get the default
        // handling. So does WM_NCDESTROY, which comes after the object is deleted.
        auto* self = reinterpret_cast<CIvory*>(::GetWindowLongPtrA(window, 0));
        if (!self)
            return ::DefWindowProcA(window, message, wParam, lParam);
        if (message == WM_DESTROY) {
            ::SetWindowLongPtrA(window, 0, 0);
            // The stored pointer and m_window are both cleared before Destroy, so a message sent
            // during the clean-up does not reach an object that is going away. Nothing may use
            // self after the delete.
            self->m_window = nullptr;
            self->Destroy();
            delete self;
            return 0;
        }
        return self->Handle(message, wParam, lParam);
    } catch (...) {
        // Nothing may unwind into the system's window code.
        return 0;
    }
}

LRESULT CIvory::Handle(UINT message, WPARAM wParam, LPARAM lParam)
{
    // The coordinates are signed: with the mouse captured, a point left of or above the window
    // comes as a negative number, for example 0xFFFB for -5.
    const int x = static_cast<short>(LOWORD(lParam));
    const int y = static_cast<short>(HIWORD(lParam));
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = ::BeginPaint(m_window, &ps);
        Paint(dc);
        ::EndPaint(m_window, &ps);
        return 0;
    }
    case WM_CANCELMODE:
        if (::GetCapture()) {
            ::ReleaseCapture();
            OnCancelMode();
        }
        return 0;
    case WM_KEYDOWN:
        OnKeyDown(static_cast<int>(wParam));
        return 0;
    case WM_KEYUP:
        OnKeyUp(static_cast<int>(wParam));
        return 0;
    case WM_COMMAND:
        if (LOWORD(wParam) == kZoomInId)
            Zoom(true, true);
        else if (LOWORD(wParam) == kZoomOutId)
            Zoom(false, true);
        return 0;
    case WM_HSCROLL:
        OnHScroll(LOWORD(wParam), static_cast<short>(HIWORD(wParam)));
        return 0;
    case WM_MOUSEMOVE:
        OnMouseMove(x, y, wParam);
        return 0;
    case WM_LBUTTONDOWN:
        // The mouse is captured only if the press hit something, so that the drag goes on outside
        // the window.
        if (OnLButtonDown(x, y))
            ::SetCapture(m_window);
        return 0;
    case WM_LBUTTONUP:
        // Without the capture there was no accepted press, or it was cancelled, and there is
        // nothing to end.
        if (::GetCapture() == m_window) {
            OnLButtonUp(x, y, wParam);
            ::ReleaseCapture();
        }
        return 0;
    default:
        return ::DefWindowProcA(m_window, message, wParam, lParam);
    }
}

// Works out the geometry for a client size and adjusts the scroll bar. With client null the stored
// size less 1 is used, for a change of key width or scroll position alone.
void CIvory::Layout(const RECT* client)
{
    if (m_font)
        ::DeleteObject(m_font);
    // The height of the font comes from the layout, so it is made again each time and the old one
    // deleted first.
    m_font = MakeFont("Arial", m_layout.FontHeight(), 0, false, false);
    // The text is measured on the screen's device context, because the constructor calls this
    // before the window exists.
    HDC dc = ::GetDC(nullptr);
    HGDIOBJ old = ::SelectObject(dc, m_font);
    SIZE size = {};
    ::GetTextExtentPoint32A(dc, "Xy", 2, &size);
    ::SelectObject(dc, old);
    ::ReleaseDC(nullptr, dc);
    m_textHeight = size.cy > 0 ? size.cy : m_layout.FontHeight();
    int width = m_layout.clientWidth - 1;
    int height = m_layout.clientHeight - 1;
    if (client) {
        width = client->right - client->left;
        height = client->bottom - client->top;
    }
    m_layout.Layout(width, height, m_textHeight);
    if (m_scrollBar) {
        if (m_layout.scrollBarShown) {
            SCROLLINFO info = {sizeof info, SIF_RANGE | SIF_POS, 0, m_layout.maxScroll, 0,
                               m_layout.scrollPos, 0};
            ::SetScrollInfo(m_scrollBar, SB_CTL, &info, TRUE);
        }
        ::ShowWindow(m_scrollBar, m_layout.scrollBarShown ? SW_SHOW : SW_HIDE);
    }
}

// Moves the window without repainting, places its children, then repaints it all at once. The
// sliders use up r from the left and the buttons from the right; the scroll bar gets what is left
// between them.
void CIvory::ResizeTo(const RECT& client)
{
    Layout(&client);
    if (!m_window)
        return;
    ::MoveWindow(m_window, client.left, client.top, client.right - client.left,
                 client.bottom - client.top, FALSE);
    RECT r = client;
    const int margin = m_layout.margin;
    r.left += margin;
    r.top += margin;
    r.bottom -= margin;
    for (CVertSlider* slider : m_sliders) {
        if (!slider)
            continue;
        slider->SetPosition(r.left + 1, r.top + 1);
        slider->SetSize(m_layout.sliderWidth, r.bottom - r.top);
        r.left += m_layout.sliderWidth + margin;
    }
    // The buttons and the scroll bar sit on the bottom edge, so the margin kept for the sliders is
    // given back.
    r.bottom += margin;
    const int barWidth = ::GetSystemMetrics(SM_CXVSCROLL);
    const int barHeight = ::GetSystemMetrics(SM_CYHSCROLL);
    // Neighbours overlap by one pixel. With r.right at 400 and buttons 17 wide, zoom in starts at
    // 384 and zoom out at 368.
    for (HWND button : {m_zoomIn, m_zoomOut}) {
        if (button)
            ::MoveWindow(button, r.right - barWidth + 1, r.bottom - barHeight + 1, barWidth, barHeight, TRUE);
        r.right -= barWidth - 1;
    }
    if (m_scrollBar)
        ::MoveWindow(m_scrollBar, r.left - 1, r.bottom - barHeight + 1, r.right - r.left + 2, barHeight, TRUE);
    ::InvalidateRect(m_window, nullptr, TRUE);
    ::UpdateWindow(m_window);
}

void CIvory::GetMinTrackSize(int& width, int& height) const
{
    // The sizes are only raised, so a larger minimum set by the caller stays.
    width = std::max(width, m_layout.minClientWidth);
    height = std::max(height, m_layout.minClientHeight);
}

void CIvory::GetZoomState(int& keyWidth, int& scroll) const
{
    keyWidth = m_layout.keyWidth;
    scroll = m_layout.scrollPos;
}

void CIvory::SetZoomState(int keyWidth, int scroll)
{
    // Key width and scroll position must both be in m_layout before Layout runs, as it works out
    // the rest and sets the scroll bar from them.
    m_layout.keyWidth = std::clamp(keyWidth, kscape::kMinKeyWidth, kscape::kMaxKeyWidth);
    m_layout.scrollPos = scroll;
    Layout(nullptr);
    if (m_window)
        ::InvalidateRect(m_window, nullptr, TRUE);
}

void CIvory::Zoom(bool in, bool cursorFlag)
{
    const int width = m_layout.keyWidth + (in ? 1 : -1);
    // At either limit nothing changes, and the frame is not moved.
    if (width < kscape::kMinKeyWidth || width > kscape::kMaxKeyWidth)
        return;
    m_layout.keyWidth = width;
    FitFrame(cursorFlag);
}

// Resizes the parent window around keys of the present width, keeps it on the screen and takes the
// cursor along. Zoom must have stored the new key width before the call.
bool CIvory::FitFrame(bool cursorFlag)
{
    if (!m_window || !m_parent)
        return false;
    RECT window, client;
    ::GetWindowRect(m_parent, &window);
    ::GetClientRect(m_parent, &client);
    // The size computed below uses the margin, row height and left edge that follow from the new
    // key width, so the layout is renewed first.
    Layout(&client);
    const int screenWidth = ::GetSystemMetrics(SM_CXSCREEN);
    const int screenHeight = ::GetSystemMetrics(SM_CYSCREEN);
    // The cursor keeps its place relative to a corner of the window: the
    // top-left one, or with cursorFlag the bottom-right one, where the zoom
    // buttons are.
    POINT cursor = {};
    const bool cursorInside = ::GetCursorPos(&cursor) && ::PtInRect(&window, cursor);
    POINT offset = {cursor.x - (cursorFlag ? window.right : window.left),
                    cursor.y - (cursorFlag ? window.bottom : window.top)};
    // What title bar and borders add to the client area. It is needed because MoveWindow takes the
    // outer size and the layout the inner one.
    const int frameWidth = (window.right - window.left) - (client.right - client.left);
    const int frameHeight = (window.bottom - window.top) - (client.bottom - client.top);
    const int w = m_layout.keyWidth;
    int width = m_layout.keyboardLeft + kscape::kWhiteKeyCount * w;
    int height = 8 * w + m_textHeight + 3 * m_layout.margin + 2 * m_layout.rowHeight
                 + ::GetSystemMetrics(SM_CYHSCROLL);
    const int availableWidth = screenWidth - frameWidth;
    const int availableHeight = screenHeight - frameHeight;
    // The right and bottom margins are added only if all keys fit across the screen. Otherwise the
    // width is cut to the screen.
    if (width <= availableWidth) {
        width += m_layout.margin;
        height += m_layout.margin;
    }
    width = std::min(availableWidth, width);
    height = std::min(availableHeight, height);
    int left = window.left;
    int top = window.top;
    const int newWidth = width + frameWidth;
    const int newHeight = height + frameHeight;
    // The window is shifted just enough to stay on the screen, never past 0. On a screen 1920
    // wide, a window at 1500 that grows to 600 moves to 1320.
    if (left + newWidth > screenWidth)
        left = std::max(0, screenWidth - newWidth);
    if (top + newHeight > screenHeight)
        top = std::max(0, screenHeight - newHeight);
    RECT asked = {0, 0, width, height};
    Layout(&asked);
    // With cursorFlag, a cursor at 790 in a window whose right edge is 800 has the offset -10. If
    // the new edge is 900, it goes to 890.
    if (cursorInside) {
        const int cornerX = cursorFlag ? left + newWidth : left;
        const int cornerY = cursorFlag ? top + newHeight : top;
        ::SetCursorPos(cornerX + offset.x, cornerY + offset.y);
    }
    ::InvalidateRect(m_window, nullptr, TRUE);
    ::MoveWindow(m_parent, left, top, newWidth, newHeight, TRUE);
    if (cursorFlag && cursorInside) {
        // A window kept smaller than asked (its minimum or the screen):
        // the cursor follows, so it stays on the zoom button it clicked.
        RECT got;
        ::GetWindowRect(m_parent, &got);
        // These are zero or negative when the window came out smaller than asked, which moves the
        // cursor back by the same amount.
        const int dx = (got.right - got.left) - newWidth;
        const int dy = (got.bottom - got.top) - newHeight;
        if (dx != 0 || dy != 0) {
            POINT now;
            if (::GetCursorPos(&now))
                ::SetCursorPos(now.x + dx, now.y + dy);
        }
    }
    return true;
}

// Paints from back to front: one white rectangle for all keys, the octave rows, the black keys and
// dividing lines, then the marks of sounding notes.
void CIvory::Paint(HDC dc)
{
    const kscape::KeyboardLayout& l = m_layout;
    HGDIOBJ oldFont = ::SelectObject(dc, m_font);
    DrawNoteDisplay(dc);
    // The saved state brings back the old clip region, pen and brush, so the clipping to the keys
    // does not cut off the sliders drawn afterwards.
    const int saved = ::SaveDC(dc);
    int clipBottom = l.clientHeight;
    if (l.scrollBarShown)
        clipBottom -= ::GetSystemMetrics(SM_CYHSCROLL);
    ::IntersectClipRect(dc, l.keyboardLeft, l.margin, l.clientWidth, clipBottom);
    ::SelectObject(dc, ::GetStockObject(BLACK_PEN));
    ::SelectObject(dc, ::GetStockObject(WHITE_BRUSH));
    ::Rectangle(dc, l.keyboardLeft, l.keysTop,
                std::min(l.keyboardLeft + l.totalWidth - l.scrollPos + 1, l.clientWidth),
                l.keysTop + l.whiteLength);
    RECT rows = {l.keyboardLeft, l.keysTop + l.whiteLength + 4, l.clientWidth + 1,
                 l.keysTop + l.whiteLength + 4 + 2 * l.rowHeight + 1};
    ::FillRect(dc, &rows, ::GetSysColorBrush(COLOR_BTNFACE));
    for (int row = 0; row < 2; ++row)
        DrawRowMarker(dc, row);
    HBRUSH black = static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH));
    // A white key needs only the line at its left edge, since the rectangle has filled it already.
    for (int note = 0; note < kscape::kKeyCount; ++note) {
        KeyBox box;
        if (!l.KeyRect(note, box))
            continue;
        if (kscape::IsBlackKey(note)) {
            RECT key = {box.left, box.top, box.right, box.bottom};
            ::FillRect(dc, &key, black);
        } else {
            ::MoveToEx(dc, box.left, box.top, nullptr);
            ::LineTo(dc, box.left, box.bottom);
        }
    }
    // A second pass, so that no key is painted over a mark.
    for (int note = 0; note < kscape::kKeyCount; ++note) {
        if (m_sounding[note])
            DrawSoundingMark(dc, note, true);
    }
    ::RestoreDC(dc, saved);
    for (CVertSlider* slider : m_sliders) {
        if (slider)
            slider->DrawWithLabel(dc);
    }
    ::SelectObject(dc, oldFont);
}

// Gives the place of an octave in one of the two rows in window coordinates; -1 stands for the
// octave the row has now. With octaves 84 wide, the keys starting at 100 and a scroll of 20,
// octave 3 runs from 332 to 416.
RECT CIvory::RowRect(int row, int octave) const
{
    const kscape::KeyboardLayout& l = m_layout;
    if (octave == -1)
        octave = m_registerOctaves[row];
    RECT rect;
    rect.left = octave * l.octaveWidth + l.keyboardLeft - l.scrollPos;
    rect.right = rect.left + l.octaveWidth;
    rect.top = l.keysTop + l.whiteLength + 4 + row * l.rowHeight;
    rect.bottom = rect.top + l.rowHeight;
    return rect;
}

void CIvory::DrawRowMarker(HDC dc, int row)
{
    const RECT marker = RowRect(row, -1);
    Draw3dRectOutset(dc, marker);
    ::SetBkColor(dc, ::GetSysColor(COLOR_BTNFACE));
    ::SetBkMode(dc, OPAQUE);
    ::SetTextColor(dc, ::GetSysColor(COLOR_WINDOWTEXT));
    // The upper half holds the label of the black keys, the lower that of the white ones. Row 0
    // uses labels 0 and 1, row 1 uses 2 and 3, in the order LoadKeyMaps fills them.
    const int middle = (marker.top + marker.bottom) / 2;
    RECT upper = {marker.left + 1, marker.top + 1, marker.right - 1, middle};
    ::DrawTextA(dc, m_labels[row * 2], -1, &upper, DT_CENTER | DT_BOTTOM | DT_SINGLELINE | DT_NOCLIP);
    RECT lower = {marker.left + 1, middle, marker.right - 1, marker.bottom - 1};
    ::DrawTextA(dc, m_labels[row * 2 + 1], -1, &lower, DT_CENTER | DT_TOP | DT_SINGLELINE | DT_NOCLIP);
}

void CIvory::DrawNoteDisplay(HDC dc)
{
    char text[16] = "";
    // A negative note leaves the text empty, and the opaque rectangle then wipes the old name. The
    // caller must have selected m_font.
    if (m_displayedNote >= 0)
        kscape::FormatNoteName(m_displayedNote, text);
    RECT line = {m_layout.keyboardLeft, m_layout.margin, m_layout.keyboardLeft + m_layout.octaveWidth,
                 m_layout.keysTop};
    ::SetTextColor(dc, ::GetSysColor(COLOR_WINDOWTEXT));
    ::SetBkColor(dc, ::GetSysColor(COLOR_BTNFACE));
    ::ExtTextOutA(dc, line.left, line.top, ETO_OPAQUE, &line, text,
                  static_cast<UINT>(std::strlen(text)), nullptr);
}

// Draws or wipes the disc on a key. Wiping fills the square around the disc with the key's own
// colour, so both branches must use the same position and size.
void CIvory::DrawSoundingMark(HDC dc, int note, bool sounding)
{
    KeyBox box;
    if (!m_layout.KeyRect(note, box))
        return;
    const bool black = kscape::IsBlackKey(note);
    // One pixel further right on a white key, to spare the dividing line at its left edge.
    const int left = black ? box.left : box.left + 1;
    const int size = box.right - box.left;
    const int bottom = box.bottom - m_layout.keyWidth;
    if (sounding) {
        HBRUSH blue = ::CreateSolidBrush(RGB(0, 0, 255));
        HGDIOBJ oldBrush = ::SelectObject(dc, blue);
        // The outline contrasts with the key, and the old pen and brush go back before the blue
        // brush is deleted, as a selected brush must not be.
        HGDIOBJ oldPen = ::SelectObject(dc, ::GetStockObject(black ? WHITE_PEN : BLACK_PEN));
        ::Ellipse(dc, left, bottom - size, left + size, bottom);
        ::SelectObject(dc, oldPen);
        ::SelectObject(dc, oldBrush);
        ::DeleteObject(blue);
    } else {
        RECT square = {left, bottom - size, left + size, bottom};
        ::FillRect(dc, &square, static_cast<HBRUSH>(::GetStockObject(black ? BLACK_BRUSH : WHITE_BRUSH)));
    }
}

void CIvory::RedrawNote(int note)
{
    if (!m_window)
        return;
    // A key may be partly scrolled out, so the drawing is clipped to the keys and does not run
    // into the sliders.
    HDC dc = ::GetDC(m_window);
    ::IntersectClipRect(dc, m_layout.keyboardLeft, m_layout.keysTop, m_layout.clientWidth,
                        m_layout.keysTop + m_layout.whiteLength);
    DrawSoundingMark(dc, note, m_sounding[note]);
    ::ReleaseDC(m_window, dc);
}

void CIvory::RedrawNoteLine()
{
    if (!m_window)
        return;
    HDC dc = ::GetDC(m_window);
    HGDIOBJ old = ::SelectObject(dc, m_font);
    DrawNoteDisplay(dc);
    ::SelectObject(dc, old);
    ::ReleaseDC(m_window, dc);
}

// Velocity 0 in a note-on message ends the note. The speaker follows with a call of its own and is
// stopped by the end of any note.
void CIvory::SendNote(int note, int velocity)
{
    kscape::SendShortMsg(0, 0x90, static_cast<unsigned char>(note), static_cast<unsigned char>(velocity));
    if (m_speaker) {
        if (velocity > 0)
            SpeakerPlayNote(note, m_speakerDuration);
        else
            SpeakerPlayNote(-1, 0);
    }
}

void CIvory::SoundNote(int note, int velocity)
{
    if (note < 0 || note >= kscape::kKeyCount)
        return;
    if (velocity > 0) {
        // A note that sounds already is ended first, so the receiver gets an off for each on.
        if (m_sounding[note])
            SendNote(note, 0);
        SendNote(note, velocity);
        m_sounding[note] = true;
    } else {
        SendNote(note, 0);
        m_sounding[note] = false;
    }
    RedrawNote(note);
}

// Mouse and keys may hold the same note, so the holders are counted. The count does not go below
// 0, even if a release comes without a press.
void CIvory::AddHold(int note, bool down)
{
    if (note < 0 || note >= kscape::kKeyCount)
        return;
    if (down)
        ++m_holdCounts[note];
    else if (m_holdCounts[note] > 0)
        --m_holdCounts[note];
}

// Adds one holder and strikes the note afresh, even if it sounds already. The matching ReleaseNote
// has to follow, or the count keeps the note sounding.
void CIvory::PressNote(int note)
{
    if (note >= 0 && note < kscape::kKeyCount && m_sounding[note])
        SoundNote(note, 0);
    if (note >= 0 && note <= 127) {
        AddHold(note, true);
        SoundNote(note, m_velocity);
    }
    // A note outside 0 to 127 is neither held nor sounded, but it still becomes the displayed one.
    m_displayedNote = note;
    RedrawNoteLine();
}

void CIvory::ReleaseNote(int note)
{
    if (note < 0 || note > 127)
        return;
    AddHold(note, false);
    // The note ends when nobody holds it and no hold flag is set. If mouse and key both hold it
    // the count is 2; the first release leaves 1 and the note goes on.
    if (note < kscape::kKeyCount && m_sounding[note] && m_holdCounts[note] == 0 && m_holdFlags == 0)
        SoundNote(note, 0);
}

// While a flag is still set nothing ends. Once the last one is cleared, the notes that sounded on
// without a holder are ended, except the one under the mouse.
void CIvory::SetHoldFlags(bool set, unsigned mask)
{
    if (set)
        m_holdFlags |= mask;
    else
        m_holdFlags &= ~mask;
    if (m_holdFlags != 0)
        return;
    for (int note = 0; note < kscape::kKeyCount; ++note) {
        if (m_sounding[note] && m_holdCounts[note] == 0 && note != m_mouseNote)
            SoundNote(note, 0);
    }
}

// The hold counts stay as they are, so later releases still balance. They then find the note
// silent and send nothing.
void CIvory::AllNotesOff()
{
    for (int note = 0; note < kscape::kKeyCount; ++note) {
        if (m_sounding[note])
            SoundNote(note, 0);
    }
}

void CIvory::SetControllerValue(int index, int value, bool redraw)
{
    // A value equal to the present one is neither stored nor sent again, so repeated reports of
    // the same position cause no messages.
    if (index < 0 || index >= 3 || value == m_sliderValues[index])
        return;
    value = std::clamp(value, index == 0 ? 0 : (index == 2 ? 1 : 0), index == 0 ? 0x3FFF : 127);
    m_sliderValues[index] = value;
    if (CVertSlider* slider = m_sliders[index]) {
        // The old value is read before it is replaced, because the redraw needs both positions.
        const int previous = slider->Value();
        slider->SetValue(value, false);
        if (redraw && m_window) {
            HDC dc = ::GetDC(m_window);
            slider->DrawValueChange(dc, previous, value);
            ::ReleaseDC(m_window, dc);
        }
    }
    // The wheel value goes out as two 7-bit halves, the low one first. 8192 gives 0 and 64, and
    // 7510 gives 86 and 58. Velocity sends nothing here; it goes out with the next note.
    if (index == 0)
        kscape::SendShortMsg(0, 0xE0, value & 0x7F, (value >> 7) & 0x7F);
    else if (index == 1)
        kscape::SendShortMsg(0, 0xB0, static_cast<unsigned char>(m_controllers[1]),
                             static_cast<unsigned char>(value));
    else
        m_velocity = value;
}

void CIvory::OnSliderChanged(CSlider* slider, int value)
{
    for (int i = 0; i < 3; ++i) {
        // The change came from the slider itself, so it is not asked to redraw.
        if (m_sliders[i] == slider)
            SetControllerValue(i, value, false);
    }
}

void CIvory::SetSpeaker(bool on, int durationMs)
{
    m_speaker = on;
    m_speakerDuration = durationMs;
}

void CIvory::SendSustain(bool down)
{
    // Controller 64 is the sustain pedal, with 127 for down and 0 for up.
    kscape::SendShortMsg(0, 0xB0, 64, down ? 127 : 0);
}

void CIvory::SetRegisterOctave(int octave, int row)
{
    row %= 2;
    octave = std::clamp(octave, 0, kscape::kHighestOctave);
    if (octave == m_registerOctaves[row])
        return;
    if (!m_window) {
        m_registerOctaves[row] = octave;
        return;
    }
    HDC dc = ::GetDC(m_window);
    ::IntersectClipRect(dc, m_layout.keyboardLeft, m_layout.margin, m_layout.clientWidth, m_layout.clientHeight);
    // The old marker is wiped before the octave changes, as RowRect with -1 reads the stored one.
    const RECT old = RowRect(row, -1);
    ::FillRect(dc, &old, ::GetSysColorBrush(COLOR_BTNFACE));
    m_registerOctaves[row] = octave;
    HGDIOBJ oldFont = ::SelectObject(dc, m_font);
    DrawRowMarker(dc, row);
    ::SelectObject(dc, oldFont);
    ::ReleaseDC(m_window, dc);
}

// Finds out what the press is on and starts one kind of drag: slider, octave row or key. The
// return value tells Handle whether to capture the mouse.
bool CIvory::OnLButtonDown(int x, int y)
{
    KSCAPE_ASSERT(m_mouseNote == -1 && m_anchorNote == -1 && m_octaveDragRow == -1 && m_capturedSlider == -1);
    if (x < m_layout.keyboardLeft) {
        for (int i = 0; i < 3; ++i) {
            if (m_sliders[i] && PtInRect(m_sliders[i]->Track(), x, y)) {
                m_capturedSlider = i;
                // Kept so that OnCancelMode can put the slider back.
                m_capturedSliderValue = m_sliders[i]->Value();
                m_sliders[i]->ButtonDown(m_window, x, y);
                return true;
            }
        }
        return false;
    }
    // Set is true, so the octave marker jumps to the mouse with the press and does not wait for a
    // move.
    const int row = OctaveRowHit(x, y, true, false);
    if (row != -1) {
        m_octaveDragRow = row;
        return true;
    }
    bool definite = false;
    const int note = m_layout.KeyHit(x, y, definite);
    if (note < 0)
        return false;
    m_anchorNote = note;
    // The upper part of a white key between two black keys only selects it:
    // the mouse then holds no note (-2), so that moving on releases nothing
    // that another source holds, and moving onto a definite part of this
    // key sounds it.
    m_mouseNote = definite ? note : -2;
    if (definite)
        PressNote(note);
    return true;
}

// Finds the note for a drag on the keys, or -2 where the point belongs to no definite key. Beyond
// the ends it steps on from m_anchorNote, the last key reached, and scrolls that key into view.
int CIvory::GlideCandidate(int x, int y)
{
    const kscape::KeyboardLayout& l = m_layout;
    const int w = l.keyWidth;
    const int last = kscape::kKeyCount - 1;
    const bool left = x < l.keyboardLeft;
    // The limit is the last whole key, not the window's edge. With keys 12 wide from 100 and a
    // client width of 405, 25 keys fit and the glide starts right of 400.
    const bool right = !left && x > l.keyboardLeft + w * ((l.clientWidth - l.keyboardLeft) / w);
    if (!left && !right) {
        bool definite = false;
        const int note = l.KeyHit(x, y, definite);
        if (!definite || note < 0)
            return -2;
        m_anchorNote = note;
        ScrollIntoView(note);
        return note;
    }
    // Beyond an end of the keys: one key further each repeat; in the upper
    // half of the black keys over black keys only, below them over white
    // keys only.
    const int step = left ? -1 : 1;
    int c = std::clamp(m_anchorNote + step, 0, last);
    const int py = y - l.keysTop;
    int candidate = m_anchorNote;
    // Going right from note 60, this branch gives 61 and then 63. The branch below the black keys
    // gives 62, and the one between takes the next note of either kind, 61. Where no fitting key
    // is left, the candidate stays the anchor.
    if (py < l.blackLength / 2) {
        while (c > 0 && c < last && !kscape::IsBlackKey(c))
            c += step;
        if (kscape::IsBlackKey(c))
            candidate = c;
    } else if (py > l.blackLength) {
        if (kscape::IsBlackKey(c))
            c += step;
        if (c >= 0 && c <= last && !kscape::IsBlackKey(c))
            candidate = c;
    } else {
        candidate = c;
    }
    if (candidate != m_anchorNote) {
        m_anchorNote = candidate;
        ScrollIntoView(candidate);
    }
    // Asks for another mouse move, so the glide goes on while the mouse rests.
    GenerateMouseMoveWhileLButtonIsDown(m_window, nullptr, kGlideRepeatMs);
    return candidate;
}

void CIvory::OnMouseMove(int x, int y, WPARAM keyFlags)
{
    // A drag that has begun keeps the mouse to itself: an octave drag or a slider goes on even
    // when the pointer is over the keys.
    if (m_octaveDragRow != -1) {
        OctaveRowHit(x, y, true, true);
        return;
    }
    if (m_capturedSlider != -1) {
        m_sliders[m_capturedSlider]->Drag(m_window, x, y, keyFlags);
        return;
    }
    // Both at -1 means that no press on a key is under way. During one the anchor is set, even if
    // m_mouseNote is -2.
    if (m_mouseNote == -1 && m_anchorNote == -1) {
        // Hovering names the key under the mouse.
        bool definite = false;
        int note = m_layout.KeyHit(x, y, definite);
        if (!definite)
            note = -1;
        if (note != m_displayedNote) {
            m_displayedNote = note;
            RedrawNoteLine();
        }
        return;
    }
    int candidate = GlideCandidate(x, y);
    // In m_mouseNote -1 means no press, so a drag without a note is stored as -2.
    if (candidate == -1)
        candidate = -2;
    // Moving within the same key must not strike it again.
    if (candidate == m_mouseNote)
        return;
    // The old note gives up its holder before the new one is pressed. It may sound on if a key or
    // a hold flag keeps it.
    if (m_mouseNote >= 0)
        ReleaseNote(m_mouseNote);
    m_mouseNote = candidate;
    if (candidate >= 0) {
        PressNote(candidate);
    } else {
        m_displayedNote = -2;
        RedrawNoteLine();
    }
}

void CIvory::OnLButtonUp(int x, int y, WPARAM keyFlags)
{
    if (m_octaveDragRow != -1) {
        OctaveRowHit(x, y, true, true);
        m_octaveDragRow = -1;
    } else if (m_mouseNote == -1 && m_anchorNote == -1) {
        if (m_capturedSlider != -1) {
            m_sliders[m_capturedSlider]->ButtonUp(m_window, x, y, keyFlags);
            m_capturedSlider = -1;
        }
    } else {
        // With -2 there is no note to release, but both fields must still go back to -1, or the
        // next move would count as a drag.
        if (m_mouseNote >= 0)
            ReleaseNote(m_mouseNote);
        m_mouseNote = -1;
        m_anchorNote = -1;
    }
    KSCAPE_ASSERT(m_mouseNote == -1 && m_anchorNote == -1 && m_octaveDragRow == -1 && m_capturedSlider == -1);
}

// Ends a drag without keeping its effect: the octave and the slider return to their values at the
// press, and the mouse lets go of its note.
void CIvory::OnCancelMode()
{
    if (m_octaveDragRow != -1) {
        SetRegisterOctave(m_octaveDragStart, m_octaveDragRow);
        m_octaveDragRow = -1;
    }
    if (m_capturedSlider != -1) {
        const int slider = m_capturedSlider;
        m_capturedSlider = -1;
        SetControllerValue(slider, m_capturedSliderValue, true);
    }
    if (m_mouseNote >= 0)
        ReleaseNote(m_mouseNote);
    m_mouseNote = -1;
    m_anchorNote = -1;
}

// Returns the row under the point, or -1, and with set moves that row's marker. While dragging,
// the point may leave the rows: the row stays the one first hit and the octave is held within its
// range.
int CIvory::OctaveRowHit(int x, int y, bool set, bool dragging)
{
    const kscape::KeyboardLayout& l = m_layout;
    // Adding the scroll position gives a distance from the first key, not from the visible edge.
    // With octaves 84 wide, 300 falls in octave 3.
    const int px = x + l.scrollPos - l.keyboardLeft;
    const int py = y - (l.keysTop + l.whiteLength + 4);
    if (!dragging && (px < 0 || px >= l.totalWidth || py < 0 || py >= 2 * l.rowHeight))
        return -1;
    if (l.octaveWidth <= 0 || l.rowHeight <= 0)
        return -1;
    const int octave = std::clamp(px / l.octaveWidth, 0, kscape::kHighestOctave);
    const int row = dragging ? m_octaveDragRow : py / l.rowHeight;
    if (set && (row == 0 || row == 1) && (!dragging || row == m_octaveDragRow)) {
        // Noted at the press alone, so a cancelled drag returns to the octave from before it.
        if (!dragging)
            m_octaveDragStart = m_registerOctaves[row];
        SetRegisterOctave(octave, row);
    }
    return row;
}

void CIvory::OnHScroll(int code, int position)
{
    if (!m_scrollBar)
        return;
    const int w = m_layout.keyWidth;
    int target = m_layout.scrollPos;
    // A page is one octave, or a quarter of the scroll range if that is less, and at least 1.
    const int page = std::max(1, std::min(m_layout.octaveWidth, m_layout.maxScroll / 4));
    switch (code) {
    case SB_LINELEFT: target -= w; break;
    case SB_LINERIGHT: target += w; break;
    case SB_PAGELEFT: target -= page; break;
    case SB_PAGERIGHT: target += page; break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: target = position; break;
    case SB_TOP: target = 0; break;
    case SB_BOTTOM: target = m_layout.maxScroll; break;
    default: return;
    }
    // Rounded down to whole keys: with keys 12 wide, a thumb at 100 gives 96.
    ScrollTo(w * (target / w));
}

void CIvory::ScrollTo(int position)
{
    const int w = m_layout.keyWidth;
    // Rounds to whole keys in the direction of travel, so the key asked for comes fully into view.
    // With keys 12 wide, 30 becomes 36 when coming from 0 and 24 when coming from 60. The clamp
    // comes after this, so the far end need not be a multiple.
    position = position > m_layout.scrollPos ? w * ((position + w - 1) / w) : w * (position / w);
    position = std::clamp(position, 0, m_layout.maxScroll);
    if (position == m_layout.scrollPos || !m_window)
        return;
    ::UpdateWindow(m_window);
    const int distance = m_layout.scrollPos - position;
    // Changed only after the UpdateWindow above, so areas still waiting are painted at the old
    // position before their pixels move.
    m_layout.scrollPos = position;
    if (m_scrollBar)
        ::SetScrollPos(m_scrollBar, SB_CTL, position, TRUE);
    // The keys move by pixels; only the strip they uncover is painted.
    RECT keys = {m_layout.keyboardLeft, m_layout.keysTop, m_layout.clientWidth, m_layout.clientHeight};
    if (m_layout.scrollBarShown)
        keys.bottom -= ::GetSystemMetrics(SM_CYHSCROLL);
    // If the move is as wide as the keys, no pixels can be kept and all is painted anew.
    if (keys.right - keys.left <= std::abs(distance)) {
        ::InvalidateRect(m_window, nullptr, TRUE);
    } else {
        ::ScrollWindowEx(m_window, distance, 0, &keys, &keys, nullptr, nullptr, SW_INVALIDATE | SW_ERASE);
    }
    ::UpdateWindow(m_window);
}

void CIvory::ScrollIntoView(int note)
{
    KeyBox box;
    m_layout.KeyRect(note, box);
    // The part that sticks out is taken from the scroll position on the left and added on the
    // right. A key at 90 with the keys starting at 100 turns a scroll of 60 into 50, which
    // ScrollTo rounds to 48 for keys 12 wide.
    if (box.left <= m_layout.keyboardLeft)
        ScrollTo(m_layout.scrollPos - (m_layout.keyboardLeft - box.left));
    else if (box.right > m_layout.clientWidth)
        ScrollTo(m_layout.scrollPos + (box.right - m_layout.clientWidth));
}

void CIvory::LoadKeyMaps()
{
    // The index is cast to KeyKind, so the names must stay in the order of its values. The
    // resource strings for the defaults run in the same order, 1007 to 1010 for the lists and 1011
    // to 1014 for the labels.
    static const char* const kListKeys[4] = {"FixedKeys", "Register1Keys", "Register2Keys", "SpecialKeys"};
    static const char* const kLabelKeys[4] = {"BlackKeyDesc1", "WhiteKeyDesc1", "BlackKeyDesc2", "WhiteKeyDesc2"};
    const kscape::Settings& settings = ProgramSettings();
    for (int kind = 0; kind < 4; ++kind) {
        const std::string text = settings.ReadText(kListKeys[kind], GetResString(1007 + kind));
        if (!text.empty())
            m_keys.ParseKeyList(static_cast<kscape::KeyKind>(kind), text.c_str());
    }
    for (int i = 0; i < 4; ++i) {
        const std::string label = settings.ReadText(kLabelKeys[i], GetResString(1011 + i));
        // A label too long for its buffer is cut and still ends in a zero.
        std::snprintf(m_labels[i], sizeof m_labels[i], "%s", label.c_str());
    }
    m_keysLoaded = true;
}

void CIvory::SaveKeyMaps()
{
    // These names must match those in LoadKeyMaps, or the saved lists are not found at the next
    // start.
    static const char* const kListKeys[4] = {"FixedKeys", "Register1Keys", "Register2Keys", "SpecialKeys"};
    static const char* const kLabelKeys[4] = {"BlackKeyDesc1", "WhiteKeyDesc1", "BlackKeyDesc2", "WhiteKeyDesc2"};
    const kscape::Settings& settings = ProgramSettings();
    for (int kind = 0; kind < 4; ++kind)
        settings.WriteText(kListKeys[kind], m_keys.FormatKeyList(static_cast<kscape::KeyKind>(kind)));
    for (int i = 0; i < 4; ++i)
        settings.WriteText(kLabelKeys[i], m_labels[i]);
}

void CIvory::OnKeyDown(int virtualKey)
{
    // Escape cancels a drag in whatever window of this thread has the mouse, and is then still
    // looked up in the key map.
    if (virtualKey == VK_ESCAPE) {
        if (HWND capture = ::GetCapture())
            ::SendMessageA(capture, WM_CANCELMODE, 0, 0);
    }
    if (CKeyMapEntry* entry = m_keys.Find(virtualKey))
        Press(*entry);
}

void CIvory::OnKeyUp(int virtualKey)
{
    if (CKeyMapEntry* entry = m_keys.Find(virtualKey))
        Release(*entry);
}

// Brings the entries in line with the keys as they are now, for presses and releases that went to
// another window. An entry that already agrees is left alone by Press and Release, except that one
// with repeats set acts again while held.
void CIvory::SyncHeldKeys()
{
    for (CKeyMapEntry& entry : m_keys.Entries()) {
        if (KeyHeldNow(entry.key))
            Press(entry);
        else
            Release(entry);
    }
    if (m_window)
        ::SetFocus(m_window);
}

void CIvory::Press(CKeyMapEntry& entry)
{
    // Windows repeats WM_KEYDOWN while a key is held; without this test a held key would strike
    // its note again and again and add a holder each time.
    if (!entry.repeats && entry.pressed)
        return;
    entry.pressed = 1;
    // The register kinds must be 1 and 2, since kind - 1 picks the row. A row at octave 4 and a
    // key value of 7 give 12 * 4 + 7 = 55. Special keys leave the note at -1.
    int note = -1;
    if (entry.kind == kscape::kFixedKey)
        note = entry.value;
    else if (entry.kind == kscape::kRegister1Key || entry.kind == kscape::kRegister2Key)
        note = 12 * m_registerOctaves[entry.kind - 1] + entry.value;
    else
        DoSpecial(entry.value, true);
    if (note >= 0) {
        PressNote(note);
        // Remembered because the row's octave may change while the key is down. The release must
        // end the note that was started, not one computed anew.
        entry.note = note;
    }
}

void CIvory::Release(CKeyMapEntry& entry)
{
    // A release without a recorded press is ignored, so it cannot take away the holder of another
    // source.
    if (!entry.pressed)
        return;
    entry.pressed = 0;
    if (entry.kind == kscape::kSpecialKey) {
        DoSpecial(entry.value, false);
        return;
    }
    if (entry.note >= 0) {
        ReleaseNote(entry.note);
        entry.note = -1;
    }
}

void CIvory::DoSpecial(int function, bool down)
{
    // The other wheel key as it stood when this key's message came: the
    // state of the keys now may already have its release, on a loaded
    // machine or after fast typing.
    const bool wheelDownHeld = (::GetKeyState(m_keys.WheelDownKey()) & 0x8000) != 0;
    const bool wheelUpHeld = (::GetKeyState(m_keys.WheelUpKey()) & 0x8000) != 0;
    switch (function) {
    // The latch changes at the press and ignores the release, while the hold key follows its key
    // both ways.
    case 0: if (down) SetHoldFlags(!(m_holdFlags & kLatch), kLatch); break;
    case 1: SetHoldFlags(down, kHoldKey); break;
    case 2: SendSustain(down); break;
    // Steps past the lowest or highest octave are stopped in SetRegisterOctave.
    case 3: if (down) SetRegisterOctave(m_registerOctaves[0] - 1, 0); break;
    case 4: if (down) SetRegisterOctave(m_registerOctaves[0] + 1, 0); break;
    case 5: if (down) SetRegisterOctave(m_registerOctaves[1] - 1, 1); break;
    case 6: if (down) SetRegisterOctave(m_registerOctaves[1] + 1, 1); break;
    // The new velocity counts from the next note on; it stops at 1 so that a press never becomes a
    // note-off.
    case 7: if (down) SetControllerValue(2, std::max(1, m_velocity - 8), true); break;
    case 8: if (down) SetControllerValue(2, std::min(127, m_velocity + 8), true); break;
    case 9: if (down) AllNotesOff(); break;
    case 10: if (down) Zoom(false, false); break;
    case 11: if (down) Zoom(true, false); break;
    case 12:
        if (down)
            SetControllerValue(0, wheelUpHeld ? 8192 : std::max(0, m_sliderValues[0] - 682), true);
        break;
    case 13:
        if (down)
            SetControllerValue(0, wheelDownHeld ? 8192 : std::min(0x3FFF, m_sliderValues[0] + 682), true);
        break;
    case 14: if (down) SetControllerValue(1, std::max(0, m_sliderValues[1] - 8), true); break;
    case 15: if (down) SetControllerValue(1, std::min(127, m_sliderValues[1] + 8), true); break;
    default: break;
    }
}

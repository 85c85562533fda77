#include "src32/kscape/vlwfootl.h"

#include "src32/kscape/logic/SpeakerMonitor.h"
#include "src32/kscape/logic/SpeakerPorts.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace {

HINSTANCE g_instance = nullptr;
char g_resString[256];
DWORD g_lastAssertBeep = 0;
bool g_assertBeeped = false;
int SystemBeep(unsigned long frequency, unsigned long duration)
{
    return ::Beep(frequency, duration);
}

kscape::BeepTone g_beepTone(&SystemBeep);

// The machine's I/O ports, as Windows 95 lets a program reach the timer and
// the speaker gate; the NT family refuses the instructions, so this runs
// only there.
class MachinePorts : public kscape::PortAccess {
public:
    uint8_t In(uint16_t port) override
    {
        uint8_t value;
        __asm__ __volatile__("inb %1, %0" : "=a"(value) : "Nd"(port));
        return value;
    }
    void Out(uint16_t port, uint8_t value) override
    {
        __asm__ __volatile__("outb %0, %1" : : "a"(value), "Nd"(port));
    }
};

// The pending mouse-move repeat: one at a time, for one window.
UINT_PTR g_repeatTimer = 0;
HWND g_repeatWindow = nullptr;

bool LeftButtonDown()
{
    const int button = ::GetSystemMetrics(SM_SWAPBUTTON) ? VK_RBUTTON : VK_LBUTTON;
    return (::GetAsyncKeyState(button) & 0x8000) != 0;
}

void CALLBACK RepeatTimerProc(HWND, UINT, UINT_PTR, DWORD)
{
    try {
        ::KillTimer(nullptr, g_repeatTimer);
        g_repeatTimer = 0;
        HWND window = g_repeatWindow;
        g_repeatWindow = nullptr;
        if (!window || !::IsWindow(window) || !LeftButtonDown())
            return;
        POINT cursor;
        if (!::GetCursorPos(&cursor))
            return;
        ::ScreenToClient(window, &cursor);
        ::PostMessageA(window, WM_MOUSEMOVE, MK_LBUTTON,
                       MAKELPARAM(static_cast<WORD>(cursor.x), static_cast<WORD>(cursor.y)));
    } catch (...) {
        // Nothing may unwind into the system's timer dispatch.
    }
}

HPEN ShadowPen()
{
    return GetNumberOfColors() < 3 ? static_cast<HPEN>(::GetStockObject(BLACK_PEN))
                                   : ::CreatePen(PS_SOLID, 1, ::GetSysColor(COLOR_BTNSHADOW));
}

HPEN LightPen()
{
    return static_cast<HPEN>(::GetStockObject(GetNumberOfColors() < 3 ? BLACK_PEN : WHITE_PEN));
}

void Line(HDC dc, int x1, int y1, int x2, int y2)
{
    ::MoveToEx(dc, x1, y1, nullptr);
    ::LineTo(dc, x2, y2);
}

// Top and left in the first pen, bottom and right in the second.
void Draw3dRect(HDC dc, const RECT& r, HPEN topLeft, HPEN bottomRight)
{
    HGDIOBJ old = ::SelectObject(dc, topLeft);
    Line(dc, r.left, r.top, r.right - 1, r.top);
    Line(dc, r.left, r.top, r.left, r.bottom - 1);
    ::SelectObject(dc, bottomRight);
    Line(dc, r.left + 1, r.bottom - 1, r.right, r.bottom - 1);
    Line(dc, r.right - 1, r.top + 1, r.right - 1, r.bottom - 1);
    ::SelectObject(dc, old);
}

} // namespace

void SetResourceInstance(HINSTANCE instance)
{
    g_instance = instance;
}

HINSTANCE ResourceInstance()
{
    return g_instance;
}

const char* GetResString(UINT id)
{
    if (::LoadStringA(g_instance, id, g_resString, sizeof g_resString) <= 0)
        g_resString[0] = '\0';
    return g_resString;
}

void MakeExePathName(HINSTANCE instance, char* buffer, int size, const char* name)
{
    KSCAPE_ASSERT(size > 0 && buffer != nullptr);
    KSCAPE_ASSERT(name == nullptr || name[0] != '\\');
    if (size <= 0 || !buffer)
        return;
    char module[MAX_PATH] = "";
    ::GetModuleFileNameA(instance, module, sizeof module);
    char* slash = std::strrchr(module, '\\');
    if (!slash) {
        std::snprintf(buffer, size, "%s", name ? name : "");
        return;
    }
    slash[1] = '\0';
    std::snprintf(buffer, size, "%s%s", module, name ? name : "");
}

HFONT MakeFont(const char* face, int height, int width, bool bold, bool italic)
{
    return ::CreateFontA(height, width, 0, 0, bold ? FW_BOLD : FW_NORMAL, italic, FALSE, FALSE,
                         ANSI_CHARSET, OUT_TT_PRECIS, CLIP_TT_ALWAYS, PROOF_QUALITY,
                         VARIABLE_PITCH, face ? face : "Arial");
}

void SpeakerTone(unsigned short frequency, bool windowsNT)
{
    // The NT family keeps the ports to itself: there the beep service makes
    // the tone.
    if (windowsNT) {
        g_beepTone.Tone(frequency);
        return;
    }
    MachinePorts ports;
    kscape::SpeakerPortsTone(ports, frequency);
}

void Draw3dRectInset(HDC dc, const RECT& rect)
{
    HPEN shadow = ShadowPen();
    Draw3dRect(dc, rect, shadow, LightPen());
    if (GetNumberOfColors() >= 3)
        ::DeleteObject(shadow);
}

void Draw3dRectOutset(HDC dc, const RECT& rect)
{
    HPEN shadow = ShadowPen();
    Draw3dRect(dc, rect, LightPen(), shadow);
    if (GetNumberOfColors() >= 3)
        ::DeleteObject(shadow);
}

void DrawVerticalText(HDC dc, const char* text, int x, int y, int height)
{
    const int length = static_cast<int>(std::strlen(text));
    if (length == 0)
        return;
    SIZE whole = {};
    ::GetTextExtentPoint32A(dc, text, length, &whole);
    const int lineHeight = whole.cy > 0 ? whole.cy : 1;
    int count = length;
    if (height != 0) {
        // A label longer than its column stops at the last whole character.
        count = std::min(length, height / lineHeight);
        y += (height - count * lineHeight) / 2;
    }
    for (int i = 0; i < count; ++i, y += lineHeight) {
        SIZE one = {};
        ::GetTextExtentPoint32A(dc, text + i, 1, &one);
        ::TextOutA(dc, x - one.cx / 2, y, text + i, 1);
    }
}

bool PtInRect(const RECT& rect, int x, int y)
{
    return x >= rect.left && x < rect.right && y >= rect.top && y < rect.bottom;
}

int GetNumberOfColors()
{
    static int colors = 0;
    if (colors == 0) {
        HDC dc = ::GetDC(nullptr);
        const int bits = ::GetDeviceCaps(dc, PLANES) * ::GetDeviceCaps(dc, BITSPIXEL);
        ::ReleaseDC(nullptr, dc);
        // Beyond 30 bits the count no longer fits; such a display has plenty.
        colors = bits >= 31 ? 0x7FFFFFFF : 1 << bits;
    }
    return colors;
}

void GenerateMouseMoveWhileLButtonIsDown(HWND window, HWND windowToUpdate, int delay)
{
    KSCAPE_ASSERT(::GetCapture() == window);
    KSCAPE_ASSERT(delay >= 0);
    KSCAPE_ASSERT(windowToUpdate == nullptr || ::IsWindow(windowToUpdate));
    if (windowToUpdate && ::IsWindow(windowToUpdate))
        ::UpdateWindow(windowToUpdate);
    if (!LeftButtonDown())
        return;
    // The move is due delay ms after the message being handled; a timer
    // waits for it while the thread goes on with its messages.
    const DWORD due = static_cast<DWORD>(::GetMessageTime()) + static_cast<DWORD>(delay < 0 ? 0 : delay);
    const long left = static_cast<long>(due - ::GetTickCount());
    const UINT wait = left > 0 ? static_cast<UINT>(left) : USER_TIMER_MINIMUM;
    if (g_repeatTimer)
        ::KillTimer(nullptr, g_repeatTimer);
    g_repeatWindow = window;
    g_repeatTimer = ::SetTimer(nullptr, 0, wait, &RepeatTimerProc);
}

void DebugPrintf(const char* format, ...)
{
    // A text longer than the buffer is cut to its first 255 characters.
    char text[256];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    ::OutputDebugStringA(text);
}

void ReportAssertFailure(const char* file, int line)
{
    DebugPrintf("Assertion failed %s %d\r\n", file, line);
    const DWORD now = ::GetTickCount();
    if (!g_assertBeeped || now - g_lastAssertBeep >= 1000) {
        ::MessageBeep(0);
        g_lastAssertBeep = now;
        g_assertBeeped = true;
    }
    // Without a debugger a break would end the program.
    if (::IsDebuggerPresent())
        ::DebugBreak();
}

/*
 * Common helpers for the custom controls: class registration, resource module lookup, caption
 * text, step keys and the sunken border. The resource module is the only shared state; until one
 * is set, the module of the running program is used.
 */
#include "src32/wnx/shell/ui/ControlClasses.h"

#include "util/window/Draw3dRect.h"

namespace {
HINSTANCE resourceModule = nullptr;
} // namespace

bool RegisterControlClasses()
{
    // Each result is stored before they are combined, so one failure does not keep the later
    // classes from being registered.
    const bool semi = RegisterSemiStatic();
    const bool chk = RegisterChkBit();
    const bool spin = RegisterSpinCtrl();
    const bool env = RegisterEnvCtl();
    return semi && chk && spin && env;
}

void SetControlResourceModule(HINSTANCE module)
{
    resourceModule = module;
}

HINSTANCE GetControlResourceModule()
{
    return resourceModule ? resourceModule : GetModuleHandleA(nullptr);
}

int StripMnemonicPairs(const char* text, char* out, int size)
{
    int n = 0;
    // Stops one short of size to leave room for the terminator, so a longer text is cut. "A&&B"
    // gives "AB", as the second '&' goes with the first.
    for (const char* p = text; *p && n < size - 1; ++p)
    {
        if (*p == '&' && p[1])
        {
            ++p; // the mnemonic character goes with its '&'
            continue;
        }
        out[n++] = *p;
    }
    if (size > 0)
        out[n] = 0;
    return n + 1;
}

bool RegisterControlClass(const char* name, WNDPROC procedure, UINT style, HBRUSH background)
{
    WNDCLASSA wc = {};
    wc.style = style;
    wc.lpfnWndProc = procedure;
    wc.cbWndExtra = sizeof(LONG_PTR);
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.hbrBackground = background;
    wc.lpszClassName = name;
    return RegisterClassA(&wc) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

int SpinStepKey(int scrollCode)
{
    // Indexed by the scroll code itself, from SB_LINEUP (0) to SB_PAGEDOWN (3).
    static const char keys[4] = {'+', '-', ']', '['};
    return scrollCode >= SB_LINEUP && scrollCode <= SB_PAGEDOWN ? keys[scrollCode] : 0;
}

bool PaintSunkenBorderIfAny(HWND window)
{
    if (!(GetWindowLongA(window, GWL_STYLE) & WS_BORDER))
        return false;
    PaintSunkenBorder(window);
    return true;
}

void PaintSunkenBorder(HWND window)
{
    HDC dc = GetWindowDC(window);
    RECT r;
    GetWindowRect(window, &r);
    // A window DC has its origin at the window's own corner, so the screen rectangle is moved to
    // 0, 0.
    OffsetRect(&r, -r.left, -r.top);
    Draw3dRectInset(dc, r);
    ReleaseDC(window, dc);
}

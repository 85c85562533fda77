/*
 * Gives the toolkit its fonts, metrics, message boxes, help and frame window through one shared
 * table of function pointers and values. Each accessor looks in the table first and falls back to
 * a default when the entry is unset. The table is read again at each call, so a hook set later
 * takes effect from the next call on, except that a derived italic font is kept once made.
 */
#include "src32/wnx/shell/ui/ShellHooks.h"

#include "src32/wnx/shell/ui/UiStrings.h"

namespace {

struct FontMetrics
{
    int aveCharWidth = 0;
    int lineHeight = 0;
};

FontMetrics measure(HFONT font)
{
    // The metrics stay 0 when the query fails; the callers take 0 as "unknown" and use a fixed
    // size.
    FontMetrics m;
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, font);
    TEXTMETRICA tm;
    if (GetTextMetricsA(dc, &tm))
    {
        m.aveCharWidth = tm.tmAveCharWidth;
        m.lineHeight = tm.tmHeight + tm.tmExternalLeading;
    }
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    return m;
}

} // namespace

ShellHooks& GetShellHooks()
{
    static ShellHooks hooks;
    return hooks;
}

HFONT ShellUiFont()
{
    HFONT font = GetShellHooks().uiFont;
    return font ? font : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

HFONT ShellUiItalicFont()
{
    if (GetShellHooks().uiItalicFont)
        return GetShellHooks().uiItalicFont;
    // Made from the UI font in use at the first call that needs it, then kept for the life of the
    // process, so callers must not delete it.
    static HFONT italic = nullptr;
    if (!italic)
    {
        LOGFONTA lf;
        GetObjectA(ShellUiFont(), sizeof lf, &lf);
        lf.lfItalic = TRUE;
        italic = CreateFontIndirectA(&lf);
    }
    return italic ? italic : ShellUiFont();
}

int ShellAveCharWidth()
{
    if (GetShellHooks().aveCharWidth > 0)
        return GetShellHooks().aveCharWidth;
    // Measured anew at each call, as nothing is cached; setting the hook's width avoids the screen
    // DC work.
    const int w = measure(ShellUiFont()).aveCharWidth;
    return w > 0 ? w : 6;
}

int ShellLineHeight()
{
    if (GetShellHooks().lineHeight > 0)
        return GetShellHooks().lineHeight;
    const int h = measure(ShellUiFont()).lineHeight;
    return h > 0 ? h : 13;
}

void ShellErrorBox(HWND owner, const char* text)
{
    if (GetShellHooks().errorBox)
    {
        GetShellHooks().errorBox(owner, text);
        return;
    }
    MessageBeep(MB_ICONHAND);
    MessageBoxA(owner, text, UiText(UiStr::Error), MB_OK | MB_ICONHAND);
}

void ShellErrorBoxId(HWND owner, int stringId)
{
    // Without its own hook the id becomes text and goes through ShellErrorBox, so a program that
    // sets just errorBox still catches these messages.
    if (GetShellHooks().errorBoxId)
        GetShellHooks().errorBoxId(owner, stringId);
    else
        ShellErrorBox(owner, UiText(stringId));
}

int ShellHelpContext()
{
    return GetShellHooks().getHelpContext ? GetShellHooks().getHelpContext() : 0;
}

void ShellShowHelp(int context)
{
    // With neither a hook nor a frame window the request is dropped silently.
    if (GetShellHooks().showHelp)
        GetShellHooks().showHelp(context);
    else if (HWND frame = ShellFrameWindow())
        PostMessageA(frame, WM_SHOWHELP, static_cast<WPARAM>(context), 0);
}

HWND ShellFrameWindow()
{
    return GetShellHooks().frameWindow ? GetShellHooks().frameWindow() : nullptr;
}

/*
 * Shows the program's error and assertion boxes. The error variants load what they need and end in
 * ShowErrorBox, while AssertBox formats its own text and goes to the message box directly.
 */
#include "src32/wnx/shell/errors/ErrorBox.h"

#include <cstdio>

#include "src32/wnx/shell/ShellIds.h"
#include "src32/wnx/shell/errors/MessageBoxSink.h"
#include "src32/wnx/shell/program/FrameHandles.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"
#include "src32/wnx/shell/startup/Splash.h"

HWND MessageOwner()
{
    return FrameWindow ? ::GetLastActivePopup(FrameWindow) : nullptr;
}

void ShowErrorBox(const char* caption, const char* text, int beep, DWORD helpContext)
{
    if (beep)
        ::MessageBeep(MB_OK);
    // A topmost splash window would cover the box, so it steps back until the box has closed.
    SetSplashTopmost(0);
    // The program's own box, so that a help topic gets a Help button that
    // opens it while the box stays up.
    ShellCustomMessageBox(MessageOwner(), text, caption, MB_OK | MB_ICONEXCLAMATION, static_cast<int>(helpContext));
    SetSplashTopmost(1);
}

void ErrorBox(const char* text)
{
    ShowErrorBox(LoadProgramString(IDS_ERROR_CAPTION).c_str(), text, 1, 0);
}

void ErrorBoxHelp(const char* text, DWORD helpContext)
{
    ShowErrorBox(LoadProgramString(IDS_ERROR_CAPTION).c_str(), text, 1, helpContext);
}

void ErrorBoxIdHelp(UINT id, DWORD helpContext)
{
    // Starts empty, so an id without a string gives an empty box text; longer strings are cut to
    // 255 characters.
    char text[256] = "";
    ::LoadStringA(g_hInstance ? g_hInstance : ::GetModuleHandleA(nullptr), id, text, sizeof text);
    ErrorBoxHelp(text, helpContext);
}

void ErrorBoxId(UINT id)
{
    ErrorBoxIdHelp(id, 0);
}

void AssertBox(const char* what, const char* file, int line)
{
    char text[256];
    // Null arguments become empty strings, as "%s" must not be given a null pointer.
    std::snprintf(text, sizeof text, "%s\n%s: %d", what ? what : "", file ? file : "", line);
    ShellMessageBox(MessageOwner(), text, LoadProgramString(IDS_ASSERT_CAPTION).c_str(), MB_OK | MB_ICONSTOP);
}

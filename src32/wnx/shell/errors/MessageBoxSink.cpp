/*
 * Sends message boxes through one function pointer, which a test can swap and later put back by
 * passing in the returned value. The custom box is used only while the system function is
 * installed.
 */
#include "src32/wnx/shell/errors/MessageBoxSink.h"

#include "src32/wnx/shell/ui/MessageBoxes.h"

namespace {

int systemMessageBox(HWND owner, const char* text, const char* caption, UINT type)
{
    return ::MessageBoxA(owner, text, caption, type);
}

ShellMessageBoxFn g_messageBox = systemMessageBox;

} // namespace

ShellMessageBoxFn SetShellMessageBoxFunction(ShellMessageBoxFn fn)
{
    ShellMessageBoxFn previous = g_messageBox;
    // Null reinstates the system box, so the pointer can be called unchecked.
    g_messageBox = fn ? fn : systemMessageBox;
    return previous;
}

int ShellMessageBox(HWND owner, const char* text, const char* caption, UINT type)
{
    return g_messageBox(owner, text, caption, type);
}

int ShellCustomMessageBox(HWND owner, const char* text, const char* caption, UINT type, int helpContext)
{
    if (g_messageBox != systemMessageBox)
        return g_messageBox(owner, text, caption, helpContext ? (type | MB_HELP) : type);
    return CustomMessageBox(owner, text, caption, type, helpContext ? BoxHelpButton : 0, helpContext);
}

#include "src32/wnx/shell/errors/MessageBoxSink.h"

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
    g_messageBox = fn ? fn : systemMessageBox;
    return previous;
}

int ShellMessageBox(HWND owner, const char* text, const char* caption, UINT type)
{
    return g_messageBox(owner, text, caption, type);
}

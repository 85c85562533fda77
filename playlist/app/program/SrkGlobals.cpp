#include "playlist/app/program/SrkGlobals.h"

#include <commctrl.h>

#include <cstdarg>
#include <cstdio>

#include "playlist/app/program/SrkIds.h"
#include "util/strings/ResourceStrings.h"

SrkState g_srk;
SrkBoxFunction SrkBoxSink = nullptr;

const char* SrkString(int id)
{
    return LoadStringPtr(g_srk.instance, id);
}

HWND SrkBoxOwner()
{
    return g_srk.main ? ::GetLastActivePopup(g_srk.main) : nullptr;
}

namespace {

int ShowBox(int stringId, const char* title, UINT style, va_list args)
{
    char text[1024];
    vsnprintf(text, sizeof text, SrkString(stringId), args);
    if (!title)
        title = g_srk.caption[0] ? g_srk.caption : SrkString(IDS_CAPTION);
    if (SrkBoxSink)
        return SrkBoxSink(SrkBoxOwner(), text, title, style, stringId);
    return ::MessageBoxA(SrkBoxOwner(), text, title, style);
}

} // namespace

int SrkMessageBox(int stringId, UINT style, ...)
{
    va_list args;
    va_start(args, style);
    const int answer = ShowBox(stringId, nullptr, style, args);
    va_end(args);
    return answer;
}

int SrkMessageBoxTitled(int stringId, const char* title, UINT style, ...)
{
    va_list args;
    va_start(args, style);
    const int answer = ShowBox(stringId, title, style, args);
    va_end(args);
    return answer;
}

void MsgLine(const char* format, ...)
{
    if (!g_srk.statusBar)
        return;
    if (!format)
    {
        ::SendMessageA(g_srk.statusBar, SB_SETTEXTA, 0, reinterpret_cast<LPARAM>("Norvanta Music Software"));
        ::SendMessageA(g_srk.statusBar, SB_SIMPLE, FALSE, 0);
        return;
    }
    // The pane holds 255 characters; vsnprintf stops there, so a longer
    // text (a long path in an error, say) is cut instead of overrunning.
    char text[256];
    va_list args;
    va_start(args, format);
    vsnprintf(text, sizeof text, format, args);
    va_end(args);
    // Simple mode first: some status bars take the text of the simple pane
    // (part 255) only while they are in it.
    ::SendMessageA(g_srk.statusBar, SB_SIMPLE, TRUE, 0);
    ::SendMessageA(g_srk.statusBar, SB_SETTEXTA, 255 | SBT_NOBORDERS, reinterpret_cast<LPARAM>(text));
    ::UpdateWindow(g_srk.statusBar);
}

/*
 * Fetches a command's text from the frame menu and reduces it to the plain name: "&Open...", a tab
 * and "Ctrl+O" become "Open". A result holds until the next call of the same getter, which writes
 * into the same buffer.
 */
#include "src32/wnx/shell/menuhelp/MenuText.h"

#include <cstring>

#include "src32/wnx/shell/program/FrameHandles.h"

namespace {

const size_t kTextSize = 64;

void readCommandText(UINT id, char* buffer)
{
    HMENU menu = FrameWindow ? ::GetMenu(FrameWindow) : nullptr;
    if (!menu)
        return;
    char text[kTextSize] = "";
    if (::GetMenuStringA(menu, id, text, sizeof text, MF_BYCOMMAND) <= 0)
        return;
    // All 64 bytes are copied; this stays inside text because StripMenuText returns its start.
    std::memcpy(buffer, StripMenuText(text), kTextSize);
}

} // namespace

char* StripMenuText(char* text)
{
    if (char* ellipsis = std::strstr(text, "..."))
        *ellipsis = '\0';
    else if (char* tab = std::strchr(text, '\t'))
        *tab = '\0';
    else if (char* backspace = std::strchr(text, '\b'))
        *backspace = '\0';
    char* to = text;
    for (const char* from = text; *from; ++from)
        if (*from != '&')
            *to++ = *from;
    *to = '\0';
    return text;
}

const char* GetCommandMenuText(UINT id)
{
    static char text[kTextSize];
    readCommandText(id, text);
    return text;
}

const char* GetCommandMenuTitle(UINT id)
{
    static char title[kTextSize];
    readCommandText(id, title);
    return title;
}

/*
 * Looks up a command's name in a freshly loaded audio context menu; each call overwrites the
 * static buffer, so use or copy the result before asking for another.
 */
#include "src32/wnx/edit/audio/AudioMenuText.h"

#include "src32/wnx/shell/menuhelp/MenuText.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"

const char* GetAudioMenuItemText(UINT id)
{
    static char text[64];
    text[0] = '\0';
    HINSTANCE module = g_hInstance ? g_hInstance : ::GetModuleHandleA(nullptr);
    // Loaded for each call: the name is asked for rarely.
    if (HMENU menu = ::LoadMenuA(module, "AUDIORBUTTONOEM"))
    {
        if (::GetMenuStringA(menu, id, text, sizeof text, MF_BYCOMMAND) <= 0)
            text[0] = '\0';
        ::DestroyMenu(menu);
    }
    return StripMenuText(text);
}

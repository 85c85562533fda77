/*
 * Picks the help file and the WinHelp command for a topic id and opens it for the frame window.
 * ShowHelpTopic first hands tool and plug-in ids to their own help and drops window-list ids, then
 * checks that the file named by HelpFileForTopic exists. The help context is a separate global
 * that the two accessors read and swap; ShowHelpTopic does not consult it.
 */
#include "src32/wnx/shell/tools/ToolsMenu.h"
#include "src32/wnx/shell/menuhelp/HelpTopics.h"

#include <cstdio>

#include "src32/wnx/shell/ShellIds.h"
#include "src32/wnx/effects/plugins/PlugInMenu.h"
#include "src32/wnx/shell/errors/ErrorBox.h"
#include "src32/wnx/shell/program/FrameHandles.h"
#include "src32/wnx/shell/loop/MessageLoop.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"
#include "src32/wnx/shell/settings/StartSettings.h"
#include "src32/wnx/shell/settings/IniSettings.h"

namespace {

bool isWindowListId(long id)
{
    return id >= CMD_FIRST_MDI_CHILD && id <= 540;
}

bool isToolOrPlugInId(long id)
{
    return id >= CMD_TOOLS_FIRST && id <= 699;
}

// The help file is never written by this program; a missing one is named
// in the message rather than left to the help engine's own complaint.
void reportMissingHelpFile(const std::string& path)
{
    char text[MAX_PATH + 128];
    std::snprintf(text, sizeof text, LoadProgramString(IDS_HELP_FILE_MISSING).c_str(), path.c_str());
    ErrorBox(text);
}

} // namespace

unsigned long GetHelpContext()
{
    return HelpContext;
}

unsigned long SetHelpContext(unsigned long context)
{
    const unsigned long previous = HelpContext;
    HelpContext = context;
    return previous;
}

std::string HelpFileForTopic(long id)
{
    if (id == HelpTopicAudioOptions)
    {
        char driver[MAX_PATH] = "";
        GetIniString(nullptr, "AudExtDLL", "", driver, sizeof driver);
        std::string path = driver[0] ? driver : ProgramFile("VLWAUDMM.DLL");
        const size_t dot = path.find_last_of('.');
        // The dot counts only after the last slash: C:\A.B\DRV has its dot in the folder name and
        // becomes C:\A.B\DRV.HLP, while DRV.DLL becomes DRV.HLP.
        const size_t slash = path.find_last_of("\\/");
        if (dot != std::string::npos && (slash == std::string::npos || dot > slash))
            path.erase(dot);
        return path + ".HLP";
    }
    return Settings.helpFile.empty() ? ProgramFile("NORVZL.HLP") : Settings.helpFile;
}

int ShowHelpTopic(long id, const char* keyword)
{
    MenuHelpPending = 0;
    if (HWND capture = ::GetCapture())
        ::SendMessageA(capture, WM_CANCELMODE, 0, 0);
    // The Window menu's list has no topics; the Tools entries and the
    // plug-ins bring their own help.
    if (IsToolCommand(static_cast<UINT>(id)))
    {
        ShowToolHelp(static_cast<UINT>(id));
        return 0;
    }
    // Has to come before the next test, whose range also ends at 699 and would answer 0 for a
    // plug-in.
    if (id >= 600 && id <= 699)
        return ShowPlugInHelp(static_cast<UINT>(id), 1);
    if (isWindowListId(id) || isToolOrPlugInId(id))
        return 0;

    const std::string file = HelpFileForTopic(id);
    if (::GetFileAttributesA(file.c_str()) == INVALID_FILE_ATTRIBUTES)
    {
        reportMissingHelpFile(file);
        return 0;
    }
    // An ordinary topic passes its id as the context number; the special ids below replace both
    // command and data.
    UINT command = HELP_CONTEXT;
    ULONG_PTR data = static_cast<ULONG_PTR>(id);
    switch (id)
    {
    case HelpTopicHelpOnHelp: command = HELP_HELPONHELP; data = 0; break;
    case HelpTopicKeyword:
    case HelpTopicSearch:
        command = HELP_PARTIALKEY;
        // HELP_PARTIALKEY reads data as a string pointer, so a null keyword becomes an empty
        // string.
        data = reinterpret_cast<ULONG_PTR>(keyword ? keyword : "");
        break;
    case HelpTopicContents: command = HELP_FINDER; data = 0; break;
    case HelpTopicAudioOptions: command = HELP_CONTENTS; data = 0; break;
    default: break;
    }
    const BOOL opened = ::WinHelpA(FrameWindow, file.c_str(), command, data);
    if (!opened)
        ErrorBoxId(IDS_OUT_OF_MEMORY);
    return opened;
}

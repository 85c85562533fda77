/*
 * Opens a document and a web address through ShellExecuteExA, with the shell's own error box
 * turned off. Both functions fill the same structure, make the call and then judge hInstApp, where
 * values below 32 are error codes. They differ in how a failure is told: the read-me shows one of
 * two messages, the web site falls back to a help topic.
 */
#include "src32/wnx/shell/commands/HelpFiles.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#include <shellapi.h>

#include "src32/wnx/shell/ShellIds.h"
#include "src32/wnx/shell/errors/ErrorBox.h"
#include "src32/wnx/shell/program/FrameHandles.h"
#include "src32/wnx/shell/menuhelp/HelpTopics.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"
#include "src32/wnx/shell/settings/RegKey.h"
#include "util/strings/String.h"

void ShowReadme()
{
    // The string must stay alive until the shell call returns, because info.lpFile only points
    // into it.
    const std::string path = ProgramFile(LoadProgramString(IDS_README_FILE).c_str());
    // The shell reports failures to us instead of with a box of its own:
    // the program's message says what to do.
    SHELLEXECUTEINFOA info = {};
    info.cbSize = sizeof info;
    info.fMask = SEE_MASK_FLAG_NO_UI;
    info.hwnd = FrameWindow;
    info.lpFile = path.c_str();
    info.nShow = SW_SHOWMAXIMIZED;
    ::ShellExecuteExA(&info);
    const auto result = reinterpret_cast<INT_PTR>(info.hInstApp);
    if (result >= 32)
        return;
    // File not found and path not found share the message for a missing file. Other codes below
    // 32, such as SE_ERR_NOASSOC (31) when no program is registered for the file type, get the
    // general one.
    if (result == SE_ERR_FNF || result == SE_ERR_PNF)
        ErrorBoxId(IDS_README_MISSING);
    else
        ErrorBoxId(IDS_README_FAILED);
}

void OpenWebSite()
{
    CString address;
    CRegKey key("", CRegKey::Read, CRegKey::Machine);
    // The built-in address is passed as the default for the registry value, so the machine's key
    // can replace it without a change to the program.
    key.GetString("Norvanta URL", LoadProgramString(IDS_MAKER_WEB_ADDRESS).c_str(), &address);
    SHELLEXECUTEINFOA info = {};
    info.cbSize = sizeof info;
    info.fMask = SEE_MASK_FLAG_NO_UI;
    info.hwnd = FrameWindow;
    info.lpFile = static_cast<const char*>(address);
    info.nShow = SW_HIDE;
    ::ShellExecuteExA(&info);
    const auto result = reinterpret_cast<INT_PTR>(info.hInstApp);
    if (result < 32)
        ShowHelpTopic(460);
}

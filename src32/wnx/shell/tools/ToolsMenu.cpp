/*
 * Turns registry subkeys into tool objects and menu items, tied together by the command id.
 * LoadToolsMenu finds the pop-up and LoadToolsMenuInto fills it: readTool builds a CGenericTool or
 * CWaveTool from a subkey, and s_tools takes ownership of it under the id its menu item got. The
 * functions for state, status text, help and running go through FindTool, so an id that was not
 * loaded gives false, an empty text or nothing. Loading has to come before them, and UnloadTools
 * destroys the objects that FindTool's pointers refer to.
 */
#include "src32/wnx/shell/tools/ToolsMenu.h"

#include <map>
#include <memory>
#include <vector>

#include "src32/wnx/shell/ShellIds.h"
#include "src32/wnx/shell/program/FrameHandles.h"
#include "src32/wnx/shell/tools/GenericTool.h"
#include "src32/wnx/shell/tools/ToolTempFolder.h"
#include "src32/wnx/shell/tools/WaveTool.h"

namespace {

const char kToolsKey[] = "SOFTWARE\\Norvanta Music Software\\Tools Menu";
const int kToolsMenuPosition = 7;

std::map<UINT, std::unique_ptr<CExtTool>> s_tools;

// A string value of at most size - 1 characters; false when missing.
bool readString(HKEY key, const char* name, size_t size, std::string* value)
{
    // One byte more than the call may fill, zeroed beforehand, so a value stored without its
    // terminating zero still ends. A value of more than size bytes makes the call fail and counts
    // as missing.
    std::vector<char> text(size + 1, '\0');
    DWORD type = 0, bytes = static_cast<DWORD>(size);
    if (::RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(text.data()), &bytes) != ERROR_SUCCESS ||
        (type != REG_SZ && type != REG_EXPAND_SZ))
        return false;
    *value = text.data();
    return true;
}

DWORD readDword(HKEY key, const char* name, DWORD missing)
{
    DWORD value = 0, type = 0, bytes = sizeof value;
    if (::RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(&value), &bytes) != ERROR_SUCCESS ||
        type != REG_DWORD)
        return missing;
    return value;
}

std::unique_ptr<CExtTool> readTool(HKEY key, std::string* menuText)
{
    std::string type, exePath;
    // These three values are required; a subkey without one of them is skipped, while the values
    // read further down have defaults.
    if (!readString(key, "Type", 32, &type) || !readString(key, "MenuText", 128, menuText) ||
        !readString(key, "ExePath", 260, &exePath))
        return nullptr;
    std::unique_ptr<CExtTool> tool;
    if (lstrcmpA(type.c_str(), "Generic") == 0)
    {
        auto generic = std::make_unique<CGenericTool>();
        readString(key, "Args", 260, &generic->Args);
        tool = std::move(generic);
    }
    else if (lstrcmpA(type.c_str(), "WaveEditor") == 0)
    {
        auto wave = std::make_unique<CWaveTool>();
        wave->ShortFileName = readDword(key, "ShortFileName", 0) != 0;
        wave->RegionFlag = readDword(key, "RegionFlag", 1) != 0;
        tool = std::move(wave);
    }
    else
        return nullptr;
    tool->ExePath = exePath;
    readString(key, "CurrentDirectory", 260, &tool->CurrentDirectory);
    if (tool->CurrentDirectory.empty())
    {
        // "C:\Apps\Edit.exe" gives "C:\Apps"; a path without a backslash leaves the directory
        // empty.
        const size_t slash = exePath.find_last_of('\\');
        tool->CurrentDirectory = slash == std::string::npos ? std::string() : exePath.substr(0, slash);
    }
    readString(key, "HelpFilePath", 260, &tool->HelpFilePath);
    // The missing value 0xFFFFFFFF becomes -1 as a 32-bit long, which ShowToolHelp takes as the
    // help file's contents.
    tool->HelpFileTopic = static_cast<long>(readDword(key, "HelpFileTopic", 0xFFFFFFFF));
    readString(key, "StatusBarText", 256, &tool->StatusBarText);
    return tool;
}

} // namespace

void LoadToolsMenu(HWND frame)
{
    HMENU bar = ::GetMenu(frame);
    if (!bar)
        return;
    BOOL maximised = FALSE;
    if (MdiClientWindow)
        ::SendMessageA(MdiClientWindow, WM_MDIGETACTIVE, 0, reinterpret_cast<LPARAM>(&maximised));
    // A maximised child puts its system menu at the left of the bar, so position 7 becomes 8.
    HMENU tools = ::GetSubMenu(bar, kToolsMenuPosition + (maximised ? 1 : 0));
    if (tools)
        LoadToolsMenuInto(tools);
}

void LoadToolsMenuInto(HMENU menu)
{
    HKEY root = nullptr;
    if (::RegOpenKeyExA(HKEY_LOCAL_MACHINE, kToolsKey, 0, KEY_READ, &root) != ERROR_SUCCESS)
        return;
    UINT id = CMD_TOOLS_FIRST;
    char name[MAX_PATH];
    // i counts subkeys and id counts loaded programs, so a skipped subkey leaves no gap in the
    // ids. Ids end at CMD_TOOLS_FIRST + 48, which allows 49 programs.
    for (DWORD i = 0; ::RegEnumKeyA(root, i, name, sizeof name) == ERROR_SUCCESS && id <= CMD_TOOLS_FIRST + 48; ++i)
    {
        HKEY key = nullptr;
        if (::RegOpenKeyExA(root, name, 0, KEY_READ, &key) != ERROR_SUCCESS)
            continue;
        std::string menuText;
        std::unique_ptr<CExtTool> tool = readTool(key, &menuText);
        ::RegCloseKey(key);
        if (!tool)
            continue;
        // The item that holds the first id goes only once a program has been read; with none, the
        // menu stays as it was.
        if (id == CMD_TOOLS_FIRST)
            ::DeleteMenu(menu, CMD_TOOLS_FIRST, MF_BYCOMMAND);
        ::AppendMenuA(menu, MF_STRING, id, menuText.c_str());
        s_tools[id] = std::move(tool);
        ++id;
    }
    ::RegCloseKey(root);
}

void UnloadTools()
{
    s_tools.clear();
}

CExtTool* FindTool(UINT id)
{
    const auto found = s_tools.find(id);
    return found == s_tools.end() ? nullptr : found->second.get();
}

bool IsToolCommand(UINT id)
{
    return FindTool(id) != nullptr;
}

bool IsToolEnabled(UINT id, CSelection* selection, bool playing)
{
    CExtTool* tool = FindTool(id);
    return tool && tool->IsEnabled(selection, playing);
}

std::string GetToolStatusText(UINT id)
{
    CExtTool* tool = FindTool(id);
    return tool ? tool->StatusBarText : std::string();
}

void ShowToolHelp(UINT id)
{
    CExtTool* tool = FindTool(id);
    if (!tool || tool->HelpFilePath.empty())
        return;
    if (tool->HelpFileTopic == -1)
        ::WinHelpA(FrameWindow, tool->HelpFilePath.c_str(), HELP_CONTENTS, 0);
    else
        ::WinHelpA(FrameWindow, tool->HelpFilePath.c_str(), HELP_CONTEXT, static_cast<ULONG_PTR>(tool->HelpFileTopic));
}

bool RunTool(CSelection* selection, UINT id)
{
    CExtTool* tool = FindTool(id);
    if (!tool || !EnsureToolTempFolder())
        return false;
    return tool->Run(selection);
}

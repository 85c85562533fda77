/*
 * Picks one folder for temporary files and remembers it in s_folder, so the search runs only until
 * it succeeds. EnsureToolTempFolder has to return true before ToolTempFolder gives a usable path,
 * and ResetToolTempFolder empties the memory to make the next call search again. Trailing
 * backslashes are cut, because a file name is later joined on with its own backslash.
 */
#include "src32/wnx/shell/tools/ToolTempFolder.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <vector>

#include "src32/wnx/shell/program/ProgramGlobals.h"
#include "src32/wnx/shell/settings/IniSettings.h"

namespace {

std::string s_folder;

void dropTrailingBackslash(std::string* path)
{
    // The first character stays, so a lone "\" survives; "C:\Temp\\" becomes "C:\Temp".
    while (path->size() > 1 && path->back() == '\\')
        path->pop_back();
}

std::string environment(const char* name)
{
    const DWORD needed = ::GetEnvironmentVariableA(name, nullptr, 0);
    if (needed == 0)
        return std::string();
    std::vector<char> value(needed + 1);
    const DWORD got = ::GetEnvironmentVariableA(name, value.data(), static_cast<DWORD>(value.size()));
    // A count that does not fit means the variable grew between the two calls; it then counts as
    // missing.
    return got < value.size() ? std::string(value.data(), got) : std::string();
}

// The system's temporary folder; TEMP when TMP names the same folder.
std::string systemTempFolder()
{
    char temp[MAX_PATH + 1] = "";
    const DWORD length = ::GetTempPathA(sizeof temp, temp);
    if (length == 0 || length >= sizeof temp)
        return std::string();
    std::string folder = temp;
    std::string tmp = environment("TMP"), tempVar = environment("TEMP");
    if (!tmp.empty() && !tempVar.empty())
    {
        std::string a = tmp, b = folder;
        dropTrailingBackslash(&a);
        dropTrailingBackslash(&b);
        if (lstrcmpiA(a.c_str(), b.c_str()) == 0)
            folder = tempVar;
    }
    dropTrailingBackslash(&folder);
    return folder;
}

} // namespace

bool EnsureToolTempFolder()
{
    if (!s_folder.empty())
        return true;
    char configured[MAX_PATH] = "";
    GetIniString(nullptr, "ToolTempFileDir", "", configured, sizeof configured);
    std::string folder = configured[0] ? std::string(configured) : systemTempFolder();
    if (folder.empty())
    {
        folder = ProgramFile("TOOLDATA");
        // A failed creation leaves s_folder empty, so the next call tries again.
        if (::GetFileAttributesA(folder.c_str()) == INVALID_FILE_ATTRIBUTES && !::CreateDirectoryA(folder.c_str(), nullptr))
            return false;
    }
    dropTrailingBackslash(&folder);
    s_folder = folder;
    return true;
}

const std::string& ToolTempFolder()
{
    return s_folder;
}

void ResetToolTempFolder()
{
    s_folder.clear();
}

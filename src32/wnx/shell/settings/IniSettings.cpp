/*
 * Reads and writes INI entries through the Windows profile calls, filling in the section and file
 * when the caller passes null. The integer functions go through the string functions, so the path,
 * the defaults and the error box are handled in one place. The path sits in one static buffer,
 * which SetIniPath replaces.
 */
#include "src32/wnx/shell/settings/IniSettings.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "src32/wnx/shell/ShellIds.h"
#include "src32/wnx/shell/errors/ErrorBox.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"

const char kIniSection[] = "DerIdod";
const char kIniFileName[] = "NORVZL.INI";

namespace {

char g_iniPath[MAX_PATH] = "";

const char* sectionOf(const char* section)
{
    return section ? section : kIniSection;
}

const char* fileOf(const char* file)
{
    if (file)
        return file;
    // Filled on first use, so a read before any SetIniPath call works too. It has to be a full
    // path, because Windows looks for a bare file name in its own folder.
    if (!g_iniPath[0])
        SetIniPath(nullptr, kIniFileName);
    return g_iniPath;
}

} // namespace

void SetIniPath(const char* path, const char* fileName)
{
    std::string full;
    if (!path)
        full = ProgramFile(fileName);
    else
    {
        full = path;
        // No backslash is added: "D:\Songs\" becomes "D:\Songs\NORVZL.INI", so a folder must come
        // with its own.
        if (full.find('.') == std::string::npos && fileName)
            full += fileName;
    }
    std::snprintf(g_iniPath, sizeof g_iniPath, "%s", full.c_str());
}

const char* GetIniPath()
{
    return fileOf(nullptr);
}

int GetIniString(const char* section, const char* key, const char* defaultText, char* buffer, int size,
                 const char* file)
{
    // A null key makes Windows return the names of the section's keys, each ended by a zero, with
    // one more zero after the last.
    return static_cast<int>(::GetPrivateProfileStringA(sectionOf(section), key, defaultText ? defaultText : "",
                                                       buffer, static_cast<DWORD>(size), fileOf(file)));
}

int GetIniInt(const char* section, const char* key, int defaultValue, const char* file)
{
    return static_cast<int>(GetIniLong(section, key, defaultValue, file));
}

long GetIniLong(const char* section, const char* key, long defaultValue, const char* file)
{
    char text[32] = "";
    GetIniString(section, key, "", text, sizeof text, file);
    // A value that is not a number (hand-edited or damaged) reads as the
    // default, as a missing one does.
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    // strtol leaves end at text when it read no digits: "abc" gives the default, "12abc" gives 12.
    return end == text ? defaultValue : value;
}

int PutIniString(const char* section, const char* key, const char* text, const char* file)
{
    // A null text removes the key from the section.
    if (::WritePrivateProfileStringA(sectionOf(section), key, text, fileOf(file)))
        return 1;
    ErrorBoxId(IDS_CANNOT_WRITE_PROFILE);
    return 0;
}

int PutIniInt(const char* section, const char* key, int value, const char* file)
{
    char text[16];
    std::snprintf(text, sizeof text, "%d", value);
    return PutIniString(section, key, text, file);
}

int PutIniLong(const char* section, const char* key, long value, const char* file)
{
    char text[16];
    std::snprintf(text, sizeof text, "%ld", value);
    return PutIniString(section, key, text, file);
}

#include "seqeng/realtime/core/SeqCore.h"

#include "seqeng/realtime/entry/SeqOptions.h"
#include "util/module/ModulePaths.h"

#include <cstring>

namespace
{
HMODULE s_coreModule = nullptr;
SeqCoreObject* s_core = nullptr;

// The Windows 95 family uses the bridge to its 16-bit core, the NT family
// its 32-bit core; another platform has none.
const char* DefaultCoreName()
{
    OSVERSIONINFOA version{};
    version.dwOSVersionInfoSize = sizeof(version);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    if (!GetVersionExA(&version))
        return "";
#pragma GCC diagnostic pop
    if (version.dwPlatformId == VER_PLATFORM_WIN32_WINDOWS)
        return "Bridge16.DLL";
    if (version.dwPlatformId == VER_PLATFORM_WIN32_NT)
        return "Tactus32.DLL";
    return "";
}

bool IsSlash(char c)
{
    return c == '\\' || c == '/';
}

// A name that says where it lies whatever the current folder: from a root
// ("\\server\share\x.dll", "\\x.dll") or from a drive's root ("C:\\x.dll").
bool IsAnchored(const char* name)
{
    return IsSlash(name[0]) || (name[0] != '\0' && name[1] == ':' && IsSlash(name[2]));
}

// "C:x.dll" lies below the drive's current folder, which the engine cannot
// know.
bool IsDriveRelative(const char* name)
{
    return name[0] != '\0' && name[1] == ':' && !IsSlash(name[2]);
}
}

SeqCoreObject* SeqGetCore()
{
    return s_core;
}

BOOL SeqResolveCorePath(const char* engineFolder, const char* name, char* buffer, int size)
{
    if (!name || !*name || !buffer || size <= 0 || IsDriveRelative(name))
        return FALSE;
    // Any other name, with folders or without, lies below the engine's own
    // folder: never below the current folder, which the engine does not
    // choose.
    if (IsAnchored(name))
    {
        if (static_cast<int>(std::strlen(name)) >= size)
            return FALSE;
        std::strcpy(buffer, name);
        return TRUE;
    }
    return MakePath(buffer, size, engineFolder, name, nullptr);
}

BOOL SeqBindCore(HINSTANCE engineModule)
{
    char name[MAX_PATH];
    GetPrivateProfileStringA("Options", "Core", DefaultCoreName(), name, sizeof name, SeqGetOptionsPath());
    char folder[MAX_PATH];
    char path[MAX_PATH];
    if (!MakeExePathName(engineModule, folder, sizeof folder, nullptr)
        || !SeqResolveCorePath(folder, name, path, sizeof path))
        return FALSE;
    // A full path: the loader searches no folder for it. Its own imports
    // are looked up beside it first.
    s_coreModule = LoadLibraryExA(path, nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    if (!s_coreModule)
        return FALSE;
    auto get = reinterpret_cast<SeqCoreGetObjectProc>(
        reinterpret_cast<void*>(GetProcAddress(s_coreModule, "SeqCoreGetObject")));
    s_core = get ? get() : nullptr;
    if (!s_core)
    {
        FreeLibrary(s_coreModule);
        s_coreModule = nullptr;
        return FALSE;
    }
    return TRUE;
}

void SeqUnbindCore()
{
    s_core = nullptr;
    if (s_coreModule)
        FreeLibrary(s_coreModule);
    s_coreModule = nullptr;
}

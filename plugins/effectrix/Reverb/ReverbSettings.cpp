/*
 * Chooses the arithmetic path from an INI file next to the module, falling back to floating point
 * when the module or the path cannot be determined.
 */
#include "plugins/effectrix/Reverb/ReverbSettings.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include "util/module/ModulePaths.h"

int ReadReverbFloatingPoint(const char* iniPath)
{
    return GetPrivateProfileIntA("Reverb", "FloatingPoint", 1, iniPath) != 0 ? 1 : 0;
}

int ReadReverbFloatingPoint()
{
    HMODULE module = nullptr;
    char path[MAX_PATH];
    // The cast picks the overload without arguments. Its address identifies the module holding
    // this code, which need not be the host program, and the unchanged reference count leaves
    // nothing to free.
    if (!GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                            reinterpret_cast<LPCSTR>(static_cast<int (*)()>(&ReadReverbFloatingPoint)), &module) ||
        !MakeExePathName(module, path, sizeof path, "QFX.INI"))
        return 1;
    return ReadReverbFloatingPoint(path);
}

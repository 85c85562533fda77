/*
 * Finds the settings file from the location of the module holding this code and reads one integer
 * option, falling back to the caller's default if no path can be built.
 */
#include "seqeng/model/events/RpnSetting.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include "util/module/ModulePaths.h"

namespace
{
// The module this code is linked into (the engine library).
HINSTANCE ThisModule()
{
    HMODULE module = nullptr;
    // The lookup goes by an address inside the module and leaves its reference count alone, so no
    // release is owed.
    if (!GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS |
                                GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                            reinterpret_cast<LPCSTR>(&ThisModule), &module))
        return nullptr;
    return module;
}
}

namespace RpnSetting
{
int ReadTranslateRpn(int defaultValue)
{
    char path[MAX_PATH];
    if (!MakeExePathName(ThisModule(), path, sizeof path, "VLWSEQ.INI"))
        return defaultValue;
    return static_cast<int>(GetPrivateProfileIntA("Options", "TranslateRPN", defaultValue, path));
}
}

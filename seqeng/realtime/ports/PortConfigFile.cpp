/*
 * Rewrites a port table's section of the options file from a list of device names.
 */
#include "seqeng/realtime/ports/PortConfigFile.h"

#include "seqeng/realtime/entry/SeqOptions.h"

#include <cstdio>

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

void SavePortSection(const char* section, const char* maxKey, const std::vector<const char*>& names)
{
    const char* ini = SeqGetOptionsPath();
    // A null key deletes the whole section, so keys from a longer earlier table do not survive.
    WritePrivateProfileStringA(section, nullptr, nullptr, ini);
    const int count = static_cast<int>(names.size());
    for (int i = 0; i < count; ++i)
    {
        if (!names[i])
            continue;
        char key[16];
        std::snprintf(key, sizeof key, "%d", i);
        WritePrivateProfileStringA(section, key, names[i], ini);
    }
    char value[16];
    // An empty list gives -1, meaning no port.
    std::snprintf(value, sizeof value, "%d", count - 1);
    WritePrivateProfileStringA(section, maxKey, value, ini);
}

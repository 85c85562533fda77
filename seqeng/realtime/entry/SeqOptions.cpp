/*
 * Reads and writes integer options through the Windows profile calls, against one settings path
 * that is built on first use. With an empty path or a null key a read gives the default and a
 * write does nothing.
 */
#include "seqeng/realtime/entry/SeqOptions.h"

#include <cstdio>
#include <mutex>

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include "util/module/ModulePaths.h"

namespace
{
const char OptionsSection[] = "Options";

// The module this code is linked into (the engine library).
HINSTANCE ThisModule()
{
    HMODULE module = nullptr;
    // An address inside this code identifies the module that contains it. The reference count
    // stays unchanged, so the handle must not be freed.
    if (!GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS |
                                GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                            reinterpret_cast<LPCSTR>(&ThisModule), &module))
        return nullptr;
    return module;
}

// The number a text begins with (after blanks, with an optional sign), as
// far as its digits go; defaultValue when it begins with none.
int LeadingNumber(const char* text, int defaultValue)
{
    const char* p = text;
    while (*p == ' ' || *p == '\t')
        ++p;
    const bool negative = *p == '-';
    if (*p == '-' || *p == '+')
        ++p;
    if (*p < '0' || *p > '9')
        return defaultValue;
    unsigned long value = 0;
    // Digits add up in unsigned arithmetic, where overflow wraps instead of being undefined.
    // "-12abc" collects 12, stops at the "a" and returns -12.
    for (; *p >= '0' && *p <= '9'; ++p)
        value = value * 10 + static_cast<unsigned long>(*p - '0');
    return static_cast<int>(negative ? 0 - value : value);
}
}

const char* SeqGetOptionsPath()
{
    static char path[MAX_PATH];
    static std::once_flag made;
    std::call_once(made, [] {
        // A failure is kept too: the path stays empty for the rest of the process, as the lambda
        // does not run again.
        if (!MakeExePathName(ThisModule(), path, sizeof path, "VLWSEQ.INI"))
            path[0] = '\0';
    });
    return path;
}

int ReadSeqOption(const char* key, int defaultValue)
{
    const char* path = SeqGetOptionsPath();
    if (!key || !*path)
        return defaultValue;
    char text[64];
    GetPrivateProfileStringA(OptionsSection, key, "", text, sizeof text, path);
    return LeadingNumber(text, defaultValue);
}

void WriteSeqOption(const char* key, int value)
{
    const char* path = SeqGetOptionsPath();
    if (!key || !*path)
        return;
    // The longest value, -2147483648, takes 11 characters and the terminator.
    char text[16];
    std::snprintf(text, sizeof text, "%d", value);
    WritePrivateProfileStringA(OptionsSection, key, text, path);
}

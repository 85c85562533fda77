/*
 * Fetches the audio engine's last status and picks one message for it. An OK or aborted status
 * shows nothing, an engine error chooses between two fixed texts by its code, and otherwise the
 * result code hr decides. ShowPlatformError builds its text in one buffer, a heading first and the
 * explanation behind it.
 */
#include "src32/wnx/edit/audio/AudioErrorReport.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <cstdio>
#include <cstring>

#include "audio/engine/entry/AudLib.h"
#include "src32/wnx/edit/audio/AudioIds.h"
#include "src32/wnx/shell/errors/ErrorBox.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"

namespace {

const long kDirectShowFirst = static_cast<long>(0x80040200L);
const long kDirectShowLast = static_cast<long>(0x80040265L);
const long kFilterFormatError = static_cast<long>(0x8004022AL);
const UINT kEngineWriteError = 0x106;
const int kTextSize = 1024;

HINSTANCE Strings()
{
    return g_hInstance ? g_hInstance : ::GetModuleHandleA(nullptr);
}

void LoadText(UINT id, char* text, int size)
{
    text[0] = '\0';
    ::LoadStringA(Strings(), id, text, size);
}

// Appends the message of hr from a module's message table (null: the
// system's), in the user's language.
void AppendSystemMessage(char* text, size_t used, long hr, HMODULE module)
{
    const DWORD flags = FORMAT_MESSAGE_IGNORE_INSERTS | (module ? FORMAT_MESSAGE_FROM_HMODULE : FORMAT_MESSAGE_FROM_SYSTEM);
    ::FormatMessageA(flags, module, static_cast<DWORD>(hr), MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT), text + used,
                     static_cast<DWORD>(kTextSize - used), nullptr);
}

void ShowPlatformError(long hr, bool directShow)
{
    char format[256];
    LoadText(IDS_AUDCMD_ERROR_HEADING, format, sizeof format);
    char text[kTextSize];
    // snprintf cuts at 1023 characters and closes the string, so at least one byte is left for the
    // text appended at used.
    std::snprintf(text, sizeof text, format, directShow ? "ActiveMovie" : "Win32", static_cast<unsigned long>(hr));
    const size_t used = std::strlen(text);
    if (!directShow)
        AppendSystemMessage(text, used, hr, nullptr);
    else if (hr == kFilterFormatError)
        LoadText(IDS_AUDCMD_FILTER_FORMAT, text + used, static_cast<int>(kTextSize - used));
    else if (HMODULE quartz = ::LoadLibraryExA("QUARTZ.DLL", nullptr, LOAD_LIBRARY_AS_DATAFILE))
    {
        AppendSystemMessage(text, used, hr, quartz);
        ::FreeLibrary(quartz);
    }
    ErrorBox(text);
}

} // namespace

int AudioErrorReport()
{
    UINT code = 0;
    long hr = 0;
    const AudStatus status = AudGetLastError(&code, &hr);
    if (status == AudStatusOk || status == AudStatusAborted)
        return 0;
    if (status == AudStatusEngineError)
    {
        ErrorBoxId(code == kEngineWriteError ? IDS_AUDCMD_DISK_FULL : IDS_AUDCMD_OUT_OF_MEMORY);
        return 0;
    }
    const bool directShow = hr >= kDirectShowFirst && hr <= kDirectShowLast;
    // The mask keeps the facility bits: 0x80070005 shifted by 16 and masked with 0x1FFF gives 7,
    // FACILITY_WIN32. The sign bits the shift brings in are masked off as well.
    if (directShow || ((hr >> 16) & 0x1FFF) == FACILITY_WIN32)
        ShowPlatformError(hr, directShow);
    else if (hr == static_cast<long>(E_FAIL))
    {
        char text[256];
        LoadText(IDS_AUDCMD_UNKNOWN_ERROR, text, sizeof text);
        ErrorBox(text);
    }
    else
        ErrorBoxId(IDS_AUDCMD_OUT_OF_MEMORY);
    return 0;
}

// A help viewer that records what the plug-ins' help asks of it, in place
// of the system's (SetPlugInHelpViewer).
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <string>
#include <vector>

namespace effectstest
{

struct HelpCall
{
    std::string file;
    UINT command;
    ULONG_PTR data;
};

inline std::vector<HelpCall> g_helpCalls;

inline BOOL RecordingHelpViewer(HWND, const char* file, UINT command, ULONG_PTR data)
{
    g_helpCalls.push_back({file ? file : "", command, data});
    return TRUE;
}

} // namespace effectstest

// The streaming-export library "Netcaster.dll": the block each encode gets
// and the five entry points, bound by name when an export runs. The program
// takes the library only when all five are there.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

// The settings block and the entry points' types, shared with the library.
#include "netcaster/Netcaster.h"

// The library's file name.
extern const char kNetcasterLibrary[]; // NETCASTER_DLL_NAME

// The loaded library: all five entry points, or none and no module.
class NetcastLibrary
{
public:
    NetcastLibrary() = default;
    ~NetcastLibrary() { Release(); }
    NetcastLibrary(const NetcastLibrary&) = delete;
    NetcastLibrary& operator=(const NetcastLibrary&) = delete;

    // Loads name and binds the five entry points; true when all were found.
    bool Load(const char* name);
    void Release();
    bool IsLoaded() const { return DoInit != nullptr; }

    NetcastDoInitProc DoInit = nullptr;
    NetcastDoAbortProc DoAbort = nullptr;
    NetcastDoEndProc DoEnd = nullptr;
    NetcastDoEncodeProc DoEncode = nullptr;
    // Required to be there, never called.
    NetcastGetWaveInfoProc GetWaveInfo = nullptr;

private:
    HMODULE m_module = nullptr;
};

// The streaming-export library "Netcaster.dll": the block each encode gets
// and the five entry points, bound by name when an export runs. The program
// takes the library only when all five are there.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <cstddef>
#include <cstdint>

// What one encode is told: input wave, output file, the clip's texts, the
// format slot and the two encoder options. Packed, 3,612 bytes, shared byte
// for byte with the library.
#pragma pack(push, 1)
struct NetcastSettings
{
    char inputPath[260];
    char outputPath[260];
    char title[1024];
    char author[1024];
    char copyright[1024];
    int32_t slot;
    int32_t reserved0;  // always 0
    int32_t reserved16; // always 16
    int32_t perfectPlay;
    int32_t selectiveRecord;
};
#pragma pack(pop)

static_assert(sizeof(NetcastSettings) == 3612, "the library reads 3,612 bytes");
static_assert(offsetof(NetcastSettings, title) == 520, "layout shared with the library");
static_assert(offsetof(NetcastSettings, slot) == 3592, "layout shared with the library");
static_assert(offsetof(NetcastSettings, selectiveRecord) == 3608, "layout shared with the library");

#define NETCAST_CALL __stdcall

using NetcastDoInitProc = int32_t(NETCAST_CALL*)(HWND owner);
using NetcastDoEncodeProc = BOOL(NETCAST_CALL*)(HWND progress, NetcastSettings* settings);
using NetcastDoAbortProc = void(NETCAST_CALL*)();
using NetcastDoEndProc = void(NETCAST_CALL*)();
using NetcastGetWaveInfoProc = BOOL(NETCAST_CALL*)(const char* path, int* rate, int* bits, int* channels, int* size);

// The library's file name.
extern const char kNetcasterLibrary[]; // "Netcaster.dll"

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

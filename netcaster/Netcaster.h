// Netcaster: turns a PCM wave file into RealAudio files through the encoder
// library PNC32301.DLL. The main program loads "Netcaster.dll" by name and
// takes the five entry points below with GetProcAddress (undecorated names;
// ordinals DoAbort 1, DoEncode 2, DoEnd 3, DoInit 4, GetWaveInfo 5).
//
// Calling order: DoInit, then DoEncode once per format, then DoEnd. After
// DoAbort the caller encodes no further format and goes on to DoEnd.
#pragma once
#include <windows.h>
#include <cstddef>
#include <cstdint>

// The calling convention of every entry point.
#define NETCASTER_CALL __stdcall

// The block the caller fills for each DoEncode. Packed, 3,612 bytes; the
// main program and the library share this layout byte for byte.
#pragma pack(push, 1)
struct NetcastSettings
{
    char inputPath[260];      // PCM wave file to encode, zero-terminated
    char outputPath[260];     // file to write, zero-terminated
    char title[1024];         // clip title, zero-terminated
    char author[1024];        // author, zero-terminated
    char copyright[1024];     // copyright text, zero-terminated
    int32_t slot;             // format slot 0 to 9 (NetcastSlot)
    int32_t reserved0;        // the caller writes 0; not read by the library
    int32_t reserved16;       // the caller writes 16; not read by the library
    int32_t perfectPlay;      // handed to the encoder's perfect-play bit
    int32_t selectiveRecord;  // handed to the encoder's selective-record bit
};
#pragma pack(pop)

static_assert(sizeof(NetcastSettings) == 3612, "NetcastSettings is 3,612 bytes");
static_assert(offsetof(NetcastSettings, outputPath) == 260, "layout");
static_assert(offsetof(NetcastSettings, title) == 520, "layout");
static_assert(offsetof(NetcastSettings, author) == 1544, "layout");
static_assert(offsetof(NetcastSettings, copyright) == 2568, "layout");
static_assert(offsetof(NetcastSettings, slot) == 3592, "layout");
static_assert(offsetof(NetcastSettings, reserved0) == 3596, "layout");
static_assert(offsetof(NetcastSettings, reserved16) == 3600, "layout");
static_assert(offsetof(NetcastSettings, perfectPlay) == 3604, "layout");
static_assert(offsetof(NetcastSettings, selectiveRecord) == 3608, "layout");

// The ten format slots by which the caller names a kind of output.
enum NetcastSlot : int32_t
{
    NetcastSlot144 = 0,           // 14.4
    NetcastSlot288 = 1,           // 28.8 (older, mono)
    NetcastSlot288MonoVoice = 2,  // 28.8 mono, narrow band / voice
    NetcastSlot288MonoPop = 3,    // 28.8 mono, medium band / pop
    NetcastSlot288MonoFull = 4,   // 28.8 mono, full band / instrumental
    NetcastSlot288Stereo = 5,     // 28.8 stereo
    NetcastSlotIsdnMono = 6,
    NetcastSlotIsdnStereo = 7,
    NetcastSlotDualIsdnMono = 8,
    NetcastSlotDualIsdnStereo = 9,
    NetcastSlotCount = 10
};

// The file name by which the main program loads the library.
#define NETCASTER_DLL_NAME "Netcaster.dll"

extern "C" {

// Opens the encoder package and maps its flavors onto the ten slots; owner
// becomes the owner window of the library's message boxes. The result is
// the encoder's result of destroying its probe instance (unused by callers).
int32_t NETCASTER_CALL DoInit(HWND owner);

// Encodes settings->inputPath into settings->outputPath in the format of
// settings->slot, moving the progress bar `progress` (PBM_SETPOS, percent)
// and dispatching the thread's messages after each block. Failures are
// shown as message boxes; the result (nonzero when the input file was
// opened and closed again) need not be read.
BOOL NETCASTER_CALL DoEncode(HWND progress, NetcastSettings* settings);

// Ends a running encode after its current block; frees the slot table and
// forgets the owner window.
void NETCASTER_CALL DoAbort();

// Releases the encoder package, frees the slot table and forgets the owner.
void NETCASTER_CALL DoEnd();

// Reads a wave file's format: samples per second, bits per sample and
// channels (0, 0, 0 for a bad header) and the file's whole size in bytes
// (-1 when it can't be opened). Returns nonzero when the file was closed.
BOOL NETCASTER_CALL GetWaveInfo(const char* path, int* rate, int* bits,
                                int* channels, int* size);

} // extern "C"

// Pointer types for binding the entry points with GetProcAddress.
using NetcastDoInitProc = int32_t(NETCASTER_CALL*)(HWND owner);
using NetcastDoEncodeProc = BOOL(NETCASTER_CALL*)(HWND progress, NetcastSettings* settings);
using NetcastDoAbortProc = void(NETCASTER_CALL*)();
using NetcastDoEndProc = void(NETCASTER_CALL*)();
using NetcastGetWaveInfoProc = BOOL(NETCASTER_CALL*)(const char* path, int* rate, int* bits,
                                                     int* channels, int* size);

// What the program uses of the SoundFont manager library "SFMAN32.DLL",
// which lies outside the program and is loaded by name when present. Its
// export "SFManager" hands out a table of entries for a version; only the
// entries and record fields below are relied on.
//
// Calling convention: "SFManager" and every entry of the table are
// __stdcall (WINAPI), return a 32-bit LONG (0 for success unless noted)
// and take the 16-bit device number first. The records are packed to
// 1-byte boundaries.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

// The table versions: the one the program uses, and the older one that it
// recognises only to say that a newer library is needed.
const DWORD kSoundFontManagerVersion = 0x10001;
const DWORD kSoundFontManagerOldVersion = 0x10000;

#pragma pack(push, 1)

// Entry 1's record: the size field set to kSoundFontCapsSize on the call;
// the device's zero-terminated name from byte 22.
const WORD kSoundFontCapsSize = 102;
const int kSoundFontCapsNameOffset = 22;
struct SoundFontCaps
{
    WORD wSize;
    BYTE reserved[kSoundFontCapsNameOffset - sizeof(WORD)];
    char szName[kSoundFontCapsSize - kSoundFontCapsNameOffset];
};

// A bank (second word 0), or a preset: bank then patch.
struct SoundFontBankRecord
{
    WORD wBank;
    WORD wPatch;
};

// A path or a name: the length or buffer size, the characters, and a
// length the library returns (0 on the call).
struct SoundFontTextRecord
{
    DWORD dwSize;
    char* pszText;
    DWORD dwLength;
};

#pragma pack(pop)

typedef LONG(WINAPI* SoundFontUnusedEntry)();
typedef LONG(WINAPI* SoundFontCountEntry)(WORD* count);
typedef LONG(WINAPI* SoundFontCapsEntry)(WORD device, SoundFontCaps* caps);
typedef LONG(WINAPI* SoundFontDeviceEntry)(WORD device);
typedef LONG(WINAPI* SoundFontBankQueryEntry)(WORD device, WORD* bank);
typedef LONG(WINAPI* SoundFontModeEntry)(WORD device, WORD mode);
typedef LONG(WINAPI* SoundFontBankTextEntry)(WORD device, SoundFontBankRecord* bank, SoundFontTextRecord* text);
typedef LONG(WINAPI* SoundFontBankEntry)(WORD device, SoundFontBankRecord* bank);

// The manager's table; entries the program never calls are kept only for
// their places.
struct SoundFontManagerTable
{
    SoundFontCountEntry GetDeviceCount;          // 0
    SoundFontCapsEntry GetDeviceCaps;            // 1: the device's name
    SoundFontUnusedEntry Entry2;                 // 2
    SoundFontDeviceEntry QueryDeviceUsable;      // 3: 0 when usable
    SoundFontDeviceEntry OpenDevice;             // 4: 0 when opened
    SoundFontDeviceEntry CloseDevice;            // 5
    SoundFontBankQueryEntry QueryBankLoaded;     // 6: 0, bank unchanged: loaded
    SoundFontUnusedEntry Entry7;                 // 7
    SoundFontUnusedEntry Entry8;                 // 8
    SoundFontUnusedEntry Entry9;                 // 9
    SoundFontModeEntry SetEmulation;             // 10
    SoundFontBankTextEntry LoadBank;             // 11: nonzero: an error code
    SoundFontUnusedEntry Entry12;                // 12
    SoundFontBankTextEntry GetBankPath;          // 13
    SoundFontBankEntry UnloadBank;               // 14
    SoundFontUnusedEntry Entry15;                // 15
    SoundFontBankTextEntry GetPresetName;        // 16: a length above 1: a name
};

typedef LONG(WINAPI* SoundFontManagerEntry)(DWORD version, SoundFontManagerTable** table);

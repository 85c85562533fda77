// The thunk layer between a 32-bit bridge library and the 16-bit side of a
// core: connecting the two sides when the bridge is attached, calling a
// routine of the 16-bit side by its number with a frame of 16-bit parameter
// words, and the selector table that makes and releases 16:16 addresses
// and turns them back into flat pointers.
//
// The 16-bit side is a module that exports its connection record under the
// name the bridge gives (for example "thk_ThunkData16"). Which module that
// is: the environment variable VLW_THUNK16_<base name of the 16-bit
// library> (for example VLW_THUNK16_VLWSEQ16) names its path; without it the
// 16-bit library's own name is loaded from the bridge's folder.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <cstdint>

#ifdef ThunkLayer_BUILD
#define THUNK_API __declspec(dllexport)
#else
#define THUNK_API __declspec(dllimport)
#endif

// A routine of the 16-bit side: its number, its parameter words (first
// parameter first; a 32-bit parameter is two words, low word first) and the
// number of words. The result is DX:AX, DX in the high half.
typedef uint32_t (*ThunkDispatch16)(unsigned routine, const uint16_t* words, unsigned count);

// The 16-bit side's connection record.
struct ThunkData16
{
    char tag[4];             // "LS01"
    uint32_t checksum;       // of the thunk description both sides share
    unsigned routineCount;   // routines 0 to routineCount - 1
    ThunkDispatch16 dispatch;
};

// The 32-bit side's connection record; the layer fills the last two fields
// while the thunk is connected.
struct ThunkData32
{
    char tag[4];             // "LS01"
    uint32_t checksum;
    HMODULE module16;
    const ThunkData16* peer;
};

// The parameter words of one call, built in the order of the 16-bit
// routine's parameters.
class ThunkFrame
{
public:
    enum { kMaxWords = 16 };

    // A 16-bit parameter: the low half of value.
    ThunkFrame& Word(uint32_t value) { return Put(static_cast<uint16_t>(value)); }
    // A 16-bit flag: the two halves ORed, so any nonzero value stays nonzero.
    ThunkFrame& Flag(uint32_t value) { return Put(static_cast<uint16_t>(value | (value >> 16))); }
    // A 32-bit parameter, or a 16:16 address (offset word first).
    ThunkFrame& Dword(uint32_t value)
    {
        Put(static_cast<uint16_t>(value));
        return Put(static_cast<uint16_t>(value >> 16));
    }

    const uint16_t* Words() const { return words_; }
    unsigned Count() const { return count_; }

private:
    ThunkFrame& Put(uint16_t word)
    {
        if (count_ < kMaxWords)
            words_[count_++] = word;
        return *this;
    }

    uint16_t words_[kMaxWords] = {};
    unsigned count_ = 0;
};

extern "C" {
// In place of the platform's thunk connection, at the bridge's attach and
// detach (reason as DllMain has it). At attach: loads the 16-bit side, finds
// its record record16 and checks its tag, checksum and that it dispatches;
// FALSE when any of that fails, and nothing stays loaded. At detach the
// thunk is disconnected.
THUNK_API BOOL ThunkConnect(ThunkData32* data, const char* record16, const char* library16,
                            const char* library32, HINSTANCE self, DWORD reason);

// Calls routine n of the connected 16-bit side with the frame's words;
// returns DX:AX (0 when the thunk is not connected).
THUNK_API uint32_t ThunkCall(const ThunkData32* data, unsigned routine, const uint16_t* words, unsigned count);

// A 16:16 address for limit bytes from flat (a selector of its own); 0 for a
// null pointer or when the selector table is full. Release it with
// ThunkUnmapFlat.
THUNK_API uint32_t ThunkMapFlat(const void* flat, uint32_t limit);
THUNK_API void ThunkUnmapFlat(uint32_t address16);

// The platform's WOWGetVDMPointer: the flat pointer of a 16:16 address over
// size bytes; null for a null address, an unknown selector, a range beyond
// the selector's limit or a real-mode address (protectedMode FALSE).
THUNK_API void* ThunkGetVDMPointer(uint32_t address16, uint32_t size, BOOL protectedMode);

// A flat address as a 32-bit value, as the 32-bit product passes it in
// 32-bit parameters and results. On the 32-bit product it is the address
// itself; a 64-bit build gives addresses above 4 GB a 32-bit stand-in of
// their own, which ThunkLongToFlat turns back.
THUNK_API uint32_t ThunkFlatToLong(const void* flat);
THUNK_API void* ThunkLongToFlat(uint32_t value);
}

// The result kinds of a DX:AX result.
inline uint32_t ThunkResult16(uint32_t dxax) { return dxax & 0xFFFF; }
inline uint32_t ThunkResult16Signed(uint32_t dxax)
{
    return static_cast<uint32_t>(static_cast<int32_t>(static_cast<int16_t>(dxax & 0xFFFF)));
}

// A 16:16 address of a flat pointer for the length of one call.
class ThunkCallAddress
{
public:
    ThunkCallAddress(const void* flat, uint32_t limit) : address_(ThunkMapFlat(flat, limit)) {}
    ~ThunkCallAddress()
    {
        if (address_)
            ThunkUnmapFlat(address_);
    }
    uint32_t Get() const { return address_; }

    ThunkCallAddress(const ThunkCallAddress&) = delete;
    ThunkCallAddress& operator=(const ThunkCallAddress&) = delete;

private:
    uint32_t address_;
};

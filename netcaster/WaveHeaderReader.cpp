/*
 * Walks a wave file from its start to the data chunk and collects rate, sample size and channels
 * on the way. Reading is strictly sequential: each step leaves the file position where the next
 * one expects it, so the steps can't be reordered. A short read or a wrong tag ends the walk, and
 * the one message box is shown by the outer function, not where the fault is found.
 */
#include "netcaster/WaveHeaderReader.h"
#include "netcaster/NetcastMessages.h"
#include <cstdint>
#include <cstring>

namespace netcast {

namespace {

bool ReadExact(HANDLE file, void* out, DWORD size)
{
    DWORD got = 0;
    // ReadFile also succeeds with fewer bytes at the end of the file, so the count must be
    // compared as well.
    return ::ReadFile(file, out, size, &got, nullptr) && got == size;
}

bool Skip(HANDLE file, uint64_t bytes)
{
    LARGE_INTEGER by;
    by.QuadPart = static_cast<LONGLONG>(bytes);
    // Seeking beyond the end of the file succeeds; it is the next ReadExact that then fails.
    return ::SetFilePointerEx(file, by, nullptr, FILE_CURRENT) != 0;
}

uint16_t Le16(const uint8_t* p)
{
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}

uint32_t Le32(const uint8_t* p)
{
    return Le16(p) | static_cast<uint32_t>(Le16(p + 2)) << 16;
}

// The header's fields up to the data chunk; false for any fault.
bool ReadFields(HANDLE file, NetcastWaveFormat& format)
{
    uint8_t bytes[16];
    if (!ReadExact(file, bytes, 4) || std::memcmp(bytes, "RIFF", 4) != 0)
        return false;
    // The RIFF size, then the format chunk, which must come first.
    if (!ReadExact(file, bytes, 4) || !ReadExact(file, bytes, 8) ||
        std::memcmp(bytes, "WAVEfmt ", 8) != 0)
        return false;
    if (!ReadExact(file, bytes, 4))
        return false;
    const uint32_t formatSize = Le32(bytes);
    // A format chunk shorter than its 16 fixed bytes would make the reader
    // skip backwards into them.
    if (formatSize < 16 || !ReadExact(file, bytes, 16))
        return false;
    const uint16_t channels = Le16(bytes + 2);
    const uint32_t rate = Le32(bytes + 4);
    const uint16_t bits = Le16(bytes + 14);
    // Chunks are padded to an even length. A format chunk of 18 bytes skips 2 more, one of 17
    // skips 1 plus the pad byte.
    if (!Skip(file, static_cast<uint64_t>(formatSize - 16) + (formatSize & 1)))
        return false;

    // Passes over other chunks until "data" turns up; without one, a read at the end of the file
    // fails and ends the loop.
    for (;;) {
        if (!ReadExact(file, bytes, 4))
            return false;
        if (std::memcmp(bytes, "data", 4) == 0)
            break;
        if (!ReadExact(file, bytes, 4))
            return false;
        const uint32_t chunkSize = Le32(bytes);
        // The sum is made in 64 bits, because an odd size of 0xFFFFFFFF plus its pad byte would
        // wrap to 0 in 32.
        if (!Skip(file, static_cast<uint64_t>(chunkSize) + (chunkSize & 1)))
            return false;
    }
    format.complete = 1;
    format.samplesPerSecond = rate;
    format.bitsPerSample = bits;
    format.channels = channels;
    return true;
}

} // namespace

bool ReadWaveHeader(HANDLE file, NetcastWaveFormat& format)
{
    NetcastWaveFormat read{};
    if (!ReadFields(file, read)) {
        ShowMessage(kMsgBadWaveHeader);
        return false;
    }
    format = read;
    return true;
}

} // namespace netcast

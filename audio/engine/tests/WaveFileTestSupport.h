// Helpers of the wave-file and file-system tests: scratch folders, settings
// kept and restored around a test, little-endian fields and hand-made RIFF
// files.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#include <mmsystem.h>
#include <mmreg.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "audio/engine/settings/AudConfig.h"
#include "util/tests/FileTestFolder.h"

// Restores the settings the wave files read when the test ends.
class CWaveSettingsGuard
{
public:
    CWaveSettingsGuard()
        : m_read(theAudCfg.m_bReadCache), m_write(theAudCfg.m_bWriteCache),
          m_multiRead(theAudCfg.m_bMultiBlockRead), m_multiWrite(theAudCfg.m_bMultiBlockWrite),
          m_factor(theAudCfg.m_nDiskBlockFactor)
    {
        std::memcpy(m_dataDir, theAudCfg.m_szDataDir, sizeof m_dataDir);
        // Known values for every test: no caching, multi-block transfers, one
        // page per block.
        theAudCfg.m_bReadCache = 0;
        theAudCfg.m_bWriteCache = 0;
        theAudCfg.m_bMultiBlockRead = 1;
        theAudCfg.m_bMultiBlockWrite = 1;
        theAudCfg.m_nDiskBlockFactor = 1;
    }
    ~CWaveSettingsGuard()
    {
        theAudCfg.m_bReadCache = m_read;
        theAudCfg.m_bWriteCache = m_write;
        theAudCfg.m_bMultiBlockRead = m_multiRead;
        theAudCfg.m_bMultiBlockWrite = m_multiWrite;
        theAudCfg.m_nDiskBlockFactor = m_factor;
        std::memcpy(theAudCfg.m_szDataDir, m_dataDir, sizeof m_dataDir);
    }

private:
    int m_read, m_write, m_multiRead, m_multiWrite, m_factor;
    char m_dataDir[sizeof theAudCfg.m_szDataDir];
};

inline uint32_t GetLE32(const std::string& bytes, size_t at)
{
    return static_cast<uint32_t>(static_cast<unsigned char>(bytes[at])) |
           (static_cast<uint32_t>(static_cast<unsigned char>(bytes[at + 1])) << 8) |
           (static_cast<uint32_t>(static_cast<unsigned char>(bytes[at + 2])) << 16) |
           (static_cast<uint32_t>(static_cast<unsigned char>(bytes[at + 3])) << 24);
}

inline std::string LE32(uint32_t value)
{
    std::string bytes(4, '\0');
    for (int i = 0; i < 4; ++i)
        bytes[i] = static_cast<char>((value >> (8 * i)) & 0xFF);
    return bytes;
}

inline std::string LE16(uint16_t value)
{
    return std::string{static_cast<char>(value & 0xFF), static_cast<char>(value >> 8)};
}

inline std::string Chunk(const char* tag, const std::string& body)
{
    std::string chunk = std::string(tag, 4) + LE32(static_cast<uint32_t>(body.size())) + body;
    if (body.size() & 1)
        chunk += '\0';
    return chunk;
}

// A "fmt " body of the given size (16 or 18 bytes, or more with extra bytes).
inline std::string FormatBody(uint16_t tag, uint16_t channels, uint32_t rate, uint16_t bits,
                              uint16_t blockAlign, size_t size = 16)
{
    std::string body = LE16(tag) + LE16(channels) + LE32(rate) + LE32(rate * blockAlign) +
                       LE16(blockAlign) + LE16(bits);
    if (size >= 18)
        body += LE16(static_cast<uint16_t>(size - 18));
    body.resize(size, '\0');
    return body;
}

inline std::string RiffWave(const std::string& chunks)
{
    return "RIFF" + LE32(static_cast<uint32_t>(4 + chunks.size())) + "WAVE" + chunks;
}

// n samples of 16-bit mono: a ramp that differs in every byte position.
inline std::string Ramp16(size_t samples, int start = 0)
{
    std::string bytes;
    for (size_t i = 0; i < samples; ++i)
        bytes += LE16(static_cast<uint16_t>(start + static_cast<int>(i) * 257));
    return bytes;
}

inline WAVEFORMATEX PcmFormat(WORD channels, DWORD rate, WORD bits)
{
    WAVEFORMATEX format{};
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.nChannels = channels;
    format.nSamplesPerSec = rate;
    format.wBitsPerSample = bits;
    format.nBlockAlign = static_cast<WORD>(channels * bits / 8);
    format.nAvgBytesPerSec = rate * format.nBlockAlign;
    format.cbSize = 0;
    return format;
}

#include "audio/engine/wave/RiffChunkReader.h"

#include <climits>
#include <cstring>

#include "audio/engine/entry/AudErrors.h"
#include "util/memory/UtilHeap.h"

namespace {

constexpr DWORD Tag(char a, char b, char c, char d)
{
    return static_cast<DWORD>(static_cast<unsigned char>(a)) |
           (static_cast<DWORD>(static_cast<unsigned char>(b)) << 8) |
           (static_cast<DWORD>(static_cast<unsigned char>(c)) << 16) |
           (static_cast<DWORD>(static_cast<unsigned char>(d)) << 24);
}

constexpr DWORD kRiff = Tag('R', 'I', 'F', 'F');
constexpr DWORD kWave = Tag('W', 'A', 'V', 'E');
constexpr DWORD kFmt = Tag('f', 'm', 't', ' ');
constexpr DWORD kData = Tag('d', 'a', 't', 'a');

// Chunks are padded to an even length.
long long PaddedEnd(long long dataStart, DWORD length)
{
    return dataStart + length + (length & 1);
}

} // namespace

CRiffChunkReader::CRiffChunkReader(HANDLE file)
    : m_hFile(file), m_llFileSize(0), m_pFormat(nullptr), m_nFormatSize(0), m_lDataOffset(0),
      m_lDataLength(0)
{
}

CRiffChunkReader::~CRiffChunkReader()
{
    UtilFree(m_pFormat);
}

WAVEFORMATEX* CRiffChunkReader::DetachFormat()
{
    WAVEFORMATEX* format = m_pFormat;
    m_pFormat = nullptr;
    return format;
}

bool CRiffChunkReader::ReadAt(long long position, void* buffer, DWORD bytes)
{
    LARGE_INTEGER to;
    to.QuadPart = position;
    if (!::SetFilePointerEx(m_hFile, to, nullptr, FILE_BEGIN))
        return false;
    DWORD got = 0;
    return ::ReadFile(m_hFile, buffer, bytes, &got, nullptr) && got == bytes;
}

// Walks the top-level chunks from start to the first RIFF form of type
// "WAVE". The form ends where its length says, or at the end of the file
// when the length claims more than the file holds.
bool CRiffChunkReader::FindWaveForm(long long start, long long* formStart, long long* formEnd)
{
    long long position = start;
    while (position + 12 <= m_llFileSize) {
        ChunkHeader header;
        DWORD formType = 0;
        if (!ReadAt(position, &header, sizeof header) || !ReadAt(position + 8, &formType, 4))
            return false;
        if (header.id == kRiff && formType == kWave && header.length >= 4) {
            *formStart = position + 12;
            const long long end = PaddedEnd(position + 8, header.length);
            *formEnd = end < m_llFileSize ? end : m_llFileSize;
            return true;
        }
        position = PaddedEnd(position + 8, header.length);
    }
    return false;
}

HRESULT CRiffChunkReader::ReadFormat(long long position, DWORD length)
{
    // A format smaller than the PCM record, or one that would need a huge
    // buffer, is damage; so is a block alignment of 0, which every transfer
    // divides by.
    if (length < 16 || length > MaxFormatBytes)
        return AUD_E_READ;
    const int size = length < sizeof(WAVEFORMATEX) ? static_cast<int>(sizeof(WAVEFORMATEX))
                                                    : static_cast<int>(length);
    WAVEFORMATEX* format = static_cast<WAVEFORMATEX*>(UtilAllocZero(size));
    if (!format)
        return E_OUTOFMEMORY;
    if (!ReadAt(position, format, length) || format->nBlockAlign == 0) {
        UtilFree(format);
        return AUD_E_READ;
    }
    UtilFree(m_pFormat);
    m_pFormat = format;
    m_nFormatSize = size;
    return S_OK;
}

HRESULT CRiffChunkReader::Scan(long formOffset)
{
    LARGE_INTEGER size;
    if (!::GetFileSizeEx(m_hFile, &size))
        return AUD_E_READ;
    m_llFileSize = size.QuadPart;
    if (formOffset > 0 && formOffset > m_llFileSize)
        return AUD_E_SEEK;

    long long position = 0;
    long long formEnd = 0;
    if (!FindWaveForm(formOffset > 0 ? formOffset : 0, &position, &formEnd))
        return AUD_E_READ;

    bool haveFormat = false;
    bool haveData = false;
    while (position + 8 <= formEnd && !(haveFormat && haveData)) {
        ChunkHeader header;
        if (!ReadAt(position, &header, sizeof header))
            return AUD_E_READ;
        const long long body = position + 8;
        if (header.id == kFmt && !haveFormat) {
            if (body + header.length > formEnd)
                return AUD_E_READ;
            const HRESULT hr = ReadFormat(body, header.length);
            if (FAILED(hr))
                return hr;
            haveFormat = true;
        } else if (header.id == kData && !haveData) {
            // Audio that the file does not hold in full: the file was cut.
            if (body + header.length > m_llFileSize || body > LONG_MAX || header.length > LONG_MAX)
                return AUD_E_READ;
            m_lDataOffset = static_cast<long>(body);
            m_lDataLength = static_cast<long>(header.length);
            haveData = true;
        }
        position = PaddedEnd(body, header.length);
    }
    return haveFormat && haveData ? S_OK : AUD_E_READ;
}

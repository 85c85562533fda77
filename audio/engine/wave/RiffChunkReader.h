// CRiffChunkReader: finds the parts of a RIFF "WAVE" form in an open file:
// its "fmt " chunk (read into a heap copy) and the position and length of its
// "data" chunk. It reads through the file handle it is given, so it has no
// limit on the length of the file's name, and it checks every length against
// the file's real size, so a truncated or damaged file is reported as
// malformed instead of being read past its end.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#  define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#include <mmsystem.h>
#include <mmreg.h>

class CRiffChunkReader
{
public:
    // A format chunk larger than this is taken for damage, not a format.
    enum { MaxFormatBytes = 0x10000 };

    explicit CRiffChunkReader(HANDLE file);
    ~CRiffChunkReader();

    // Scans the RIFF "WAVE" form found at or after formOffset. 0 on success;
    // AUD_E_SEEK when formOffset cannot be reached, AUD_E_READ when the form,
    // its "fmt " or "data" chunk is missing, cut short or unusable (a block
    // alignment of 0), E_OUTOFMEMORY when the format cannot be held.
    HRESULT Scan(long formOffset);

    // The format: at least 18 bytes (a 16-byte chunk gets extra size 0). The
    // caller takes it over with DetachFormat and frees it with UtilFree.
    WAVEFORMATEX* DetachFormat();
    int GetFormatSize() const { return m_nFormatSize; }
    long GetDataOffset() const { return m_lDataOffset; }
    long GetDataLength() const { return m_lDataLength; }

    CRiffChunkReader(const CRiffChunkReader&) = delete;
    CRiffChunkReader& operator=(const CRiffChunkReader&) = delete;

private:
    struct ChunkHeader
    {
        DWORD id;
        DWORD length;
    };

    bool ReadAt(long long position, void* buffer, DWORD bytes);
    bool FindWaveForm(long long start, long long* formStart, long long* formEnd);
    HRESULT ReadFormat(long long position, DWORD length);

    HANDLE m_hFile;
    long long m_llFileSize;
    WAVEFORMATEX* m_pFormat;
    int m_nFormatSize;
    long m_lDataOffset;
    long m_lDataLength;
};

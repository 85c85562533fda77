#include "audio/engine/wave/RiffWaveFile.h"

#include <cstdint>
#include <cstring>
#include <new>

#include "audio/engine/entry/AudErrors.h"
#include "audio/engine/entry/AudLock.h"
#include "audio/engine/wave/DiskPageBuffer.h"
#include "audio/engine/wave/RiffChunkReader.h"
#include "audio/engine/wave/VirtualPages.h"
#include "audio/engine/wave/WaveFileSettings.h"
#include "util/memory/UtilHeap.h"

namespace {

// Reservations count 2 bytes a sample: the system's 16-bit mono format.
const long ReservedBytesPerSample = 2;
// Size of a chunk header ("PAD " and its length).
const long ChunkHeaderBytes = 8;

void PutTag(char* at, const char* tag)
{
    std::memcpy(at, tag, 4);
}

void PutLong(char* at, DWORD value)
{
    at[0] = static_cast<char>(value & 0xFF);
    at[1] = static_cast<char>((value >> 8) & 0xFF);
    at[2] = static_cast<char>((value >> 16) & 0xFF);
    at[3] = static_cast<char>((value >> 24) & 0xFF);
}

bool IsAligned(const void* address, long block)
{
    return reinterpret_cast<uintptr_t>(address) % static_cast<uintptr_t>(block) == 0;
}

} // namespace

CRiffWaveFile::CRiffWaveFile()
    : m_cRef(0), m_hFile(INVALID_HANDLE_VALUE), m_nMode(0), m_lDataOffset(0), m_lDataLength(0),
      m_llPosition(0), m_pFormat(nullptr), m_nFormatSize(0), m_pWriteBuf(nullptr), m_lWaiting(0)
{
}

CRiffWaveFile::CRiffWaveFile(const char* name, int mode, long length)
    : CRiffWaveFile()
{
    Open(name, mode, length);
}

CRiffWaveFile::~CRiffWaveFile()
{
    CAudIOLock lock;
    CloseLocked();
    FreeFormat();
    delete m_pWriteBuf;
}

HRESULT CRiffWaveFile::QueryInterface(REFIID iid, void** out)
{
    if (!out)
        return AudSetHR(E_POINTER);
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IFile)) {
        *out = static_cast<IFile*>(this);
        AddRef();
        return S_OK;
    }
    *out = nullptr;
    return AudSetHR(E_NOINTERFACE);
}

ULONG CRiffWaveFile::AddRef()
{
    return static_cast<ULONG>(InterlockedIncrement(&m_cRef));
}

ULONG CRiffWaveFile::Release()
{
    const long count = InterlockedDecrement(&m_cRef);
    if (count == 0)
        delete this;
    return static_cast<ULONG>(count);
}

BOOL CRiffWaveFile::IsOpen()
{
    return m_hFile != INVALID_HANDLE_VALUE;
}

long CRiffWaveFile::GetHandle()
{
    // Kernel handles keep their value within 32 bits on 64-bit Windows too.
    return m_hFile == INVALID_HANDLE_VALUE ? -1 : static_cast<long>(reinterpret_cast<intptr_t>(m_hFile));
}

void CRiffWaveFile::FreeFormat()
{
    UtilFree(m_pFormat);
    m_pFormat = nullptr;
    m_nFormatSize = 0;
}

// ---------------------------------------------------------------------------
// Opening

HRESULT CRiffWaveFile::Open(const char* name, int mode, long length)
{
    CAudIOLock lock;
    const HRESULT hr = OpenLocked(name, mode, length);
    if (FAILED(hr)) {
        // A file that could not be opened keeps nothing of an earlier one.
        if (!IsOpen())
            FreeFormat();
        AudSetHR(hr);
    }
    return hr;
}

HRESULT CRiffWaveFile::OpenLocked(const char* name, int mode, long length)
{
    if (IsOpen())
        return E_FAIL;
    if (!name || !*name)
        return E_INVALIDARG;

    m_nMode = mode;
    // Unbuffered transfers only when the settings leave caching off.
    if (m_nMode & AUD_FILE_UNBUFFERED) {
        const int cached = (m_nMode & AUD_FILE_CREATE) ? WaveSettingWriteCache() : WaveSettingReadCache();
        if (cached)
            m_nMode &= ~AUD_FILE_UNBUFFERED;
    }

    HRESULT hr = S_OK;
    if (m_nMode & AUD_FILE_CREATE)
        hr = CreateReserved(name, length);
    else if (m_nMode & AUD_FILE_READ)
        hr = ScanRiffHeaders(name, length);
    if (FAILED(hr))
        return hr;

    const DWORD unbuffered = (m_nMode & AUD_FILE_UNBUFFERED) ? FILE_FLAG_NO_BUFFERING : 0;
    if (m_nMode & AUD_FILE_CREATE) {
        m_hFile = ::CreateFileA(name, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL | FILE_FLAG_WRITE_THROUGH | unbuffered, nullptr);
    } else {
        m_hFile = ::CreateFileA(name, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL | unbuffered, nullptr);
    }
    if (m_hFile == INVALID_HANDLE_VALUE) {
        delete m_pWriteBuf;
        m_pWriteBuf = nullptr;
        return AUD_E_CREATE;
    }
    m_llPosition = m_lDataOffset;
    m_lWaiting = 0;
    return S_OK;
}

// Creates the file (replacing any other) with its header block and length
// samples of audio reserved on the disk, so that recording never has to
// grow it.
HRESULT CRiffWaveFile::CreateReserved(const char* name, long length)
{
    delete m_pWriteBuf;
    m_pWriteBuf = new (std::nothrow) CVirtualPages(1);
    if (!m_pWriteBuf || !m_pWriteBuf->GetBufPtr()) {
        delete m_pWriteBuf;
        m_pWriteBuf = nullptr;
        return E_OUTOFMEMORY;
    }
    FreeFormat();

    const long block = m_pWriteBuf->GetPageSize();
    const long long reserved = length > 0 ? static_cast<long long>(length) * ReservedBytesPerSample : 0;
    m_lDataOffset = block;
    m_lDataLength = reserved > 0x7FFFFFFFLL - block ? 0x7FFFFFFFL - block : static_cast<long>(reserved);

    HANDLE file = ::CreateFileA(name, GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return AUD_E_CREATE;
    LARGE_INTEGER size;
    size.QuadPart = static_cast<long long>(block) + m_lDataLength;
    const bool sized = ::SetFilePointerEx(file, size, nullptr, FILE_BEGIN) && ::SetEndOfFile(file);
    ::FlushFileBuffers(file);
    ::CloseHandle(file);
    if (!sized) {
        ::DeleteFileA(name);
        return AUD_E_WRITE;
    }
    return S_OK;
}

HRESULT CRiffWaveFile::ScanRiffHeaders(const char* name, long offset)
{
    HANDLE file = ::CreateFileA(name, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return AUD_E_CREATE;
    CRiffChunkReader reader(file);
    const HRESULT hr = reader.Scan(offset);
    ::CloseHandle(file);
    if (FAILED(hr))
        return hr;
    FreeFormat();
    m_nFormatSize = reader.GetFormatSize();
    m_pFormat = reader.DetachFormat();
    m_lDataOffset = reader.GetDataOffset();
    m_lDataLength = reader.GetDataLength();
    return S_OK;
}

// ---------------------------------------------------------------------------
// Format and position

HRESULT CRiffWaveFile::SetWaveFormat(const WAVEFORMATEX* format)
{
    CAudIOLock lock;
    if (!format || format->nBlockAlign == 0)
        return AudSetHR(E_INVALIDARG);
    if (m_pFormat || !IsOpen() || !(m_nMode & AUD_FILE_CREATE) || !m_pWriteBuf)
        return AudSetHR(E_FAIL);

    WAVEFORMATEX* copy = static_cast<WAVEFORMATEX*>(UtilAllocZero(sizeof(WAVEFORMATEX)));
    if (!copy)
        return AudSetHR(E_OUTOFMEMORY);
    std::memcpy(copy, format, sizeof(WAVEFORMATEX));
    // Only the 18 bytes are written, so no extra bytes follow the record.
    copy->cbSize = 0;

    // The header block is built in the file's own block buffer: it is one
    // block long, and nothing waits in it before the first Write.
    const long block = m_pWriteBuf->GetPageSize();
    char* header = m_pWriteBuf->GetBufPtr();
    std::memset(header, 0, block);
    PutTag(header, "RIFF");
    PutLong(header + 4, static_cast<DWORD>(block - 8));
    PutTag(header + 8, "WAVE");
    PutTag(header + 12, "fmt ");
    PutLong(header + 16, sizeof(WAVEFORMATEX));
    std::memcpy(header + 20, copy, sizeof(WAVEFORMATEX));
    PutTag(header + 38, "PAD ");
    PutLong(header + 42, static_cast<DWORD>(block - 54));
    PutTag(header + block - 8, "data");
    PutLong(header + block - 4, 0);

    if (!SetFilePointer(0) || WriteFile(header, block) != block) {
        UtilFree(copy);
        return AudSetHR(AUD_E_WRITE);
    }
    m_pFormat = copy;
    m_nFormatSize = sizeof(WAVEFORMATEX);
    m_llPosition = block;
    m_lWaiting = 0;
    return S_OK;
}

HRESULT CRiffWaveFile::GetWaveFormat(WAVEFORMATEX* format, int size)
{
    if (!format || size < 0)
        return AudSetHR(E_INVALIDARG);
    if (!m_pFormat)
        return AudSetHR(E_FAIL);
    std::memcpy(format, m_pFormat, size < m_nFormatSize ? size : m_nFormatSize);
    return S_OK;
}

long CRiffWaveFile::GetDuration()
{
    return m_pFormat ? m_lDataLength / m_pFormat->nBlockAlign : -1;
}

long CRiffWaveFile::Seek(long position, int origin)
{
    CAudIOLock lock;
    if (!m_pFormat)
        return -1;
    const long long align = m_pFormat->nBlockAlign;
    const long long delta = static_cast<long long>(position) * align;
    long long to = m_llPosition;
    switch (origin) {
    case 0: to = m_lDataOffset + delta; break;
    case 1: to += delta; break;
    case 2: to = static_cast<long long>(m_lDataOffset) + m_lDataLength - delta; break;
    default: break;
    }
    // A position before the audio, or beyond the sample counts of the
    // interface, is refused and the file stays where it was: the reads
    // count on a position at or after the start of the data.
    const long long samples = (to - m_lDataOffset) / align;
    if (to < m_lDataOffset || samples > 0x7FFFFFFFLL)
        return -1;
    m_llPosition = to;
    return static_cast<long>(samples);
}

// ---------------------------------------------------------------------------
// System transfers

bool CRiffWaveFile::SetFilePointer(long long position)
{
    LARGE_INTEGER to;
    to.QuadPart = position;
    return position >= 0 && ::SetFilePointerEx(m_hFile, to, nullptr, FILE_BEGIN);
}

long CRiffWaveFile::ReadFile(char* buffer, long bytes)
{
    DWORD got = 0;
    if (!::ReadFile(m_hFile, buffer, static_cast<DWORD>(bytes), &got, nullptr))
        return -1;
    return static_cast<long>(got);
}

long CRiffWaveFile::WriteFile(const char* buffer, long bytes)
{
    DWORD written = 0;
    if (!::WriteFile(m_hFile, buffer, static_cast<DWORD>(bytes), &written, nullptr))
        return -1;
    return static_cast<long>(written);
}

// ---------------------------------------------------------------------------
// Reading

long CRiffWaveFile::Read(char* buffer, long count)
{
    CAudIOLock lock;
    if (!IsOpen() || !m_pFormat || !buffer || count <= 0)
        return 0;
    const long align = m_pFormat->nBlockAlign;
    if (count > 0x7FFFFFFFL / align)
        return 0;
    const long bytes = count * align;

    long got = 0;
    if (m_nMode & AUD_FILE_UNBUFFERED) {
        CVirtualPages* pages = AudGetDiskPages();
        if (!pages)
            return 0;
        const long block = pages->GetPageSize();
        const bool sameOffset = m_llPosition % block == static_cast<long long>(reinterpret_cast<uintptr_t>(buffer) % block);
        got = sameOffset ? DoAlignedRead(buffer, bytes, *pages) : DoMisalignedRead(buffer, bytes, *pages);
    } else {
        if (!SetFilePointer(m_llPosition))
            return 0;
        got = ReadFile(buffer, bytes);
        if (got < 0)
            return 0;
        m_llPosition += got;
    }
    return got / align;
}

// The caller's buffer has the same offset within a block as the file
// position: the whole blocks in the middle go straight into it, the partial
// blocks at either end through the disk page buffer.
long CRiffWaveFile::DoAlignedRead(char* buffer, long bytes, CVirtualPages& pages)
{
    const long long block = pages.GetPageSize();
    char* const bounce = pages.GetBufPtr();
    const long long start = m_llPosition;
    long long first = (start + block - 1) / block * block;
    const long long end = start + bytes < first ? first : (start + bytes) / block * block;
    long delivered = 0;

    // Head: the end of the block before the first whole one.
    const long head = static_cast<long>(first - start < bytes ? first - start : bytes);
    if (head > 0) {
        const long skip = static_cast<long>(block - (first - start));
        if (!SetFilePointer(first - block))
            return 0;
        const long got = ReadFile(bounce, static_cast<long>(block));
        const long usable = got > skip ? (got - skip < head ? got - skip : head) : 0;
        std::memcpy(buffer, bounce + skip, usable);
        delivered = usable;
        if (usable < head) {
            m_llPosition += delivered;
            return delivered;
        }
    }

    // Middle: whole blocks straight into the caller's buffer.
    if (delivered < bytes && first < end) {
        if (!SetFilePointer(first))
            return 0;
        const bool multi = WaveSettingMultiBlockRead() != 0;
        while (first < end) {
            const long run = static_cast<long>(multi ? end - first : block);
            if (ReadFile(buffer + delivered, run) != run)
                return 0;
            delivered += run;
            first += run;
        }
    }

    // Tail: the start of the block after the last whole one.
    const long tail = bytes - delivered;
    if (tail > 0) {
        if (!SetFilePointer(end))
            return 0;
        const long got = ReadFile(bounce, static_cast<long>(block));
        const long usable = got > 0 ? (got < tail ? got : tail) : 0;
        std::memcpy(buffer + delivered, bounce, usable);
        delivered += usable;
    }
    m_llPosition += delivered;
    return delivered;
}

// The buffer's offset within a block differs from the file position's: every
// block goes through the disk page buffer, a few blocks per request.
long CRiffWaveFile::DoMisalignedRead(char* buffer, long bytes, CVirtualPages& pages)
{
    const long long block = pages.GetPageSize();
    char* const bounce = pages.GetBufPtr();
    const long long from = m_llPosition / block * block;
    const long long to = (m_llPosition + bytes + block - 1) / block * block;
    long skip = static_cast<long>(m_llPosition - from);
    long delivered = 0;

    if (!SetFilePointer(from))
        return 0;
    for (long long at = from; at < to && delivered < bytes;) {
        const long request = static_cast<long>(to - at < pages.GetBufSize() ? to - at : pages.GetBufSize());
        const long got = ReadFile(bounce, request);
        if (got <= skip)
            break;
        const long wanted = bytes - delivered;
        const long usable = got - skip < wanted ? got - skip : wanted;
        std::memcpy(buffer + delivered, bounce + skip, usable);
        delivered += usable;
        skip = 0;
        if (got < request)
            break;
        at += request;
    }
    m_llPosition += delivered;
    return delivered;
}

// ---------------------------------------------------------------------------
// Writing

long CRiffWaveFile::Write(char* buffer, long count)
{
    CAudIOLock lock;
    if (!IsOpen() || !(m_nMode & AUD_FILE_CREATE) || !m_pFormat || !buffer || count <= 0)
        return 0;
    const long align = m_pFormat->nBlockAlign;
    if (count > 0x7FFFFFFFL / align)
        return 0;
    const long bytes = count * align;

    long accepted = 0;
    if (m_nMode & AUD_FILE_UNBUFFERED) {
        accepted = WriteUnbuffered(buffer, bytes);
    } else {
        if (!SetFilePointer(m_llPosition))
            return 0;
        accepted = WriteFile(buffer, bytes);
        if (accepted < 0)
            return 0;
        m_llPosition += accepted;
    }
    return accepted / align;
}

// Whole blocks at block offsets: bytes short of a block wait in the file's
// block buffer for the next Write or for Close.
long CRiffWaveFile::WriteUnbuffered(const char* buffer, long bytes)
{
    const long block = m_pWriteBuf->GetPageSize();
    char* const pending = m_pWriteBuf->GetBufPtr();
    long done = 0;

    if (m_lWaiting > 0) {
        const long fill = block - m_lWaiting < bytes ? block - m_lWaiting : bytes;
        std::memcpy(pending + m_lWaiting, buffer, fill);
        m_lWaiting += fill;
        done = fill;
        if (m_lWaiting < block)
            return done;
        if (!SetFilePointer(m_llPosition) || WriteFile(pending, block) != block) {
            m_lWaiting -= fill;
            return 0;
        }
        m_llPosition += block;
        m_lWaiting = 0;
    }

    const long whole = (bytes - done) / block * block;
    if (whole > 0) {
        if (!WriteBlocks(buffer + done, whole))
            return 0;
        done += whole;
    }

    const long rest = bytes - done;
    std::memcpy(pending, buffer + done, rest);
    m_lWaiting = rest;
    return bytes;
}

// Writes whole blocks at the position. A caller's buffer that does not start
// on a block boundary cannot go to an unbuffered file directly, so it is
// copied through the block buffer one block at a time.
bool CRiffWaveFile::WriteBlocks(const char* buffer, long bytes)
{
    const long block = m_pWriteBuf->GetPageSize();
    if (!SetFilePointer(m_llPosition))
        return false;
    const bool direct = IsAligned(buffer, block);
    const bool multi = direct && WaveSettingMultiBlockWrite() != 0;
    for (long done = 0; done < bytes;) {
        const long run = multi ? bytes - done : block;
        const char* from = buffer + done;
        if (!direct) {
            std::memcpy(m_pWriteBuf->GetBufPtr(), from, run);
            from = m_pWriteBuf->GetBufPtr();
        }
        if (WriteFile(from, run) != run)
            return false;
        done += run;
        m_llPosition += run;
    }
    return true;
}

// ---------------------------------------------------------------------------
// Closing

HRESULT CRiffWaveFile::Close()
{
    CAudIOLock lock;
    const HRESULT hr = CloseLocked();
    if (FAILED(hr))
        AudSetHR(hr);
    return hr;
}

HRESULT CRiffWaveFile::CloseLocked()
{
    if (!IsOpen())
        return S_OK;
    HRESULT hr = S_OK;
    if ((m_nMode & AUD_FILE_CREATE) && m_pFormat && m_pWriteBuf)
        hr = CompleteWrittenFile();
    delete m_pWriteBuf;
    m_pWriteBuf = nullptr;
    m_lWaiting = 0;
    ::CloseHandle(m_hFile);
    m_hFile = INVALID_HANDLE_VALUE;
    return hr;
}

// Writes what waits in the block buffer and puts the RIFF and data lengths
// into the header. The file keeps its reserved size on the disk; the RIFF
// form simply ends before it.
HRESULT CRiffWaveFile::CompleteWrittenFile()
{
    const long block = m_pWriteBuf->GetPageSize();
    char* const pending = m_pWriteBuf->GetBufPtr();
    long long total = m_llPosition;
    long long data = m_llPosition - m_lDataOffset;

    if (m_lWaiting > 0) {
        const long left = block - m_lWaiting;
        std::memset(pending + m_lWaiting, 0, left);
        if (left > ChunkHeaderBytes) {
            PutTag(pending + m_lWaiting, "PAD ");
            PutLong(pending + m_lWaiting + 4, static_cast<DWORD>(left - ChunkHeaderBytes));
        }
        if (!SetFilePointer(m_llPosition) || WriteFile(pending, block) != block)
            return AUD_E_WRITE;
        total += block;
        data += m_lWaiting;
        m_lWaiting = 0;
    } else if (!(m_nMode & AUD_FILE_UNBUFFERED) && (data & 1)) {
        // A chunk of odd length is followed by a pad byte.
        const char zero = 0;
        if (!SetFilePointer(m_llPosition) || WriteFile(&zero, 1) != 1)
            return AUD_E_WRITE;
        total += 1;
    }

    if (!SetFilePointer(0) || ReadFile(pending, block) != block)
        return AUD_E_READ;
    PutLong(pending + 4, static_cast<DWORD>(total - 8));
    PutLong(pending + m_lDataOffset - 4, static_cast<DWORD>(data));
    if (!SetFilePointer(0) || WriteFile(pending, block) != block)
        return AUD_E_WRITE;
    m_lDataLength = static_cast<long>(data);
    return S_OK;
}

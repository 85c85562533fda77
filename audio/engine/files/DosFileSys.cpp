/*
 * Answers file-system calls on plain ANSI paths with the Win32 file functions and hands out opened
 * wave files as CRiffWaveFile objects. Its own failures go through AudSetHR, so the code that is
 * returned is also recorded. An object holds just the outer pointer and a current-folder string.
 * SetCurrentDir changes that string, and GetCurrentDir and CreateEnumerator read it; Open, Delete,
 * Rename, Exists and GetCanonName pass names on without joining them to it. Free space and the
 * wave folder follow the data folder of the settings instead.
 */
#include "audio/engine/files/DosFileSys.h"

#include <cstring>
#include <new>

#include "audio/engine/entry/AudErrors.h"
#include "audio/engine/files/DosEnumFiles.h"
#include "audio/engine/wave/RiffWaveFile.h"
#include "audio/engine/wave/WaveFileSettings.h"

namespace {

typedef BOOL(WINAPI* GetDiskFreeSpaceExProc)(LPCSTR, PULARGE_INTEGER, PULARGE_INTEGER, PULARGE_INTEGER);

// The extended free-space query, looked up once; null where the system lacks
// it. Two threads may both look it up, with the same result.
GetDiskFreeSpaceExProc DiskFreeSpaceEx()
{
    static bool s_looked = false;
    static GetDiskFreeSpaceExProc s_proc = nullptr;
    // The flag, not the pointer, records the lookup, so a system without the function is not
    // searched again on each call.
    if (!s_looked) {
        HMODULE kernel = ::GetModuleHandleA("KERNEL32.DLL");
        if (kernel)
            s_proc = reinterpret_cast<GetDiskFreeSpaceExProc>(
                reinterpret_cast<void*>(::GetProcAddress(kernel, "GetDiskFreeSpaceExA")));
        s_looked = true;
    }
    return s_proc;
}

bool EndsInSlash(const char* path, size_t length)
{
    return length > 0 && (path[length - 1] == '\\' || path[length - 1] == '/');
}

// Copies text with its terminator when it fits; false (and nothing copied)
// when it does not: a shortened path would name another file.
bool CopyWhole(char* out, int size, const char* text, size_t length)
{
    // length excludes the terminator, so an equal size is already too small: 259 characters fit a
    // 260-byte buffer, 260 do not.
    if (!out || size <= 0 || length >= static_cast<size_t>(size))
        return false;
    std::memcpy(out, text, length);
    out[length] = '\0';
    return true;
}

} // namespace

CDosFileSys::CDosFileSys(IUnknown* outer)
    : m_pOuter(outer)
{
    // On success the system returns the length without the terminator; when the buffer is too
    // small it returns the size needed, so a result of MaxFullName or more means no usable path
    // was stored.
    const DWORD length = ::GetCurrentDirectoryA(MaxFullName, m_szCurrentDir);
    if (length == 0 || length >= MaxFullName)
        m_szCurrentDir[0] = '\0';
}

CDosFileSys::~CDosFileSys() = default;

HRESULT CDosFileSys::QueryInterface(REFIID iid, void** out)
{
    if (m_pOuter)
        return m_pOuter->QueryInterface(iid, out);
    if (!out)
        return AudSetHR(E_POINTER);
    // No reference is counted on success, since an object without an outer one has no count: its
    // AddRef and Release just return 1.
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IFileSys)) {
        *out = static_cast<IFileSys*>(this);
        return S_OK;
    }
    *out = nullptr;
    return AudSetHR(E_NOINTERFACE);
}

ULONG CDosFileSys::AddRef()
{
    return m_pOuter ? m_pOuter->AddRef() : 1;
}

ULONG CDosFileSys::Release()
{
    return m_pOuter ? m_pOuter->Release() : 1;
}

HRESULT CDosFileSys::GetDiskFree(__int64* total, __int64* free)
{
    if (!total || !free)
        return AudSetHR(E_INVALIDARG);
    // The drive of the data folder: its root for a drive letter, the folder
    // itself (with a backslash) for a network path.
    const char* dataDir = WaveSettingDataDir();
    char root[MaxFullName + 1];
    const size_t length = std::strlen(dataDir);
    // Just the drive is kept: for "D:\Audio\Takes" the system is asked about "D:\".
    if (length >= 2 && dataDir[1] == ':') {
        root[0] = dataDir[0];
        root[1] = ':';
        root[2] = '\\';
        root[3] = '\0';
    } else {
        // Room for the backslash is checked in advance: 259 characters, the backslash and the
        // terminator fill the 261 bytes of root exactly.
        if (length == 0 || length + 1 >= sizeof root)
            return AudSetHR(E_FAIL);
        std::memcpy(root, dataDir, length + 1);
        if (!EndsInSlash(root, length))
            std::strcat(root, "\\");
    }

    if (GetDiskFreeSpaceExProc query = DiskFreeSpaceEx()) {
        // available is what the calling user may still use, which a disk quota can make smaller
        // than the volume's free bytes; the latter arrive in unused and are dropped.
        ULARGE_INTEGER available, bytes, unused;
        if (!query(root, &available, &bytes, &unused))
            return AudSetHR(E_FAIL);
        *total = static_cast<__int64>(bytes.QuadPart);
        *free = static_cast<__int64>(available.QuadPart);
        return S_OK;
    }
    DWORD sectorsPerCluster = 0, bytesPerSector = 0, freeClusters = 0, clusters = 0;
    if (!::GetDiskFreeSpaceA(root, &sectorsPerCluster, &bytesPerSector, &freeClusters, &clusters))
        return AudSetHR(E_FAIL);
    // Widened before multiplying, because the products pass 32 bits: 8 sectors of 512 bytes make
    // 4096 per cluster, and 2,000,000 such clusters make 8,192,000,000 bytes.
    const __int64 clusterBytes = static_cast<__int64>(sectorsPerCluster) * bytesPerSector;
    *total = clusterBytes * clusters;
    *free = clusterBytes * freeClusters;
    return S_OK;
}

HRESULT CDosFileSys::GetWaveFileDir(char* buffer, int size)
{
    const char* dataDir = WaveSettingDataDir();
    if (!CopyWhole(buffer, size, dataDir, std::strlen(dataDir)))
        return AudSetHR(E_INVALIDARG);
    return S_OK;
}

HRESULT CDosFileSys::SetCurrentDir(const char* folder)
{
    if (!folder)
        return AudSetHR(E_INVALIDARG);
    const size_t length = std::strlen(folder);
    if (length >= MaxFullName)
        return AudSetHR(E_INVALIDARG);
    // The checks come before the copy, so a refused folder leaves the current one unchanged. The
    // name is stored as given, in upper case, and is not resolved to a full path.
    const DWORD attributes = ::GetFileAttributesA(folder);
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY))
        return AudSetHR(E_FAIL);
    std::memcpy(m_szCurrentDir, folder, length + 1);
    ::CharUpperA(m_szCurrentDir);
    return S_OK;
}

HRESULT CDosFileSys::GetCurrentDir(char* buffer, int size)
{
    const size_t length = std::strlen(m_szCurrentDir);
    // The added backslash counts towards the size needed: "C:\WAVES" has 8 characters and needs 10
    // bytes, while "C:\" gets no second backslash and needs 4.
    const bool addSlash = !EndsInSlash(m_szCurrentDir, length);
    if (!buffer || size <= 0 || length + (addSlash ? 1 : 0) >= static_cast<size_t>(size))
        return AudSetHR(E_INVALIDARG);
    std::memcpy(buffer, m_szCurrentDir, length);
    size_t end = length;
    if (addSlash)
        buffer[end++] = '\\';
    buffer[end] = '\0';
    return S_OK;
}

HRESULT CDosFileSys::CreateEnumerator(CAudEnumFiles** out)
{
    if (!out)
        return AudSetHR(E_INVALIDARG);
    *out = new (std::nothrow) CDosEnumFiles(m_szCurrentDir);
    return *out ? S_OK : AudSetHR(E_OUTOFMEMORY);
}

HRESULT CDosFileSys::DestroyEnumerator(CAudEnumFiles* e)
{
    if (!e)
        return AudSetHR(E_INVALIDARG);
    // The enumerator must come from CreateEnumerator, which makes it with new, and must not be
    // used afterwards.
    delete e;
    return S_OK;
}

int CDosFileSys::GetMaxFullName()
{
    return MaxFullName;
}

int CDosFileSys::GetMaxShortName()
{
    return MaxShortName;
}

HRESULT CDosFileSys::Delete(const char* name)
{
    if (!name)
        return AudSetHR(E_INVALIDARG);
    return ::DeleteFileA(name) ? S_OK : AudSetHR(E_FAIL);
}

HRESULT CDosFileSys::Rename(const char* from, const char* to)
{
    if (!from || !to)
        return AudSetHR(E_INVALIDARG);
    // MoveFileA does not replace an existing file, so a target name already in use makes the call
    // fail.
    return ::MoveFileA(from, to) ? S_OK : AudSetHR(E_FAIL);
}

// The system's path parser, which never opens the file and takes names up to
// the system's full path length.
HRESULT CDosFileSys::GetCanonName(const char* name, char* out, int size)
{
    if (!name || !out || size <= 0)
        return AudSetHR(E_INVALIDARG);
    char full[MaxFullName];
    char* filePart = nullptr;
    // A relative name is completed from the process's current directory, not from m_szCurrentDir.
    const DWORD length = ::GetFullPathNameA(name, MaxFullName, full, &filePart);
    if (length == 0 || length >= MaxFullName)
        return AudSetHR(E_FAIL);
    if (!CopyWhole(out, size, full, length))
        return AudSetHR(E_INVALIDARG);
    return S_OK;
}

HRESULT CDosFileSys::SplitPath(const char* path, char* folder, int folderSize, char* name, int nameSize)
{
    if (!path || !folder || !name)
        return AudSetHR(E_INVALIDARG);
    // The folder part runs up to the last separator (or the drive's colon).
    const char* split = path;
    for (const char* at = path; *at; ++at) {
        // A colon splits only as the second character. "C:\A\B.WAV" gives "C:\A\" and "B.WAV", and
        // "C:B.WAV" gives "C:" and "B.WAV". Without a separator the folder is empty; after a
        // trailing one the name is.
        if (*at == '\\' || *at == '/' || (*at == ':' && at == path + 1))
            split = at + 1;
    }
    const size_t folderLength = static_cast<size_t>(split - path);
    // The folder's size is tested before the name is copied, so either both outputs are written or
    // neither. A negative folderSize counts as 0, since the cast alone would turn it into a huge
    // size.
    if (folderLength >= static_cast<size_t>(folderSize > 0 ? folderSize : 0) ||
        !CopyWhole(name, nameSize, split, std::strlen(split)))
        return AudSetHR(E_INVALIDARG);
    std::memcpy(folder, path, folderLength);
    folder[folderLength] = '\0';
    return S_OK;
}

BOOL CDosFileSys::Exists(const char* name)
{
    // Just the attributes are asked for, so a folder counts as existing too.
    return name && ::GetFileAttributesA(name) != INVALID_FILE_ATTRIBUTES;
}

HRESULT CDosFileSys::Open(const char* name, int mode, long length, IFile** out)
{
    if (mode < 0 || mode > AUD_FILE_MODE_MASK || !out)
        return AudSetHR(E_INVALIDARG);
    *out = nullptr;
    CRiffWaveFile* file = new (std::nothrow) CRiffWaveFile();
    if (!file)
        return AudSetHR(E_OUTOFMEMORY);
    const HRESULT hr = file->Open(name, mode, length);
    // No reference is held yet, so a failed open is undone with delete instead of Release. A
    // success code without an open file is turned into E_FAIL.
    if (FAILED(hr) || !file->IsOpen()) {
        delete file;
        return AudSetHR(FAILED(hr) ? hr : E_FAIL);
    }
    file->AddRef();
    *out = file;
    return S_OK;
}

GUID CDosFileSys::GetFileCLSID()
{
    return CLSID_FileRiffWave;
}

CDosFileSys& AudGetOwnFileSys()
{
    // Built at the first call, so its current folder starts as the process's directory at that
    // moment; a later SetCurrentDir on it is seen by all users of this one instance.
    static CDosFileSys s_fileSys(nullptr);
    return s_fileSys;
}

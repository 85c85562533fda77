/*
 * Lists a folder through the Win32 find functions. The constructor builds the search pattern,
 * First opens a search with it and Next advances that search; both pass the result through
 * FillEntry into the base class's fields. INVALID_HANDLE_VALUE marks that no search is open, which
 * CloseSearch and Next test.
 */
#include "audio/engine/files/DosEnumFiles.h"

#include <cstring>

namespace {

// Whether the name's extension (after its last dot) is one of the engine's
// temporary-file extensions.
bool HasInternalExtension(const char* name)
{
    const char* dot = std::strrchr(name, '.');
    // The comparison ignores case, so "take.tmp" matches, while a name without a dot does not.
    return dot && (lstrcmpiA(dot + 1, "WA~") == 0 || lstrcmpiA(dot + 1, "TMP") == 0);
}

} // namespace

CDosEnumFiles::CDosEnumFiles(const char* folder)
    : m_hSearch(INVALID_HANDLE_VALUE), m_nFolderLength(0)
{
    std::memset(&m_findData, 0, sizeof m_findData);
    m_szPattern[0] = '\0';
    if (!folder || !*folder)
        return;
    const size_t length = std::strlen(folder);
    const bool hasSlash = folder[length - 1] == '\\' || folder[length - 1] == '/';
    const size_t needed = length + (hasSlash ? 0 : 1) + 3;
    // An equal length is refused too, since the terminator needs a byte: "C:\Audio" needs 8 + 1 +
    // 3 = 12 characters and fills 13 bytes.
    if (needed >= PatternSize)
        return;
    std::memcpy(m_szPattern, folder, length);
    size_t end = length;
    if (!hasSlash)
        m_szPattern[end++] = '\\';
    m_nFolderLength = static_cast<int>(end);
    std::memcpy(m_szPattern + end, "*.*", 4);
}

CDosEnumFiles::~CDosEnumFiles()
{
    CloseSearch();
}

void CDosEnumFiles::CloseSearch()
{
    if (m_hSearch != INVALID_HANDLE_VALUE) {
        ::FindClose(m_hSearch);
        m_hSearch = INVALID_HANDLE_VALUE;
    }
}

void CDosEnumFiles::FillEntry()
{
    lstrcpynA(m_szName, m_findData.cFileName, NameSize);
    m_dwAttributes = m_findData.dwFileAttributes;
    m_bInternal = HasInternalExtension(m_szName);
}

int CDosEnumFiles::First()
{
    // Calling First again restarts the listing, so the earlier handle must be closed first.
    CloseSearch();
    if (!m_szPattern[0])
        return 0;
    m_hSearch = ::FindFirstFileA(m_szPattern, &m_findData);
    if (m_hSearch == INVALID_HANDLE_VALUE)
        return 0;
    FillEntry();
    return 1;
}

int CDosEnumFiles::Next()
{
    if (m_hSearch == INVALID_HANDLE_VALUE)
        return 0;
    if (!::FindNextFileA(m_hSearch, &m_findData)) {
        // Closing at the end makes further Next calls return 0 until First is called again.
        CloseSearch();
        return 0;
    }
    FillEntry();
    return 1;
}

/*
 * Opens one registry key, moves typed values through it, and copies or deletes whole key trees.
 * Both constructors end in open, which leaves m_hKey null when the key cannot be opened or the
 * m_bDisableAll switch forbids it. The instance methods check that handle before they touch the
 * registry, so a closed object needs no special care from its user. The static tree operations
 * work on the caller's handles without looking at the switch, and go down one level per recursive
 * call.
 */
#include "util/settings/RegKeyBase.h"

#include <cstring>

#include "util/memory/UtilHeap.h"
#include "util/strings/String.h"

namespace {

// Key names are at most 255 characters; value names at most 16383.
const DWORD kKeyNameSize = 256 + 1;
const DWORD kValueNameSize = 16383 + 1;

// A context outside the three gives null, which open takes as a reason to leave the key closed.
HKEY rootOf(CRegKeyBase::Context context)
{
    switch (context) {
    case CRegKeyBase::LocalMachine: return HKEY_LOCAL_MACHINE;
    case CRegKeyBase::CurrentUser: return HKEY_CURRENT_USER;
    case CRegKeyBase::ClassesRoot: return HKEY_CLASSES_ROOT;
    default: return nullptr;
    }
}

// The Windows 95 family deletes whole trees with one RegDeleteKey.
bool isWindows95Family()
{
    OSVERSIONINFOA info;
    std::memset(&info, 0, sizeof info);
    // GetVersionExA fails unless the size is filled in first. A failure reads as "not Windows 95",
    // which selects the bottom-up delete.
    info.dwOSVersionInfoSize = sizeof info;
    return ::GetVersionExA(&info) && info.dwPlatformId == VER_PLATFORM_WIN32_WINDOWS;
}

// size must be at least 1, because size - 1 is converted to an unsigned count. With size 4,
// "hello" becomes "hel" and the terminator.
void regKeyBaseCopyBounded(char* buffer, int size, const char* text)
{
    const size_t length = strnlen(text, static_cast<size_t>(size - 1));
    std::memcpy(buffer, text, length);
    buffer[length] = '\0';
}

// Copies as much as it can: a value that cannot be read or has no memory for its data is skipped,
// and the next index goes on.
void copyValues(HKEY from, HKEY to)
{
    char* name = static_cast<char*>(UtilAlloc(kValueNameSize));
    if (!name)
        return;
    for (DWORD index = 0;; ++index) {
        // The call replaces nameSize with the length of the name it found, so the full capacity
        // must be set again for each value. After "Path" it would hold 4, and a longer name would
        // then fail and end the loop.
        DWORD nameSize = kValueNameSize;
        DWORD type = 0;
        DWORD dataSize = 0;
        if (::RegEnumValueA(from, index, name, &nameSize, nullptr, &type, nullptr, &dataSize)
            != ERROR_SUCCESS)
            break;
        // An empty value still asks for one byte, so a null result can be read as a failed
        // allocation.
        BYTE* data = static_cast<BYTE*>(UtilAlloc(dataSize ? dataSize : 1));
        if (!data)
            continue;
        DWORD readSize = dataSize;
        if (::RegQueryValueExA(from, name, nullptr, &type, data, &readSize) == ERROR_SUCCESS)
            ::RegSetValueExA(to, name, 0, type, data, readSize);
        UtilFree(data);
    }
    UtilFree(name);
}

void copySubKeys(HKEY from, HKEY to)
{
    char name[kKeyNameSize];
    char keyClass[kKeyNameSize];
    for (DWORD index = 0;; ++index) {
        DWORD nameSize = kKeyNameSize;
        DWORD classSize = kKeyNameSize;
        LONG result = ::RegEnumKeyExA(from, index, name, &nameSize, nullptr, keyClass, &classSize, nullptr);
        if (result == ERROR_MORE_DATA) {
            // A class longer than the buffer: copy the key without it.
            nameSize = kKeyNameSize;
            keyClass[0] = '\0';
            result = ::RegEnumKeyExA(from, index, name, &nameSize, nullptr, nullptr, nullptr, nullptr);
        }
        if (result != ERROR_SUCCESS)
            break;

        // A sub-key that cannot be opened or created is left out with everything below it, while
        // its siblings are still copied.
        HKEY source = nullptr;
        if (::RegOpenKeyExA(from, name, 0, KEY_READ, &source) != ERROR_SUCCESS)
            continue;
        HKEY target = nullptr;
        if (::RegCreateKeyExA(to, name, 0, keyClass, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                              nullptr, &target, nullptr) == ERROR_SUCCESS) {
            // Recurses through copyValues and back into this function. Both handles of every level
            // stay open until the levels below are finished.
            CRegKeyBase::CopyKeyTree(source, target);
            ::RegCloseKey(target);
        }
        ::RegCloseKey(source);
    }
}

} // namespace

// Only open reads this switch, so a change affects objects constructed later. Keys that are
// already open keep working.
int CRegKeyBase::m_bDisableAll = 0;

CRegKeyBase::CRegKeyBase(const char* basePath, const char* subPath, Mode mode, Context context,
                         int force)
    : m_hKey(nullptr),
      m_mode(mode)
{
    CString path(basePath);
    // "Software" and "Tool" give "Software\Tool". With an empty base path no separator is added,
    // because the path must not start with a backslash.
    if (subPath && *subPath) {
        if (!path.IsEmpty())
            path += '\\';
        path += subPath;
    }
    open(rootOf(context), path, force);
}

CRegKeyBase::CRegKeyBase(const char* subPath, Mode mode, HKEY parent, int force)
    : m_hKey(nullptr),
      m_mode(mode)
{
    open(parent, subPath ? subPath : "", force);
}

CRegKeyBase::~CRegKeyBase()
{
    if (m_hKey)
        ::RegCloseKey(m_hKey);
}

void CRegKeyBase::open(HKEY root, const char* path, int force)
{
    if (m_bDisableAll && !force)
        return;
    if (!root)
        return;
    // The Ex forms give a handle of our own also for an empty path, so the
    // destructor never closes the caller's parent key.
    HKEY key = nullptr;
    // MAXIMUM_ALLOWED asks for whatever rights the user has, so a key that is only readable still
    // opens. Writes through such a handle then fail without a report.
    if (::RegOpenKeyExA(root, path, 0, MAXIMUM_ALLOWED, &key) == ERROR_SUCCESS) {
        m_hKey = key;
        return;
    }
    // m_mode is read here, so the constructors must set it before they call open.
    if (m_mode == OpenOrCreate
        && ::RegCreateKeyExA(root, path, 0, nullptr, REG_OPTION_NON_VOLATILE, MAXIMUM_ALLOWED,
                             nullptr, &key, nullptr) == ERROR_SUCCESS)
        m_hKey = key;
}

void CRegKeyBase::DisableAll()
{
    m_bDisableAll = 1;
}

void CRegKeyBase::EnableAll()
{
    m_bDisableAll = 0;
}

void CRegKeyBase::SetString(const char* name, const char* text)
{
    if (!m_hKey)
        return;
    if (!text)
        text = "";
    ::RegSetValueExA(m_hKey, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text),
                     static_cast<DWORD>(std::strlen(text) + 1));
}

// The result never counts the terminator. With size 8, a stored "abc" without terminator (3 bytes)
// is completed and gives 3. Eight characters without one fill the buffer and give the default
// instead, as does a value too long for the buffer.
int CRegKeyBase::GetString(const char* name, const char* defaultText, char* buffer, int size)
{
    if (!buffer || size <= 0)
        return 0;
    if (m_hKey) {
        DWORD type = 0;
        DWORD stored = static_cast<DWORD>(size);
        if (::RegQueryValueExA(m_hKey, name, nullptr, &type, reinterpret_cast<BYTE*>(buffer), &stored)
                == ERROR_SUCCESS
            && type == REG_SZ) {
            // A text stored without its terminator is terminated here when
            // there is room; one that fills the buffer does not fit.
            const size_t length = strnlen(buffer, stored);
            if (length < stored || stored < static_cast<DWORD>(size)) {
                buffer[length] = '\0';
                return static_cast<int>(length);
            }
        }
    }
    regKeyBaseCopyBounded(buffer, size, defaultText ? defaultText : "");
    return static_cast<int>(std::strlen(buffer));
}

void CRegKeyBase::GetString(const char* name, const char* defaultText, CString* out)
{
    if (!out)
        return;
    if (m_hKey) {
        DWORD type = 0;
        DWORD stored = 0;
        // The value may change between asking its size and reading it.
        for (int attempt = 0; attempt < 3; ++attempt) {
            if (::RegQueryValueExA(m_hKey, name, nullptr, &type, nullptr, &stored) != ERROR_SUCCESS
                || type != REG_SZ)
                break;
            // The spare byte leaves room for text[got] even when the value was stored without its
            // terminator, since got is at most stored after a successful read.
            char* text = static_cast<char*>(UtilAlloc(stored + 1));
            if (!text)
                break;
            DWORD got = stored;
            const LONG result = ::RegQueryValueExA(m_hKey, name, nullptr, &type,
                                                   reinterpret_cast<BYTE*>(text), &got);
            if (result == ERROR_SUCCESS && type == REG_SZ) {
                text[got] = '\0';
                *out = text;
                UtilFree(text);
                return;
            }
            UtilFree(text);
            // Only a value that grew since its size was asked is worth another attempt; other
            // failures lead to the default.
            if (result != ERROR_MORE_DATA)
                break;
        }
    }
    *out = defaultText ? defaultText : "";
}

void CRegKeyBase::SetDword(const char* name, unsigned long value)
{
    if (!m_hKey)
        return;
    const DWORD data = value;
    ::RegSetValueExA(m_hKey, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&data), sizeof data);
}

unsigned long CRegKeyBase::GetDword(const char* name, unsigned long defaultValue)
{
    if (!m_hKey)
        return defaultValue;
    DWORD type = 0;
    DWORD value = 0;
    DWORD size = sizeof value;
    // The type and size are checked as well, so a value of another type, or a REG_DWORD with fewer
    // than 4 bytes, gives the default rather than a partly filled number.
    if (::RegQueryValueExA(m_hKey, name, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size)
            != ERROR_SUCCESS
        || type != REG_DWORD || size != sizeof value)
        return defaultValue;
    return value;
}

void CRegKeyBase::SetData(const char* name, void* data, int size)
{
    // A null data pointer is accepted with size 0, which stores an empty value. GetDataLength
    // answers 0 for it, the same as for a missing one.
    if (!m_hKey || size < 0 || (!data && size > 0))
        return;
    ::RegSetValueExA(m_hKey, name, 0, REG_BINARY, static_cast<const BYTE*>(data), static_cast<DWORD>(size));
}

int CRegKeyBase::GetDataLength(const char* name)
{
    if (!m_hKey)
        return 0;
    DWORD type = 0;
    DWORD stored = 0;
    if (::RegQueryValueExA(m_hKey, name, nullptr, &type, nullptr, &stored) != ERROR_SUCCESS
        || type != REG_BINARY)
        return 0;
    return static_cast<int>(stored);
}

int CRegKeyBase::GetData(const char* name, void* buffer, int size)
{
    // A value of another type answers 0 like a missing one: its size alone
    // could equal the size asked for and pass for a successful read.
    const int stored = GetDataLength(name);
    // With 16 bytes stored and size 8 the result is 16 and the buffer is untouched. A null buffer
    // therefore works as a size query.
    if (stored == 0 || stored != size || !buffer)
        return stored;
    DWORD type = 0;
    DWORD got = static_cast<DWORD>(size);
    // The value may have changed since its length was asked, so type and size are checked again
    // before success is reported.
    if (::RegQueryValueExA(m_hKey, name, nullptr, &type, static_cast<BYTE*>(buffer), &got) != ERROR_SUCCESS
        || type != REG_BINARY || got != static_cast<DWORD>(size))
        return 0;
    return stored;
}

long CRegKeyBase::EnumKey(unsigned long index, char* name, unsigned long size)
{
    if (!m_hKey)
        return ERROR_NO_MORE_ITEMS;
    return ::RegEnumKeyA(m_hKey, index, name, size);
}

long CRegKeyBase::EnumValue(unsigned long index, char* name, unsigned long* pNameSize,
                            unsigned long* pType, unsigned char* data, unsigned long* pDataSize)
{
    if (!m_hKey)
        return ERROR_NO_MORE_ITEMS;
    return ::RegEnumValueA(m_hKey, index, name, pNameSize, nullptr, pType, data, pDataSize);
}

void CRegKeyBase::DeleteSubKey(const char* name)
{
    if (m_hKey)
        RegDeleteKeyAll(m_hKey, name);
}

unsigned long CRegKeyBase::RegDeleteKeyAll(HKEY parent, const char* name)
{
    // An empty name would name the parent itself: refused on both families.
    if (!name || !*name)
        return ERROR_BADKEY;

    if (isWindows95Family()) {
        if (!parent)
            return ERROR_INVALID_HANDLE;
        return static_cast<unsigned long>(::RegDeleteKeyA(parent, name));
    }

    // The NT family deletes only leaves: empty the key from the bottom up.
    HKEY key = nullptr;
    // Opening with DELETE makes a missing right show up here, before anything below the key has
    // been removed.
    LONG result = ::RegOpenKeyExA(parent, name, 0, KEY_ENUMERATE_SUB_KEYS | KEY_QUERY_VALUE | DELETE, &key);
    if (result != ERROR_SUCCESS)
        return static_cast<unsigned long>(result);
    for (;;) {
        char subKey[kKeyNameSize];
        // Index 0 is asked each time because the sub-key found before is gone and the rest move
        // up. With A and B, the first pass deletes A and the second finds B at 0.
        result = ::RegEnumKeyA(key, 0, subKey, kKeyNameSize);
        if (result == ERROR_NO_MORE_ITEMS) {
            result = ::RegDeleteKeyA(parent, name);
            break;
        }
        if (result != ERROR_SUCCESS)
            break;
        // A failure below must end the loop: the sub-key would still be at index 0 and be found
        // again forever. What was deleted up to then stays deleted.
        result = static_cast<LONG>(RegDeleteKeyAll(key, subKey));
        if (result != ERROR_SUCCESS)
            break;
    }
    ::RegCloseKey(key);
    return static_cast<unsigned long>(result);
}

void CRegKeyBase::CopyKeyTree(HKEY from, HKEY to)
{
    if (!from || !to)
        return;
    copyValues(from, to);
    copySubKeys(from, to);
}

#include "util/settings/IniFile.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {

// The profile functions move values through a buffer of this size: at most
// 255 characters and the terminator.
const int kValueBufferSize = 256;

// Copies at most size - 1 characters of text and terminates; size > 0.
void copyBounded(char* buffer, int size, const char* text)
{
    const size_t length = strnlen(text, static_cast<size_t>(size - 1));
    std::memcpy(buffer, text, length);
    buffer[length] = '\0';
}

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Decimal reading of a number value: leading white space, one sign, digits
// up to the first non-digit, accumulated modulo 2 to the 32. No digits
// read as 0.
uint32_t parseNumber(const char* text)
{
    while (isBlank(*text))
        ++text;
    bool negative = false;
    if (*text == '+' || *text == '-') {
        negative = *text == '-';
        ++text;
    }
    uint32_t value = 0;
    for (; *text >= '0' && *text <= '9'; ++text)
        value = value * 10u + static_cast<uint32_t>(*text - '0');
    return negative ? 0u - value : value;
}

// The 32-bit value of a number kind at p.
uint32_t loadNumber(int kind, const void* p)
{
    switch (kind) {
    case -1: return static_cast<uint32_t>(*static_cast<const int*>(p));
    case -2: return static_cast<uint32_t>(*static_cast<const unsigned int*>(p));
    case -3: return static_cast<uint32_t>(*static_cast<const long*>(p));
    default: return static_cast<uint32_t>(*static_cast<const unsigned long*>(p));
    }
}

void storeNumber(int kind, void* p, uint32_t value)
{
    switch (kind) {
    case -1: *static_cast<int*>(p) = static_cast<int32_t>(value); break;
    case -2: *static_cast<unsigned int*>(p) = value; break;
    case -3: *static_cast<long*>(p) = static_cast<int32_t>(value); break;
    default: *static_cast<unsigned long*>(p) = value; break;
    }
}

void formatNumber(int kind, uint32_t value, char* text, size_t size)
{
    if (kind == -1 || kind == -3)
        std::snprintf(text, size, "%ld", static_cast<long>(static_cast<int32_t>(value)));
    else
        std::snprintf(text, size, "%lu", static_cast<unsigned long>(value));
}

// The part of path after its last folder separator.
const char* fileNamePart(const char* path)
{
    const char* name = std::strrchr(path, '\\');
    return name ? name + 1 : path;
}

} // namespace

CIniFile::CIniFile(HINSTANCE module)
{
    m_szPath[0] = '\0';
    char modulePath[PathSize];
    const DWORD length = ::GetModuleFileNameA(module, modulePath, PathSize);
    // A result that fills the whole buffer is a cut path.
    if (length == 0 || length >= static_cast<DWORD>(PathSize))
        return;
    modulePath[length] = '\0';
    MakeIniPath(modulePath, m_szPath, PathSize);
}

CIniFile::CIniFile(const char* path)
{
    m_szPath[0] = '\0';
    if (path)
        copyBounded(m_szPath, PathSize, path);
}

CIniFile::~CIniFile()
{
}

BOOL CIniFile::UpdateData(int bSave)
{
    return 1;
}

BOOL CIniFile::MakeIniPath(const char* modulePath, char* buffer, int size)
{
    if (!buffer || size <= 0)
        return 0;
    buffer[0] = '\0';
    if (!modulePath || !*modulePath)
        return 0;

    // Only a '.' of the file name starts the extension: a '.' in a folder
    // name would put the settings beside the folder, and a name without
    // one would make the module itself the INI file.
    const char* name = fileNamePart(modulePath);
    const char* dot = std::strrchr(name, '.');
    const size_t keep = dot ? static_cast<size_t>(dot + 1 - modulePath) : std::strlen(modulePath);
    const char* extension = dot ? "INI" : ".INI";
    if (keep + std::strlen(extension) + 1 > static_cast<size_t>(size))
        return 0;
    std::memcpy(buffer, modulePath, keep);
    std::strcpy(buffer + keep, extension);
    return 1;
}

BOOL CIniFile::ReplaceFileName(const char* fileName)
{
    if (!fileName)
        return 0;
    const size_t keep = static_cast<size_t>(fileNamePart(m_szPath) - m_szPath);
    if (keep + std::strlen(fileName) + 1 > static_cast<size_t>(PathSize))
        return 0;
    std::strcpy(m_szPath + keep, fileName);
    return 1;
}

BOOL CIniFile::Xfer(int bSave, const char* section, const char* key, int typeOrSize,
                    void* pValue, void* pDefault)
{
    if (typeOrSize < KindUnsignedLong || !pValue)
        return 0;
    const bool isText = typeOrSize >= 0;
    char text[kValueBufferSize];

    if (bSave) {
        if (isText) {
            const int limit = typeOrSize < kValueBufferSize ? typeOrSize + 1 : kValueBufferSize;
            copyBounded(text, limit, static_cast<const char*>(pValue));
        } else {
            formatNumber(typeOrSize, loadNumber(typeOrSize, pValue), text, sizeof text);
        }
        ::WritePrivateProfileStringA(section, key, text, m_szPath);
        return 1;
    }

    ::GetPrivateProfileStringA(section, key, "", text, kValueBufferSize, m_szPath);
    text[kValueBufferSize - 1] = '\0';
    const bool useDefault = text[0] == '\0';

    if (!isText) {
        uint32_t value = 0;
        if (!useDefault)
            value = parseNumber(text);
        else if (pDefault)
            value = loadNumber(typeOrSize, pDefault);
        storeNumber(typeOrSize, pValue, value);
        return 1;
    }

    if (typeOrSize == 0)
        return 1;
    // The default may be the member itself, so it passes through text.
    if (useDefault)
        copyBounded(text, kValueBufferSize, pDefault ? static_cast<const char*>(pDefault) : "");
    char* member = static_cast<char*>(pValue);
    std::memset(member, 0, static_cast<size_t>(typeOrSize));
    copyBounded(member, typeOrSize, text);
    return 1;
}

BOOL CIniFile::Xfer(int bSave, const char* section, const char* key, int* pValue, int defaultValue)
{
    return Xfer(bSave, section, key, KindInt, pValue, &defaultValue);
}

BOOL CIniFile::Xfer(int bSave, const char* section, const char* key, unsigned int* pValue,
                    unsigned int defaultValue)
{
    return Xfer(bSave, section, key, KindUnsigned, pValue, &defaultValue);
}

BOOL CIniFile::Xfer(int bSave, const char* section, const char* key, long* pValue, long defaultValue)
{
    return Xfer(bSave, section, key, KindLong, pValue, &defaultValue);
}

BOOL CIniFile::Xfer(int bSave, const char* section, const char* key, unsigned long* pValue,
                    unsigned long defaultValue)
{
    return Xfer(bSave, section, key, KindUnsignedLong, pValue, &defaultValue);
}

BOOL CIniFile::Xfer(int bSave, const char* section, const char* key, char* buffer, int size,
                    char* pDefault)
{
    // A negative size would select a number kind.
    if (size < 0)
        return 0;
    return Xfer(bSave, section, key, size, buffer, pDefault);
}

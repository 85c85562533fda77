/*
 * Keeps one 8-bit text in a block that comes from UtilAlloc and goes back through UtilFree.
 * Constructors and assignments end in copyData, which sets the pointer without freeing what it
 * held, so its callers deal with the old block themselves. Appending to existing text, inserting
 * and removing build a complete new block first and then pass it to adopt, so the old text stays
 * readable as a source and survives a failed allocation. Loading and formatting write to a stack
 * buffer before the member is touched.
 */
#include "util/strings/String.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "util/memory/UtilHeap.h"

namespace {

// LoadString takes at most this many characters and the terminator.
const int kStringLoadBufferSize = 256;

const char kEmptyText[] = "";

char* allocText(size_t length)
{
    return static_cast<char*>(UtilAlloc(length + 1));
}

} // namespace

CString::CString(const char* text)
    : m_pszData(nullptr)
{
    copyData(text);
}

CString::CString(const CString& other)
    : m_pszData(nullptr)
{
    copyData(other.m_pszData);
}

CString::CString(HINSTANCE module, int id)
    : m_pszData(nullptr)
{
    char buffer[kStringLoadBufferSize] = "";
    if (::LoadStringA(module, static_cast<UINT>(id), buffer, kStringLoadBufferSize) <= 0)
        buffer[0] = '\0';
    copyData(buffer);
}

CString::~CString()
{
    freeData();
}

void* CString::operator new(size_t size) noexcept
{
    return UtilAlloc(size);
}

void CString::operator delete(void* block) noexcept
{
    UtilFree(block);
}

int CString::GetLength() const
{
    return m_pszData ? static_cast<int>(std::strlen(m_pszData)) : 0;
}

BOOL CString::IsEmpty() const
{
    return GetLength() == 0;
}

CString::operator const char*() const
{
    return m_pszData ? m_pszData : kEmptyText;
}

CString& CString::operator=(const CString& other)
{
    if (&other != this)
        *this = other.m_pszData;
    return *this;
}

CString& CString::operator=(const char* text)
{
    // Copy first, free after: text may lie inside our own block.
    char* old = m_pszData;
    m_pszData = nullptr;
    // When the allocation fails, copyData leaves a null pointer, so the string then reads as
    // empty.
    copyData(text);
    UtilFree(old);
    return *this;
}

CString& CString::operator=(char c)
{
    const char text[2] = { c, '\0' };
    return *this = text;
}

CString& CString::operator+=(const CString& other)
{
    return *this += other.m_pszData;
}

CString& CString::operator+=(const char* text)
{
    if (!text || !*text)
        return *this;
    const size_t length = static_cast<size_t>(GetLength());
    // The pointer may be null here and memcpy must not read from it, so assignment takes over.
    if (length == 0)
        return *this = text;

    const size_t added = std::strlen(text);
    char* block = allocText(length + added);
    if (!block)
        return *this;
    std::memcpy(block, m_pszData, length);
    // The extra byte brings the terminator along. For s += s with "ab", 2 and then 3 bytes are
    // copied, both from the old block, which adopt frees only afterwards.
    std::memcpy(block + length, text, added + 1);
    adopt(block);
    return *this;
}

CString& CString::operator+=(char c)
{
    const char text[2] = { c, '\0' };
    return *this += text;
}

int CString::printf(const char* format, ...)
{
    if (!format)
        return -1;

    // Formatted on the stack before the old block is freed, so the string's
    // own text may be an argument; each call has its own buffer, so threads
    // never share it. The formatter is bounded: longer results are cut.
    char buffer[MaxFormatted + 1];
    va_list args;
    va_start(args, format);
    int count = std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);

    if (count < 0) {
        count = 0;
        buffer[0] = '\0';
    } else if (count > MaxFormatted) {
        // vsnprintf returns the length the uncut result would have had: 600 characters come back
        // as 600 and become 511 here.
        count = MaxFormatted;
    }
    buffer[count] = '\0';

    freeData();
    copyData(buffer);
    return count;
}

BOOL CString::LoadStringA(HINSTANCE module, int id)
{
    char buffer[kStringLoadBufferSize];
    if (::LoadStringA(module, static_cast<UINT>(id), buffer, kStringLoadBufferSize) <= 0)
        return 0;
    *this = buffer;
    return 1;
}

BOOL CString::InsertAt(int pos, char c, int count)
{
    const int length = GetLength();
    if (pos < 0 || pos > length || count < 0)
        return 0;
    char* block = allocText(static_cast<size_t>(length) + static_cast<size_t>(count));
    if (!block)
        return 0;
    std::memcpy(block, *this, static_cast<size_t>(pos));
    std::memset(block + pos, c, static_cast<size_t>(count));
    // Inserting two 'x' at 1 into "abc" copies "a", fills "xx", then moves 3 bytes: "bc" and the
    // terminator. The conversion operator supplies a readable terminator when the pointer is null.
    std::memcpy(block + pos + count, static_cast<const char*>(*this) + pos,
                static_cast<size_t>(length - pos) + 1);
    adopt(block);
    return 1;
}

BOOL CString::RemoveAt(int pos, int count)
{
    const int length = GetLength();
    // Subtracting avoids an overflow of pos + count. A pos beyond the length makes the right side
    // negative, so even a count of 0 is refused.
    if (pos < 0 || count < 0 || count > length - pos)
        return 0;
    char* block = allocText(static_cast<size_t>(length - count));
    if (!block)
        return 0;
    std::memcpy(block, *this, static_cast<size_t>(pos));
    std::memcpy(block + pos, static_cast<const char*>(*this) + pos + count,
                static_cast<size_t>(length - pos - count) + 1);
    adopt(block);
    return 1;
}

void CString::freeData()
{
    UtilFree(m_pszData);
    m_pszData = nullptr;
}

// The caller must have freed or saved the old block, since the pointer is simply overwritten.
void CString::copyData(const char* text)
{
    if (!text) {
        m_pszData = nullptr;
        return;
    }
    const size_t length = std::strlen(text);
    m_pszData = allocText(length);
    if (m_pszData)
        std::memcpy(m_pszData, text, length + 1);
}

void CString::adopt(char* block)
{
    UtilFree(m_pszData);
    m_pszData = block;
}

// CString: the one string class of the system. A value type that owns one
// heap copy of a NUL-terminated 8-bit text; a null pointer reads as "".
#pragma once

#include <cstddef>

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include "util/UtilApi.h"

#if defined(__GNUC__) && defined(__MINGW_PRINTF_FORMAT)
#define VLW_PRINTF_LIKE(fmt, args) __attribute__((format(__MINGW_PRINTF_FORMAT, fmt, args)))
#elif defined(__GNUC__)
#define VLW_PRINTF_LIKE(fmt, args) __attribute__((format(printf, fmt, args)))
#else
#define VLW_PRINTF_LIKE(fmt, args)
#endif

class VLWUTIL_API CString
{
public:
    // The longest text printf stores (its formatting buffer is one byte more).
    enum { MaxFormatted = 511 };

    CString(const char* text = nullptr);
    CString(const CString& other);
    // The text of string id in module's string table (at most 255
    // characters); a missing string gives the empty text.
    CString(HINSTANCE module, int id);
    ~CString();

    // CString objects made with new in any module live on this library's
    // heap. A failed allocation gives null instead of throwing, so nothing is
    // thrown across a module boundary.
    static void* operator new(size_t size) noexcept;
    static void operator delete(void* block) noexcept;

    int GetLength() const;
    BOOL IsEmpty() const;
    operator const char*() const;

    // Unchecked: 0 <= i < length for writing, i = length reads the terminator.
    char operator[](int i) const { return m_pszData ? m_pszData[i] : '\0'; }
    char& operator[](int i) { return m_pszData[i]; }

    CString& operator=(const CString& other);
    CString& operator=(const char* text);
    CString& operator=(char c);

    CString& operator+=(const CString& other);
    CString& operator+=(const char* text);
    CString& operator+=(char c);

    // The string becomes the formatted text, cut to MaxFormatted characters;
    // the result is the number of characters stored (-1 for a null format,
    // which leaves the string unchanged). Arguments may point into this
    // string's own text.
    int printf(const char* format, ...) VLW_PRINTF_LIKE(2, 3);

    // The text of string id of module (at most 255 characters). A missing or
    // empty string gives 0 and leaves this string unchanged.
    BOOL LoadStringA(HINSTANCE module, int id);

    // Inserts count copies of c at pos (0 <= pos <= length, count >= 0).
    BOOL InsertAt(int pos, char c, int count);
    // Removes count characters at pos (pos >= 0, count >= 0,
    // pos + count <= length).
    // Both give 0 and change nothing for arguments outside those ranges or
    // when memory runs out.
    BOOL RemoveAt(int pos, int count);

private:
    void freeData();
    void copyData(const char* text);
    // Adopts block as the text, freeing the old one.
    void adopt(char* block);

    char* m_pszData;
};

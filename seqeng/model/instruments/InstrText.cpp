/*
 * Cleans up titles, compares names and reads decimal numbers out of text, keeping no state between
 * calls. The three ASCII-only comparisons share one folding loop and differ in the length they
 * hand it, while CompareTitles leaves both case and order to lstrcmpiA. ApplyTitleRule and
 * ReadDecimal use the same white-space test.
 */
#include "seqeng/model/instruments/InstrText.h"

#include <climits>
#include <cstring>

#include "util/strings/String.h"

namespace InstrText
{
BOOL IsWhiteSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

void ApplyTitleRule(CString& title)
{
    const char* text = title;
    const int length = static_cast<int>(std::strlen(text));
    int start = 0;
    while (start < length && IsWhiteSpace(text[start]))
        ++start;
    int end = length;
    while (end > start && IsWhiteSpace(text[end - 1]))
        --end;
    if (start > 0 || end < length)
    {
        // Built as a separate string because text points into title's own buffer. For "  ab "
        // start is 2 and end is 4, so the copy holds "ab " and RemoveAt(2, 1) cuts the tail.
        CString trimmed(text + start);
        trimmed.RemoveAt(end - start, trimmed.GetLength() - (end - start));
        title = trimmed;
    }

    for (int i = 0; i < title.GetLength(); ++i)
    {
        switch (title[i])
        {
        case '=':
            title[i] = '-';
            break;
        case ';':
            title[i] = ',';
            break;
        case '"':
            title[i] = '\'';
            break;
        default:
            break;
        }
    }
}

int CompareTitles(const char* a, const char* b)
{
    return lstrcmpiA(a ? a : "", b ? b : "");
}

namespace
{
char foldAscii(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Compares at most length characters; a terminator ends both texts.
BOOL sameFolded(const char* a, const char* b, size_t length)
{
    for (size_t i = 0; i < length; ++i)
    {
        if (foldAscii(a[i]) != foldAscii(b[i]))
            return 0;
        if (a[i] == '\0')
            return 1;
    }
    return 1;
}
} // namespace

BOOL IsSameIgnoringAsciiCase(const char* a, const char* b)
{
    a = a ? a : "";
    b = b ? b : "";
    // The extra 1 takes in the terminator, so "ab" against "abc" fails at index 2 instead of
    // matching as a prefix.
    return sameFolded(a, b, std::strlen(a) + 1);
}

BOOL IsWordIgnoringAsciiCase(const char* text, size_t length, const char* word)
{
    // Text need not end at length, so only word is measured.
    return std::strlen(word) == length && sameFolded(text, word, length);
}

BOOL HasPrefixIgnoringAsciiCase(const char* text, const char* prefix)
{
    const size_t length = std::strlen(prefix);
    return std::strlen(text) >= length && sameFolded(text, prefix, length);
}

int ReadDecimal(const char* text, const char** pEnd)
{
    const char* p = text ? text : "";
    while (IsWhiteSpace(*p))
        ++p;
    bool negative = false;
    if (*p == '+' || *p == '-')
    {
        negative = *p == '-';
        ++p;
    }
    // Accumulated as a negative number, whose range reaches INT_MIN.
    long long value = 0;
    while (*p >= '0' && *p <= '9')
    {
        // Once value is below INT_MIN, further digits are consumed but no longer added, so the
        // long long cannot overflow and *pEnd still lands after the whole number.
        if (value > static_cast<long long>(INT_MIN) - 1)
            value = value * 10 - (*p - '0');
        ++p;
    }
    if (pEnd)
        *pEnd = p;
    if (!negative)
        value = -value;
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return static_cast<int>(value);
}
} // namespace InstrText

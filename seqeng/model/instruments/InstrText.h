// Text rules shared by the name lists, instruments and their files.
#pragma once

#include <cstddef>

#include "util/UtilApi.h"

class CString;

namespace InstrText
{
// The title rule of list titles and instrument names: white space trimmed at
// both ends; each equals sign becomes a hyphen, each semicolon a comma and
// each double quote a single quote, so a title never holds a separator of
// the instrument definition file.
void ApplyTitleRule(CString& title);

// Titles of lists compare without regard to case the way the system's own
// string comparison does (its order is the order of a name-list set).
int CompareTitles(const char* a, const char* b);

// Equal when only the letters A to Z differ in case, byte by byte (names
// inside a list are searched this way).
BOOL IsSameIgnoringAsciiCase(const char* a, const char* b);
// The same for the first length characters of text against all of word.
BOOL IsWordIgnoringAsciiCase(const char* text, size_t length, const char* word);
BOOL HasPrefixIgnoringAsciiCase(const char* text, const char* prefix);

// Leading white space, an optional sign, then decimal digits as far as they
// go; text without digits reads as 0. Values beyond the int range stop at
// its ends. *pEnd (when given) is set past the last character read.
int ReadDecimal(const char* text, const char** pEnd = nullptr);

BOOL IsWhiteSpace(char c);
} // namespace InstrText

// Comparing names as the interpreter does everywhere: byte for byte as
// unsigned bytes, case-sensitive. Inline, since every evaluation compares
// a few names (the built-in's, a variable's, the special ones) and the
// names are short.
#pragma once

namespace qsl {

// Below zero, zero or above zero as a sorts before, equal to or after b.
inline int CompareQslNames(const char* a, const char* b)
{
    while (*a && *a == *b)
    {
        ++a;
        ++b;
    }
    return static_cast<unsigned char>(*a) - static_cast<unsigned char>(*b);
}

inline bool SameQslName(const char* a, const char* b)
{
    return CompareQslNames(a, b) == 0;
}

} // namespace qsl

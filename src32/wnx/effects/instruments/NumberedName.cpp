/*
 * Parses a typed label by cutting the caller's buffer at the equals sign, reading the number
 * before it and trimming the name after it.
 */
#include "src32/wnx/effects/instruments/NumberedName.h"

#include <cctype>
#include <cstring>

namespace {

bool isBlank(char c)
{
    // isspace is undefined for negative values, which bytes above 127 become where char is signed.
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

} // namespace

bool ParseNumberedName(char* text, int* number, char** name, int minimum, int maximum)
{
    if (!text || !(isDigit(text[0]) || (text[0] == '*' && minimum == -1)))
        return false;
    char* equals = std::strchr(text, '=');
    if (!equals)
        return false;
    *equals = '\0';
    long value = -1;
    if (text[0] != '*')
    {
        // With maximum 127, "1289" stops at 128 and is then refused.
        value = 0;
        // Stops counting once past any bound, so long digit runs cannot overflow.
        for (const char* digit = text; isDigit(*digit) && value <= maximum; ++digit)
            value = value * 10 + (*digit - '0');
    }
    // The text is already cut at the equals sign when this fails.
    if (value < minimum || value > maximum)
        return false;
    char* begin = equals + 1;
    while (isBlank(*begin))
        ++begin;
    char* end = begin + std::strlen(begin);
    while (end > begin && isBlank(end[-1]))
        --end;
    *end = '\0';
    *number = static_cast<int>(value);
    *name = begin;
    return true;
}

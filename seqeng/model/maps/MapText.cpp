/*
 * Cuts a position text into fields with two pointers and converts each one where it stands, so the
 * text needs neither a copy nor terminators.
 */
#include "seqeng/model/maps/MapText.h"

namespace
{
bool isSeparator(char c)
{
    return c == ':' || c == ' ' || c == '|' || c == '.';
}

long parseDecimal(const char* p, const char* end)
{
    bool negative = false;
    if (p < end && (*p == '-' || *p == '+'))
    {
        negative = *p == '-';
        ++p;
    }
    long value = 0;
    for (; p < end && *p >= '0' && *p <= '9'; ++p)
        value = value * 10 + (*p - '0');
    return negative ? -value : value;
}
}

void ParseMapTextFields(const char* text, long* values, int maxFields)
{
    if (!text)
        return;
    const char* p = text;
    for (int field = 0; field < maxFields; ++field)
    {
        while (*p && isSeparator(*p))
            ++p;
        if (!*p)
            return;
        const char* start = p;
        while (*p && !isSeparator(*p))
            ++p;
        // At most five characters keep the number well inside a long. "1234567:2" leaves values[0]
        // alone and sets values[1] to 2.
        if (p - start < 6)
            values[field] = parseDecimal(start, p);
    }
}

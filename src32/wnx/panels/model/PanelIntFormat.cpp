#include "src32/wnx/panels/model/PanelIntFormat.h"

#include <cstdio>
#include <cstring>

namespace {

// The widest field a conversion may ask for: no panel text is longer.
constexpr int kFieldMax = 256;

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Decimal digits at text, the value held at kFieldMax + 1 however many
// there are; the number of digits read.
int readNumber(const char* text, int* value)
{
    int n = 0;
    *value = 0;
    while (isDigit(text[n]))
    {
        if (*value <= kFieldMax)
            *value = *value * 10 + (text[n] - '0');
        ++n;
    }
    if (*value > kFieldMax)
        *value = kFieldMax + 1;
    return n;
}

} // namespace

bool ReadPanelIntConversion(const char* text, const char* letters, bool precisionAllowed,
                            PanelIntConversion* conversion)
{
    if (!text || text[0] != '%')
        return false;
    PanelIntConversion c;
    const char* p = text + 1;
    while (*p && std::strchr("-+ #0", *p))
        c.flags += *p++;
    if (isDigit(*p))
        p += readNumber(p, &c.width);
    if (*p == '.')
    {
        if (!precisionAllowed)
            return false;
        ++p;
        p += readNumber(p, &c.precision);
    }
    if (*p == 'l' || *p == 'h')
        ++p;
    if (!*p || !std::strchr(letters, *p))
        return false;
    c.conversion = *p++;
    c.length = static_cast<int>(p - text);
    *conversion = c;
    return true;
}

void AppendPanelIntConversion(const PanelIntConversion& conversion, int value, int limit, std::string* out)
{
    if (limit < 0)
        limit = 0;
    if (limit > kFieldMax)
        limit = kFieldMax;
    std::string format = "%" + conversion.flags;
    if (conversion.width >= 0)
        format += std::to_string(conversion.width < limit ? conversion.width : limit);
    if (conversion.precision >= 0)
        format += "." + std::to_string(conversion.precision < limit ? conversion.precision : limit);
    format += conversion.conversion;
    // Flags, a sign or prefix and both numbers at their limits fit.
    char piece[2 * kFieldMax + 32];
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
#endif
    const int n = std::snprintf(piece, sizeof piece, format.c_str(), value);
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif
    if (n > 0)
        out->append(piece, static_cast<size_t>(n) < sizeof piece ? static_cast<size_t>(n) : sizeof piece - 1);
}

// The text each value kind accepts back.
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include "seqeng/model/maps/MeterMap.h"
#include "seqeng/model/maps/TempoMap.h"
#include "src32/wnx/shell/values/PitchNames.h"
#include "src32/wnx/shell/values/SysxBytesText.h"
#include "src32/wnx/shell/values/ValueFlags.h"
#include "src32/wnx/shell/values/ValueKinds.h"
#include "src32/wnx/shell/values/ValueSong.h"

namespace {

// The leading decimal number as the C library reads it, kept to 32 bits.
long readNumber(const char* text)
{
    // Text without a leading number gives 0, so callers that must tell it from a typed zero have
    // to look at the text. Larger numbers stop at the 32-bit limits.
    const long long n = std::strtoll(text, nullptr, 10);
    return n > INT32_MAX ? INT32_MAX : n < INT32_MIN ? INT32_MIN : static_cast<long>(n);
}

void store32(void* value, long v)
{
    *static_cast<int32_t*>(value) = static_cast<int32_t>(v);
}

void store16(void* value, unsigned v)
{
    *static_cast<uint16_t*>(value) = static_cast<uint16_t>(v);
}

// Copies until the text ends or max - 1 characters are written, then terminates. With a max of 0
// or less nothing is written at all.
void copyText(const char* text, void* value, long max, bool lineBreaks)
{
    char* out = static_cast<char*>(value);
    long n = 0;
    for (; text[n] && n < max - 1; ++n)
    {
        const char c = text[n];
        out[n] = lineBreaks && static_cast<unsigned char>(c) == LineBreakMark ? '\n' : c;
    }
    if (max > 0)
        out[n] = 0;
}

// Splits the text into measure, beat and tick, then lets the value song's meter map turn them into
// ticks.
long mbtTextToTick(const char* text)
{
    int m, b, t;
    CMeterMap::MbtStr2Mbt(text, &m, &b, &t);
    return ValueSongMeterMap().Mbt2Tick(m, b, t);
}

// Digits after a decimal point: one digit counts tenths, two or more count
// hundredths (further digits are ignored).
long readFraction(const char* p)
{
    if (*p != '.')
        return 0;
    ++p;
    if (!std::isdigit(static_cast<unsigned char>(p[0])))
        return 0;
    // ".5" gives 50, ".05" gives 5 and ".129" gives 12.
    if (!std::isdigit(static_cast<unsigned char>(p[1])))
        return (p[0] - '0') * 10;
    return (p[0] - '0') * 10 + (p[1] - '0');
}

// Hundredths: a sign applies to the whole number, so -1.50 reads as -150.
long readHundredths(const char* text)
{
    const char* p = text;
    while (std::isspace(static_cast<unsigned char>(*p)))
        ++p;
    // The sign is kept apart because a whole part of 0 can't carry it: "-0.50" has to give -50.
    bool negative = false;
    if (*p == '-' || *p == '+')
        negative = *p++ == '-';
    long long whole = 0;
    while (std::isdigit(static_cast<unsigned char>(*p)))
    {
        if (whole < 100000000)
            whole = whole * 10 + (*p - '0');
        ++p;
    }
    const long long v = whole * 100 + readFraction(p);
    return static_cast<long>(negative ? -v : v);
}

bool within(long v, long min, long max)
{
    return v >= min && v <= max;
}

bool parseBank(const char* text, void* value, long min)
{
    const char* separator = std::strpbrk(text, ": ");
    // A number without a separator is the LSB alone, with an MSB of 0.
    if (!separator)
    {
        const long lsb = readNumber(text);
        if (!within(lsb, 0, 127))
            return false;
        store32(value, lsb);
        return true;
    }
    const std::string msbText(text, separator);
    const long msb = readNumber(msbText.c_str());
    const long lsb = readNumber(separator + 1);
    // Only a minimum of -1 allows the value -1 here, typed as "-1:0" or "-1:-1". It must be tested
    // before the range check, which refuses a negative MSB.
    if (min == -1 && msb == -1 && (lsb == 0 || lsb == -1))
    {
        store32(value, -1);
        return true;
    }
    if (!within(msb, 0, 127) || !within(lsb, 0, 127))
        return false;
    // "1:2" becomes 130, which FormatValue shows as 1:2 again.
    store32(value, msb * 128 + lsb);
    return true;
}

} // namespace

// Resolves the kind first, then reads and checks the text before storing, so a false return leaves
// the value as it was. A null text is read as empty. The meaning of min and max depends on the
// kind: bounds for most numbers, a buffer limit in max for text and bytes.
bool ParseValue(const char* text, int kind, void* value, long min, long max)
{
    if (!text)
        text = "";
    kind = RedirectValueKind(kind);
    switch (kind)
    {
    case Text:
        copyText(text, value, max, false);
        return true;
    case MultiLineText:
        copyText(text, value, max, true);
        return true;
    case Integer:
    case Semitones:
    case CoarseInteger: {
        const long v = readNumber(text);
        if (!within(v, min, max))
            return false;
        store32(value, v);
        return true;
    }
    case LongInteger: {
        const long v = readNumber(text);
        // Zero is also what unreadable text yields, so it counts only if the text begins with '0':
        // "abc" is refused.
        if (v == 0 && text[0] != '0')
            return false;
        store32(value, v);
        return true;
    }
    case MbtTime:
        store32(value, mbtTextToTick(text));
        return true;
    case SmpteTime: {
        int m, b, t;
        // The tempo map turns the text into measure, beat and tick, and the meter map turns those
        // into ticks, so both maps take part.
        ValueSongTempoMap().HmsfStr2Mbt(text, &m, &b, &t);
        store32(value, ValueSongMeterMap().Mbt2Tick(m, b, t));
        return true;
    }
    case Pitch: {
        int spelling = 0;
        const int note = ParseNoteName(text, true, static_cast<int>(min), &spelling);
        // A negative note means the name was not understood.
        if (note < 0)
            return false;
        store32(value, note | (spelling << 8));
        return true;
    }
    case Unsigned16: {
        const unsigned v = static_cast<uint16_t>(readNumber(text));
        // The bounds are narrowed to 16 bits as well, so a max of -1 stands for 65535.
        if (v < static_cast<uint16_t>(min) || v > static_cast<uint16_t>(max))
            return false;
        store16(value, v);
        return true;
    }
    case Hundredths: {
        const long v = readHundredths(text);
        if (!within(v, min, max))
            return false;
        store32(value, v);
        return true;
    }
    case Sixtyfourths: {
        const char first = text[0];
        if (!std::isdigit(static_cast<unsigned char>(first)) && first != '.')
            return false;
        const long whole = first == '.' ? 0 : first - '0';
        // The first digit is the whole part, and the fraction is rounded to the nearest 64th:
        // "1.50" gives 64 + (3200 + 50) / 100 = 96. A leading '.' means a whole part of 0.
        const long v = whole * 64 + (readFraction(first == '.' ? text : text + 1) * 64 + 50) / 100;
        if (!within(v, min, max))
            return false;
        store32(value, v);
        return true;
    }
    case Duration16: {
        const long ppq = ValueSongPPQ();
        const char* separator = std::strpbrk(text, ":|. ");
        long ticks = readNumber(text);
        // The first number stopped at the separator and counts quarter notes: at 120 PPQ, "2:010"
        // gives 2 * 120 + 10 = 250.
        if (separator)
            ticks = ticks * ppq + readNumber(separator + 1);
        store16(value, static_cast<unsigned>(ticks));
        return true;
    }
    case TickOffset:
        // A sign anywhere marks plain ticks; without one the text is read as a measure position.
        store32(value, std::strpbrk(text, "+-") ? readNumber(text) : mbtTextToTick(text));
        return true;
    case SysxBytes:
        return ParseSysxBytes(text, static_cast<unsigned char*>(value), max);
    case Bank:
        return parseBank(text, value, min);
    default:
        return false;
    }
}

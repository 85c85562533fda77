/*
 * Turns literal text into a value, picking the parser by the first characters: a quote, 0x, a
 * digit or minus, or an apostrophe. Text that fits none raises the syntax error with the whole
 * text as detail. The number parsers first check the length and then choose the type from the
 * 32-bit result.
 */
#include "src32/wnx/qsl/core/QslLiteral.h"

#include <cstring>

#include "src32/wnx/qsl/core/QslError.h"
#include "src32/wnx/qsl/core/QslHeap.h"

namespace qsl {

namespace {

const size_t kMaxNumberText = 19;

// Whether the text is longer than a number's text may be, counting no
// further than that.
bool tooLongForANumber(const char* text)
{
    // Reads at most 20 characters: a text of 19 passes, one of 20 is too long.
    for (size_t i = 0; i <= kMaxNumberText; ++i)
        if (!text[i])
            return false;
    return true;
}

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

QslValue parseString(const char* text)
{
    // The first quote after the opening one ends the string, and what follows it is ignored.
    const char* closing = std::strchr(text + 1, '"');
    if (!closing)
        ThrowQslError(QslErrSyntax, text);
    return QslValue::OfText(QslDuplicate(text + 1, static_cast<size_t>(closing - text - 1)));
}

QslValue parseHex(const char* text)
{
    if (tooLongForANumber(text))
        ThrowQslError(QslErrSyntax, text);
    uint32_t value = 0;
    for (const char* c = text + 2; *c; ++c)
    {
        const int digit = hexDigit(*c);
        if (digit < 0)
            ThrowQslError(QslErrSyntax, text);
        // Wraps at 32 bits: 0x100000001 gives 1.
        value = value * 16u + static_cast<uint32_t>(digit);
    }
    return QslValue::Number(value <= 0xFFFFu ? Word : Dword, value);
}

// The standard decimal conversion: leading blanks, one optional sign,
// digits up to the first other character; wraps at 32 bits.
uint32_t decimalValue(const char* text)
{
    while (isSpace(*text))
        ++text;
    bool negative = false;
    if (*text == '-' || *text == '+')
        negative = *text++ == '-';
    uint32_t value = 0;
    for (; *text >= '0' && *text <= '9'; ++text)
        value = value * 10u + static_cast<uint32_t>(*text - '0');
    return negative ? 0u - value : value;
}

QslValue parseDecimal(const char* text)
{
    if (tooLongForANumber(text))
        ThrowQslError(QslErrSyntax, text);
    // Unlike parseHex, stops quietly at a character that is no digit: 12ab gives 12.
    const uint32_t value = decimalValue(text);
    const bool negative = text[0] == '-';
    // Compares the wrapped value: -5 is 0xFFFFFFFB here, above 0xFFFF, so it becomes a Long, while
    // 70000 becomes a Dword.
    if (value <= 0xFFFFu)
        return QslValue::Number(negative ? Int : Word, value);
    return QslValue::Number(negative ? Long : Dword, value);
}

} // namespace

QslValue ParseQslLiteral(const char* text)
{
    if (text[0] == '"')
        return parseString(text);
    if (text[0] == '0' && (text[1] == 'x' || text[1] == 'X'))
        return parseHex(text);
    if ((text[0] >= '0' && text[0] <= '9') || text[0] == '-')
        return parseDecimal(text);
    // The cast makes bytes above 127 negative: 0xE9 gives -23.
    if (text[0] == '\'' && text[1] != '\0' && text[2] == '\'')
        return QslValue::OfInt(static_cast<signed char>(text[1]));
    ThrowQslError(QslErrSyntax, text);
}

} // namespace qsl

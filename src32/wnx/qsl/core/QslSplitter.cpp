#include "src32/wnx/qsl/core/QslSplitter.h"

#include <cstring>
#include <string>

#include "src32/wnx/qsl/core/QslError.h"

namespace qsl {

namespace {

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

} // namespace

int SplitQslExpr(char* copy, char* vector[kQslMaxPieces])
{
    // The text as written, for the detail of an error: the scan cuts it.
    const std::string original(copy);
    const size_t length = original.size();
    int depth = 0;
    bool inString = false;
    size_t end = length;
    for (size_t i = 0; i < length; ++i)
    {
        char& c = copy[i];
        if (c == '"')
        {
            inString = !inString;
            continue;
        }
        if (inString)
            continue;
        if (c == '(')
        {
            if (++depth == 1)
                c = '\0';
        }
        else if (c == ')')
        {
            if (depth-- == 1)
                c = '\0';
        }
        else if (c == ';')
        {
            // A semicolon ends the text, together with the character after it.
            c = '\0';
            if (i + 1 < length)
                copy[i + 1] = '\0';
            end = i;
            break;
        }
        else if (depth <= 1 && isSpace(c))
        {
            c = '\0';
        }
    }
    if (inString)
        ThrowQslError(QslErrClosingQuote, original.c_str());
    if (depth != 0)
        ThrowQslError(QslErrParentheses, original.c_str());

    int count = 0;
    size_t i = 0;
    while (i < end)
    {
        if (copy[i] == '\0')
        {
            ++i;
            continue;
        }
        if (count == kQslMaxPieces)
            ThrowQslError(QslErrTooComplex, original.c_str());
        vector[count++] = copy + i;
        i += std::strlen(copy + i);
    }
    return count;
}

} // namespace qsl

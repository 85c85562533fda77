/*
 * Cuts a program text into one expression per call, working from the caller's position onward.
 * ReadQslExpr keeps appending lines through ReadQslLine, which drops comments and advances the
 * position, until a line ends with the text not blank and its parentheses closed. Reader errors
 * are shown through the host and come back as null, just like a plain end of the program.
 */
#include "src32/wnx/qsl/core/QslReader.h"

#include <cstring>
#include <string>

#include "src32/wnx/qsl/core/QslHost.h"

namespace qsl {

namespace {

bool qslReaderIsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool onlySpace(const char* text, size_t length)
{
    for (size_t i = 0; i < length; ++i)
        if (!qslReaderIsSpace(text[i]))
            return false;
    return true;
}

// Opening minus closing parentheses over the whole text, strings included:
// closed at 0 or less.
bool parenthesesClosed(const char* text, size_t length)
{
    long depth = 0;
    for (size_t i = 0; i < length; ++i)
    {
        if (text[i] == '(')
            ++depth;
        else if (text[i] == ')')
            --depth;
    }
    return depth <= 0;
}

void showText(int id)
{
    const std::string text = QslHost().LoadText(id);
    QslHost().ErrorBox(text.c_str());
}

} // namespace

// Writes at most one byte for each byte consumed, plus the terminator: the space added for an
// empty line stands in for its line feed. The size of ReadQslExpr's buffer rests on this.
int ReadQslLine(char* buffer, size_t& length, const char* program, int& position)
{
    const size_t start = length;
    bool inString = false;
    bool inComment = false;
    bool endedByLineFeed = false;
    for (;;)
    {
        const char c = program[position];
        if (c == '\0')
            break;
        ++position;
        if (c == '\n')
        {
            endedByLineFeed = true;
            break;
        }
        if (c == '\r' || inComment)
            continue;
        // A semicolon inside quotes is text, so "a;b" stays whole.
        if (c == ';' && !inString)
        {
            inComment = true;
            continue;
        }
        if (c == '"')
            inString = !inString;
        buffer[length++] = c;
    }
    // An empty or comment-only line separates what comes before it from
    // what comes after.
    if (endedByLineFeed && length == start && length > 0 && !qslReaderIsSpace(buffer[length - 1]))
        buffer[length++] = ' ';
    buffer[length] = '\0';
    return endedByLineFeed ? 1 : 0;
}

QslExprText ReadQslExpr(const char* program, int& position, bool reportEnd)
{
    // The rest of the program bounds what one expression can hold.
    const size_t room = std::strlen(program + position) + 1;
    QslExprText buffer(static_cast<char*>(std::malloc(room)));
    if (!buffer)
    {
        showText(kQslIdsOutOfMemory);
        return nullptr;
    }
    while (qslReaderIsSpace(program[position]))
        ++position;
    size_t length = 0;
    buffer.get()[0] = '\0';
    for (;;)
    {
        const int lineFeed = ReadQslLine(buffer.get(), length, program, position);
        if (lineFeed)
        {
            if (!onlySpace(buffer.get(), length) && parenthesesClosed(buffer.get(), length))
                break;
            // The text stays in the buffer and the next line joins it: "(a" and " b)" become "(a
            // b)".
            continue;
        }
        if (onlySpace(buffer.get(), length))
        {
            if (reportEnd)
                showText(kQslIdsUnexpectedEnd);
            return nullptr;
        }
        if (!parenthesesClosed(buffer.get(), length))
        {
            showText(kQslIdsMissingClose);
            return nullptr;
        }
        break;
    }
    char* shrunk = static_cast<char*>(std::realloc(buffer.get(), length + 1));
    if (!shrunk)
    {
        showText(kQslIdsOutOfMemory);
        return nullptr;
    }
    // realloc has already taken over or freed the old block, so the unique_ptr must let go of it
    // without freeing. When realloc fails, the unique_ptr still owns the block and frees it.
    buffer.release();
    return QslExprText(shrunk);
}

} // namespace qsl

/*
 * Converts between a counted byte block and its hexadecimal text. Parsing collects the bytes in a
 * temporary vector, completes and checks them there, and copies them to the caller's block only at
 * the end, so a refused text leaves the old value untouched. Each refusal goes through fail, which
 * shows the message and returns false.
 */
#include "src32/wnx/shell/values/SysxBytesText.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <vector>
#include "src32/wnx/shell/values/ValueMessages.h"

namespace {

int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

bool fail(int message)
{
    ShowValueMessage(message);
    return false;
}

} // namespace

void FormatSysxBytes(const unsigned char* data, char* text, unsigned size)
{
    if (!size)
        return;
    unsigned used = 0;
    text[0] = 0;
    for (int i = 0; i < data[0]; ++i)
    {
        // The first byte takes two characters, later ones three with their blank. The test keeps
        // room for the terminator: a size of 6 holds "F0 43" and no third byte.
        const unsigned length = i ? 3 : 2;
        if (used + length >= size)
            break;
        std::snprintf(text + used, size - used, i ? " %02X" : "%02X", data[1 + i]);
        used += length;
    }
}

bool ParseSysxBytes(const char* text, unsigned char* data, long max)
{
    // The count is stored in a single byte, so 255 is its limit.
    if (max > 255)
        max = 255;
    if (max < 0)
        max = 0;
    std::vector<unsigned char> bytes;
    for (const char* p = text ? text : ""; *p;)
    {
        if (std::isspace(static_cast<unsigned char>(*p)))
        {
            ++p;
            continue;
        }
        unsigned byte = 0;
        for (; *p && !std::isspace(static_cast<unsigned char>(*p)); ++p)
        {
            const int digit = hexDigit(*p);
            if (digit < 0)
                return fail(MsgSysxNotHex);
            byte = ((byte << 4) | static_cast<unsigned>(digit)) & 0xFF;
        }
        // A text of "43 10" gets its F0 here, ahead of the first byte, and its F7 after the loop.
        if (bytes.empty() && byte != 0xF0)
            bytes.push_back(0xF0);
        if (byte > 0x7F && byte != 0xF0 && byte != 0xF7)
            return fail(MsgSysxDataAbove7F);
        bytes.push_back(static_cast<unsigned char>(byte));
    }
    if (!bytes.empty() && bytes.back() != 0xF7 && bytes.size() < 255 && static_cast<long>(bytes.size()) < max)
        bytes.push_back(0xF7);
    // What does not fit the buffer is cut, so an over-long text is then
    // refused for its missing end rather than stored half.
    if (static_cast<long>(bytes.size()) > max)
        bytes.resize(static_cast<size_t>(max));
    // Empty text skips these checks and is stored as a count of 0.
    if (!bytes.empty())
    {
        if (bytes.front() != 0xF0)
            return fail(MsgSysxNoStart);
        if (bytes.back() != 0xF7)
            return fail(MsgSysxNoEnd);
        int starts = 0, ends = 0;
        for (unsigned char b : bytes)
        {
            starts += b == 0xF0;
            ends += b == 0xF7;
        }
        if (starts > 1 || ends > 1)
            return fail(MsgSysxOneMessage);
    }
    data[0] = static_cast<unsigned char>(bytes.size());
    if (!bytes.empty())
        std::memcpy(data + 1, bytes.data(), bytes.size());
    return true;
}

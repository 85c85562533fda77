// CSysxBank: the bytes from their hexadecimal text form.
#include "seqeng/model/sysx/SysxBank.h"

#include <cstring>
#include <new>
#include <vector>

namespace
{
int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}
}

// Parses into a separate vector first, so errors in the text leave the bank untouched. A null text
// counts as empty and gives TextNoF0.
CSysxBank::TextResult CSysxBank::SetDataFromText(const char* text, unsigned long* errorPosition)
{
    std::vector<BYTE> bytes;
    const char* p = text ? text : "";
    while (*p)
    {
        if (IsBlank(*p))
        {
            ++p;
            continue;
        }
        const int high = HexValue(*p);
        if (high < 0)
        {
            if (errorPosition)
                *errorPosition = static_cast<unsigned long>(p - text);
            return TextBadChar;
        }
        ++p;
        int value = high;
        // At the end of the text this reads the terminator, which is no digit, so a lone last
        // digit stands as a byte: "7" gives 07. After two digits no blank is required: "F07" gives
        // F0 and 07.
        const int low = HexValue(*p);
        if (low >= 0)
        {
            value = high * 16 + low;
            ++p;
        }
        else if (*p && !IsBlank(*p))
        {
            // Here p is already past the first digit, so for "F0 1G" the reported offset is 4,
            // that of the G.
            if (errorPosition)
                *errorPosition = static_cast<unsigned long>(p - text);
            return TextBadChar;
        }
        try
        {
            bytes.push_back(static_cast<BYTE>(value));
        }
        catch (const std::bad_alloc&)
        {
            return TextNoMemory;
        }
    }
    if (bytes.empty() || bytes.front() != 0xF0)
        return TextNoF0;
    if (bytes.back() != 0xF7)
        return TextNoF7;
    // Build the new data beside the old, so a failure keeps the old.
    CSysxBank scratch(m_pSeq);
    if (!scratch.AppendData(bytes.data(), static_cast<unsigned long>(bytes.size())))
        return TextNoMemory;
    RemoveAll();
    m_pData = scratch.m_pData;
    m_ulLength = scratch.m_ulLength;
    // The block now belongs to this bank; clearing scratch's pointer keeps its destructor from
    // freeing it.
    scratch.m_pData = nullptr;
    scratch.m_ulLength = 0;
    return TextOk;
}

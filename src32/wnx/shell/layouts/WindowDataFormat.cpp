/*
 * Packs and unpacks the 20 header bytes of a record, and checks a stream in memory without opening
 * any window. Fields are moved byte by byte, so the layout does not depend on the machine's byte
 * order or on struct padding. The check unpacks header after header, stepping over each record's
 * data by its stored length.
 */
#include "src32/wnx/shell/layouts/WindowDataFormat.h"

#include <cstring>

namespace {

void PutGuid(const GUID& guid, unsigned char* bytes)
{
    // Each part goes low byte first: a Data1 of 0x94779820 becomes 20 98 77 94. Data4 is bytes
    // already and keeps its order.
    const unsigned long parts[3] = {guid.Data1, guid.Data2, guid.Data3};
    const int sizes[3] = {4, 2, 2};
    int at = 0;
    for (int p = 0; p < 3; ++p)
        for (int i = 0; i < sizes[p]; ++i)
            bytes[at++] = static_cast<unsigned char>(parts[p] >> (8 * i));
    std::memcpy(bytes + 8, guid.Data4, 8);
}

unsigned long GetLittle(const unsigned char* bytes, int count)
{
    unsigned long value = 0;
    for (int i = count - 1; i >= 0; --i)
        value = (value << 8) | bytes[i];
    return value;
}

bool WindowDataFormatSameGuid(const GUID& a, const GUID& b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

} // namespace

void PackWindowRecordHeader(const WindowRecordHeader& header, unsigned char* bytes)
{
    PutGuid(header.guid, bytes);
    for (int i = 0; i < 4; ++i)
        bytes[16 + i] = static_cast<unsigned char>(header.length >> (8 * i));
}

void UnpackWindowRecordHeader(const unsigned char* bytes, WindowRecordHeader* header)
{
    header->guid.Data1 = GetLittle(bytes, 4);
    header->guid.Data2 = static_cast<unsigned short>(GetLittle(bytes + 4, 2));
    header->guid.Data3 = static_cast<unsigned short>(GetLittle(bytes + 6, 2));
    std::memcpy(header->guid.Data4, bytes + 8, 8);
    header->length = GetLittle(bytes + 16, 4);
}

int IsWholeWindowData(const unsigned char* data, long size)
{
    if (!data || size < 16)
        return 0;
    WindowRecordHeader first = {};
    // Four zero bytes more than the GUID, because unpacking reads 20 bytes while data may hold
    // only 16.
    unsigned char guidBytes[20] = {};
    std::memcpy(guidBytes, data, 16);
    UnpackWindowRecordHeader(guidBytes, &first);
    if (!WindowDataFormatSameGuid(first.guid, kWindowStreamGuid))
        return 0;
    long at = 16;
    while (size - at >= kWindowRecordHeaderSize)
    {
        WindowRecordHeader header = {};
        UnpackWindowRecordHeader(data + at, &header);
        at += kWindowRecordHeaderSize;
        if (WindowDataFormatSameGuid(header.guid, kWindowEndGuid))
            return 1;
        if (WindowDataFormatSameGuid(header.guid, kCurrentTrackGuid) && header.length != 4)
            return 0;
        // Compared with what is left instead of adding to at, so a huge length cannot overflow;
        // the cast below then fits too.
        if (header.length > static_cast<unsigned long>(size - at))
            return 0;
        at += static_cast<long>(header.length);
    }
    return 0;
}

/*
 * Walks the events of one track chunk and counts the channel messages of each of the 16 channels,
 * leaving out note-offs. It follows running status, skips sysex and meta data by length, and puts
 * the reader back where it started.
 */
#include "seqeng/files/smf/SmfEventCount.h"

#include <climits>
#include <cstdint>

#include "seqeng/files/smf/SmfByteReader.h"

void CountChunkMessages(CSmfByteReader& in, long long end, int counts[16])
{
    for (int chan = 0; chan < 16; ++chan)
        counts[chan] = 0;
    const long start = in.GetPosition();
    uint8_t running = 0;
    while (in.GetPosition() < end)
    {
        uint32_t delta;
        uint8_t byte;
        if (!in.ReadVarLen(&delta) || !in.ReadByte(&byte))
            break;
        uint32_t length;
        if (byte == 0xF0 || byte == 0xF7)
        {
            if (!in.ReadVarLen(&length) || !in.Skip(length))
                break;
            continue;
        }
        if (byte == 0xFF)
        {
            uint8_t type;
            if (!in.ReadByte(&type) || !in.ReadVarLen(&length) || !in.Skip(length) || type == 0x2F)
                break;
            continue;
        }
        uint8_t first = byte;
        if (byte >= 0x80)
        {
            if (byte >= 0xF0)
                continue; // system bytes without data
            running = byte;
            if (!in.ReadByte(&first))
                break;
            if (first >= 0x80)
                continue; // the reader drops such a message
        }
        // A data byte before any status belongs to no message.
        if (running == 0)
            continue;
        const int status = running & 0xF0;
        uint8_t second = 0;
        // Program change and channel pressure carry one data byte, the others two.
        if (status != 0xC0 && status != 0xD0 && !in.ReadByte(&second))
            break;
        // A note-on with velocity 0 is a release: 90 3C 40 and then 90 3C 00 count as one.
        const bool noteOff = status == 0x80 || (status == 0x90 && (second & 0x7F) == 0);
        int& count = counts[running & 0x0F];
        if (!noteOff && count < INT_MAX)
            ++count;
    }
    // Damaged or short data also ends up here, keeping the counts reached so far.
    in.Seek(start);
}

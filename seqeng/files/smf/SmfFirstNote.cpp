/*
 * Steps through the delta times and events of each track chunk, storing nothing, to find the
 * lowest tick at which a note status turns up. The earliest tick so far is handed to each walk, so
 * a later chunk is left once its clock reaches that tick. The next chunk is found from the
 * header's length, not from where the walk stopped, and the reader goes back to its starting
 * position at the end.
 */
#include "seqeng/files/smf/SmfFirstNote.h"

#include <cstring>

#include "seqeng/files/smf/SmfByteReader.h"

namespace
{
const uint64_t NoNote = UINT64_MAX;

// The first note of one chunk that ends at end, or NoNote; false when the
// bytes cannot be walked.
bool FirstNoteOfChunk(CSmfByteReader& in, long long end, uint64_t before, uint64_t* first)
{
    *first = NoNote;
    uint64_t time = 0;
    uint8_t running = 0;
    while (in.GetPosition() < end)
    {
        uint32_t delta;
        uint8_t byte;
        if (!in.ReadVarLen(&delta) || !in.ReadByte(&byte))
            return false;
        time += delta;
        if (time >= before)
            return true; // no earlier than a note already found
        uint32_t length;
        if (byte == 0xF0 || byte == 0xF7)
        {
            if (!in.ReadVarLen(&length) || !in.Skip(length))
                return false;
            continue;
        }
        if (byte == 0xFF)
        {
            uint8_t type;
            if (!in.ReadByte(&type) || !in.ReadVarLen(&length) || !in.Skip(length))
                return false;
            if (type == 0x2F)
                return true;
            continue;
        }
        // Under running status this byte is already the first data byte; after a status byte the
        // next one is read into its place.
        uint8_t data = byte;
        if (byte >= 0x80)
        {
            if (byte >= 0xF0)
                continue; // system bytes without data
            running = byte;
            if (!in.ReadByte(&data))
                return false;
            if (data >= 0x80)
                continue; // the reader drops such a message
        }
        if (running == 0)
            continue;
        const int status = running & 0xF0;
        if (status == 0x80 || status == 0x90)
        {
            *first = time;
            return true;
        }
        // Program change and channel pressure have one data byte, already taken; the other
        // messages have a second one to pass.
        if (status != 0xC0 && status != 0xD0 && !in.Skip(1))
            return false;
    }
    return true;
}
}

uint64_t FindFirstNoteTime(CSmfByteReader& in, int chunkCount)
{
    const long start = in.GetPosition();
    uint64_t earliest = NoNote;
    for (int chunk = 0; chunk < chunkCount; ++chunk)
    {
        char id[4];
        uint32_t length;
        if (!in.ReadId(id) || !in.ReadBE32(&length))
            break;
        const long long end = static_cast<long long>(in.GetPosition()) + length;
        if (std::memcmp(id, "MTrk", 4) != 0)
        {
            --chunk; // foreign chunks do not count
            if (!in.Skip(length))
                break;
            continue;
        }
        uint64_t first;
        const bool walked = FirstNoteOfChunk(in, end, earliest, &first);
        // A walk that failed or met nothing earlier gives NoNote, which leaves the result as it
        // was.
        if (first < earliest)
            earliest = first;
        if (!walked || end > in.GetEnd() || !in.Seek(static_cast<long>(end)))
            break;
    }
    in.Seek(start);
    return earliest;
}

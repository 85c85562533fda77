/*
 * Consumer side of a ring in which equal indices mean empty, so it holds at most 4095 waiting
 * entries.
 */
#include "seqeng/realtime/core/RecordRingReader.h"

namespace seqcore {

bool TakeRecordEntry(RecordRing& ring, RecordEntry& entry)
{
    const uint16_t write = ring.writeIndex;
    const uint16_t read = ring.readIndex;
    if (write >= kRecordEntries)
        return false;
    if (read >= kRecordEntries) {
        ring.readIndex = write;
        return false;
    }
    if (read == write)
        return false;
    entry = ring.entries[read];
    // Moving the index gives the slot up, hence after the copy; 4095 wraps to 0.
    ring.readIndex = static_cast<uint16_t>((read + 1) % kRecordEntries);
    return true;
}

} // namespace seqcore

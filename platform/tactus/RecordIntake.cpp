/*
 * Filters short MIDI input by kind and channel, and passes entries to the engine through a ring in
 * which this side moves only writeIndex.
 */
#include "platform/tactus/RecordIntake.h"

#include <windows.h>

namespace tactus {

bool RecordsShortInput(uint32_t message, uint16_t eventMask, uint16_t channelMask)
{
    const uint32_t status = message & 0xFF;
    if (status < 0x80 || status >= 0xF0)
        return false;
    // For 0x93 this gives kind 1 and channel 3, so bit 1 of eventMask and bit 3 of channelMask
    // decide.
    const unsigned kind = (status >> 4) - 8;  // 0..6
    const unsigned channel = status & 0x0F;
    return (eventMask >> kind & 1) && (channelMask >> channel & 1);
}

size_t RecordRingRoom(const seqcore::RecordRing& ring)
{
    const unsigned entries = static_cast<unsigned>(seqcore::kRecordEntries);
    const unsigned write = ring.writeIndex;
    const unsigned read = ring.readIndex;
    if (write >= entries || read >= entries)
        return 0;
    // One slot stays unused, so equal indices mean empty; adding entries keeps the unsigned
    // difference from wrapping.
    return (read + entries - write - 1) % entries;
}

bool RecordRingPut(seqcore::RecordRing& ring, int32_t tick, uint32_t data)
{
    if (RecordRingRoom(ring) == 0)
        return false;
    const uint16_t write = ring.writeIndex;
    ring.entries[write].tick = tick;
    ring.entries[write].data = data;
    // The entry is complete before the engine can see it.
    MemoryBarrier();
    ring.writeIndex = static_cast<uint16_t>((write + 1) % seqcore::kRecordEntries);
    return true;
}

} // namespace tactus

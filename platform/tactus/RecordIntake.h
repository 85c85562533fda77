// What the core puts into the record ring: which short input it records,
// and the room the ring has by indices that the engine moves too.
#pragma once

#include "seqeng/realtime/core/SeqCoreLayouts.h"

#include <cstddef>
#include <cstdint>

namespace tactus {

// Whether short input is recorded under the event mask (a bit for each
// channel message kind, note-off first) and the channel mask: only channel
// messages are; data without a status byte and system messages never.
bool RecordsShortInput(uint32_t message, uint16_t eventMask, uint16_t channelMask);

// The entries the ring has room for; an index the ring cannot hold leaves
// none rather than a wrong count.
size_t RecordRingRoom(const seqcore::RecordRing& ring);

// Puts one entry into the ring; false, with nothing written, when the ring
// has no room (what the engine has not taken yet is never overwritten).
bool RecordRingPut(seqcore::RecordRing& ring, int32_t tick, uint32_t data);

} // namespace tactus

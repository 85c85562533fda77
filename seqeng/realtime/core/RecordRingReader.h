// Taking entries out of the record ring that the sequencer core fills. The
// indices are read from memory the core writes, so neither is trusted as
// an index before it is checked.
#pragma once

#include "seqeng/realtime/core/SeqCoreLayouts.h"

namespace seqcore {

// Copies the oldest entry the core wrote and gives its slot back to the
// core; false when there is none. A write index the ring cannot hold
// locates no entry; a read index it cannot hold is moved to the write
// index, passing over what could not be located.
bool TakeRecordEntry(RecordRing& ring, RecordEntry& entry);

} // namespace seqcore

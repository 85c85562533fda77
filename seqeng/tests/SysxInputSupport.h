// Helpers of the tests that inject system-exclusive data at the test input
// port: a message of a given length, and the transport's part of handing
// the record ring's signals to the system-exclusive recorder.
#pragma once

#include "seqeng/realtime/core/SeqCore.h"
#include "seqeng/realtime/core/SeqCoreLayouts.h"
#include "seqeng/realtime/entry/SeqEngine.h"
#include "seqeng/realtime/sysx/SysxRecorder.h"

#include <vector>

namespace sysx_input
{
typedef std::vector<BYTE> Bytes;

// F0, size - 2 data bytes counting up from seed, F7.
inline Bytes Message(size_t size, BYTE seed)
{
    Bytes message(size);
    message.front() = 0xF0;
    for (size_t i = 1; i + 1 < size; ++i)
        message[i] = static_cast<BYTE>((seed + i) & 0x7F);
    message.back() = 0xF7;
    return message;
}

// The open engine's record ring, with everything in it taken as read; null
// when it cannot be mapped.
inline seqcore::RecordRing* MapEmptyRecordRing()
{
    SeqCoreObject* core = SeqGetCore();
    seqcore::RecordRing* ring = static_cast<seqcore::RecordRing*>(
        core->MapPointer(core->GetRecordBuffers(), seqcore::kRecordRingBytes, 0));
    if (ring)
        ring->readIndex = ring->writeIndex;
    return ring;
}

// Reads the ring to its end, handing each signal of waiting system-exclusive
// data to the recorder.
inline void HandRingToRecorder(seqcore::RecordRing* ring)
{
    while (ring->readIndex != ring->writeIndex)
    {
        const seqcore::RecordEntry entry = ring->entries[ring->readIndex];
        if (entry.data & seqcore::kRecordSysxWaiting)
            CSysxRecorder::OnData(entry.tick);
        ring->readIndex = static_cast<uint16_t>((ring->readIndex + 1) % seqcore::kRecordEntries);
    }
}
} // namespace sysx_input

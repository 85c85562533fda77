// Helpers of the event encoding shared by its reading and writing code.
#pragma once

#include <cstdint>

#include "seqeng/files/work/WorkEventCodec.h"

// The 24-bit time (held to 0..16777215 as a stream holds it) and the kind
// byte.
inline void PutEventHead(uint8_t* head, long time, uint8_t kind)
{
    if (time < 0)
        time = 0;
    if (time > CEvent::MaxTime)
        time = CEvent::MaxTime;
    head[0] = static_cast<uint8_t>(time);
    head[1] = static_cast<uint8_t>(time >> 8);
    head[2] = static_cast<uint8_t>(time >> 16);
    head[3] = kind;
}

inline long EventHeadTime(const uint8_t* head)
{
    return static_cast<long>(head[0] | (head[1] << 8) | (static_cast<uint32_t>(head[2]) << 16));
}

// A MIDI message as a packed event; with spelling, notes and key aftertouch
// keep their spelling in bit 7 of their first two data bytes. False for
// kinds that are not MIDI messages or bank references.
bool EncodeMidiEvent(const CEvent& event, long time, bool spelling, uint8_t packed[PackedEventSize]);

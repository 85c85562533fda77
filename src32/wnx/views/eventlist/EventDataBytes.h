// The four data bytes of an event of a kind that holds them inline,
// numbered 4 to 7 as the list's cells and edits name them, read and written
// as stored whatever the kind (the kind's own accessors mask or clear
// bits: the spelling bit of a note's velocity byte, for one).
#pragma once

#include <cstdint>

#include "seqeng/model/events/Event.h"

inline int DataByte(const CEvent& event, int n)
{
    switch (n)
    {
    case 4: return event.GetPatch() & 0xFF;
    case 5: return event.GetBankSelectMethod() & 0xFF;
    case 6: return event.GetDur() & 0xFF;
    default: return event.GetDur() >> 8;
    }
}

inline void SetDataByte(CEvent& event, int n, int value)
{
    const uint8_t byte = static_cast<uint8_t>(value);
    switch (n)
    {
    case 4: event.SetPatch(byte); break;
    case 5: event.SetBankSelectMethod(byte); break;
    case 6: event.SetDur(static_cast<uint16_t>((event.GetDur() & 0xFF00) | byte)); break;
    default: event.SetDur(static_cast<uint16_t>((event.GetDur() & 0x00FF) | (byte << 8))); break;
    }
}

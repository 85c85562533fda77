// The tick times an event can hold (0 through CEvent::MaxTime, 24 bits):
// an edit that would put an event outside them is refused as a whole, with
// a message, instead of letting the time wrap around.
#pragma once

#include "seqeng/model/events/Event.h"

inline bool IsEventTime(long long tick)
{
    return tick >= 0 && tick <= CEvent::MaxTime;
}

// Tells the user that the edit was refused and nothing changed.
void ReportEventTimeOutOfRange();

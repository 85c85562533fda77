// Cooking one play buffer: every event due between the buffer's first and
// end tick, merged from the playing streams in time order, with the tempo
// and meter changes of that window. At one tick the tempo and meter entries
// come first, then the streams in list order, each in its own order.
#pragma once

#include "seqeng/SeqApi.h"
#include "seqeng/realtime/core/SeqCoreLayouts.h"

class CSeq;
class CPlayingList;
class ICookOutput;

struct CookContext
{
    CSeq* song;
    CPlayingList* list;
    SeqCoreObject* core;
    ICookOutput* output;
    // The next tempo and meter map entries to write.
    int* ixTempoMap;
    int* ixMeterMap;
};

// The caller has set the buffer's first tick, end tick and flags and zeroed
// its count; it sets the ready flag afterwards. A window with more entries
// than a buffer holds is ended early at the tick where the buffer filled:
// its end tick becomes that tick (and its loop-end flag is cleared), so the
// next buffer goes on from there and nothing is dropped. A full deferred
// send queue ends the buffer the same way. Returns 1.
SEQENG_API int CookPlayBuffer(const CookContext& context, seqcore::PlayBuffer& buffer);

// The tempo and meter entry words of the map entries in force at tick, and
// the indices one past them.
SEQENG_API uint32_t TempoEntryData(int hundredthsBpm);
SEQENG_API uint32_t MeterEntryData(int beatsPerMeasure, int ticksPerBeat, int ppqDiv24);

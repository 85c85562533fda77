// The work-file records that hold events: the clip records (45 written, 35
// and 48 read alike; 49 with a start time and a clip id that links clips
// sharing their events) and the older version's track event records (2
// packed, 18 encoded).
#pragma once

#include <cstdint>

#include "util/containers/TypedDict.h"

class CStream;
class CStreamPtrSet;
class CTrack;
class CWorkWriter;
struct CWorkLoad;

void ReadClipEventsRecord(CWorkLoad& load);
void ReadLinkedClipRecord(CWorkLoad& load);
void ReadPackedEventsRecord(CWorkLoad& load);
void ReadTrackEventsRecord(CWorkLoad& load);

// Clip ids of record 49 within one save: each event store gets the next
// number when it is first met, so a file's ids do not depend on where the
// stores lie in memory.
class CClipIds
{
public:
    CClipIds() : m_ids(16, 0) {}
    // The id of the stream's store, and whether the store was met before;
    // 0 when memory is short.
    uint32_t IdOf(const CStream* stream, bool* seen);

private:
    CClipIds(const CClipIds&) = delete;
    CClipIds& operator=(const CClipIds&) = delete;

    // A store is the set of the streams that share it.
    CDict<const CStreamPtrSet*, uint32_t> m_ids;
};

// One stream of a track as the current version writes it: nothing for a
// stream without events, record 45 or record 49.
void WriteStreamRecord(CWorkWriter& out, const CTrack* track, const CStream* stream, CClipIds& ids);
// A track's merged events as the older version writes them: record 2 when
// they fit it, else record 18.
void WriteTrackEventsRecord(CWorkWriter& out, const CTrack* track, const CStream* merged);

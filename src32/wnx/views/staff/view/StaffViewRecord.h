// The staff view's saved record (68 + 4n bytes, little-endian): its
// window's placement, the Snap, Fill and Trim options, the display
// resolution, the number of shown tracks, the id of the checked tool button
// (6 Select, 7 Draw, 8 Erase, 9 Scrub, -1 none), then the n shown track
// numbers, top staff first. Songs, layout files and the registry keep it.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <cstdint>
#include <vector>

class CIntToTrackPtrDict;
class CSeq;

#pragma pack(push, 1)
struct StaffViewRecordHead
{
    WINDOWPLACEMENT placement;
    int32_t snapOn;
    int32_t fillRests;
    int32_t trimNotes;
    int32_t resolution;
    int32_t trackCount;
    int32_t toolId;
};
#pragma pack(pop)

static_assert(sizeof(StaffViewRecordHead) == 68, "the staff view's record head is 68 bytes");

enum
{
    StaffToolSelectId = 6,
    StaffToolDrawId = 7,
    StaffToolEraseId = 8,
    StaffToolScrubId = 9,
    StaffNoToolId = -1,
};

struct StaffViewRecord
{
    StaffViewRecordHead head{};
    std::vector<int32_t> tracks;
};

// The record's bytes; the head's track count is set from tracks.
std::vector<uint8_t> EncodeStaffViewRecord(const StaffViewRecord& record);

// Reads a record of exactly length bytes: false when length is not
// 68 + 4n for the head's n. Options come back as 0 or 1, a resolution
// outside 0..3 as 2 (sixteenths), a tool id outside 6..9 as -1.
bool DecodeStaffViewRecord(const uint8_t* bytes, long length, StaffViewRecord* record);

// The stored track numbers that the song holds, in a new dictionary (the
// caller owns it). Numbers the song lacks are skipped: opening a song never
// creates tracks.
CIntToTrackPtrDict* StaffTracksFromRecord(const StaffViewRecord& record, const CSeq* song);

// The parts of a staff view's hint handling that only change numbers: the
// track numbers of the shown staves when tracks are inserted or renumbered,
// and the Draw tool's note length when the song's time base changes.
#pragma once

#include <cstdint>

struct StaffPage;

// Tracks inserted: the low word of value (a signed 16-bit track number) is
// the first moved track, the high word the count; every shown track at or
// above it moves up by the count.
void ShiftStaffTracksForInsert(StaffPage& page, uint32_t value);

// Tracks renumbered: newNumbers holds 256 new numbers indexed by the old.
void RenumberStaffTracks(StaffPage& page, const uint16_t* newNumbers);

// The time base changed: the high word of value is the new ticks per
// quarter, the low word the old. False (nothing to change) when either is
// 0; else *ticks is rescaled, rounded.
bool RescaleForTimebase(uint32_t value, int* ticks);

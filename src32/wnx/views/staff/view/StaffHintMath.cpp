/*
 * Applies track and time base changes to numbers the staff view holds, in place and without
 * drawing.
 */
#include "src32/wnx/views/staff/view/StaffHintMath.h"

#include "src32/wnx/views/staff/engine/StaffPage.h"

void ShiftStaffTracksForInsert(StaffPage& page, uint32_t value)
{
    // For 0x00020003 first is 3 and count 2: track 5 becomes 7, track 2 stays.
    const int first = static_cast<int16_t>(value & 0xFFFF);
    const int count = static_cast<int16_t>(value >> 16);
    for (int i = 0; i < page.trackCount; ++i)
        if (static_cast<int16_t>(page.tracks[i].track) >= first)
            page.tracks[i].track += count;
}

void RenumberStaffTracks(StaffPage& page, const uint16_t* newNumbers)
{
    if (!newNumbers)
        return;
    for (int i = 0; i < page.trackCount; ++i)
    {
        const int old = page.tracks[i].track;
        // Numbers outside the 256-entry table are kept.
        if (old >= 0 && old < 256)
            page.tracks[i].track = newNumbers[old];
    }
}

// The product is formed in 64 bits, and half the divisor is added to round: 8 ticks from 480 to 96
// give (768 + 240) / 480 = 2.
bool RescaleForTimebase(uint32_t value, int* ticks)
{
    const int newPpq = static_cast<int>(value >> 16);
    const int oldPpq = static_cast<int>(value & 0xFFFF);
    // A value without the old time base cannot be scaled from.
    if (oldPpq == 0 || newPpq == 0)
        return false;
    *ticks = static_cast<int>((static_cast<long long>(*ticks) * newPpq + oldPpq / 2) / oldPpq);
    return true;
}

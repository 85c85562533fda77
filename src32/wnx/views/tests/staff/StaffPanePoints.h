// Pane points of a laid-out staff page, for tests that click and drag on
// it: the centre of a note's first head at or after a measure slot, the y of
// a key's step on a staff, and the x of a tick offset in a measure slot (the
// head centre of a note there).
#pragma once

#include <gtest/gtest.h>

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include "src32/wnx/shell/values/PitchNames.h"
#include "src32/wnx/views/staff/engine/StaffHitTest.h"
#include "src32/wnx/views/staff/engine/StaffLayout.h"
#include "src32/wnx/views/staff/engine/StaffPositions.h"

inline POINT StaffPaneHead(const StaffLayoutView& page, CStream* stream, int index, int staff = 0, int slot = 1)
{
    StaffNoteSearch search{};
    search.slot = slot;
    search.staff = staff;
    search.stream = stream;
    search.index = index;
    search.headLeft = -1000000;
    EXPECT_TRUE(FindNoteOnPage(page, search)) << index;
    StaffRect r{};
    NoteHeadRect(page, search.slotX, search.noteCopy, search.slotCopy.length, page.page.staves[staff], &r);
    return {(r.left + r.right) / 2 - page.originX, (r.top + r.bottom) / 2 - page.originY};
}

inline int StaffPaneKeyY(const StaffLayoutView& page, int key, int staff = 0)
{
    return StaffStepY(page.page.staves[staff], NoteToStaffPitch(key, 0, 0) & 0xFF, page.staffSpace()) - page.originY;
}

inline int StaffPaneSlotX(const StaffLayoutView& page, int slot, int ticks)
{
    const MeasureRecord& m = page.page.measures[slot];
    return m.x + (ticks * m.wholeWidth + 2 * page.ppq) / (4 * page.ppq) + page.headWidth() / 2 - page.originX;
}

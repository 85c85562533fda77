// The measure passes that turn the collected notes of one staff in one
// measure slot into notation: quantising with triplets, voices rebuilt and
// ordered, rests filled, notatable lengths with ties, merged rests and
// accidentals.
#pragma once

#include "src32/wnx/views/staff/engine/StaffLayoutView.h"

void RunMeasurePasses(StaffLayoutView& view, int staff, int slot);

void QuantiseVoices(StaffLayoutView& view, int staff, int slot);
void NormaliseVoices(StaffLayoutView& view, int staff, int slot);
void FillRests(StaffLayoutView& view, int staff, int slot);
enum
{
    SplitRests = 0,
    SplitNotes = 1,
};
void SplitNotatable(StaffLayoutView& view, int staff, int slot, int mode);
void OrderVoices(StaffLayoutView& view, int staff, int slot);
void AlignVoices(StaffLayoutView& view, int staff, int slot);
void MarkAccidentals(StaffLayoutView& view, int staff, int slot);

// The first notatable piece of len units at pos in the current beat context.
int NotatableLength(int pos, int len, int beats, bool compound, int unit, bool isNote);

// Sets of track numbers following the song's track insertions and
// renumberings: the selection's scope and whole tracks, and the application's
// selected-track set. Each answers 0 when memory ran out (the set then holds
// what could be added).
#pragma once

#include "util/containers/TypedSet.h"

// Every number >= first grows by count.
int ShiftTrackNumberSet(CSet<int>& set, int first, int count);
// Each number t becomes table[t]; numbers outside 0..255 leave the set.
int RenumberTrackNumberSet(CSet<int>& set, const unsigned short table[256]);

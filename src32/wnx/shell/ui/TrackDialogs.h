// The one-field track dialogs: a track number from a track list, and a set
// of tracks from a multiple-selection list.
#pragma once

#include <windows.h>
#include "util/containers/TypedSet.h"

enum { IdTrackListField = 1045 };

// track in and out: 0..255; refused (0, nothing shown) outside that range.
INT_PTR DoTrackNumberDialog(int* track, HWND owner = nullptr);
// 0 for a null set.
INT_PTR DoTrackSetDialog(CSet<int>* set, HWND owner = nullptr);

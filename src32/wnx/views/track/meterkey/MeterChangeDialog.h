// The "MeterChange" dialog (Meter/Key Signature), Insert > Meter/Key Change,
// and the one way every edit of the meter/key map is made: on a snapshot
// of the map, recorded as one undo step.
#pragma once

#include <functional>

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

class CMeterKey;
class CMeterMap;

// Runs the dialog on change (measure, beats, beat value, key). 1 on OK with
// the four values written back, 0 on Cancel. With insert 0 the measure
// cannot be edited. meterChanged is set when the measure, beats or beat
// value differ from the input; keyChanged when the measure or key differ.
int DoMeterChangeDialog(CMeterKey* change, int insert, int* meterChanged = nullptr, int* keyChanged = nullptr,
                        HWND owner = nullptr);

// Edits a copy of the current song's meter/key map with edit and records it
// as "Change Meter/Key". A failing edit or record shows "Out of memory." and
// changes nothing; a snapshot that cannot be made shows nothing unless
// reportSnapshot is set. True when the song changed.
bool EditMeterMap(const std::function<bool(CMeterMap*)>& edit, bool reportSnapshot);

// Insert > Meter/Key Change (command 354): the change in force at Now, its
// measure unchanged, through the dialog; OK adds it (replacing one at the
// same measure). 1 when the song changed.
int InsertMeterKeyChange();

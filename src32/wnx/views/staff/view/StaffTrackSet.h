// Which tracks a staff view shows and how each becomes staves: a clef chosen
// from the track's notes when it is automatic, a treble/bass pair for a
// track split at a key, one- or five-line percussion staves with a default
// percussion layout, at most 24 staves in all.
#pragma once

#include "seqeng/model/tracks/StaveConfig.h"

class CIntToTrackPtrDict;
class CPercLayout;
class CTrack;
struct StaffPage;

enum
{
    StaffClefAutomatic = CStaveConfig::ClefSplit,
    StaffPercLayoutOneLine = 1,
    StaffPercLayoutFiveLine = 5,
};

// The track's clef and split key, with an automatic clef resolved from the
// track's notes and stored back into the track. *defaultKey (may be null)
// gets the one key of a drum track whose notes all use one key, else stays.
CStaveConfig AutoStaveConfig(CTrack* track, int* defaultKey);

// A new percussion layout for a one-line (kind 1) or five-line (any other
// kind) staff; null when memory is short.
CPercLayout* MakeDefaultPercLayout(int kind);

// Makes sure a track can be shown (its stream exists); false stops the
// building of the staves.
typedef bool (*StaffEnsureTrack)(int number);

// Rebuilds the page's track entries and staff records from the tracks of
// dict (ascending track number = staves from top to bottom). Tracks that
// no longer fit in 24 staves are removed from dict. 0 when ensure refused
// a track (the rest stays in dict), else 1.
int BuildStaffTracks(StaffPage& page, CIntToTrackPtrDict& dict, int middleCStep, StaffEnsureTrack ensure);

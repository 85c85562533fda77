// Translation between a track's MIDI keys and the display notes of its
// percussion layout, copying the binding's head, articulation and circle
// into a note record.
#pragma once

#include <cstdint>

class CTrack;
struct NoteRecord;

enum
{
    PercHeadMask = 0x07,
    PercArticShift = 3,
    PercArticMask = 0x38,
    PercCircled = 0x40,
    PercSoft = 0x80, // velocity below 32: the head is drawn in parentheses
};

// The display note of key in the track's percussion layout (the default
// binding's when the key has none, or when the track has no layout).
int PercDisplayNote(const CTrack* track, int key, NoteRecord* note);
// The n-th key (from 0) bound to a display note.
int PercRealNote(const CTrack* track, int display, int n, NoteRecord* note);

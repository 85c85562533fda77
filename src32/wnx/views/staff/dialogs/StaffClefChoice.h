// The clef choices of the Staff Layout dialog and what each does to a shown
// track: its staff records on the page (a treble/bass pair takes a second
// staff), its stave configuration and its percussion layout.
#pragma once

class CTrack;
struct StaffPage;

enum StaffClefChoice
{
    ClefChoiceTreble = 0,
    ClefChoiceBass = 1,
    ClefChoiceTrebleBass = 2,
    ClefChoiceAlto = 3,
    ClefChoiceTenor = 4,
    ClefChoiceOctaveTreble = 5,
    ClefChoicePercussion = 6,
    ClefChoicePercussionLine = 7,
    ClefChoiceCount = 8,
};

enum StaffClefChoiceResult
{
    ClefChoiceChanged = 0,   // the track and its staves changed
    ClefChoiceUnchanged = 1, // Treble/Bass on a track that is split already
    ClefChoiceNoRoom = 2,    // a second staff would exceed 24 staves
};

// The choice the dialog shows for a track entry of the page.
int ClefChoiceOfEntry(const StaffPage& page, int entry);

// Applies a choice to the track of the page's entry (track may be null:
// then only the page changes).
int SetTrackClefChoice(StaffPage& page, int entry, int choice, CTrack* track, int middleCStep);

// A new split key for an entry that is split already; keys below 2 become
// 1. Returns the key set, or -1 when the entry has no split.
int SetTrackSplitKey(StaffPage& page, int entry, int key, CTrack* track);

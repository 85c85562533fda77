// The chord library: named guitar chord grids in groups, kept as a work
// file "CHORDS.LIW" beside the program. Each group is a track named like
// the group whose one stream holds the group's chords (chord events at
// time 0 with a grid), sorted by name. The library is read on first use
// and written whole after every change. Its edits are not steps of the
// song's undo history: the library is not the song, and an import that is
// cancelled throws the library away.
#pragma once

class CEvent;
class CSeq;
class CStream;
class CTrack;

// Chord names in library order: byte by byte as signed values, with '#'
// as 127 and 'b' as -1, so Db, D, D7, Dm, D#. <0, 0 or >0.
int CompareChordNames(const char* a, const char* b);
// Same number of strings, frets and fingers; fingers above 0 all count as
// one.
bool SameChordGrid(const CEvent& a, const CEvent& b);
// Index of the first chord whose name is not below name.
int FindChordInsertIndex(const CStream* group, const char* name);

// A song read from path: empty when the file does not open. *unreadable
// (may be null) tells whether a file was there but could not be read.
// Null only when no song can be made.
CSeq* LoadChordLibrary(const char* path, bool* unreadable);
// Writes the song whole to path; 1 on success.
int SaveChordLibrary(CSeq* song, const char* path);

// The group of that name (case-insensitive), else null.
CTrack* FindChordGroup(CSeq* library, const char* name);
// A new group at the lowest free track number, with its stream; null when
// memory is short.
CTrack* CreateChordGroup(CSeq* library, const char* name);
// The chords of a group: its stream when it has exactly one, else null.
CStream* ChordGroupStream(CTrack* group);
// Puts a chord with a grid into a group at its sorted place (time 0); a
// chord of the same name and grid is replaced. 1, or 0 when it has no
// grid or memory is short.
int PutChordInGroup(CStream* group, const CEvent& chord);

// The process-wide library and its file.
const char* ChordLibraryPath();
// Tests point the library elsewhere; null goes back to the program's
// folder. The loaded library is discarded.
void SetChordLibraryPath(const char* path);
// The library, read from its file on first use; null when no song can be
// made.
CSeq* GetChordLibrary();
// Writes the library to its file, which it replaces only once written
// whole; a failure shows the box of a save that failed. A file that could
// not be read when the library was loaded is first kept beside it as
// "<file>.bak". 1 on success.
int SaveChordLibraryFile();
// Forgets the library; the next use reads the file again.
void DiscardChordLibrary();

enum ChordImportResult
{
    ChordImportDone = 0,
    ChordImportCancelled = 1, // the library is discarded
    ChordImportFailed = 2,    // the file or memory failed; the library is discarded
    ChordImportUnreadable = 3, // the file is not a library that can be read; the library is unchanged
    ChordImportNotSaved = 4,   // merged, but the library file could not be written (a box said so); the library keeps the chords
};
// Called with the chords handled so far and the total; false cancels.
typedef bool (*ChordImportProgress)(int done, int total, void* context);
// Merges the groups of a library file into the library and saves it.
int ImportChordLibrary(const char* path, ChordImportProgress progress, void* context);

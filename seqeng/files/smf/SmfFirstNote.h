// The time of a MIDI file's first note, found before the file is read: what
// comes before it in any chunk sets the song up, what comes after it is
// music that keeps its time.
#pragma once

#include <cstdint>

class CSmfByteReader;

// Looks through the next chunkCount track chunks from the reader's position
// (just after the header) for the earliest note-on or note-off, in file
// ticks; each chunk is read only up to its first note. The reader's position
// is unchanged afterwards. A file without notes, or one too damaged to walk,
// gives UINT64_MAX for what it does not show.
uint64_t FindFirstNoteTime(CSmfByteReader& in, int chunkCount);

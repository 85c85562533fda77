// The channel table's split of a recorded MIDI take: each event goes to a
// new stream in the track that the song's channel table names for its
// channel; the tracks are made where missing.
#pragma once

class CStream;
class CStreamPtrList;

// Moves take's events into new streams, which are appended to list. True
// when every event moved: the take is then destroyed. When a track, stream
// or insertion fails, "Out of memory." is shown, the events moved so far
// stay in their new streams and the take keeps the rest (false), so no
// recorded event is lost.
bool SplitTakeByChannel(CStream* take, CStreamPtrList& list);

// While n >= 0, the split's insertion fails after n events; for the tests
// of what the split does then. -1 (the default) switches it off.
void SetSplitInsertFailureAfter(int n);

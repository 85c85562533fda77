// How many events a chunk is about to give each channel, counted before the
// chunk is read, so that the streams it fills can make room for them at once.
#pragma once

class CSmfByteReader;

// Counts the channel messages, by channel, of the chunk that runs from the
// reader's position to end; a note-off ends its note and counts nothing, as
// do meta events and system-exclusive data. The walk stops at the chunk's
// end-of-track event, at end, or where the bytes cannot be walked (a count,
// not a check: the reading proper judges the bytes). The reader's position is
// unchanged afterwards.
void CountChunkMessages(CSmfByteReader& in, long long end, int counts[16]);

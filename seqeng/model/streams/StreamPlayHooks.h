// What the song model tells the transport about a stream of the play song.
// The transport defines it; a build without a transport answers it with
// nothing.
#pragma once

class CStream;

// Before the stream is freed: it leaves the transport's playing list, under
// the list's lock, when its song is the play song.
void StreamLeavesPlaySong(CStream* stream);

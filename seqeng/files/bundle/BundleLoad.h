// Reading a bundle: its wave data is prepared in the audio engine's data
// folder and the song is loaded from its "wrk4" chunk. The main program and
// the playlist program both read bundles through it.
#pragma once

#include "seqeng/SeqApi.h"

class CSeq;

// Reads the bundle at path into the empty song. False when the file is no
// bundle or cannot be read; AudGetLastError tells about the audio.
SEQENG_API bool LoadBundle(CSeq* song, const char* path);

// Bundles: one file that carries a song and all the audio it uses, so that
// it can be moved to another machine. Writing compacts the song's audio into
// the bundle's wave data (the clips point at the bundle while the song is
// saved into its "wrk4" chunk, then go back to their own files); reading
// prepares the bundle's wave data in the data folder and loads the song.
//
// The questions and messages of File Save As and Extract are the callers';
// these steps tell them which case came up.
#pragma once

// Reading a bundle is the engine library's (LoadBundle).
#include "seqeng/files/bundle/BundleLoad.h"
#include "util/files/ReplacingSave.h"

class CSeq;

enum BundleWriteResult
{
  BundleWritten,
  BundleNotStarted,    // the compactor could not start ("Out of memory.")
  BundleAudioFailed,   // writing the audio failed (the disk may be full)
  BundleAudioCancelled,
  BundleSongFailed     // the song image, its chunk or giving back the clips failed
};

// Writes song and its audio as a bundle at path. The song's file type
// becomes the work file's (it stays so). The bundle is written whole beside
// a file already at path and replaces it only then; *oldFile (when given)
// tells what a failure left of such a file. A file that clips still read
// from is never replaced (BundleNotStarted). Where the bundle could only be
// written over the file in place and the user declined, nothing is written
// (BundleAudioCancelled).
BundleWriteResult WriteBundleSong(CSeq* song, const char* path, CReplacingSave::OldFile* oldFile = nullptr);


// Gives every audio clip of song to the compactor, which must be started,
// and closes it: false when the compactor failed or was cancelled.
bool CompactSongAudio(CSeq* song);

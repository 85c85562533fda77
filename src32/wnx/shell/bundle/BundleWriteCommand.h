// Writing a bundle as File Save As and Extract run it: the question that
// saves a changed song first, the compaction of its audio into the bundle,
// the song's chunk, and the messages of the cases that fail.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#  define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <string>

#include "util/files/ReplacingSave.h"

class CSeq;

// What writing a bundle needs of the program around it.
class IBundleWriteHost
{
public:
  // The current song has changes not yet saved.
  virtual bool CurrentSongChanged() = 0;
  virtual std::string CurrentSongTitle() = 0;
  // File Save of the current song; false when it was not saved.
  virtual bool SaveCurrentSong() = 0;
  // The owner and the caption of the boxes.
  virtual HWND BoxOwner() = 0;
  virtual std::string BoxCaption() = 0;

protected:
  ~IBundleWriteHost() = default;
};

// The program's texts of the bundle command.
extern const char kBundleMustSaveText[];    // "%s must be saved before ..."
extern const char kBundleOutOfMemoryText[]; // "Out of memory."
extern const char kBundleDiskFullText[];    // "Unable to write output file. ..."
extern const char kBundleMissingAudioText[]; // "These audio files ... could not be found ..."

// What writing a bundle came to.
enum BundleCommandResult
{
  BundleCommandWritten,  // the bundle is at path
  BundleCommandDeclined, // nothing written, and nothing more to say: the user
                         // said no or cancelled, or the save of the changed
                         // song asked for first did not happen
  BundleCommandFailed    // nothing written, or a bundle cut short: a failure
};

// Writes song with its audio as a bundle at path. Declined when the user
// declines to save the changed song first or that save does not happen, when
// he declines to write silence for the song's missing audio files, or when
// he cancels the audio writing: nothing is written then, and a save that
// asked for the bundle has not saved the song. Failed after a failure,
// which the boxes above report for the compactor's start and the audio;
// the song's chunk failing is left to the caller to report. A file already
// at path is replaced only by a whole bundle: *oldFile (when given) tells
// what a failure left of it.
BundleCommandResult WriteBundle(CSeq* song, const char* path, IBundleWriteHost& host, CReplacingSave::OldFile* oldFile = nullptr);

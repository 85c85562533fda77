// CAudDataCompactor: copies exactly the samples that a song's clips use into
// one new wave file and points the clips at it.
//
// Clips usually use parts of their files, and many clips share files. Every
// clip given to Write adds the stretch of each of its regions to its file's
// used-range set; Close writes the used ranges one after another into the
// new file (the files in the order of the live reference list, each file's
// ranges in ascending order) and moves every region onto the new file.
//
// Two uses: a compaction into a new temporary file of the data folder
// (CreateFileA), and the wave data of a bundle (CreateBundle), where the
// clips point at the bundle only until EndBundle puts them back. Regions
// whose files are missing have nothing to copy: a compaction leaves them
// linked to their files, a bundle holds silence in their place.
//
// One operation at a time, on the thread that owns the song, with the
// transport stopped. Results are 1 for success and 0 for failure, the cause
// in theAudHR.
#pragma once

#include "audio/engine/AudApi.h"

class CAudEvent;

class VLWAUD_API CAudDataCompactor
{
public:
  // Starts a compaction into a new "WRK" file of the data folder; with
  // includeExternal the ranges of external files are copied as well. 0
  // while busy, without a free name, or when a live reference already
  // names the target.
  static int CreateFileA(int includeExternal);
  // Starts a bundle's wave data at path (external files included). 0 while
  // busy or when a live reference already names path.
  static int CreateBundle(const char* path);
  // Adds the clip's body (once however often given). 0 when idle or when
  // the copy a bundle keeps of the body cannot be made.
  static int Write(const CAudEvent* clip);
  // Writes the new file and moves the clips onto it. On failure the clips
  // keep their files and the partly written file is deleted.
  static int Close();
  // Ends the operation without writing anything.
  static void Abort();
  // After a bundle was closed (and the song saved into it): every body
  // takes back the regions it had, on its earlier files. 0 when the last
  // operation was not a bundle.
  static int EndBundle();

  // Whether an operation is started and not yet closed.
  static int IsBusy();

  // The operation's state is the library's own (AudDataCompactor.cpp).
  CAudDataCompactor() = delete;
};

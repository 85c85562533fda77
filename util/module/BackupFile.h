// Numbered backup copies: song.wrk is copied to song.001, song.002, ...
#pragma once

#include "util/UtilApi.h"

// Copies the file to the same name with the next free number as its
// extension ("%03d": one above the highest number among the extensions of
// the files of that name), never overwriting. 0 when no file matched, the
// path is too long for the 260-character name buffers, or the copy failed.
VLWUTIL_API BOOL BackupFile(const char* path);

// The container of a bundle: a RIFF "WAVE" form with the song's audio,
// followed at the top level by a chunk "wrk4" that holds the song as a
// work-file image. These two steps add the chunk to a written wave file and
// read it back, through the multimedia file functions. They live in the
// engine library, so that every program that plays bundles shares them.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#  define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include "seqeng/SeqApi.h"

// Appends a chunk "wrk4" holding length bytes of image after the RIFF
// "WAVE" form of path (a pad byte follows an odd length). False when the
// file has no such form or a step fails.
SEQENG_API bool AppendWrk4Chunk(const char* path, const void* image, long length);

// Reads the "wrk4" chunk that follows the RIFF "WAVE" form of path (other
// top-level chunks on the way are skipped) into a new moveable, zero-filled
// global block, returned locked with its size. False, with *block null and
// *length 0, when the file is no bundle or the chunk cannot be read whole.
SEQENG_API bool ReadWrk4Chunk(const char* path, HGLOBAL* block, long* length);

// Paths beside a module and joined paths: how every deliverable finds its INI
// files, the audio driver library, companion programs and pictures.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include "util/UtilApi.h"

// fileName in the folder of module, into buffer of size characters. Without
// a fileName the folder alone, without a trailing '\' except for a drive
// root (X:\). 0 when the result does not fit (buffer then holds the module
// path, cut to fit).
VLWUTIL_API BOOL MakeExePathName(HINSTANCE module, char* buffer, int size, const char* fileName);

// folder, a '\' (unless folder ends with one), name, and the extension with a
// '.' before it (unless it begins with one; none for a null or empty
// extension). 0 when size does not hold folder, '\', name, '.', extension and
// the terminator, or when folder or name is missing.
VLWUTIL_API BOOL MakePath(char* buffer, int size, const char* folder, const char* name,
                          const char* extension);

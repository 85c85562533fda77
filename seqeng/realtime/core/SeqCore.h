// The sequencer core the engine library chose and bound when it loaded.
#pragma once

#include "seqeng/SeqApi.h"
#include "seqeng/realtime/core/SeqCoreObject.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

// The bound core object; null when none is bound.
SEQENG_API SeqCoreObject* SeqGetCore();

// The library of the core to load: a name without a folder, or with folders
// that start nowhere in particular, is taken below engineFolder only (never
// below the current folder or from the search path); a path from a root or
// a drive's root is used as given. 0 when the result does not fit, name is
// empty, or it lies below a drive's current folder ("C:x.dll").
SEQENG_API BOOL SeqResolveCorePath(const char* engineFolder, const char* name, char* buffer, int size);

// Process attach: reads "Core" (the platform's default core when missing),
// loads it and takes its object. 0 when the library, its export or its
// object is missing.
BOOL SeqBindCore(HINSTANCE engineModule);
// Process detach.
void SeqUnbindCore();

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

// The library of the core to load: a name without a folder is taken from
// engineFolder only (never from the current folder or the search path); a
// path is used as given. 0 when the result does not fit or name is empty.
SEQENG_API BOOL SeqResolveCorePath(const char* engineFolder, const char* name, char* buffer, int size);

// Process attach: reads "Core" (the platform's default core when missing),
// loads it and takes its object. 0 when the library, its export or its
// object is missing.
BOOL SeqBindCore(HINSTANCE engineModule);
// Process detach.
void SeqUnbindCore();

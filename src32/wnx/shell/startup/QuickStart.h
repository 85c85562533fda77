// Quick Start: four picture buttons (open a song, create one, learn, find
// out more) offered after start-up while "ShowQuickStart" is on.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

// Runs the dialog when force is 1 or "ShowQuickStart" is nonzero; the
// dialog's result, or 0 when it was not shown.
INT_PTR OpenQuickStart(int force);

// "SemiStatic": the time readout, a static-like control that never erases
// its background, asks its parent for colours and draws its frame itself.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

bool RegisterSemiStatic(HINSTANCE instance);

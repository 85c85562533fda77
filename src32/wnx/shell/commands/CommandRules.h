// The enabling rules the command groups share.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

int EnabledAlways(UINT id);
// The transport is stopped.
int EnabledWhenStopped(UINT id);
int EnabledNever(UINT id);

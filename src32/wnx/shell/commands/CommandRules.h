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
// The work of the command belongs to a part of the program not built yet:
// grey, like a command that may not run now.
int NotAvailableYet(UINT id);

// The About box: the program's name, version and rights, its logo, and a
// credits show behind its icon.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

INT_PTR ShowAboutBox(HWND owner);

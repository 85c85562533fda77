// The driver library's module instance, kept by its entry function, and the
// ids of its strings.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#  define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#define IDS_MM_LEFT 1
#define IDS_MM_RIGHT 2
#define IDS_MM_MONO 6
#define IDS_MM_TAKE 119

HINSTANCE MMGetInstance();

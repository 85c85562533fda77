// The engine library's module instance, kept by its entry function.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#  define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include "audio/engine/AudApi.h"

// The module of VLWAUD.DLL (its resources and its folder).
VLWAUD_API HINSTANCE AudGetInstance();

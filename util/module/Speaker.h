// Beep: a tone on the PC speaker.
//
// kernel32 has a C function Beep(frequency, duration); this one takes one
// unsigned short and has C++ linkage (extern "C++" keeps it so even inside
// an extern "C" block), so both are overloads of one name: Beep(440) calls
// this one, Beep(440, 100) the platform's.
#pragma once

#include "util/UtilApi.h"

// Starts a tone of frequency Hz, or stops it for 0. The speaker's timer
// ports can only be reached directly on the Windows 95 family; on the NT
// family (and everywhere else) this does nothing.
extern "C++" VLWUTIL_API void Beep(unsigned short frequency);

// The chord properties dialog that the staff view provides: nonzero on OK
// with the Chord event changed, 0 on Cancel with it unchanged.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

class CEvent;
class CTrack;

int DoChordDialog(HWND parent, CEvent* chord, CTrack* track);

// The name of an audio command that only the audio view's context menu
// carries.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

// The cleaned text of the item with this id in the audio context menu, in
// a static buffer of 64 characters; "" when the menu has no such item.
const char* GetAudioMenuItemText(UINT id);

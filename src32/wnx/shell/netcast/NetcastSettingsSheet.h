// The two-page "RealAudio Settings" sheet of an export: the clip's texts
// and encoder options, and the formats to produce.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

class NetcastEncoder;

// Edits the encoder's choices; the PropertySheet result, 1 for OK.
INT_PTR RunNetcastSettingsSheet(NetcastEncoder& encoder);

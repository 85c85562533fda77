#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

// The "TrackParams" dialog: one track's name, source, port, channel, bank,
// patch, volume and pan, sent to the output port as they change.

enum TrackParamsField { kTrackParamsName, kTrackParamsSource, kTrackParamsPort, kTrackParamsChannel, kTrackParamsBank, kTrackParamsPatch, kTrackParamsVolume, kTrackParamsPan };
int DoTrackParamsDialog(HWND owner, int track, TrackParamsField focus);  // IDOK or IDCANCEL

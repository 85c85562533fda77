// The "IMPORTWAVE" panel below the open dialog of the wave import: the
// selected file's format tag, attributes and length, the Stereo Split box
// and a Play button that previews the file through MCI ("waveaudio",
// alias "wave").
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

// The hook procedure of the panel (OFN_ENABLEHOOK with the template).
UINT_PTR CALLBACK ImportWavePanelHook(HWND panel, UINT message, WPARAM wParam, LPARAM lParam);

// Whether the panel is playing the selected file.
bool IsWavePreviewPlaying();

// What the driver's settings dialogs work on: the driver's settings, the
// engine's own settings, the wave device and its core (either may be
// missing when the driver made none), and the library's resources.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#  define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <string>

class CAudConfig;
class CMMConfig;
class CMMWaveDev;
class IProfilerClock;
class IWaveCore;

struct MMDialogContext
{
  HINSTANCE module = nullptr;
  CMMConfig* config = nullptr;
  CAudConfig* engine = nullptr;
  CMMWaveDev* device = nullptr;     // null: no wave device object
  IWaveCore* core = nullptr;        // null: the profiler cannot run
  IProfilerClock* clock = nullptr;  // the profiler's; null for the system's
  char helpFile[MAX_PATH] = "";     // the library's path ending in ".HLP"
};

// A string of the driver library; empty when it has none of that id.
std::string MMLoadText(HINSTANCE module, UINT id);

// The help file beside the driver library: its path with ".HLP".
void MMHelpFileName(HINSTANCE module, char* buffer, int size);

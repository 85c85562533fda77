// CClipExport: writes a clip's audio out as a wave file. A clip that holds
// only silence has no format of its own and is written as 16-bit mono PCM
// at the transport's rate.
//
// Results are 1 for success and 0 for failure with the cause in theAudHR;
// a failure part way leaves the partly written file.
#pragma once

#include "audio/engine/AudApi.h"

class CAudEvent;

class VLWAUD_API CClipExport
{
public:
  // Through the driver's file system (as a file reference marked external,
  // so the engine never deletes it).
  static int ExportNative(const CAudEvent* clip, const char* path);
  // As a RIFF wave file: through the driver when its files are RIFF wave
  // files, else with the engine's own wave-file writer.
  static int ExportRiffWave(const CAudEvent* clip, const char* path);
};

// CClipStretch: changes the speed or pitch of part of a clip through the
// outside time-stretch server, and analyses a clip's pitch with it. Without
// the server both fail (0).
//
// Stretched audio is appended to a batch file, a new wave file in the
// driver's data folder that the clips' new regions refer to; a
// BeginPolyStretch / EndPolyStretch bracket lets several stretches share one
// file. The batch is process-wide and not guarded: one thread at a time.
//
// Results are 1 for success and 0 for failure with the cause in theAudHR.
#pragma once

#include "audio/engine/AudApi.h"

class CAudEvent;
class CFileRef;
struct IPitchAdviseSink;
struct IUnknown;
struct IVariTimeStretch;

class VLWAUD_API CClipStretch
{
public:
  // Material types with a meaning of their own here.
  enum { MaterialVocal = 12, MaterialUnstretchable = 13 };
  // Samples read, processed and written per step.
  static constexpr long BlockSamples = 32768;

  static int BeginPolyStretch();
  // At the last end the batch file is completed and reopened for reading
  // (or, when nothing was written, dropped).
  static int EndPolyStretch();

  // Replaces [from, to) of clip with its version stretched by timeRatio and
  // pitched by pitchRatio. material: a material type (modulo 14; 0 = the
  // clip's own); link is handed to the server as it is.
  static int Stretch(CAudEvent* clip, long from, long to, double timeRatio, double pitchRatio,
                     int material, IVariTimeStretch* link);
  // Runs the server's pitch analysis over [from, to); results reach sink
  // only. a and b are passed to the server as they are.
  static int PitchDetect(const CAudEvent* clip, long from, long to, double a, double b,
                         IPitchAdviseSink* sink, int material);

  // Uses server (answering IVariTimeStretch and its processing interface)
  // instead of the one AudOpen created; null returns to that one. For a
  // replacement server, and for tests. No reference is kept.
  static void SetServer(IUnknown* server);

  // The batch in progress (for tests and diagnostics): nesting depth and
  // its file, null outside a batch.
  static int GetBatchDepth();
  static CFileRef* GetBatchFile();
};

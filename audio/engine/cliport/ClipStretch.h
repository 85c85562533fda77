// CClipStretch: the state behind the clips' time stretching and pitch
// detection (CAudEvent::Stretch, PitchDetect and the BeginPolyStretch /
// EndPolyStretch bracket, defined in ClipStretch.cpp): the outside
// time-stretch server they use and the batch file stretched audio is
// appended to, a new wave file in the driver's data folder that the clips'
// new regions refer to. The batch is process-wide and not guarded: one
// thread at a time.
#pragma once

#include "audio/engine/AudApi.h"

class CFileRef;
struct IUnknown;

class VLWAUD_API CClipStretch
{
public:
  // Material types with a meaning of their own here.
  enum { MaterialVocal = 12, MaterialUnstretchable = 13 };
  // Samples read, processed and written per step.
  static constexpr long BlockSamples = 32768;

  // Uses server (answering IVariTimeStretch and its processing interface)
  // instead of the one AudOpen created; null returns to that one. For a
  // replacement server, and for tests. No reference is kept.
  static void SetServer(IUnknown* server);

  // The batch in progress (for tests and diagnostics): nesting depth and
  // its file, null outside a batch.
  static int GetBatchDepth();
  static CFileRef* GetBatchFile();
};

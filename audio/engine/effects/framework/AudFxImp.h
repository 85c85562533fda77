// CAudFxImp: the worker of an offline effect. The framework asks it what it
// needs (in place, backward, analysis only, memos) and hands it the pieces
// of audio; most effects also have a parameter-only "key" class that the
// worker derives from, which memos keep.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#  define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#include <mmsystem.h>
#include <mmreg.h>

#include "audio/engine/AudApi.h"

class CAudEvent;
struct CFxCtx;

// Effect kinds; memos are ordered by kind.
enum AudFxKind
{
  AudFxKindFade = 1,
  AudFxKindNormalize = 2,
  AudFxKindReverse = 3,
  AudFxKindEqualizer = 4,
  AudFxKindGate = 5,
  AudFxKindPulse = 6
};

class VLWAUD_API CAudFxImp
{
public:
  // Destroys the object; frees it when bit 0 of flags is set.
  virtual void Delete(int flags);
  virtual int GetKind() = 0;
  // PCM, one channel, 16 bits.
  virtual int IsFormatSupported(const WAVEFORMATEX* format);
  // A new parameter-only object for a memo (null when out of memory).
  virtual CAudFxImp* CloneParams();
  virtual int CanMemo();
  virtual int KeepsSilence();
  virtual int ReadsBackward();
  virtual long GetOutputLength(long n);
  virtual int IsInPlace();
  virtual int IsAnalysisOnly();
  virtual int IsSameParams(CAudFxImp* other);
  // Before each clip in per-clip mode; from and to are offsets in the clip.
  virtual int BeginClip(long clipStart, CAudEvent* clip, long from, long to);
  // Processes the piece in the input block.
  virtual int Process(CFxCtx* ctx);

  static void* operator new(size_t bytes) noexcept;
  static void operator delete(void* block) noexcept;

protected:
  CAudFxImp() = default;
  virtual ~CAudFxImp() = default;
};

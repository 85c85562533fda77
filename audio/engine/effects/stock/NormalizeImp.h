// The normalize worker and its key (no parameters).
#pragma once

#include "audio/engine/effects/framework/AudFxImp.h"

class CAudFxNormalizeKey : public CAudFxImp
{
public:
  int GetKind() override { return AudFxKindNormalize; }
  CAudFxImp* CloneParams() override { return new CAudFxNormalizeKey; }
  // Not remembered: the gain follows the peak of each run's whole range,
  // which differs from run to run over the same source audio.
  int CanMemo() override { return 0; }
  int IsInPlace() override { return 1; }
};

class CAudFxNormalizeImp : public CAudFxNormalizeKey
{
public:
  // Measures the clip's peak over from..to.
  int BeginClip(long clipStart, CAudEvent* clip, long from, long to) override;
  // Scales the piece so that the peak becomes 32767.
  int Process(CFxCtx* ctx) override;

private:
  long m_lPeak = 0;
};

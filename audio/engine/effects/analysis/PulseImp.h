// The pulse finder's worker and its key (the two parameters).
#pragma once

#include "audio/engine/effects/analysis/AudFxAnalysis.h"
#include "audio/engine/effects/framework/AudFxImp.h"

class CAudFxFindPulseKey : public CAudFxImp
{
public:
  explicit CAudFxFindPulseKey(const AudPulseParams& params) : m_params(params) {}
  int GetKind() override { return AudFxKindPulse; }
  CAudFxImp* CloneParams() override { return new CAudFxFindPulseKey(m_params); }
  int CanMemo() override { return 0; }
  int IsAnalysisOnly() override { return 1; }
  int IsSameParams(CAudFxImp* other) override;

protected:
  AudPulseParams m_params;
};

class CAudFxFindPulseImp : public CAudFxFindPulseKey
{
public:
  explicit CAudFxFindPulseImp(const AudPulseParams& params);
  int BeginClip(long clipStart, CAudEvent* clip, long from, long to) override;
  // Compares the peaks of blocks of a hundredth of a second.
  int Process(CFxCtx* ctx) override;
  const CAudLongArray& GetPoints() const { return m_points; }

private:
  void Reset(long position);

  CAudLongArray m_points;
  long m_minDistance;  // samples
  long m_block;        // samples
  long m_prevPeak;
  long m_lastPulse;
};

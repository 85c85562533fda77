// The gate worker and its key (the six parameters).
#pragma once

#include "audio/engine/effects/analysis/AudFxAnalysis.h"
#include "audio/engine/effects/analysis/GateDetector.h"
#include "audio/engine/effects/framework/AudFxImp.h"

class CAudFxGateKey : public CAudFxImp
{
public:
  explicit CAudFxGateKey(const AudGateParams& params) : m_params(params) {}
  int GetKind() override { return AudFxKindGate; }
  CAudFxImp* CloneParams() override { return new CAudFxGateKey(m_params); }
  int CanMemo() override { return 0; }
  int IsAnalysisOnly() override { return 1; }
  int IsSameParams(CAudFxImp* other) override;

protected:
  AudGateParams m_params;
};

class CAudFxGateImp : public CAudFxGateKey
{
public:
  explicit CAudFxGateImp(const AudGateParams& params);
  ~CAudFxGateImp() override;
  int BeginClip(long clipStart, CAudEvent* clip, long from, long to) override;
  int Process(CFxCtx* ctx) override;
  const CAudLongArray& GetPoints() const { return m_points; }

private:
  void Reset(long position);
  void OnTransition(long t, bool open);

  CGateDetector m_detector;
  CAudLongArray m_points;
  long m_attack;       // samples
  long m_hold;         // samples
  long m_openedAt;
  long m_closedAt;
  long m_openUntil;    // earliest start of a closed stretch
  bool m_open;
  bool m_provisional;  // the last pair runs to the end of the last piece
  bool m_ready;        // the detector could be made
};

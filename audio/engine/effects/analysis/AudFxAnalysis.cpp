// The analysis effects' constructors, results and stock parameters.
#include "audio/engine/effects/analysis/AudFxAnalysis.h"

#include "audio/engine/effects/analysis/GateImp.h"
#include "audio/engine/effects/analysis/PulseImp.h"

namespace {

// Equal open and close levels leave the detector no hysteresis: one mean of 10000 over 10 ms
// decides both ways.
const AudGateParams kStockGate = {10000, 10000, 0, 0, 0, 10};
const AudPulseParams kStockPulse = {8192, 120};
// What an effect without a worker reports.
const CAudLongArray& NoPoints()
{
  // Static, since callers get a reference that must outlive the call.
  static const CAudLongArray none;
  return none;
}

} // namespace

const AudGateParams& AudGetStockGate(int)
{
  return kStockGate;
}

const AudPulseParams& AudGetStockPulse(int)
{
  return kStockPulse;
}

CAudFxGate::CAudFxGate(const AudGateParams& params)
{
  m_pImp = new CAudFxGateImp(params);
}

const CAudLongArray& CAudFxGate::GetTransitionPoints() const
{
  // The cast holds because the constructor put this very worker class in m_pImp; the reference
  // returned points into that worker.
  return m_pImp ? static_cast<CAudFxGateImp*>(m_pImp)->GetPoints() : NoPoints();
}

CAudFxFindPulse::CAudFxFindPulse(const AudPulseParams& params)
{
  m_pImp = new CAudFxFindPulseImp(params);
}

const CAudLongArray& CAudFxFindPulse::GetPulsePoints() const
{
  // Same rule as for the gate: the list belongs to the worker.
  return m_pImp ? static_cast<CAudFxFindPulseImp*>(m_pImp)->GetPoints() : NoPoints();
}

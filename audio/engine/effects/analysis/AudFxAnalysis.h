// The analysis-only effects: the gate finds the stretches where the audio
// stays below a level, the pulse finder finds sharp rises of level. Both
// read through the effect framework, change nothing, and keep their
// results (pairs of longs) across runs of the same object.
#pragma once

#include "audio/engine/AudApi.h"
#include "audio/engine/effects/framework/AudFx.h"
#include "audio/engine/settings/AudLongArray.h"

struct AudGateParams
{
  long openLevel;     // sample value the window's mean must reach to open
  long closeLevel;    // while open, below it the gate starts closing
  long attackMs;      // an opening is placed this much earlier
  long holdMs;        // a closed stretch starts no earlier after an opening
  long releaseMs;     // time below the close level before closing
  long granularityMs; // length of the averaging window
};

struct AudPulseParams
{
  long triggerLevel;  // rise of a block's peak over the previous block's
  long minLengthMs;   // least distance from the previous rise
};

// The same record for every type (C++ functions: they return references).
VLWAUD_API const AudGateParams& AudGetStockGate(int type);
VLWAUD_API const AudPulseParams& AudGetStockPulse(int type);

// Each gate has a level detector of its own: gates may live side by side.
class VLWAUD_API CAudFxGate : public CAudFx
{
public:
  explicit CAudFxGate(const AudGateParams& params);
  ~CAudFxGate() override = default;
  // Pairs (from, to): the stretches [from, to) where the gate is closed, as
  // times of the run's time line.
  const CAudLongArray& GetTransitionPoints() const;
};

class VLWAUD_API CAudFxFindPulse : public CAudFx
{
public:
  explicit CAudFxFindPulse(const AudPulseParams& params);
  ~CAudFxFindPulse() override = default;
  // Pairs (position, rise).
  const CAudLongArray& GetPulsePoints() const;
};

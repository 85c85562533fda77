// The effects that change audio: gain envelopes (volume changes and fades),
// normalize, reverse and the equalizer cascade.
#pragma once

#include "audio/engine/AudApi.h"
#include "audio/engine/effects/filters/AudEqParams.h"
#include "audio/engine/effects/framework/AudFx.h"

// One envelope segment: the gain goes from startLevel / scale to endLevel /
// scale over a share of the range proportional to weight. A segment of
// weight 0 ends an envelope.
struct AudFadeParams
{
  long weight;
  long startLevel;
  long endLevel;
  long scale;
};

enum AudFadeType
{
  AudFadeLouder = 0,
  AudFadeSofter = 1,
  AudFadeLinearIn = 2,
  AudFadeLinearOut = 3,
  AudFadeExpIn = 4,
  AudFadeExpOut = 5,
  AudFadeFastIn = 6,
  AudFadeFastOut = 7
};

extern "C" {
// The built-in envelope of type; null for any other value.
VLWAUD_API const AudFadeParams* AudGetStockFade(int type);
}

class VLWAUD_API CAudFxFade : public CAudFx
{
public:
  explicit CAudFxFade(const AudFadeParams* segments);
  ~CAudFxFade() override = default;
};

class VLWAUD_API CAudFxNormalize : public CAudFx
{
public:
  CAudFxNormalize();
  ~CAudFxNormalize() override = default;
};

class VLWAUD_API CAudFxReverse : public CAudFx
{
public:
  CAudFxReverse();
  ~CAudFxReverse() override = default;
};

// bands ends with a band of family 0.
class VLWAUD_API CAudFxEq : public CAudFx
{
public:
  explicit CAudFxEq(const AudEqParams* bands);
  ~CAudFxEq() override = default;
};

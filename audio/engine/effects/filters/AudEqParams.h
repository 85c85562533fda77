// One filter band as the equalizer and the filter module describe it, and
// one designed second-order section in 16.16 fixed point.
#pragma once

#include <cstdint>

// Filter families of a band. Any family other than these (but 0, which ends
// an equalizer's band list) designs a Chebyshev filter with 0.5 dB ripple.
enum AudEqFamily
{
  AudEqFamilyEnd = 0,
  AudEqFamilyButterworth = 1,
  AudEqFamilyChebyshev = 2,
  AudEqFamilyResonator = 3
};

enum AudEqBandType
{
  AudEqHighPass = 0,
  AudEqLowPass = 1,
  AudEqBandPass = 2,
  AudEqBandStop = 3
};

struct AudEqParams
{
  long family;
  long bandType;
  long frequency1;    // Hz (unsigned); the cutoff of low- and high-pass bands
  long frequency2;    // Hz (unsigned); with frequency1 the edges of a band
  long sections;      // prototype order / 2
  long passGainDb;    // gain in the pass band
  long stopGainDb;    // floor of the stop band
};

// One section: w = x + a1 w1 + a2 w2, y = w + b1 w1 + b2 w2, out = y * gain.
// All but the states are 16.16 fixed point; the states are in sample units.
struct IIR
{
  int32_t a1;
  int32_t a2;
  int32_t b1;
  int32_t b2;
  int32_t gain;
  int32_t w1;
  int32_t w2;
};

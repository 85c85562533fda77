// CFilterFactory: designs one filter band (AudEqParams) as a cascade of
// second-order sections in 16.16 fixed point, to be run by FilterIIR.
//
// Butterworth and Chebyshev (0.5 dB ripple) bands start from an analog
// low-pass prototype whose optional zeros lift the stop band to a finite
// floor; high-pass and band-stop invert it; the bilinear transform
// (low/high-pass) or the low-pass to band-pass mapping (band-pass/stop)
// takes it to the z-plane; the roots are paired into sections, each
// normalized at a point of the pass band. The resonator is one section.
// The design arithmetic is double precision.
#pragma once

#include "audio/engine/AudApi.h"
#include "audio/engine/effects/filters/AudEqParams.h"
#include "audio/engine/effects/filters/Complex.h"

class VLWAUD_API CFilterFactory
{
public:
  CFilterFactory();
  // Copies the design, arrays included (each factory owns its own).
  CFilterFactory(const CFilterFactory& other);
  CFilterFactory& operator=(const CFilterFactory& other);
  ~CFilterFactory();

  // Designs band at rate. 0 with theAudHR = E_INVALIDARG when sections is
  // below 1 or a frequency is above rate / 2, E_OUTOFMEMORY without memory.
  // Any previous design is freed first.
  int Design(unsigned rate, const AudEqParams& band);

  int GetStageCount() const { return m_stageCount; }
  // Valid until FreeMem or the next Design.
  const IIR* GetStages() const { return m_pStages; }
  void FreeMem();

  // A design value as 16.16 fixed point: truncated toward zero; values out
  // of the 32-bit range saturate at INT32_MAX or INT32_MIN, NaN gives 0.
  static int32_t ToFixed(double value);

private:
  int AllocMem();
  void CalcPoleZero();
  void StoZ();
  void GenerateStages();
  void DesignResonator();
  // Appends the z-plane root(s) of the analog root s.
  void MapRoot(const CComplex& s, double k);
  void Append(const CComplex& z) { m_pZRoots[m_zRootCount++] = z; }
  // The two coefficients of the factor of root r (with its conjugate when
  // complex, else with the real partner root); negated for feedback.
  static void CalcFactors(const CComplex* root, int feedback, int32_t* c1, int32_t* c2);

  long m_family;
  long m_bandType;
  int m_order;            // prototype order N = 2 x sections
  double m_rate;
  double m_fLo;
  double m_fHi;
  double m_g1;            // pass-band gain
  double m_g2;            // stop-band floor
  double m_ripple;        // t: 1 for Butterworth, 10^(0.5/20) otherwise
  double m_alpha;         // band-pass mapping constant
  int m_poleCount;        // analog poles P (each stands for a conjugate pair)
  int m_zeroCount;        // analog zeros Z
  int m_zPoleCount;       // z-plane poles
  int m_zRootCount;       // z-plane roots appended (poles, then zeros)
  CComplex* m_pAnalog;    // 4N analog roots: poles, then zeros
  CComplex* m_pZRoots;    // 8N z-plane roots: poles, then zeros
  IIR* m_pStages;         // 2N sections
  int m_stageCount;
};

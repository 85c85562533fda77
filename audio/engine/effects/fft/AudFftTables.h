// CAudFftTables: the fixed-point transform behind the clip spectrum and its
// inverse. 1024 real samples are packed as 512 complex values (even samples
// real, odd samples imaginary), run through a 512-point radix-2 FFT with
// 16.16 twiddles and split into the spectrum of the real signal: bins 0 to
// 511 of the 1024-point DFT as (real, imaginary) pairs of 32-bit integers.
// Bin 512 is not kept. The caller's array is the work area.
#pragma once

#include <cstdint>

class CAudFftTables
{
public:
  enum { RealSize = 1024, ComplexSize = 512, Bits = 9, CosineCount = 257 };

  CAudFftTables();

  // The spectrum of samples[0..1023] into spectrum (512 pairs).
  void Forward(const int16_t* samples, long* spectrum) const;
  // The 1024 samples of spectrum (as Forward gives it) as 16-bit values in
  // the first 2048 bytes of data; the rest holds intermediate values.
  void Inverse(long* data) const;

  // The tables of the one transform of the library.
  static const CAudFftTables& Get();

private:
  // The complex FFT of data in bit-reversed order, in place; conjugate
  // twiddles for the inverse.
  void Transform(long* data, bool inverse) const;
  // cos(pi j / 512) and sin(pi j / 512) for j in 0..256, 16.16.
  int32_t Cos(int j) const { return m_cos[j]; }
  int32_t Sin(int j) const { return m_cos[256 - j]; }

  uint16_t m_bitReverse[ComplexSize];
  int32_t m_cos[CosineCount];
};

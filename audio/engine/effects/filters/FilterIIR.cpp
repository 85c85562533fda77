#include "audio/engine/effects/filters/FilterIIR.h"

namespace {

// (a * b) >> 16 with the product in 64 bits, kept to 32 bits.
inline uint32_t FilterIIRMulFixed(int32_t a, int32_t b)
{
  return static_cast<uint32_t>((static_cast<int64_t>(a) * b) >> 16);
}

} // namespace

// The sums wrap at 32 bits as the fixed-point cascade is meant to (they are
// formed unsigned so that the wrap is defined behaviour).
extern "C" int32_t WINAPI FilterIIR(IIR* sections, int sectionCount, short* samples, int sampleCount)
{
  int32_t x = 0;
  for (int i = 0; i < sampleCount; ++i) {
    x = samples[i];
    for (int k = 0; k < sectionCount; ++k) {
      IIR& s = sections[k];
      const int32_t w = static_cast<int32_t>(static_cast<uint32_t>(x) + FilterIIRMulFixed(s.a1, s.w1) + FilterIIRMulFixed(s.a2, s.w2));
      const int32_t y = static_cast<int32_t>(static_cast<uint32_t>(w) + FilterIIRMulFixed(s.b1, s.w1) + FilterIIRMulFixed(s.b2, s.w2));
      s.w2 = s.w1;
      s.w1 = w;
      x = static_cast<int32_t>(FilterIIRMulFixed(y, s.gain));
    }
    samples[i] = static_cast<short>(x);
  }
  return x;
}

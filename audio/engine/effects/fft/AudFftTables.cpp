/*
 * Computes a fixed-point spectrum of 1024 real samples, and its inverse, through a complex
 * transform of half that length. Forward packs even samples as real and odd ones as imaginary
 * parts, runs Transform and separates the two halves; Inverse undoes these steps in reverse order
 * and divides by the length. Both share one constant set of cosine and bit-reversal tables, and
 * Transform expects its input in bit-reversed order.
 */
#include "audio/engine/effects/fft/AudFftTables.h"

#include <cmath>
#include <cstring>
#include <utility>

namespace {

// (a * b) >> 16 with the product in 64 bits, kept to 32 bits.
inline int32_t MulFixed(long a, int32_t b)
{
  // Factors carry 16 fraction bits, so 65536 stands for 1.0; the shift rounds negative products
  // down.
  return static_cast<int32_t>((static_cast<int64_t>(static_cast<int32_t>(a)) * b) >> 16);
}

// 32-bit wrapping sums and differences (the transform's values are 32-bit).
inline int32_t Add(int64_t a, int64_t b)
{
  // Unsigned arithmetic makes the wrap well defined, which signed overflow is not.
  return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

inline int32_t Sub(int64_t a, int64_t b)
{
  return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}

// Built when the library is loaded, freed when it is unloaded.
const CAudFftTables theFftTables;

} // namespace

CAudFftTables::CAudFftTables()
{
  for (int i = 0; i < ComplexSize; ++i) {
    // Mirrors the index bits: of 512 entries, 1 maps to 256 and 3 to 384.
    int reversed = 0;
    for (int bit = 0; bit < Bits; ++bit)
      if (i & (1 << bit))
        reversed |= 1 << (Bits - 1 - bit);
    m_bitReverse[i] = static_cast<uint16_t>(reversed);
  }
  const double pi = std::acos(-1.0);
  for (int j = 0; j < CosineCount; ++j)
    m_cos[j] = static_cast<int32_t>(std::cos(pi * j / 512.0) * 65536.0);
}

const CAudFftTables& CAudFftTables::Get()
{
  return theFftTables;
}

void CAudFftTables::Transform(long* data, bool inverse) const
{
  // Each pass joins transforms of length a into transforms of 2a, without scaling.
  for (int a = 1; a < ComplexSize; a <<= 1) {
    const int b = ComplexSize / a;
    for (int group = 0; group < ComplexSize; group += 2 * a) {
      for (int j = 0; j < a; ++j) {
        // The angle is pi * t / 512. For a = 4, j = 3, t is 384 and both factor parts are
        // -m_cos[128], as at 135 degrees.
        const int t = j * b;
        int32_t wr;
        int32_t wi;
        if (t < 256) {
          wr = m_cos[t];
          wi = -m_cos[256 - t];
        } else {
          wr = -m_cos[512 - t];
          wi = -m_cos[t - 256];
        }
        if (inverse)
          wi = -wi;
        long* p = data + 2 * (group + j);
        long* q = data + 2 * (group + j + a);
        const int32_t tr = Sub(MulFixed(q[0], wr), MulFixed(q[1], wi));
        const int32_t ti = Add(MulFixed(q[0], wi), MulFixed(q[1], wr));
        // q is written first because it needs the old p.
        q[0] = Sub(p[0], tr);
        q[1] = Sub(p[1], ti);
        p[0] = Add(p[0], tr);
        p[1] = Add(p[1], ti);
      }
    }
  }
}

void CAudFftTables::Forward(const int16_t* samples, long* spectrum) const
{
  for (int m = 0; m < ComplexSize; ++m) {
    long* z = spectrum + 2 * m_bitReverse[m];
    z[0] = samples[2 * m];
    z[1] = samples[2 * m + 1];
  }
  Transform(spectrum, false);

  // Split the packed transform into the spectrum of the real signal.
  long* x = spectrum;
  const int32_t z0re = static_cast<int32_t>(x[0]);
  const int32_t z0im = static_cast<int32_t>(x[1]);
  // Bin 0 is the sum of even and odd samples; their difference, bin 512, has no place in the
  // array.
  x[0] = Add(z0re, z0im);
  x[1] = 0;
  // Bins k and 512 - k are solved together. At k = 256 both are the same element, so all four
  // values are read before any is written.
  for (int k = 1; k <= 256; ++k) {
    long* p = x + 2 * k;
    long* q = x + 2 * (ComplexSize - k);
    const int32_t pre = static_cast<int32_t>(p[0]);
    const int32_t pim = static_cast<int32_t>(p[1]);
    const int32_t qre = static_cast<int32_t>(q[0]);
    const int32_t qim = static_cast<int32_t>(q[1]);
    const int32_t ere = Add(pre, qre) >> 1;
    const int32_t eim = Sub(pim, qim) >> 1;
    const int32_t vre = Add(pim, qim);
    const int32_t vim = Sub(qre, pre);
    const int32_t c = Cos(k);
    const int32_t s = Sin(k);
    // The odd samples' half, turned by the angle of bin k; the even half plus this gives bin k,
    // minus it the conjugate of bin 512 - k.
    const int32_t ore = Add(MulFixed(vre, c), MulFixed(vim, s)) >> 1;
    const int32_t oim = Sub(MulFixed(vim, c), MulFixed(vre, s)) >> 1;
    p[0] = Add(ere, ore);
    p[1] = Add(eim, oim);
    q[0] = Sub(ere, ore);
    q[1] = Sub(oim, eim);
  }
}

void CAudFftTables::Inverse(long* data) const
{
  // With bin 512 absent, all of bin 0 goes to the even samples: a constant 100 has bin 0 = 102400
  // and returns as 200, 0, 200, 0.
  data[1] = 0;
  for (int k = 1; k <= 256; ++k) {
    long* p = data + 2 * k;
    long* q = data + 2 * (ComplexSize - k);
    const int32_t pre = static_cast<int32_t>(p[0]);
    const int32_t pim = static_cast<int32_t>(p[1]);
    const int32_t qre = static_cast<int32_t>(q[0]);
    const int32_t qim = static_cast<int32_t>(q[1]);
    const int32_t c = Cos(k);
    const int32_t s = Sin(k);
    const int32_t sum = Add(pre, qre) >> 1;
    const int32_t dif = Sub(pim, qim) >> 1;
    const int32_t a = Add(MulFixed(Sub(pre, qre), s), MulFixed(Add(pim, qim), c)) >> 1;
    const int32_t b = Sub(MulFixed(Sub(pre, qre), c), MulFixed(Add(pim, qim), s)) >> 1;
    p[0] = Sub(sum, a);
    p[1] = Add(b, dif);
    q[0] = Add(sum, a);
    q[1] = Sub(b, dif);
  }
  for (int i = 0; i < ComplexSize; ++i) {
    const int r = m_bitReverse[i];
    // Swaps each pair once; without the test a second swap would undo the first.
    if (i < r) {
      std::swap(data[2 * i], data[2 * r]);
      std::swap(data[2 * i + 1], data[2 * r + 1]);
    }
  }
  Transform(data, true);
  for (int i = 0; i < 2 * ComplexSize; ++i)
    data[i] = static_cast<int32_t>(data[i]) / ComplexSize;

  // Element m becomes samples 2m and 2m + 1; the samples written never pass
  // the element being read.
  unsigned char* out = reinterpret_cast<unsigned char*>(data);
  for (int m = 0; m < ComplexSize; ++m) {
    const int16_t pair[2] = {static_cast<int16_t>(data[2 * m]), static_cast<int16_t>(data[2 * m + 1])};
    std::memcpy(out + 4 * m, pair, sizeof pair);
  }
}

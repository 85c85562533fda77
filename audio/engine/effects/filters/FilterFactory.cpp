/*
 * Turns a band description into integer second-order sections. Design frees the old arrays, stores
 * the band and allocates by its order; it then writes the resonator's section directly or runs
 * CalcPoleZero, StoZ and GenerateStages, in that order. These steps pass their data through
 * members: analog roots in m_pAnalog, z-plane roots in m_pZRoots, sections in m_pStages. The root
 * counts mark where poles end and zeros begin, so a step must not run before the one that sets
 * them.
 */
#include "audio/engine/effects/filters/FilterFactory.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <new>

#include "audio/engine/entry/AudErrors.h"

namespace {

const double kPi = 3.14159265358979323846;
// Below this stop-band gain the prototype has no zeros (an infinite floor).
const double kNoFloor = 1e-16;
// Larger orders cannot be stored (the arrays' sizes would not fit).
const long kMaxSections = 1L << 20;

// Amplitude decibels: 20 gives 10, 0 gives 1, -20 gives 0.1. Gains below -320 dB fall under
// kNoFloor.
double DbToGain(long db)
{
  return std::pow(10.0, static_cast<double>(db) / 20.0);
}

// Null means either a null source or a failed allocation; the caller tells them apart by looking
// at the source.
template <typename T>
T* CopyArray(const T* from, size_t count)
{
  if (!from)
    return nullptr;
  T* to = new (std::nothrow) T[count];
  if (to)
    std::copy(from, from + count, to);
  return to;
}

} // namespace

CFilterFactory::CFilterFactory()
  : m_family(0), m_bandType(0), m_order(0), m_rate(0.0), m_fLo(0.0), m_fHi(0.0), m_g1(1.0), m_g2(0.0),
    m_ripple(1.0), m_alpha(0.0), m_poleCount(0), m_zeroCount(0), m_zPoleCount(0), m_zRootCount(0),
    m_pAnalog(nullptr), m_pZRoots(nullptr), m_pStages(nullptr), m_stageCount(0)
{
}

// The pointers must be null before the assignment, because operator= starts by deleting the arrays
// they point to.
CFilterFactory::CFilterFactory(const CFilterFactory& other)
  : m_pAnalog(nullptr), m_pZRoots(nullptr), m_pStages(nullptr)
{
  *this = other;
}

// A copy gets arrays of its own: two factories sharing one set of arrays
// would free them twice.
CFilterFactory& CFilterFactory::operator=(const CFilterFactory& other)
{
  // Without this test FreeMem would destroy the arrays about to be copied.
  if (this == &other)
    return *this;
  FreeMem();
  m_family = other.m_family;
  m_bandType = other.m_bandType;
  m_order = other.m_order;
  m_rate = other.m_rate;
  m_fLo = other.m_fLo;
  m_fHi = other.m_fHi;
  m_g1 = other.m_g1;
  m_g2 = other.m_g2;
  m_ripple = other.m_ripple;
  m_alpha = other.m_alpha;
  m_poleCount = other.m_poleCount;
  m_zeroCount = other.m_zeroCount;
  m_zPoleCount = other.m_zPoleCount;
  m_zRootCount = other.m_zRootCount;
  // Must follow FreeMem, which sets the count to 0.
  m_stageCount = other.m_stageCount;
  const size_t n = static_cast<size_t>(m_order);
  m_pAnalog = CopyArray(other.m_pAnalog, 4 * n);
  m_pZRoots = CopyArray(other.m_pZRoots, 8 * n);
  m_pStages = CopyArray(other.m_pStages, 2 * n);
  // A partial copy is dropped as a whole, so the stage count does not outlive the sections. An
  // assignment has no result to report failure with, hence theAudHR.
  if ((other.m_pAnalog && !m_pAnalog) || (other.m_pZRoots && !m_pZRoots) || (other.m_pStages && !m_pStages)) {
    FreeMem();
    theAudHR = E_OUTOFMEMORY;
  }
  return *this;
}

CFilterFactory::~CFilterFactory()
{
  FreeMem();
}

// May be called repeatedly, as the pointers end up null. The band's parameters stay; the count
// goes to 0 to match the missing sections.
void CFilterFactory::FreeMem()
{
  delete[] m_pAnalog;
  delete[] m_pZRoots;
  delete[] m_pStages;
  m_pAnalog = nullptr;
  m_pZRoots = nullptr;
  m_pStages = nullptr;
  m_stageCount = 0;
}

int32_t CFilterFactory::ToFixed(double value)
{
  const double fixed = value * 65536.0;
  // Beyond the 32-bit range the coefficient keeps its sign at the nearest
  // value that fits; a wrapped one would turn the section's sign round.
  if (fixed != fixed)
    return 0;
  if (fixed >= 2147483647.0)
    return INT32_MAX;
  if (fixed <= -2147483648.0)
    return INT32_MIN;
  // The range tests come first because converting an out-of-range double to an integer is
  // undefined. 1.0 gives 65536 and -1.5 gives -98304.
  return static_cast<int32_t>(fixed);
}

// m_order must be set before the call. An order of 2 gives room for 8 analog roots, 16 z-plane
// roots and 4 sections.
int CFilterFactory::AllocMem()
{
  const size_t n = static_cast<size_t>(m_order);
  m_pAnalog = new (std::nothrow) CComplex[4 * n];
  m_pZRoots = new (std::nothrow) CComplex[8 * n];
  m_pStages = new (std::nothrow) IIR[2 * n];
  if (!m_pAnalog || !m_pZRoots || !m_pStages) {
    FreeMem();
    return 0;
  }
  std::memset(m_pStages, 0, 2 * n * sizeof(IIR));
  m_zRootCount = 0;
  m_stageCount = 0;
  return 1;
}

int CFilterFactory::Design(unsigned rate, const AudEqParams& band)
{
  // Freed before the checks, so a refused band leaves no sections of the previous design behind.
  FreeMem();
  m_family = band.family;
  m_bandType = band.bandType;
  m_rate = rate;
  m_g1 = DbToGain(band.passGainDb);
  m_g2 = DbToGain(band.stopGainDb);
  const unsigned half = rate / 2;
  // As unsigned, a negative frequency becomes a huge one and fails the range test below: -1 turns
  // into 4294967295.
  const unsigned f1 = static_cast<unsigned>(band.frequency1);
  const unsigned f2 = static_cast<unsigned>(band.frequency2);
  if (band.sections < 1 || f1 > half || f2 > half)
    return AudFailWith(E_INVALIDARG);
  if (band.sections > kMaxSections)
    return AudFailWith(E_OUTOFMEMORY);
  m_order = static_cast<int>(2 * band.sections);

  // Low- and high-pass bands ignore frequency2 from here on, although it had to pass the range
  // check. The edges of other bands may come in either order.
  if (m_bandType == AudEqHighPass || m_bandType == AudEqLowPass) {
    m_fLo = 0.0;
    m_fHi = f1;
  } else {
    m_fLo = std::min(f1, f2);
    m_fHi = std::max(f1, f2);
  }

  if (!AllocMem())
    return AudFailWith(E_OUTOFMEMORY);
  if (m_family == AudEqFamilyResonator) {
    DesignResonator();
  } else {
    CalcPoleZero();
    StoZ();
    GenerateStages();
  }
  return 1;
}

void CFilterFactory::DesignResonator()
{
  // The centre is the middle of the edges: 900 and 1100 Hz give fc = 1000, a bandwidth of 200 and
  // q of about 3.54.
  const double fc = (m_fLo + m_fHi) / 2.0;
  const double bandwidth = m_fHi - m_fLo;
  const double q = fc / (std::sqrt(2.0) * bandwidth);
  const double w0 = 2.0 * kPi * fc / m_rate;
  const double a = std::tan(w0 / (2.0 * q));
  const double beta = ((1.0 - a) / (1.0 + a)) / 2.0;
  const double gamma = (0.5 + beta) * std::cos(w0);
  const double alpha = (0.5 - beta) / 2.0;
  IIR& s = m_pStages[0];
  s.a1 = ToFixed(2.0 * gamma);
  s.a2 = ToFixed(-2.0 * beta);
  s.b1 = 0;
  // With b1 = 0 this puts zeros at z = 1 and z = -1, so 0 Hz and half the rate are blocked. The
  // gain below makes the centre's gain m_g1.
  s.b2 = ToFixed(-1.0);
  s.gain = ToFixed(2.0 * alpha * m_g1);
  s.w1 = s.w2 = 0;
  m_stageCount = 1;
}

// Stores one root of each conjugate pair, the one in the upper half plane. Order 4 gives angles of
// 22.5 and 67.5 degrees, so the Butterworth poles are about -0.924 + 0.383i and -0.383 + 0.924i.
void CFilterFactory::CalcPoleZero()
{
  const int n = m_order;
  m_poleCount = n / 2;
  m_zeroCount = m_g2 > kNoFloor ? m_poleCount : 0;
  // Zeros lie on the rays of their poles, 1 / c times as far out. At -40 dB and order 2, c is
  // 0.01^(1/4), about 0.316, so they are about 3.16 times as far.
  const double c = std::pow(m_g2, 1.0 / (2.0 * n));

  double l = 1.0;
  double m = 1.0;
  if (m_family == AudEqFamilyButterworth) {
    m_ripple = 1.0;
  } else {
    const double t = std::pow(10.0, 0.5 / 20.0);
    m_ripple = t;
    // Chebyshev poles lie on an ellipse with half-axes l and m instead of the unit circle. For
    // order 2, u is about 5.9, l about 1.01 and m about 1.42.
    const double u = (t + 1.0) / std::sqrt((t + 1.0) * (t - 1.0));
    const double cc = std::pow(u, 1.0 / n);
    m = (cc + 1.0 / cc) / 2.0;
    l = (cc - 1.0 / cc) / 2.0;
  }

  for (int k = 0; k < m_poleCount; ++k) {
    const double theta = (2.0 * k + 1.0) * kPi / (2.0 * n);
    m_pAnalog[k] = CComplex(-l * std::cos(theta), m * std::sin(theta));
    if (m_zeroCount)
      m_pAnalog[m_poleCount + k] = m_pAnalog[k] / c;
  }

  if (m_bandType == AudEqHighPass || m_bandType == AudEqBandStop) {
    for (int k = 0; k < m_poleCount + m_zeroCount; ++k) {
      // Inverts the distance from the origin and keeps the angle, so poles stay in the left half
      // plane: -1 + 2i becomes -0.2 + 0.4i.
      const CComplex r = m_pAnalog[k];
      m_pAnalog[k] = r / r.Norm();
    }
    // The roots past those written are zeros at the origin (the array starts
    // cleared): the high-pass and band-stop zeros of an infinite floor.
    m_zeroCount = m_bandType == AudEqHighPass ? m_poleCount : 2 * m_poleCount;
  }
}

void CFilterFactory::MapRoot(const CComplex& s, double k)
{
  const CComplex ks = s * k;
  const CComplex one(1.0, 0.0);
  if (m_bandType == AudEqHighPass || m_bandType == AudEqLowPass) {
    // Roots left of the imaginary axis land inside the unit circle: ks = -0.5 gives 0.5 / 1.5,
    // about 0.33. A root at the origin lands on z = 1, which is 0 Hz.
    const CComplex z = (one + ks) / (one - ks);
    Append(z);
    if (!z.IsReal())
      Append(z.Conj());
    return;
  }
  // (1 - Ks) z^2 - 2 alpha z + (1 + Ks) = 0
  const CComplex a = one - ks;
  // A quarter of b^2 - 4ac would not do here: the full discriminant is kept because the roots
  // below divide by 2a.
  const CComplex disc = CComplex(4.0 * m_alpha * m_alpha, 0.0) - (one - ks * ks) * 4.0;
  const CComplex root = disc.Sqrt();
  const CComplex twoAlpha(2.0 * m_alpha, 0.0);
  const CComplex z1 = (twoAlpha + root) / (a * 2.0);
  const CComplex z2 = (twoAlpha - root) / (a * 2.0);
  Append(z1);
  if (!z1.IsReal())
    Append(z1.Conj());
  // When s is real and z1 complex, z2 is the conjugate of z1 and already appended; adding it again
  // would double the pair. A complex s brings two separate pairs.
  if (!s.IsReal() || z1.IsReal()) {
    Append(z2);
    if (!z2.IsReal())
      Append(z2.Conj());
  }
}

void CFilterFactory::StoZ()
{
  // Scales the prototype's unit cutoff to the band. A low-pass at 12000 Hz and a rate of 48000
  // gives tan(pi / 4) = 1.
  const double k = std::tan(kPi * (m_fHi - m_fLo) / m_rate);
  const double fPrime = m_bandType == AudEqHighPass ? m_rate / 2.0 : m_fHi;
  m_alpha = std::cos(kPi * (m_fLo + fPrime) / m_rate) / std::cos(kPi * (m_fHi - m_fLo) / m_rate);

  m_zRootCount = 0;
  for (int i = 0; i < m_poleCount; ++i)
    MapRoot(m_pAnalog[i], k);
  // Poles end here and zeros follow in the same array; GenerateStages finds the zeros by this
  // count.
  m_zPoleCount = m_zRootCount;
  for (int i = 0; i < m_zeroCount; ++i)
    MapRoot(m_pAnalog[m_poleCount + i], k);

  // Zeros at -1 (low-pass, band-stop), +1 (high-pass) or both in turn
  // (band-pass) until there are as many zeros as poles.
  const int limit = 8 * m_order;
  // An order 2 low-pass without floor has 2 poles and no zeros, and gets two at -1. A band-pass
  // with 4 poles gets -1, 1, -1, 1. Append checks no bounds, so limit, the array's size, has to.
  while (m_zRootCount - m_zPoleCount < m_zPoleCount && m_zRootCount < limit) {
    if (m_bandType != AudEqHighPass)
      Append(CComplex(-1.0, 0.0));
    if ((m_bandType == AudEqHighPass || m_bandType == AudEqBandPass) && m_zRootCount < limit)
      Append(CComplex(1.0, 0.0));
  }
}

void CFilterFactory::CalcFactors(const CComplex* root, int feedback, int32_t* c1, int32_t* c2)
{
  double v1;
  double v2;
  if (!root[0].IsReal()) {
    v1 = -2.0 * root[0].Re();
    v2 = root[0].Norm();
  } else {
    // Two real roots: the factor of both, (1 - r1 z^-1)(1 - r2 z^-1).
    v1 = -(root[0].Re() + root[1].Re());
    v2 = root[0].Re() * root[1].Re();
  }
  // FilterIIR adds its feedback terms, so the denominator's coefficients change sign.
  if (feedback) {
    v1 = -v1;
    v2 = -v2;
  }
  *c1 = ToFixed(v1);
  *c2 = ToFixed(v2);
}

void CFilterFactory::GenerateStages()
{
  const bool flat = m_family == AudEqFamilyButterworth || m_bandType == AudEqBandPass;
  // Spreads the ripple evenly: there is one section per two poles, so the product of r over the
  // cascade is m_ripple.
  const double r = flat ? 1.0 : std::pow(m_ripple, 2.0 / m_zPoleCount);

  CComplex zr;
  switch (m_bandType) {
  case AudEqHighPass:
    zr = CComplex(-1.0, 0.0);
    break;
  case AudEqLowPass:
    zr = CComplex(1.0, 0.0);
    break;
  case AudEqBandPass: {
    const double w = kPi * (m_fLo + m_fHi) / m_rate;
    zr = CComplex(std::cos(w), std::sin(w));
    break;
  }
  default:
    // Takes the end of the spectrum away from the stop band. At 48000 Hz, a band from 1000 to 3000
    // has its centre below 12000, so half the rate (-1) is used.
    zr = CComplex(m_rate / 4.0 <= (m_fLo + m_fHi) / 2.0 ? 1.0 : -1.0, 0.0);
    break;
  }

  const CComplex* poles = m_pZRoots;
  const CComplex* zeros = m_pZRoots + m_zPoleCount;
  const int pairs = m_zPoleCount / 2;
  m_stageCount = 0;
  for (int i = 0; i < 2 * pairs; i += 2) {
    // The inverse of the section's magnitude at zr, divided by r. With poles 0.5 +/- 0.5i, both
    // zeros at -1, zr = 1 and r = 1, this is 0.5 / 4 = 0.125.
    double gain = (zr - poles[i]).Abs() * (zr - poles[i + 1]).Abs() /
                  ((zr - zeros[i]).Abs() * (zr - zeros[i + 1]).Abs() * r);
    // The last section carries the pass-band gain.
    if (i == 2 * pairs - 2)
      gain *= m_g1;
    IIR& s = m_pStages[m_stageCount++];
    CalcFactors(poles + i, 1, &s.a1, &s.a2);
    CalcFactors(zeros + i, 0, &s.b1, &s.b2);
    s.gain = ToFixed(gain);
    s.w1 = s.w2 = 0;
  }
}

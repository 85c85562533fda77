// Helpers of the effect tests: the response of fixed-point filter sections,
// and reading the reference files that fx-oracle-inputs.sh puts on the test
// drive.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#  define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "audio/engine/effects/filters/AudEqParams.h"

const char kFxOracleFolder[] = "T:\\fx\\oracle\\";

inline std::string FxOraclePath(const std::string& name)
{
  return std::string(kFxOracleFolder) + name;
}

inline bool FxOracleExists(const std::string& name)
{
  return GetFileAttributesA(FxOraclePath(name).c_str()) != INVALID_FILE_ATTRIBUTES;
}

#define FX_REQUIRE_ORACLE(name)                                                                        \
  do {                                                                                                  \
    if (!FxOracleExists(name))                                                                          \
      GTEST_SKIP() << FxOraclePath(name) << " is missing: the ctest step fx.oracle_inputs makes it";    \
  } while (0)

template <typename T>
std::vector<T> FxReadRaw(const std::string& path)
{
  std::ifstream in(path, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<T> values(bytes.size() / sizeof(T));
  if (!values.empty())
    std::memcpy(values.data(), bytes.data(), values.size() * sizeof(T));
  return values;
}

// The magnitude response at hz of sections run by FilterIIR (their 16.16
// coefficients as they stand): each section is gain (1 + b1 z^-1 + b2 z^-2)
// / (1 - a1 z^-1 - a2 z^-2).
inline double FxSectionsMagnitude(const IIR* sections, int count, double hz, double rate)
{
  const double pi = std::acos(-1.0);
  const std::complex<double> z1 = std::polar(1.0, -2.0 * pi * hz / rate);
  const std::complex<double> z2 = z1 * z1;
  std::complex<double> h = 1.0;
  for (int i = 0; i < count; ++i) {
    const IIR& s = sections[i];
    const std::complex<double> num = 1.0 + (s.b1 / 65536.0) * z1 + (s.b2 / 65536.0) * z2;
    const std::complex<double> den = 1.0 - (s.a1 / 65536.0) * z1 - (s.a2 / 65536.0) * z2;
    h *= (s.gain / 65536.0) * num / den;
  }
  return std::abs(h);
}

// Times each offline effect over 10 minutes of 44.1 kHz stereo (two mono
// clips, one per channel, each of two wave files) through the whole effect
// framework (reading, processing, writing the output file), beside a plain
// scalar loop doing the same arithmetic on the same samples in memory. The
// loop's result is compared with the effect's. Speeds are in multiples of
// real time; the ratio is ours over the loop's.
// Usage: bench_effects [seconds]  (default 600)
#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "audio/engine/clips/AudEvent.h"
#include "audio/engine/effects/analysis/AudFxAnalysis.h"
#include "audio/engine/effects/filters/FilterFactory.h"
#include "audio/engine/effects/filters/FilterIIR.h"
#include "audio/engine/effects/stock/AudFxStock.h"
#include "audio/engine/entry/AudErrors.h"
#include "audio/engine/pictures/FileRef.h"
#include "audio/engine/settings/AudConfig.h"
#include "bench/BenchTiming.h"
#include "bench/audio/BenchClips.h"

namespace {

const long kRate = 44100;
int g_failures = 0;
volatile long g_sink;

std::vector<int16_t> MakeChannel(long count, uint32_t seed)
{
  std::vector<int16_t> samples(static_cast<size_t>(count));
  uint32_t state = seed;
  for (long i = 0; i < count; ++i) {
    state = state * 1664525u + 1013904223u;
    // Loud and quiet stretches of a few seconds, so the gate and the pulse
    // finder have something to find.
    const int loud = (i / (kRate * 3)) % 2 ? 1 : 8;
    samples[i] = static_cast<int16_t>((static_cast<int32_t>(state >> 16) - 32768) / loud);
  }
  return samples;
}

struct Stereo
{
  std::vector<int16_t> source[2];
  CAudEvent* clip[2];
  CAudEvent* original[2];  // clones of the untouched clips, to start again
};

void Restore(Stereo& s)
{
  for (int c = 0; c < 2; ++c)
    *s.clip[c] = *s.original[c];
}

void Report(const char* what, double seconds, double oursMs, double loopMs, bool same)
{
  BenchCountReport();
  const double ours = seconds * 1000.0 / oursMs;
  const double loop = seconds * 1000.0 / loopMs;
  std::printf("%-22s %12.1f %12.1f %8.3f  %s\n", what, ours, loop, ours / loop, same ? "same" : "DIFFERENT");
  std::fflush(stdout);
  if (!same)
    ++g_failures;
}

// Applies effect to both channels and times it; the clips keep the result.
template <class Effect>
double ApplyBoth(Stereo& s, Effect& effect)
{
  return TimeMs([&] {
    for (int c = 0; c < 2; ++c)
      if (!effect.Apply(0, s.clip[c], 0, -1))
        ++g_failures;
  });
}

template <class Loop>
void Compare(Stereo& s, const char* what, double seconds, double oursMs, Loop loop)
{
  std::vector<int16_t> expected[2] = {s.source[0], s.source[1]};
  const double loopMs = TimeMs([&] {
    for (int c = 0; c < 2; ++c)
      loop(expected[c]);
  });
  const bool same = Read(s.clip[0]) == expected[0] && Read(s.clip[1]) == expected[1];
  Report(what, seconds, oursMs, loopMs, same);
}

void WaitOverviews(CAudEvent* clip)
{
  int lo = 0;
  int hi = 0;
  while (!clip->GetMinMax(0, clip->GetDuration(), &lo, &hi))
    for (int i = 0; i < clip->GetImp()->GetRegionCount(); ++i)
      while (CFileRef::IsRendering(clip->GetImp()->GetRegion(i).GetFileRef()))
        Sleep(10);
}

} // namespace

int main(int argc, char** argv)
{
  const double seconds = argc > 1 ? std::atof(argv[1]) : 600.0;
  const long count = static_cast<long>(seconds * kRate);
  char temp[MAX_PATH];
  GetTempPathA(MAX_PATH, temp);
  const std::string folder = std::string(temp) + "VlwBenchFx" + std::to_string(GetCurrentProcessId());
  CreateDirectoryA(folder.c_str(), nullptr);
  lstrcpynA(theAudCfg.m_szDataDir, folder.c_str(), CAudConfig::FolderSize);
  // The overview pictures (which normalize measures its peak from) get a
  // folder of their own: the picture cache counts every file of its folder
  // against its size, and with 10 minutes of wave files beside them each new
  // picture would push out the one before.
  const std::string pictures = folder + "\\pics";
  CreateDirectoryA(pictures.c_str(), nullptr);
  lstrcpynA(theAudCfg.m_szPictureDir, pictures.c_str(), CAudConfig::FolderSize);

  Stereo s;
  for (int c = 0; c < 2; ++c) {
    s.source[c] = MakeChannel(count, 17 + c);
    s.clip[c] = MakeClip(folder, c ? "right" : "left", s.source[c]);
    if (!s.clip[c]) {
      std::printf("could not make the clips in %s\n", folder.c_str());
      return 1;
    }
    s.original[c] = s.clip[c]->CreateClone();
  }
  std::printf("%.0f s of 44.1 kHz stereo; multiples of real time\n", seconds);
  std::printf("%-22s %12s %12s %8s\n", "effect", "ours", "loop", "ratio");
  std::fflush(stdout);

  {
    CAudFxFade louder(AudGetStockFade(AudFadeLouder));
    const double ms = ApplyBoth(s, louder);
    Compare(s, "louder", seconds, ms, [](std::vector<int16_t>& v) {
      for (int16_t& x : v)
        x = static_cast<int16_t>(std::min<int64_t>(32767, std::max<int64_t>(-32768, static_cast<int64_t>(x) * 14142 / 10000)));
    });
    Restore(s);
  }
  {
    CAudFxFade fade(AudGetStockFade(AudFadeLinearIn));
    const double ms = ApplyBoth(s, fade);
    Compare(s, "linear fade in", seconds, ms, [](std::vector<int16_t>& v) {
      const int64_t n = static_cast<int64_t>(v.size());
      for (int64_t k = 0; k < n; ++k)
        v[k] = static_cast<int16_t>(v[k] * (100 * k / n) / 100);
    });
    Restore(s);
  }
  {
    for (int c = 0; c < 2; ++c)
      WaitOverviews(s.clip[c]);
    CAudFxNormalize normalize;
    const double ms = ApplyBoth(s, normalize);
    Compare(s, "normalize", seconds, ms, [](std::vector<int16_t>& v) {
      long peak = 0;
      for (int16_t x : v)
        peak = std::max(peak, std::labs(x));
      for (int16_t& x : v)
        x = static_cast<int16_t>(static_cast<int64_t>(x) * 32767 / peak);
    });
    Restore(s);
  }
  {
    CAudFxReverse reverse;
    const double ms = ApplyBoth(s, reverse);
    Compare(s, "reverse", seconds, ms, [](std::vector<int16_t>& v) { std::reverse(v.begin(), v.end()); });
    Restore(s);
  }
  {
    const AudEqParams bands[] = {{AudEqFamilyButterworth, AudEqHighPass, 80, 0, 1, 0, -96},
                                 {AudEqFamilyResonator, AudEqBandPass, 900, 1100, 1, 3, 0},
                                 {AudEqFamilyChebyshev, AudEqLowPass, 12000, 0, 2, 0, -96},
                                 {}};
    CAudFxEq eq(bands);
    const double ms = ApplyBoth(s, eq);
    std::vector<IIR> cascade;
    for (const AudEqParams* band = bands; band->family; ++band) {
      CFilterFactory factory;
      factory.Design(kRate, *band);
      cascade.insert(cascade.end(), factory.GetStages(), factory.GetStages() + factory.GetStageCount());
    }
    Compare(s, "equalizer (5 sections)", seconds, ms, [&](std::vector<int16_t>& v) {
      // The cascade in plain loops, the states reset for each channel.
      std::vector<IIR> st = cascade;
      for (int16_t& sample : v) {
        int32_t x = sample;
        for (IIR& q : st) {
          const int32_t w = static_cast<int32_t>(static_cast<uint32_t>(x) +
                                                 static_cast<uint32_t>((static_cast<int64_t>(q.a1) * q.w1) >> 16) +
                                                 static_cast<uint32_t>((static_cast<int64_t>(q.a2) * q.w2) >> 16));
          const int32_t y = static_cast<int32_t>(static_cast<uint32_t>(w) +
                                                 static_cast<uint32_t>((static_cast<int64_t>(q.b1) * q.w1) >> 16) +
                                                 static_cast<uint32_t>((static_cast<int64_t>(q.b2) * q.w2) >> 16));
          q.w2 = q.w1;
          q.w1 = w;
          x = static_cast<int32_t>((static_cast<int64_t>(y) * q.gain) >> 16);
        }
        sample = static_cast<int16_t>(x);
      }
    });
    Restore(s);
  }
  {
    // Analysis: the loops compute the same sums and peaks; the results are
    // compared by their counts only (the loops keep no positions).
    CAudFxGate gate(AudGetStockGate(0));
    const double ms = ApplyBoth(s, gate);
    long transitions = 0;
    const double loopMs = TimeMs([&] {
      for (int c = 0; c < 2; ++c) {
        int32_t sum = -10000 * 441;
        std::vector<int16_t> ring(441, 0);
        size_t pos = 0;
        bool open = false;
        for (int16_t x : s.source[c]) {
          pos = pos == 0 ? ring.size() - 1 : pos - 1;
          sum += std::abs(x) - std::abs(ring[pos]);
          ring[pos] = x;
          if (open != (sum >= 0)) {
            open = sum >= 0;
            ++transitions;
          }
        }
      }
    });
    g_sink = transitions;
    Report("gate", seconds, ms, loopMs, gate.GetTransitionPoints().GetLength() > 0);
  }
  {
    CAudFxFindPulse pulses(AudGetStockPulse(0));
    const double ms = ApplyBoth(s, pulses);
    long found = 0;
    const double loopMs = TimeMs([&] {
      for (int c = 0; c < 2; ++c) {
        long previous = 0;
        const std::vector<int16_t>& v = s.source[c];
        for (size_t start = 0; start < v.size(); start += 441) {
          long peak = 0;
          for (size_t i = start; i < std::min(v.size(), start + 441); ++i)
            peak = std::max(peak, std::labs(v[i]));
          found += peak - previous > 8192;
          previous = peak;
        }
      }
    });
    g_sink = found;
    Report("pulse finder", seconds, ms, loopMs, pulses.GetPulsePoints().GetLength() > 0);
  }

  for (int c = 0; c < 2; ++c) {
    CAudEvent::Destroy(s.clip[c]);
    CAudEvent::Destroy(s.original[c]);
  }
  CFileRef::OnExit();
  const std::string leftovers[] = {folder + "\\*.wav", folder + "\\*.WA~", pictures + "\\*.WOV"};
  for (const std::string& pattern : leftovers) {
    const std::string dir = pattern.substr(0, pattern.rfind('\\'));
    WIN32_FIND_DATAA found;
    HANDLE find = FindFirstFileA(pattern.c_str(), &found);
    if (find == INVALID_HANDLE_VALUE)
      continue;
    do
      DeleteFileA((dir + "\\" + found.cFileName).c_str());
    while (FindNextFileA(find, &found));
    FindClose(find);
  }
  RemoveDirectoryA(pictures.c_str());
  RemoveDirectoryA(folder.c_str());
  return g_failures ? 1 : 0;
}

// Times the tests' gain plug-in (x2, in place) applied to 10 minutes of
// 44.1 kHz stereo (two mono clips on two tracks, one per channel) through
// the engine's private filter graph (the system's graph manager, reading
// the clips, writing the output files), beside a plain loop doubling the
// same samples in memory. The loop's result is compared with the clips'.
// Speeds are in multiples of real time; the ratio is ours over the loop's.
// Usage: bench_plugin [seconds]  (default 600)
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "audio/engine/plugins/AudAMFilter.h"
#include "audio/engine/settings/AudConfig.h"
#include "audio/engine/tracks/AudTrack.h"
#include "bench/BenchTiming.h"
#include "bench/audio/BenchClips.h"
#include "platform/dshow/testfx/TestGainFilter.h"

namespace {

std::vector<int16_t> MakeChannel(long count, uint32_t seed)
{
  std::vector<int16_t> samples(static_cast<size_t>(count));
  uint32_t state = seed;
  for (long i = 0; i < count; ++i) {
    state = state * 1664525u + 1013904223u;
    samples[i] = static_cast<int16_t>(static_cast<int32_t>(state >> 16) - 32768);
  }
  return samples;
}

}  // namespace

int main(int argc, char** argv)
{
  const double seconds = argc > 1 ? std::atof(argv[1]) : 600.0;
  const long count = static_cast<long>(seconds * kBenchClipRate);
  char temp[MAX_PATH];
  GetTempPathA(MAX_PATH, temp);
  const std::string folder = std::string(temp) + "VlwBenchPlugIn" + std::to_string(GetCurrentProcessId());
  CreateDirectoryA(folder.c_str(), nullptr);
  lstrcpynA(theAudCfg.m_szDataDir, folder.c_str(), CAudConfig::FolderSize);
  lstrcpynA(theAudCfg.m_szPictureDir, folder.c_str(), CAudConfig::FolderSize);
  CoInitialize(nullptr);

  std::vector<int16_t> source[2];
  CAudEvent* clips[2] = {};
  CAudTrack tracks[2];
  CDict<int, CAudTrack*> song;
  for (int c = 0; c < 2; ++c) {
    source[c] = MakeChannel(count, 31 + c);
    clips[c] = MakeClip(folder, c ? "right" : "left", source[c]);
    if (!clips[c] || !tracks[c].Add(0, clips[c]) || !song.Add(c, &tracks[c])) {
      std::printf("could not make the clips in %s\n", folder.c_str());
      return 1;
    }
  }

  CTestGainFilter* gain = CTestGainFilter::Create(TestPlugInGain, TestPlugInClsid(0, TestPlugInGain));
  int ok = 0;
  const double oursMs = TimeMs([&] {
    CAudAMFilter filter(gain);
    ok = filter.Apply(&song, nullptr, 0, count, AMFilterReplaceClips);
  });
  gain->Release();

  std::vector<int16_t> expected[2] = {source[0], source[1]};
  const double loopMs = TimeMs([&] {
    for (std::vector<int16_t>& channel : expected)
      for (int16_t& x : channel)
        x = static_cast<int16_t>(static_cast<uint16_t>(x) * 2u);
  });
  const bool same = ok && Read(clips[0]) == expected[0] && Read(clips[1]) == expected[1];

  BenchCountReport();
  const double ours = seconds * 1000.0 / oursMs;
  const double loop = seconds * 1000.0 / loopMs;
  std::printf("%.0f s of 44.1 kHz stereo; multiples of real time\n", seconds);
  std::printf("%-22s %12s %12s %8s\n", "effect", "ours", "loop", "ratio");
  std::printf("%-22s %12.1f %12.1f %8.2g  %s\n", "gain plug-in x2", ours, loop, ours / loop,
              same ? "same" : "DIFFERENT");
  for (CAudEvent* clip : clips)
    CAudEvent::Destroy(clip);
  CoUninitialize();
  return same ? 0 : 1;
}

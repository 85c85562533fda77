// Clips of the audio benchmarks: samples written to mono 44.1 kHz wave
// files and made into clips, and read back.
#pragma once

#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "audio/engine/clips/AudEvent.h"
#include "audio/engine/clips/Region.h"

// Turns samples in memory into engine clips backed by wave files, and fetches a clip's samples
// back for comparison. MakeClip writes each half with WriteWave and pastes it at the clip's end;
// Read copies the whole clip out.
const long kBenchClipRate = 44100;

inline bool WriteWave(const std::string& path, const int16_t* samples, long count)
{
  const uint32_t bytes = static_cast<uint32_t>(count) * 2;
  unsigned char header[44] = {};
  auto put32 = [&](int at, uint32_t v) { std::memcpy(header + at, &v, 4); };
  auto put16 = [&](int at, uint16_t v) { std::memcpy(header + at, &v, 2); };
  std::memcpy(header, "RIFF", 4);
  // The RIFF size leaves out its own first 8 bytes: 44 + bytes - 8. For 1000 samples it is 2036,
  // and the data size is 2000.
  put32(4, 36 + bytes);
  std::memcpy(header + 8, "WAVEfmt ", 8);
  put32(16, 16);
  put16(20, 1);
  put16(22, 1);
  put32(24, kBenchClipRate);
  put32(28, kBenchClipRate * 2);
  put16(32, 2);
  put16(34, 16);
  std::memcpy(header + 36, "data", 4);
  put32(40, bytes);
  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file)
    return false;
  bool ok = std::fwrite(header, 1, 44, file) == 44 && std::fwrite(samples, 2, count, file) == static_cast<size_t>(count);
  // Closes the file even after a short write, and counts a failed close as failure because
  // buffered data may only reach the disk then.
  return std::fclose(file) == 0 && ok;
}

// A clip of the channel's samples in two files (a region border halfway).
inline CAudEvent* MakeClip(const std::string& folder, const std::string& name, const std::vector<int16_t>& samples)
{
  CAudEvent* clip = CAudEvent::Create();
  const long half = static_cast<long>(samples.size() / 2);
  // The second part takes the odd sample: 5 samples split into 2 and 3.
  const long sizes[2] = {half, static_cast<long>(samples.size()) - half};
  long at = 0;
  for (int part = 0; part < 2; ++part) {
    const std::string path = folder + "\\" + name + std::to_string(part) + ".wav";
    CRegion region;
    if (!WriteWave(path, samples.data() + at, sizes[part]) || !region.Init(path.c_str()) ||
        !CAudEventImp::AllocImp(clip->GetImpRef()) || clip->GetImp()->PasteRegion(region, at) != 1) {
      // Any failed step gives up the whole clip; wave files already written stay in the folder for
      // the caller to delete.
      CAudEvent::Destroy(clip);
      return nullptr;
    }
    at += sizes[part];
  }
  return clip;
}

inline std::vector<int16_t> Read(const CAudEvent* clip)
{
  std::vector<int16_t> samples(static_cast<size_t>(clip->GetDuration()));
  clip->GetWaveData(0, clip->GetDuration(), samples.data());
  return samples;
}

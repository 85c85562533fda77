// Helpers of the clip and track tests: clips over hand-made wave files in a
// fixture's data folder, silent clips, and reading a clip's samples back.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "audio/engine/clips/AudEvent.h"
#include "audio/engine/tests/PictureTestSupport.h"

// Samples base, base + 1, ... (count of them).
inline std::vector<int16_t> ClipTestRamp(int base, int count)
{
  std::vector<int16_t> samples(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i)
    samples[static_cast<size_t>(i)] = static_cast<int16_t>(base + i);
  return samples;
}

// Samples from..to-1 of a ramp starting at base.
inline std::vector<int16_t> ClipTestSpan(int base, int from, int to)
{
  return ClipTestRamp(base + from, to - from);
}

inline std::vector<int16_t> operator+(std::vector<int16_t> a, const std::vector<int16_t>& b)
{
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Deletes clips at the end of a scope.
struct ClipTestDeleter
{
  void operator()(CAudEvent* clip) const { CAudEvent::Destroy(clip); }
};

class ClipTest : public PictureTest
{
protected:
  ~ClipTest() override
  {
    for (CAudEvent* clip : m_clips)
      CAudEvent::Destroy(clip);
  }

  // A clip of its own (destroyed with the fixture).
  CAudEvent* NewClip()
  {
    CAudEvent* clip = CAudEvent::Create();
    EXPECT_NE(nullptr, clip);
    m_clips.push_back(clip);
    return clip;
  }

  // Appends a region over the whole of a new wave file of samples.
  bool AppendFile(CAudEvent* clip, const std::string& name, const std::vector<int16_t>& samples,
                  uint32_t rate = 44100)
  {
    const std::string path = DataFile(name);
    if (!PictureTestWriteWave(path, samples, rate))
      return false;
    CRegion region;
    if (!region.Init(path.c_str()) || !CAudEventImp::AllocImp(clip->GetImpRef()))
      return false;
    return clip->GetImp()->PasteRegion(region, clip->GetDuration()) == 1;
  }

  // A clip of one region over samples offset..offset+length-1 of the wave
  // file path.
  CAudEvent* ClipOver(const std::string& path, long offset, long length)
  {
    CAudEvent* clip = NewClip();
    CRegion region;
    EXPECT_EQ(1, region.Init(path.c_str()));
    region.Indent(offset);
    region.SetLength(length);
    EXPECT_EQ(1, CAudEventImp::AllocImp(clip->GetImpRef()));
    EXPECT_EQ(1, clip->GetImp()->PasteRegion(region, 0));
    return clip;
  }

  // A clip of one file of ramp samples base, base + 1, ...
  CAudEvent* RampClip(const std::string& name, int base, int count, uint32_t rate = 44100)
  {
    CAudEvent* clip = NewClip();
    EXPECT_TRUE(AppendFile(clip, name, ClipTestRamp(base, count), rate));
    return clip;
  }

  static std::vector<int16_t> Samples(const CAudEvent* clip)
  {
    std::vector<int16_t> samples(static_cast<size_t>(clip->GetDuration()));
    EXPECT_EQ(1, clip->GetWaveData(0, clip->GetDuration(), samples.data())) << std::hex << theAudHR;
    return samples;
  }

  std::vector<CAudEvent*> m_clips;
};

// Helpers of the tests that run effects on clips: a clip of several regions
// (two files with a silent stretch between them, longer than one
// 32768-sample piece), an integer model of a fade envelope, and the effect
// output files of a folder.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "audio/engine/effects/stock/AudFxStock.h"
#include "audio/engine/tests/ClipTestSupport.h"

const long kFxFirst = 20000;
const long kFxSilence = 5000;
const long kFxSecond = 50000;
const long kFxLength = kFxFirst + kFxSilence + kFxSecond;

// The gain of an envelope at sample t of [from, to): segment i spans
// [from + (to - from) * c(i-1) / W, from + (to - from) * c(i) / W) with c the
// cumulated weights; at offset k of a segment of length L the level is
// start + (end - start) * k / L (truncated toward zero); results beyond 16
// bits saturate.
inline int16_t FxFadeModel(const AudFadeParams* env, long from, long to, long t, int16_t x)
{
  long total = 0;
  for (const AudFadeParams* s = env; s->weight; ++s)
    total += s->weight;
  long cumulated = 0;
  long segStart = from;
  for (const AudFadeParams* s = env; s->weight; ++s) {
    cumulated += s->weight;
    const long segEnd = from + static_cast<long>(static_cast<long long>(to - from) * cumulated / total);
    if (t >= segStart && t < segEnd) {
      const long long level =
        s->startLevel + static_cast<long long>(s->endLevel - s->startLevel) * (t - segStart) / (segEnd - segStart);
      return static_cast<int16_t>(std::min(32767LL, std::max(-32768LL, static_cast<long long>(x) * level / s->scale)));
    }
    segStart = segEnd;
  }
  return x;
}

class FxClipTest : public ClipTest
{
protected:
  // A clip: the first file, silence, the second file; and its samples.
  CAudEvent* MakeClip(const std::string& tag, std::vector<int16_t>* samples, int quiet = 1)
  {
    CAudEvent* clip = NewClip();
    std::vector<int16_t> a = PictureTestSamples(kFxFirst, 7);
    std::vector<int16_t> b = PictureTestSamples(kFxSecond, 11);
    for (int16_t& v : a)
      v = static_cast<int16_t>(v / quiet);
    for (int16_t& v : b)
      v = static_cast<int16_t>(v / quiet);
    EXPECT_TRUE(AppendFile(clip, tag + "-a.wav", a));
    EXPECT_EQ(1, clip->InsertSilence(kFxFirst, kFxSilence));
    EXPECT_TRUE(AppendFile(clip, tag + "-b.wav", b));
    *samples = a + std::vector<int16_t>(kFxSilence, 0) + b;
    EXPECT_EQ(kFxLength, clip->GetDuration());
    return clip;
  }

  // The names of the effect output files in folder (by default the data
  // folder).
  std::set<std::string> FxFiles(const std::string& folder = std::string()) const
  {
    std::set<std::string> names;
    WIN32_FIND_DATAA found;
    const std::string pattern = folder.empty() ? DataFile("FX*") : folder + "\\FX*";
    HANDLE find = FindFirstFileA(pattern.c_str(), &found);
    if (find != INVALID_HANDLE_VALUE) {
      do
        names.insert(found.cFileName);
      while (FindNextFileA(find, &found));
      FindClose(find);
    }
    return names;
  }
};

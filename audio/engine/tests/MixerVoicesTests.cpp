// Mixing voices through the mixer: two mono voices fed by the caller, each
// with a gain and a key whose volume and pan the table holds, mixed to mono
// and stereo output, checked against the level and pan laws worked out with
// plain arithmetic (MixerLawModel.h). Keys that are no track of the song are
// effect returns, whose voices come in left/right pairs.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "audio/engine/mixer/AudMixer.h"
#include "audio/engine/settings/AudConfig.h"
#include "audio/engine/tests/MixerLawModel.h"
#include "audio/engine/tests/TransportTestSupport.h"

namespace {

using namespace MixerLaw;

const int kVoiceBytes = 8192;
const int kSamples = kVoiceBytes / 2;

struct VoiceSetting
{
  int gain;    // 0..32767
  int volume;  // of the voice's key, 0..127
  int pan;     // of the voice's key, 0..127
};

struct TwoVoiceCase
{
  const char* what;
  VoiceSetting voices[2];
};

const TwoVoiceCase kTwoVoiceCases[] = {
  {"both at unity", {{26575, 127, 64}, {26575, 127, 64}}},
  {"full gain drives the sum into the clamp", {{32767, 127, 64}, {32767, 127, 64}}},
  {"quiet and half volume", {{3000, 127, 20}, {26575, 64, 100}}},
  {"one voice silent by volume", {{26575, 0, 64}, {20000, 127, 127}}},
  {"lowest levels", {{300, 127, 1}, {600, 127, 126}}},
  {"pans at the edges", {{26575, 127, 0}, {26575, 127, 127}}},
};

// Two voices of noise over the whole range, with runs at the extremes.
void FillVoices(int16_t* first, int16_t* second)
{
  std::mt19937 random(12345);
  std::uniform_int_distribution<int> sample(-32768, 32767);
  for (int t = 0; t < kSamples; ++t) {
    first[t] = static_cast<int16_t>(sample(random));
    second[t] = static_cast<int16_t>(sample(random));
  }
  for (int t = 100; t < 200; ++t) {
    first[t] = 32767;
    second[t] = t < 150 ? 32767 : -32768;
  }
}

class MixerVoices : public CEngineOnTestDriver
{
protected:
  void SetUp() override
  {
    CEngineOnTestDriver::SetUp();
    ASSERT_EQ(AudStatusOk, OpenEngine());
    theAudCfg.m_bClipMix = 1;
  }

  // Keys 10 and 11 carry the voices' volume and pan.
  void Prepare(CAudMixer& mixer, const TwoVoiceCase& c)
  {
    m_table.assign(CAudMixer::AllKeys, AudVolPan{0, 64});
    for (int v = 0; v < 2; ++v) {
      m_table[10 + v].volume = static_cast<int16_t>(c.voices[v].volume);
      m_table[10 + v].pan = static_cast<int16_t>(c.voices[v].pan);
    }
    mixer.SetVolPan(m_table.data());
    FillVoices(mixer.GetVoiceBufPtr(0, 0), mixer.GetVoiceBufPtr(0, 1));
    const uint32_t words[2] = {
      (static_cast<uint32_t>(c.voices[0].gain) << 16) | 10u,
      (static_cast<uint32_t>(c.voices[1].gain) << 16) | 11u,
    };
    ASSERT_EQ(S_OK, mixer.SetVoiceTrkVel(0, words, 2));
  }

  std::vector<AudVolPan> m_table;
};

TEST_F(MixerVoices, TwoVoicesMixToMonoAsTheLevelLawSays)
{
  for (const TwoVoiceCase& c : kTwoVoiceCases) {
    SCOPED_TRACE(c.what);
    CAudMixer mixer(1, 8, 1, kVoiceBytes, 0);
    ASSERT_EQ(1, mixer.GetNumChannels());
    Prepare(mixer, c);
    const int16_t* first = mixer.GetVoiceBufPtr(0, 0);
    const int16_t* second = mixer.GetVoiceBufPtr(0, 1);
    std::vector<int16_t> expected(kSamples);
    for (int t = 0; t < kSamples; ++t) {
      const int64_t sum = ApplyLevel(first[t], LevelOf(c.voices[0].gain, c.voices[0].volume))
                          + ApplyLevel(second[t], LevelOf(c.voices[1].gain, c.voices[1].volume));
      expected[t] = static_cast<int16_t>(Clamp16(sum));
    }

    // All samples at once, then a stretch from an odd start.
    std::vector<int16_t> out(kSamples, 0x5555);
    ASSERT_EQ(S_OK, mixer.Mix(out.data(), 0));
    for (int t = 0; t < kSamples; ++t)
      ASSERT_EQ(expected[t], out[t]) << "sample " << t;

    const int start = 37, count = 1001;
    std::vector<int16_t> part(count + 1, 0x5555);
    ASSERT_EQ(S_OK, mixer.Mix(part.data(), 0, start, count));
    for (int t = 0; t < count; ++t)
      ASSERT_EQ(expected[start + t], part[t]) << "sample " << start + t;
    EXPECT_EQ(0x5555, part[count]) << "nothing written past the stretch";
  }
}

TEST_F(MixerVoices, EffectReturnPairMixesToStereoAsTheLawsSay)
{
  // Keys 10 and 11 are no tracks of the song: voice 0 is the left half of a
  // return, voice 1 the right half. The pan of the left voice's key turns the
  // left half down when it leans right, and the right voice's key turns the
  // right half down when it leans left.
  for (const TwoVoiceCase& c : kTwoVoiceCases) {
    SCOPED_TRACE(c.what);
    CAudMixer mixer(2, 8, 1, kVoiceBytes, 0);
    Prepare(mixer, c);
    const int16_t* samples[2] = {mixer.GetVoiceBufPtr(0, 0), mixer.GetVoiceBufPtr(0, 1)};

    int levels[2];
    int pans[2] = {0, 127};
    for (int v = 0; v < 2; ++v)
      levels[v] = LevelOf(c.voices[v].gain, c.voices[v].volume);
    if (c.voices[0].pan > 64)
      levels[0] = levels[0] * (128 - c.voices[0].pan) / 64;
    if (c.voices[1].pan < 64)
      levels[1] = levels[1] * c.voices[1].pan / 64;

    std::vector<uint32_t> out(kSamples, 0x55555555u);
    ASSERT_EQ(S_OK, mixer.Mix(out.data(), 0));
    for (int t = 0; t < kSamples; ++t) {
      int64_t left = 0, right = 0;
      for (int v = 0; v < 2; ++v) {
        int64_t l, r;
        Contribution(samples[v][t], levels[v], pans[v], &l, &r);
        left += l;
        right += r;
      }
      ASSERT_EQ(Clamp16(left), static_cast<int16_t>(out[t] & 0xFFFF)) << "left " << t;
      ASSERT_EQ(Clamp16(right), static_cast<int16_t>(out[t] >> 16)) << "right " << t;
    }
  }
}

TEST_F(MixerVoices, ReturnPannedRightKeepsTheRightVoiceAndHalvesTheLeft)
{
  CAudMixer mixer(2, 8, 1, kVoiceBytes, 0);
  std::vector<AudVolPan> table(CAudMixer::AllKeys, AudVolPan{127, 96});
  mixer.SetVolPan(table.data());
  const uint32_t words[2] = {(26575u << 16) | 300u, (26575u << 16) | 300u};
  ASSERT_EQ(S_OK, mixer.SetVoiceTrkVel(0, words, 2));
  std::vector<uint32_t> out(kSamples);
  ASSERT_EQ(S_OK, mixer.Mix(out.data(), 0));

  const uint32_t* levels = mixer.GetWaveMix(0)->pLevels;
  EXPECT_EQ((103u * 32 / 64) << 16 | 0u, levels[0]);
  EXPECT_EQ(103u << 16 | 127u, levels[1]);
}

TEST_F(MixerVoices, SilentVoiceWordAndUnclippedSums)
{
  // Clipping off: the sum keeps its low 16 bits.
  theAudCfg.m_bClipMix = 0;
  CAudMixer mixer(1, 8, 1, kVoiceBytes, 0);
  std::vector<AudVolPan> table(CAudMixer::AllKeys, AudVolPan{127, 64});
  mixer.SetVolPan(table.data());
  int16_t* voices[3] = {mixer.GetVoiceBufPtr(0, 0), mixer.GetVoiceBufPtr(0, 1),
                        mixer.GetVoiceBufPtr(0, 2)};
  for (int t = 0; t < kSamples; ++t) {
    voices[0][t] = 20000;
    voices[1][t] = 12345;
    voices[2][t] = 20000;
  }
  const uint32_t words[3] = {(26575u << 16) | 1u, kWaveMixSilentVoice, (26575u << 16) | 2u};
  ASSERT_EQ(S_OK, mixer.SetVoiceTrkVel(0, words, 3));
  std::vector<int16_t> out(kSamples);
  ASSERT_EQ(S_OK, mixer.Mix(out.data(), 0));
  EXPECT_EQ(static_cast<int16_t>(40000 - 65536), out[0]);
  EXPECT_EQ(static_cast<int16_t>(40000 - 65536), out[kSamples - 1]);
  theAudCfg.m_bClipMix = 1;
}

TEST_F(MixerVoices, LevelChangesOfTheTableAreHeardAtTheNextMix)
{
  CAudMixer mixer(1, 8, 1, kVoiceBytes, 0);
  std::vector<AudVolPan> table(CAudMixer::AllKeys, AudVolPan{127, 64});
  mixer.SetVolPan(table.data());
  int16_t* voice = mixer.GetVoiceBufPtr(0, 0);
  for (int t = 0; t < kSamples; ++t)
    voice[t] = 1000;
  const uint32_t word = (26575u << 16) | 5u;
  ASSERT_EQ(S_OK, mixer.SetVoiceTrkVel(0, &word, 1));

  std::vector<int16_t> out(4);
  ASSERT_EQ(S_OK, mixer.Mix(out.data(), 0, 0, 4));
  EXPECT_EQ(1000, out[0]);
  EXPECT_EQ(0, mixer.GetWaveMix(0)->bChanged);

  table[5].volume = 64;  // level 51
  ASSERT_EQ(S_OK, mixer.Mix(out.data(), 0, 0, 4));
  EXPECT_EQ(ApplyLevel(1000, LevelOf(26575, 64)), out[0]);
  EXPECT_NE(1000, out[0]);
}

} // namespace

// CWaveImporter over files made by sox (the ctest step import.sox_inputs
// puts them on the test drive): rate and sample-size conversion against
// sox's own conversion of the same file, and a compressed format refused.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "audio/engine/entry/AudErrors.h"
#include "audio/engine/import/WaveImporter.h"
#include "audio/engine/tests/ImportTestSupport.h"

namespace {

const char kSoxFolder[] = "T:\\import\\sox\\";
// 11025 frames at 22050 Hz become 22050 frames at 44100 Hz.
const size_t ConvertedFrames = 22050;
const size_t SourceFrames = 11025;

std::string SoxPath(const char* name) { return std::string(kSoxFolder) + name; }

std::vector<int16_t> RawSamples(const std::string& path)
{
  const std::string bytes = CTestFolder::ReadBytes(path);
  std::vector<int16_t> samples(bytes.size() / 2);
  std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
  return samples;
}

// How far a conversion is from sox's: the largest difference of one sample
// and the root mean square of all differences, with the reference's own
// root mean square to scale them.
struct Distance
{
  int worst = 0;
  size_t worstAt = 0;
  double rms = 0;
  double referenceRms = 0;
};

Distance Compare(const std::vector<int16_t>& converted, const std::vector<int16_t>& reference)
{
  Distance d;
  const size_t n = converted.size() < reference.size() ? converted.size() : reference.size();
  for (size_t i = 0; i < n; ++i) {
    const int diff = converted[i] - reference[i];
    if (std::abs(diff) > d.worst) {
      d.worst = std::abs(diff);
      d.worstAt = i;
    }
    d.rms += static_cast<double>(diff) * diff;
    d.referenceRms += static_cast<double>(reference[i]) * reference[i];
  }
  d.rms = std::sqrt(d.rms / (n ? n : 1));
  d.referenceRms = std::sqrt(d.referenceRms / (n ? n : 1));
  return d;
}

// The converter and sox resample differently (sox filters, the converter
// may hold or interpolate), so the two agree only within a bound: for the
// -3 dB sines of 300 and 500 Hz here, a sample stays within 2500 of sox's
// and the differences add up to at most 6 % of the signal. A converted
// channel shifted by one source sample is beyond that, a swapped or lost
// channel far beyond.
void ExpectCloseToSox(const std::vector<int16_t>& converted, const std::vector<int16_t>& sox,
                      const char* what)
{
  const Distance d = Compare(converted, sox);
  EXPECT_LE(d.worst, 2500) << what << ", sample " << d.worstAt;
  EXPECT_LE(d.rms, 0.06 * d.referenceRms) << what;
}

// Doubling the rate keeps every source instant: output sample 2i is source
// sample i widened to 16 bits, exactly.
void ExpectSourceInstantsKept(const std::vector<int16_t>& converted,
                              const std::vector<int16_t>& widened, const char* what)
{
  ASSERT_EQ(SourceFrames, widened.size());
  size_t mismatches = 0;
  size_t first = 0;
  for (size_t i = 0; i < SourceFrames && 2 * i < converted.size(); ++i) {
    if (converted[2 * i] != widened[i] && mismatches++ == 0)
      first = i;
  }
  EXPECT_EQ(0u, mismatches) << what << ", first at source sample " << first;
}

class ImportSox : public testing::Test
{
protected:
  void SetUp() override
  {
    for (const char* name : {"stereo8.wav", "stereo8-left.raw", "stereo8-right.raw",
                             "stereo8-left16.raw", "stereo8-right16.raw", "ima.wav"}) {
      if (!CTestFolder::Exists(SoxPath(name)))
        GTEST_SKIP() << SoxPath(name) << " is missing: the ctest step import.sox_inputs makes it";
    }
    m_left = RawSamples(SoxPath("stereo8-left.raw"));
    m_right = RawSamples(SoxPath("stereo8-right.raw"));
    m_left16 = RawSamples(SoxPath("stereo8-left16.raw"));
    m_right16 = RawSamples(SoxPath("stereo8-right16.raw"));
  }

  HRESULT Import(const char* name, int mono)
  {
    m_source = SoxPath(name);
    m_importer.m_pSourceFileSys = m_data.FileSys();
    m_importer.m_pszSourcePath = m_source.c_str();
    m_importer.m_pTargetFileSys = m_data.FileSys();
    m_importer.m_lSampleRate = 44100;
    m_importer.m_bMono = mono;
    return m_importer.Convert();
  }

  static void ExpectEngineForm(const CReadWave& wave)
  {
    ASSERT_EQ(S_OK, wave.result);
    EXPECT_EQ(WAVE_FORMAT_PCM, wave.format.wFormatTag);
    EXPECT_EQ(1, wave.format.nChannels);
    EXPECT_EQ(44100u, wave.format.nSamplesPerSec);
    EXPECT_EQ(16, wave.format.wBitsPerSample);
    EXPECT_EQ(ConvertedFrames, wave.samples.size());
  }

  CImportDataFolder m_data;
  CWaveImporter m_importer;
  std::string m_source;
  std::vector<int16_t> m_left, m_right, m_left16, m_right16;
};

TEST_F(ImportSox, SplitsStereoIntoLeftAndRightAtTheEngineRate)
{
  ASSERT_EQ(ConvertedFrames, m_left.size());
  ASSERT_EQ(S_OK, Import("stereo8.wav", 0));
  ASSERT_EQ(2u, m_data.Files("CV").size());

  const CReadWave left(m_importer.m_szResult[0]);
  const CReadWave right(m_importer.m_szResult[1]);
  ExpectEngineForm(left);
  ExpectEngineForm(right);
  ExpectCloseToSox(left.samples, m_left, "left");
  ExpectCloseToSox(right.samples, m_right, "right");
  ExpectSourceInstantsKept(left.samples, m_left16, "left");
  ExpectSourceInstantsKept(right.samples, m_right16, "right");
}

TEST_F(ImportSox, MixesStereoIntoOneFileOnRequest)
{
  ASSERT_EQ(S_OK, Import("stereo8.wav", 1));
  ASSERT_EQ(1u, m_data.Files("CV").size());
  EXPECT_STREQ("", m_importer.m_szResult[1]);

  const CReadWave mixed(m_importer.m_szResult[0]);
  ExpectEngineForm(mixed);
  std::vector<int16_t> expected(m_left.size());
  for (size_t i = 0; i < expected.size(); ++i)
    expected[i] = static_cast<int16_t>((m_left[i] + m_right[i]) / 2);
  ExpectCloseToSox(mixed.samples, expected, "mixed");
  // The mix of two samples is their mean rounded down.
  std::vector<int16_t> widenedMix(m_left16.size());
  for (size_t i = 0; i < widenedMix.size(); ++i) {
    const int sum = m_left16[i] + m_right16[i];
    widenedMix[i] = static_cast<int16_t>(sum >= 0 ? sum / 2 : -((1 - sum) / 2));
  }
  ExpectSourceInstantsKept(mixed.samples, widenedMix, "mixed");
}

TEST_F(ImportSox, RefusesCompressedAudio)
{
  theAudHR = 0;
  EXPECT_EQ(AUD_E_BADFORMAT, Import("ima.wav", 0));
  EXPECT_EQ(AUD_E_BADFORMAT, theAudHR);
  EXPECT_STREQ("", m_importer.m_szResult[0]);
  EXPECT_TRUE(m_data.Files().empty());
}

} // namespace

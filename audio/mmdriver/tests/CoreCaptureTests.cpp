// Playing through the built-in core: a known buffer written to the system's
// wave output lands in the test prefix's capture file unchanged, and the
// completion callbacks take the headers back.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "audio/mmdriver/core/BuiltinWaveCore.h"

namespace {

const char* const kCapturePath = "T:\\alsa-out.raw";
const int kRate = 44100;
const int kHalf = kRate / 4;  // samples per header

std::vector<int16_t> Tone()
{
  std::vector<int16_t> tone(2 * kHalf);
  for (size_t i = 0; i < tone.size(); ++i)
    tone[i] = static_cast<int16_t>(9000.0 * std::sin(2.0 * 3.14159265358979 * 700 * i / kRate));
  return tone;
}

std::vector<int16_t> NonZero(const std::vector<int16_t>& samples)
{
  std::vector<int16_t> kept;
  for (int16_t s : samples)
    if (s != 0)
      kept.push_back(s);
  return kept;
}

std::vector<int16_t> ReadCapture()
{
  std::vector<int16_t> samples;
  FILE* f = std::fopen(kCapturePath, "rb");
  if (!f)
    return samples;
  int16_t buffer[4096];
  size_t got;
  while ((got = std::fread(buffer, sizeof(int16_t), 4096, f)) > 0)
    samples.insert(samples.end(), buffer, buffer + got);
  std::fclose(f);
  return samples;
}

TEST(MMCoreCapture, BufferPlayedThroughTheCoreLandsInTheCaptureFile)
{
  ASSERT_GE(waveOutGetNumDevs(), 1u) << "the test prefix offers no wave output";
  CBuiltinWaveCore core;
  ASSERT_EQ(1, core.Init());
  WAVEFORMATEX* format = core.GetFormat();
  format->wFormatTag = WAVE_FORMAT_PCM;
  format->nChannels = 1;
  format->nSamplesPerSec = kRate;
  format->wBitsPerSample = 16;
  format->nBlockAlign = 2;
  format->nAvgBytesPerSec = kRate * 2;

  const std::vector<int16_t> tone = Tone();
  WaveBufferSet* set = core.AllocBufferSet(3, kHalf * 2);
  ASSERT_NE(nullptr, set);
  std::memcpy(set->data[0], tone.data(), kHalf * 2);
  std::memcpy(set->data[1], tone.data() + kHalf, kHalf * 2);
  set->stampMark = 1;

  ASSERT_EQ(MMSYSERR_NOERROR, core.OutOpen(set, 0, CALLBACK_FUNCTION));
  ASSERT_NE(nullptr, set->device);
  EXPECT_EQ(static_cast<DWORD>(kRate), set->sampleRate);
  ASSERT_EQ(MMSYSERR_NOERROR, core.OutPrepare(set, 0));
  ASSERT_EQ(MMSYSERR_NOERROR, core.OutPrepare(set, 1));
  ASSERT_EQ(MMSYSERR_NOERROR, core.OutWrite(set, 0));
  ASSERT_EQ(MMSYSERR_NOERROR, core.OutWrite(set, 1));

  // The callbacks count the headers back; the bound only keeps a broken
  // device from hanging the run.
  for (int i = 0; i < 200 && set->outstanding > 0; ++i)
    Sleep(50);
  EXPECT_EQ(0, set->outstanding);
  EXPECT_EQ(2, set->doneIndex);
  EXPECT_NE(0, set->tableA[0]);
  EXPECT_NE(0, set->tableA[1]);

  EXPECT_EQ(MMSYSERR_NOERROR, core.OutUnprepare(set, 0));
  EXPECT_EQ(MMSYSERR_NOERROR, core.OutUnprepare(set, 1));
  EXPECT_EQ(MMSYSERR_NOERROR, core.OutUnprepare(set, 2));  // never prepared
  EXPECT_EQ(MMSYSERR_NOERROR, core.OutClose(set));
  EXPECT_EQ(nullptr, set->device);
  core.FreeBufferSet(set);

  // Runs of silence may come between when a busy machine lets Wine's buffer
  // run dry; every non-zero sample arrives in order and unchanged.
  const std::vector<int16_t> captured = NonZero(ReadCapture());
  const std::vector<int16_t> expected = NonZero(tone);
  ASSERT_EQ(expected.size(), captured.size());
  for (size_t i = 0; i < expected.size(); ++i)
    ASSERT_EQ(expected[i], captured[i]) << "at non-zero sample " << i;
}

TEST(MMCoreCapture, FormatQueryOpensNothing)
{
  ASSERT_GE(waveOutGetNumDevs(), 1u);
  CBuiltinWaveCore core;
  WAVEFORMATEX* format = core.GetFormat();
  *format = {WAVE_FORMAT_PCM, 2, 44100, 176400, 4, 16, 0};
  EXPECT_EQ(MMSYSERR_NOERROR, core.OutOpen(nullptr, 0, WAVE_FORMAT_QUERY));
  format->wFormatTag = 0x1234;  // no such format
  EXPECT_NE(MMSYSERR_NOERROR, core.OutOpen(nullptr, 0, WAVE_FORMAT_QUERY));
}

} // namespace

// The mixer's buffers: voice memory (own and the caller's), the voice limit,
// Reset, reserved sub-mix voices, and the refusals of bad arguments.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "audio/engine/mixer/AudMixer.h"
#include "audio/engine/tests/TransportTestSupport.h"

namespace {

// The cast to a signed type keeps sums and comparisons with int byte counts signed.
long PageSize()
{
  SYSTEM_INFO info;
  GetSystemInfo(&info);
  return static_cast<long>(info.dwPageSize);
}

// Each test starts with the engine open for four tracks, which sets the ceiling for the voices of
// its mixers.
class MixerBuffer : public CEngineOnTestDriver
{
protected:
  void SetUp() override
  {
    CEngineOnTestDriver::SetUp();
    ASSERT_EQ(AudStatusOk, OpenEngine(/*maxTracks=*/4));
  }
  // The mixer reads the table again at later calls of Mix, so the table must outlive the mixers it
  // is given to.
  std::vector<AudVolPan> m_table = std::vector<AudVolPan>(CAudMixer::AllKeys, AudVolPan{127, 64});
};

TEST_F(MixerBuffer, VoiceMemoryIsPageRoundedAndOneBlockPerBuffer)
{
  int rounded = 0;
  void* memory = CAudMixer::AllocVoiceMemory(3, 5000, &rounded);
  ASSERT_NE(nullptr, memory);
  EXPECT_EQ(0, rounded % PageSize());
  EXPECT_GE(rounded, 5000);
  // With 4096-byte pages 5000 becomes 8192: the next multiple and no page more.
  EXPECT_LT(rounded, 5000 + PageSize());
  static_cast<char*>(memory)[3 * rounded - 1] = 1;  // all of it is usable
  EXPECT_EQ(1, CAudMixer::FreeVoiceMemory(memory));
  EXPECT_EQ(1, CAudMixer::FreeVoiceMemory(nullptr));
  EXPECT_EQ(nullptr, CAudMixer::AllocVoiceMemory(0, 5000, nullptr));

  CAudMixer mixer(2, 6, 2, 5000, 0);
  EXPECT_EQ(rounded, mixer.GetVoiceBytes());
  EXPECT_EQ(2, mixer.GetNumBuffers());
  EXPECT_EQ(rounded, mixer.GetWaveMix(0)->voiceStride);
  // The pointers count 16-bit samples and the stride counts bytes, hence the halving: 6 x 8192 / 2
  // = 24576 samples lie between the buffers.
  EXPECT_EQ(mixer.GetVoiceBufPtr(0, 0) + 6 * rounded / 2, mixer.GetVoiceBufPtr(1, 0))
    << "buffer 1 follows the six voices of buffer 0";
  EXPECT_EQ(nullptr, mixer.GetVoiceBufPtr(2, 0));
  EXPECT_EQ(nullptr, mixer.GetVoiceBufPtr(0, 6));
}

TEST_F(MixerBuffer, VoicesAreLimitedByTheEngineTrackCount)
{
  // The engine was opened for 4 tracks: at most 8 voices.
  CAudMixer mixer(2, 32, 1, 4096, 0);
  EXPECT_EQ(8, mixer.GetMaxVoices());
  CAudMixer small(2, 3, 1, 4096, 0);
  EXPECT_EQ(3, small.GetMaxVoices());
}

TEST_F(MixerBuffer, BadArgumentsAreRefused)
{
  CAudMixer mixer(1, 4, 2, 4096, 0);
  std::vector<int16_t> out(4096);
  // A voice word holds the gain in its high 16 bits and the key in its low 16.
  const uint32_t word = (26575u << 16) | 1u;

  EXPECT_EQ(E_UNEXPECTED, mixer.SetVoiceTrkVel(0, &word, 1)) << "offline mixers fill voices themselves";
  // The table takes the mixer out of offline mode, so the refusals below come from the arguments
  // themselves.
  mixer.SetVolPan(m_table.data());
  EXPECT_EQ(E_INVALIDARG, mixer.SetVoiceTrkVel(2, &word, 1));
  EXPECT_EQ(E_INVALIDARG, mixer.SetVoiceTrkVel(0, nullptr, 1));
  EXPECT_EQ(E_INVALIDARG, mixer.SetVoiceTrkVel(0, &word, 5)) << "more words than voices";

  ASSERT_EQ(S_OK, mixer.SetVoiceTrkVel(0, &word, 1));
  EXPECT_EQ(E_INVALIDARG, mixer.Mix(out.data(), 2));
  EXPECT_EQ(E_INVALIDARG, mixer.Mix(out.data(), -1, 0, 1));
  EXPECT_EQ(E_INVALIDARG, mixer.Mix(nullptr, 0, 0, 1));
  EXPECT_EQ(E_INVALIDARG, mixer.Mix(out.data(), 0, 0, 2049)) << "more samples than a voice holds";
  // A voice of 4096 bytes holds 2048 samples: 2000 + 49 is one too many, and 2000 + 48 below just
  // fits.
  EXPECT_EQ(E_INVALIDARG, mixer.Mix(out.data(), 0, 2000, 49)) << "a stretch past the voice's end";
  EXPECT_EQ(E_INVALIDARG, theAudHR);
  EXPECT_EQ(S_OK, mixer.Mix(out.data(), 0, 2000, 48));

  EXPECT_EQ(E_INVALIDARG, mixer.Realloc(3, 4, 1, 4096));
  EXPECT_EQ(E_INVALIDARG, mixer.Realloc(2, 4, 0, 4096));
  EXPECT_EQ(nullptr, mixer.GetWaveMix(0)) << "a refused set-up leaves no buffer";
  // These arguments suited the first set-up; the call fails now because buffer 0 is gone.
  EXPECT_EQ(E_INVALIDARG, mixer.Mix(out.data(), 0, 0, 1));
}

TEST_F(MixerBuffer, BufferWithoutVoicesMixesSilence)
{
  CAudMixer mixer(2, 4, 2, 4096, 0);
  // The filler shows what Mix writes: 99 frames must turn to zero and the hundredth must keep its
  // value.
  std::vector<uint32_t> out(100, 0xDEADBEEFu);
  EXPECT_EQ(1, mixer.Mix(out.data(), 1, 0, 99));
  for (int t = 0; t < 99; ++t)
    ASSERT_EQ(0u, out[t]) << t;
  EXPECT_EQ(0xDEADBEEFu, out[99]);
}

TEST_F(MixerBuffer, ResetSilencesVoicesAndForgetsSubMixReservations)
{
  CAudMixer mixer(1, 8, 2, 4096, 0);
  mixer.SetVolPan(m_table.data());
  EXPECT_EQ(1, mixer.ReserveMoreSubMixVoices(0x12345, 2));
  // Two voices are taken already, so only six of these ten fit: voices 2 to 7 get key 7.
  EXPECT_EQ(1, mixer.ReserveMoreSubMixVoices(7, 10));
  EXPECT_EQ(8, mixer.GetNumSubMixVoices()) << "never more than the voices";
  for (int buffer = 0; buffer < 2; ++buffer) {
    // Only the low 16 bits of key 0x12345 fit into a voice word, beside the full gain 0x7FFF.
    EXPECT_EQ(0x7FFF2345u, mixer.GetWaveMix(buffer)->voiceWords[0]);
    EXPECT_EQ(0x2345, mixer.GetVoiceTrackNum(buffer, 1));
    EXPECT_EQ(0x7FFF0007u, mixer.GetWaveMix(buffer)->voiceWords[7]);
  }

  mixer.GetVoiceBufPtr(1, 3)[17] = 999;
  const uint32_t word = (26575u << 16) | 1u;
  ASSERT_EQ(S_OK, mixer.SetVoiceTrkVel(1, &word, 1));
  EXPECT_EQ(1, mixer.GetNumVoices(1));
  EXPECT_EQ(2048, mixer.GetVoiceBufLen(1));

  mixer.Reset();
  EXPECT_EQ(0, mixer.GetNumSubMixVoices());
  EXPECT_EQ(0, mixer.GetNumVoices(1));
  EXPECT_EQ(0, mixer.GetVoiceBufLen(1));
  EXPECT_EQ(0, mixer.GetVoiceBufPtr(1, 3)[17]);
  EXPECT_EQ(0u, mixer.GetWaveMix(0)->voiceWords[0]);
  // Reset clears words, lengths and samples but keeps the set-up: stride and entry pointer stay in
  // place.
  EXPECT_EQ(4096, mixer.GetWaveMix(1)->voiceStride);
  EXPECT_NE(nullptr, mixer.GetWaveMix(1)->pfnEntry);
}

TEST_F(MixerBuffer, CallersVoiceMemoryIsMixed)
{
  // No memory of its own: the caller hands buffer 0 four voices of 256
  // samples.
  CAudMixer mixer(1, 4, 2, 0, 0);
  EXPECT_EQ(nullptr, mixer.GetVoiceBufPtr(0, 0));
  std::vector<int16_t> memory(4 * 256, 0);
  // The stride is in bytes: 512 for 256 samples, so voice 1 starts at sample 256.
  ASSERT_EQ(S_OK, mixer.SetVoiceMemory(0, memory.data(), 512));
  EXPECT_EQ(E_INVALIDARG, mixer.SetVoiceMemory(2, memory.data(), 512));
  EXPECT_EQ(memory.data() + 256, mixer.GetVoiceBufPtr(0, 1));
  EXPECT_EQ(nullptr, mixer.GetVoiceBufPtr(1, 0));

  mixer.SetVolPan(m_table.data());
  for (int t = 0; t < 256; ++t) {
    memory[t] = 100;
    memory[256 + t] = static_cast<int16_t>(t);
  }
  const uint32_t words[2] = {(26575u << 16) | 1u, (26575u << 16) | 2u};
  ASSERT_EQ(S_OK, mixer.SetVoiceTrkVel(0, words, 2));
  std::vector<int16_t> out(256);
  // Both gains leave the samples unchanged, so sample t is 100 + t. Without a range Mix covers all
  // 256 samples.
  ASSERT_EQ(S_OK, mixer.Mix(out.data(), 0));
  for (int t = 0; t < 256; ++t)
    ASSERT_EQ(100 + t, out[t]) << t;

  // A buffer the caller gave no memory stays silent.
  ASSERT_EQ(S_OK, mixer.SetVoiceTrkVel(1, words, 2));
  // out[5] still holds 105 from buffer 0, so a zero proves that Mix wrote silence and did not just
  // return.
  EXPECT_EQ(1, mixer.Mix(out.data(), 1));
  EXPECT_EQ(0, out[5]);
}

} // namespace

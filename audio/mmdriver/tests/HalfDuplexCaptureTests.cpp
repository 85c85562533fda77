// Recording on a card that plays or records, not both at once (the
// driver's default): the outputs close while a range records and the song
// plays on from the range's end.
#include <gtest/gtest.h>

#include "audio/mmdriver/tests/CaptureFixture.h"

namespace {

class MMHalfDuplexCapture : public MMRecordCapture
{
protected:
  MMHalfDuplexCapture() : MMRecordCapture("[Wave]\r\nHalfDuplex=1\r\n") {}

  // Both channels' one clip: its time, and the samples of each side.
  void OneClipEach(long* time, long* length, std::vector<int16_t> samples[2])
  {
    for (int channel = 0; channel < 2; ++channel) {
      CAudEvent* clip = OnlyTake(channel, time);
      ASSERT_NE(nullptr, clip);
      *length = clip->GetDuration();
      samples[channel] = ClipSamples(clip);
    }
  }
};

TEST_F(MMHalfDuplexCapture, AManualRangeSwitchesToRecordingAndBack)
{
  WriteInput(CountedTone(20 * kRate));
  ASSERT_EQ(S_OK, wave->ArmRecord(0, 0, 1));
  ASSERT_EQ(S_OK, wave->ArmRecord(1, 0, 1));
  ASSERT_EQ(1, CAudTransport::SetPosition(0));
  ASSERT_EQ(1, CAudTransport::PreRoll()) << std::hex << theAudHR;
  ASSERT_EQ(1, CAudTransport::Start());
  PlayUntil(kRate / 2);
  ASSERT_EQ(1, CAudTransport::StartRecord()) << std::hex << theAudHR;
  EXPECT_TRUE(wave->IsRecording());
  // Recording: the outputs are closed and read 0.
  long levels[2] = {9, 9};
  ASSERT_EQ(S_OK, CAudEngine::GetVUMeter()->GetOutputMeters(levels));
  EXPECT_EQ(0, levels[0]);
  PlayUntil(kRate + kRate / 2);
  ASSERT_EQ(1, CAudTransport::StopRecord()) << std::hex << theAudHR;
  EXPECT_FALSE(wave->IsRecording());
  EXPECT_TRUE(wave->IsPlaying());
  PlayUntil(2 * kRate + kRate / 2);
  ASSERT_EQ(1, CAudTransport::Stop()) << std::hex << theAudHR;

  long time = -1, length = 0;
  std::vector<int16_t> samples[2];
  OneClipEach(&time, &length, samples);
  EXPECT_GE(time, kRate / 2);
  EXPECT_LT(time, kRate + kRate / 2);
  EXPECT_GT(length, 0);
  EXPECT_EQ(-1, CountedToneBreak(samples[0], samples[1], kFeedSkip));
  // The outputs started twice: at the run's start and where the range
  // ended, after what was recorded.
  ASSERT_EQ(2u, log.starts.size());
  EXPECT_EQ(0, log.starts[0]);
  EXPECT_GE(log.starts[1], time + length);
}

TEST_F(MMHalfDuplexCapture, AutoPunchRecordsExactlyItsSpanBetweenTwoStretchesOfPlay)
{
  WriteInput(CountedTone(20 * kRate));
  ASSERT_EQ(S_OK, wave->ArmRecord(0, 0, 1));
  ASSERT_EQ(S_OK, wave->ArmRecord(1, 0, 1));
  ASSERT_EQ(S_OK, wave->EnableAutoPunch(kRate, 2 * kRate));
  ASSERT_EQ(1, CAudTransport::StartRecord());
  ASSERT_EQ(1, CAudTransport::SetPosition(0));
  ASSERT_EQ(1, CAudTransport::PreRoll()) << std::hex << theAudHR;
  ASSERT_EQ(1, CAudTransport::Start());
  PlayUntil(3 * kRate);
  EXPECT_FALSE(wave->IsRecording());
  ASSERT_EQ(1, CAudTransport::Stop()) << std::hex << theAudHR;

  long time = -1, length = 0;
  std::vector<int16_t> samples[2];
  OneClipEach(&time, &length, samples);
  EXPECT_EQ(kRate, time);
  EXPECT_EQ(kRate, length);
  EXPECT_EQ(-1, CountedToneBreak(samples[0], samples[1], kFeedSkip));
  ASSERT_EQ(2u, log.starts.size());
  EXPECT_EQ(0, log.starts[0]);
  EXPECT_EQ(2 * kRate, log.starts[1]);
}

} // namespace

// Recording a known signal: the test prefix's wave input reads the frames a
// test writes into T:\alsa-in.raw, so the takes can be checked sample for
// sample, and the input meters against the signal's level.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "audio/mmdriver/tests/CaptureFixture.h"

namespace {

// The take of both channels of the stereo input, as left and right.
struct StereoTake
{
  long time = -1;
  std::vector<int16_t> left, right;
};

TEST_F(MMRecordCapture, AutoPunchTakesHoldTheInputsFramesUnchangedAndInOrder)
{
  WriteInput(CountedTone(20 * kRate));
  ASSERT_EQ(S_OK, wave->ArmRecord(0, 0, 1));
  ASSERT_EQ(S_OK, wave->ArmRecord(1, 0, 1));
  ASSERT_EQ(S_OK, wave->EnableAutoPunch(10000, 60000));
  ASSERT_EQ(1, CAudTransport::StartRecord());
  ASSERT_EQ(1, CAudTransport::SetPosition(0));
  ASSERT_EQ(1, CAudTransport::PreRoll()) << std::hex << theAudHR;
  ASSERT_EQ(1, CAudTransport::Start());
  PlayUntil(kRate / 2);
  // While the inputs run, the left input meter follows the tone.
  long levels[2] = {0, 0};
  ASSERT_EQ(S_OK, CAudEngine::GetVUMeter()->GetInputMeters(levels));
  EXPECT_LE(std::abs(levels[0] - AudSampleToVU(8000)), 1) << levels[0];
  PlayUntil(2 * kRate);
  ASSERT_EQ(1, CAudTransport::Stop()) << std::hex << theAudHR;

  StereoTake take;
  for (int channel = 0; channel < 2; ++channel) {
    CAudEvent* clip = OnlyTake(channel, &take.time);
    ASSERT_NE(nullptr, clip);
    ASSERT_EQ(50000, clip->GetDuration());
    (channel ? take.right : take.left) = ClipSamples(clip);
  }
  EXPECT_EQ(10000, take.time);
  // The whole span, without a frame lost, doubled or changed.
  EXPECT_EQ(-1, CountedToneBreak(take.left, take.right, kFeedSkip));
  std::printf("frames the feed dropped: %ld of %ld\n", CountedToneDropped(take.right),
              static_cast<long>(take.right.size()));
}

TEST_F(MMRecordCapture, LoopRecordingCutsTheTakeIntoOneClipPerPass)
{
  WriteInput(CountedTone(30 * kRate));
  ASSERT_EQ(S_OK, wave->ArmRecord(0, 0, 1));
  ASSERT_EQ(S_OK, wave->ArmRecord(1, 0, 1));
  // Longer than a mix block, so that the position comes back once a pass.
  const long loopStart = kRate, loopEnd = 3 * kRate, loop = loopEnd - loopStart;
  ASSERT_EQ(1, CAudTransport::EnableLoopPlay(loopStart, loopEnd));
  ASSERT_EQ(1, CAudTransport::SetPosition(0));
  // Before the run: recording from the start position to the loop end,
  // then every pass of the loop.
  ASSERT_EQ(1, CAudTransport::StartRecord());
  ASSERT_EQ(1, CAudTransport::PreRoll()) << std::hex << theAudHR;
  ASSERT_EQ(1, CAudTransport::Start());
  // Into the middle of the fourth pass (the bound only keeps a stuck device
  // from hanging the run).
  int wraps = 0;
  long last = 0;
  const DWORD started = GetTickCount();
  while (GetTickCount() - started < 60000) {
    ASSERT_EQ(1, CAudTransport::PumpData()) << std::hex << theAudHR;
    const long position = CAudTransport::GetPosition();
    if (position < last - loop / 2)
      ++wraps;
    last = position;
    if (wraps == 3 && position >= loopStart + loop / 2)
      break;
    Sleep(10);
  }
  ASSERT_EQ(3, wraps);
  ASSERT_EQ(1, CAudTransport::StopRecord());
  ASSERT_EQ(1, CAudTransport::Stop()) << std::hex << theAudHR;
  ASSERT_EQ(1, CAudTransport::DisableLoopPlay());

  // The test prefix's input runs at a speed of its own, not in step with
  // the output: how many passes it recorded is its own; each is a clip.
  std::vector<int16_t> take[2];
  for (int channel = 0; channel < 2; ++channel) {
    SCOPED_TRACE(channel);
    CAudTrack* takes = Takes(channel);
    const int passes = takes->GetLength();
    ASSERT_GE(passes, 2);
    // The passes in the order they were cut: by the counter of "Take%ld/%u".
    std::vector<std::pair<long, int>> order;
    for (int i = 0; i < passes; ++i)
      order.push_back({std::atol(takes->GetAt(i)->GetDescription() + 4), i});
    std::sort(order.begin(), order.end());
    for (int pass = 0; pass < passes; ++pass) {
      long time = -1;
      CAudEvent* clip = nullptr;
      takes->GetAt(order[pass].second, &time, &clip);
      EXPECT_EQ(pass == 0 ? 0 : loopStart, time) << "pass " << pass;
      // The first pass runs from the start, the last one up to the stop.
      const long full = pass == 0 ? loopEnd : loop;
      if (pass < passes - 1) {
        EXPECT_EQ(full, clip->GetDuration()) << "pass " << pass;
      } else {
        EXPECT_LE(clip->GetDuration(), full);
      }
      const std::vector<int16_t> samples = ClipSamples(clip);
      take[channel].insert(take[channel].end(), samples.begin(), samples.end());
    }
  }
  // The passes lie back to back in the take.
  EXPECT_EQ(-1, CountedToneBreak(take[0], take[1], kFeedSkip));
}

// Recording with mixdown capture at once: the pump writes the take and the
// streaming thread the mixdown, each through the device's one scratch
// buffer. The pump runs without pause, so that the two writers meet often;
// the take holds only the input's frames and the mixdown only the song's.
TEST_F(MMRecordCapture, RecordingBesideMixdownCaptureKeepsTakeAndMixdownApart)
{
  WriteInput(CountedTone(20 * kRate));
  IMixdown* mixdown = CAudEngine::GetMixdown();
  ASSERT_NE(nullptr, mixdown);
  ASSERT_EQ(S_OK, mixdown->EnableMixdown(-1, 1));
  ASSERT_EQ(S_OK, wave->ArmRecord(0, 0, 1));
  ASSERT_EQ(S_OK, wave->ArmRecord(1, 0, 1));
  ASSERT_EQ(S_OK, wave->EnableAutoPunch(0, 9 * kRate));
  ASSERT_EQ(1, CAudTransport::StartRecord());
  ASSERT_EQ(1, CAudTransport::SetPosition(0));
  ASSERT_EQ(1, CAudTransport::PreRoll()) << std::hex << theAudHR;
  ASSERT_EQ(1, CAudTransport::Start());
  // The bound only keeps a stuck device from hanging the run.
  const DWORD started = GetTickCount();
  while (CAudTransport::GetPosition() < 10 * kRate && GetTickCount() - started < 60000)
    ASSERT_EQ(1, CAudTransport::PumpData()) << "fatal under-run, " << std::hex << theAudHR;
  ASSERT_EQ(1, CAudTransport::Stop()) << std::hex << theAudHR;

  StereoTake take;
  for (int channel = 0; channel < 2; ++channel) {
    CAudEvent* clip = OnlyTake(channel, &take.time);
    ASSERT_NE(nullptr, clip);
    ASSERT_EQ(9 * kRate, clip->GetDuration());
    (channel ? take.right : take.left) = ClipSamples(clip);
  }
  EXPECT_EQ(-1, CountedToneBreak(take.left, take.right, kFeedSkip));

  std::vector<int16_t> l, r;
  ASSERT_NO_FATAL_FAILURE(MixdownSamples(&l, &r));
  ASSERT_GE(static_cast<long>(l.size()), 9 * kRate);
  const std::vector<uint32_t> expected = OfflineMix(static_cast<long>(l.size()));
  long wrong = 0;
  for (size_t i = 0; i < l.size(); ++i)
    wrong += l[i] != static_cast<int16_t>(expected[i] & 0xFFFF) ||
             r[i] != static_cast<int16_t>(expected[i] >> 16);
  EXPECT_EQ(0, wrong);
}

// Two steady tones of 128 frames a period: 8000 on the left, 2000 on the
// right.
std::vector<uint32_t> TwoTones(long frames)
{
  std::vector<uint32_t> out(static_cast<size_t>(frames));
  for (long i = 0; i < frames; ++i) {
    const double s = std::sin(2 * 3.14159265358979 * (i % 128) / 128);
    out[i] = static_cast<uint16_t>(static_cast<int16_t>(std::lround(8000 * s))) |
             static_cast<uint32_t>(static_cast<uint16_t>(static_cast<int16_t>(std::lround(2000 * s))))
                 << 16;
  }
  return out;
}

TEST_F(MMRecordCapture, InputMonitorMovesTheInputMetersWithTheSignalAndWritesNothing)
{
  WriteInput(TwoTones(30 * kRate));
  IVUMeter* meters = CAudEngine::GetVUMeter();
  ASSERT_NE(nullptr, meters);
  ASSERT_EQ(2, meters->GetInputMeterCount());
  long levels[2] = {9, 9};
  ASSERT_EQ(S_OK, meters->GetInputMeters(levels));
  EXPECT_EQ(0, levels[0]);
  EXPECT_EQ(0, levels[1]);

  ASSERT_EQ(S_OK, wave->ArmRecord(0, 0, 1));
  const int before = TemporaryTakeFiles();
  ASSERT_EQ(S_OK, meters->EnableInputMonitor(1)) << std::hex << theAudHR;
  EXPECT_TRUE(wave->IsPlaying());
  EXPECT_EQ(E_FAIL, meters->EnableInputMonitor(1));
  EXPECT_EQ(E_FAIL, wave->PreRoll());
  // Half a second of input has come back through the buffers.
  PlayUntil(kRate / 2);
  long outputs[2] = {9, 9};
  for (int i = 0; i < 5; ++i) {
    ASSERT_EQ(S_OK, meters->GetInputMeters(levels));
    EXPECT_LE(std::abs(levels[0] - AudSampleToVU(8000)), 1) << levels[0];
    EXPECT_LE(std::abs(levels[1] - AudSampleToVU(2000)), 1) << levels[1];
    ASSERT_EQ(S_OK, meters->GetOutputMeters(outputs));
    EXPECT_EQ(0, outputs[0]) << "no output plays";
    ASSERT_EQ(1, CAudTransport::PumpData());
    Sleep(30);
  }
  ASSERT_EQ(S_OK, meters->EnableInputMonitor(0));
  EXPECT_FALSE(wave->IsPlaying());
  ASSERT_EQ(S_OK, meters->GetInputMeters(levels));
  EXPECT_EQ(0, levels[0]);
  EXPECT_EQ(0, levels[1]);
  // Monitoring writes no take and leaves the song where it was.
  EXPECT_EQ(before, TemporaryTakeFiles());
  EXPECT_EQ(0, CAudTransport::GetPosition());
  ASSERT_EQ(1, CAudTransport::SetPosition(0));
  EXPECT_TRUE(wave->IsRecordArmed(0));
}

} // namespace

// Playing a song through the engine on this driver over the system's wave
// output: ten seconds of several clips on three tracks land in the test
// prefix's capture file exactly as the engine's own offline mix of the same
// tracks, the run never under-runs, and the position only moves forward.
#include <gtest/gtest.h>

#include "audio/mmdriver/tests/CaptureFixture.h"

namespace {

TEST_F(MMPlaybackCapture, TenSecondsOfASongLandInTheCaptureFileAsTheOfflineMix)
{
  // A low hum that never crosses zero keeps every frame of the mix non-zero.
  Track(1)->Add(0, Clip("hum.wav", Tone(11 * kRate, 50, 300, 1000)));
  CAudTrack* melody = Track(2);
  melody->Add(kRate / 2, Clip("a.wav", Tone(3 * kRate, 440, 6000, 0)));
  melody->Add(4 * kRate, Clip("b.wav", Tone(3 * kRate, 660, 5000, 0)));
  Track(3)->Add(2 * kRate + 123, Clip("c.wav", Tone(6 * kRate, 1234, 4000, -200)));
  CAudTransport::SetTracks(&tracks);
  TimeLog log;
  CAudTransport::SetTimeAdvise(&log, 0);

  IWaveDev* wave = CAudEngine::GetWaveDev();
  ASSERT_NE(nullptr, wave);
  ASSERT_EQ(1, CAudTransport::SetPosition(0));
  ASSERT_EQ(1, CAudTransport::PreRoll()) << std::hex << theAudHR;
  ASSERT_EQ(1, CAudTransport::Start()) << std::hex << theAudHR;
  EXPECT_EQ(std::vector<long>{0}, log.starts);

  // The sequencer pumps the device periodically; the song plays until the
  // driver reports ten seconds. The bound only keeps a stuck device from
  // hanging the run.
  long last = 0;
  bool backwards = false;
  const DWORD started = GetTickCount();
  while (GetTickCount() - started < 60000) {
    ASSERT_EQ(1, CAudTransport::PumpData()) << "fatal under-run, " << std::hex << theAudHR;
    const long position = CAudTransport::GetPosition();
    if (position < last)
      backwards = true;
    last = position;
    if (position >= kPlayed)
      break;
    Sleep(20);
  }
  EXPECT_GE(last, kPlayed) << "the position stopped moving";
  EXPECT_FALSE(backwards);
  EXPECT_FALSE(log.backwards);
  EXPECT_GT(log.reports, 0);
  ASSERT_EQ(1, CAudTransport::Stop()) << std::hex << theAudHR;
  EXPECT_EQ(1, log.stops);
  EXPECT_FALSE(wave->IsPlaying());

  const size_t inserted = ExpectCaptureHolds(OfflineMix(kPlayed));
  std::printf("frames of silence Wine wrote in between: %u\n", static_cast<unsigned>(inserted));
}

TEST_F(MMPlaybackCapture, LoopPlayFoldsThePositionIntoTheLoop)
{
  Track(1)->Add(0, Clip("loop.wav", Tone(4 * kRate, 300, 3000, 500)));
  CAudTransport::SetTracks(&tracks);
  TimeLog log;
  CAudTransport::SetTimeAdvise(&log, 0);
  const long loopStart = kRate / 2, loopEnd = kRate;
  ASSERT_EQ(1, CAudTransport::EnableLoopPlay(loopStart, loopEnd));
  ASSERT_EQ(1, CAudTransport::SetPosition(0));
  ASSERT_EQ(1, CAudTransport::PreRoll());
  ASSERT_EQ(1, CAudTransport::Start());
  // Until the driver has reported three seconds of play: every position
  // lies before the loop end, and after the first wrap inside the loop.
  long reportsBefore = 0;
  bool outside = false;
  const DWORD started = GetTickCount();
  while (GetTickCount() - started < 60000 && log.reports < 12) {
    ASSERT_EQ(1, CAudTransport::PumpData());
    const long position = CAudTransport::GetPosition();
    if (position >= loopEnd || position < 0)
      outside = true;
    reportsBefore = log.reports;
    Sleep(20);
  }
  (void)reportsBefore;
  EXPECT_FALSE(outside);
  EXPECT_GE(log.reports, 12);
  ASSERT_EQ(1, CAudTransport::Stop());
  CAudTransport::DisableLoopPlay();
}


TEST_F(MMPlaybackCapture, MixdownFilesHoldTheOfflineMixOfEveryChannel)
{
  Track(1)->Add(0, Clip("m1.wav", Tone(3 * kRate, 220, 7000, 100)));
  Track(2)->Add(kRate / 3, Clip("m2.wav", Tone(2 * kRate, 990, 5000, -50)));
  CAudTransport::SetTracks(&tracks);
  TimeLog log;
  CAudTransport::SetTimeAdvise(&log, 0);
  IMixdown* mixdown = CAudEngine::GetMixdown();
  ASSERT_NE(nullptr, mixdown);
  ASSERT_EQ(S_OK, mixdown->EnableMixdown(-1, 1));
  ASSERT_EQ(1, CAudTransport::SetPosition(0));
  ASSERT_EQ(1, CAudTransport::PreRoll());
  ASSERT_EQ(1, CAudTransport::Start());
  PlayUntil(2 * kRate);
  ASSERT_EQ(1, CAudTransport::Stop()) << std::hex << theAudHR;

  std::vector<int16_t> l, r;
  ASSERT_NO_FATAL_FAILURE(MixdownSamples(&l, &r));
  // Everything handed to the device was captured, from the start position
  // on: at least what played.
  ASSERT_GE(static_cast<long>(l.size()), 2 * kRate);
  const std::vector<uint32_t> expected = OfflineMix(static_cast<long>(l.size()));
  for (size_t i = 0; i < l.size(); ++i) {
    ASSERT_EQ(static_cast<int16_t>(expected[i] & 0xFFFF), l[i]) << "left " << i;
    ASSERT_EQ(static_cast<int16_t>(expected[i] >> 16), r[i]) << "right " << i;
  }
  // Taken once: a second call finds no file.
  CAudEvent* again = nullptr;
  EXPECT_EQ(S_OK, mixdown->GetMixdownEvents(-1, &again, nullptr));
  EXPECT_EQ(nullptr, again);
}

TEST_F(MMPlaybackCapture, MetersAreZeroWhileStoppedAndFollowASteadyTone)
{
  Track(1)->Add(0, Clip("steady.wav", Tone(20 * kRate, 441, 8000, 0)));
  CAudTransport::SetTracks(&tracks);
  TimeLog log;
  CAudTransport::SetTimeAdvise(&log, 0);
  IVUMeter* meters = CAudEngine::GetVUMeter();
  ASSERT_NE(nullptr, meters);
  ASSERT_EQ(2, meters->GetOutputMeterCount());
  long levels[2] = {9, 9};
  ASSERT_EQ(S_OK, meters->GetOutputMeters(levels));
  EXPECT_EQ(0, levels[0]);
  EXPECT_EQ(0, levels[1]);

  // The steady tone's peak on each side, from the offline mix.
  const std::vector<uint32_t> mix = OfflineMix(kRate);
  UINT peak[2] = {0, 0};
  for (uint32_t frame : mix) {
    const int l = static_cast<int16_t>(frame & 0xFFFF), r = static_cast<int16_t>(frame >> 16);
    peak[0] = std::max<UINT>(peak[0], static_cast<UINT>(std::abs(l)));
    peak[1] = std::max<UINT>(peak[1], static_cast<UINT>(std::abs(r)));
  }
  ASSERT_GT(AudSampleToVU(peak[0]), 0);

  ASSERT_EQ(1, CAudTransport::SetPosition(0));
  ASSERT_EQ(1, CAudTransport::PreRoll());
  ASSERT_EQ(S_OK, meters->GetOutputMeters(levels));
  EXPECT_EQ(0, levels[0]) << "prepared, not playing";
  ASSERT_EQ(1, CAudTransport::Start());
  PlayUntil(kRate);
  // Every stretch of the steady tone peaks within one step of its peak.
  for (int i = 0; i < 5; ++i) {
    ASSERT_EQ(S_OK, meters->GetOutputMeters(levels));
    for (int side = 0; side < 2; ++side) {
      EXPECT_LE(std::abs(levels[side] - AudSampleToVU(peak[side])), 1) << "side " << side;
    }
    ASSERT_EQ(1, CAudTransport::PumpData());
  }
  ASSERT_EQ(1, CAudTransport::Stop());
  ASSERT_EQ(S_OK, meters->GetOutputMeters(levels));
  EXPECT_EQ(0, levels[0]);
  EXPECT_EQ(0, levels[1]);
}

// Scrubbing sounds the stretch at the scrub position ScrubLoops times.
class MMScrubCapture : public MMPlaybackCapture
{
protected:
  MMScrubCapture() : MMPlaybackCapture("[Wave]\r\nScrubLoops=3\r\nScrubMS=100\r\n") {}
};

TEST_F(MMScrubCapture, TheScrubStretchSoundsScrubLoopsTimes)
{
  Track(1)->Add(0, Clip("scrub.wav", Tone(3 * kRate, 330, 6000, 700)));
  CAudTransport::SetTracks(&tracks);
  ASSERT_EQ(1, CAudTransport::SetPosition(0));
  ASSERT_EQ(1, CAudTransport::EnableScrubbing(1)) << std::hex << theAudHR;
  ASSERT_EQ(1, CAudTransport::ScrubTo(kRate));
  EXPECT_EQ(kRate, CAudTransport::GetPosition());
  const long stretch = kRate / 10;  // ScrubMS
  // Silent frames are passed over on both sides: Wine writes silence of its
  // own between the stretches.
  const std::vector<uint32_t> mix = OfflineMix(kRate + stretch);
  std::vector<uint32_t> expected;
  for (int pass = 0; pass < 3; ++pass)
    for (long i = 0; i < stretch; ++i)
      if (mix[kRate + i] != 0)
        expected.push_back(mix[kRate + i]);
  // Pumping writes the stretch again each time it comes back, until the
  // capture file holds all three (bounded against a stuck device).
  std::vector<uint32_t> captured;
  const DWORD started = GetTickCount();
  for (;;) {
    ASSERT_EQ(1, CAudTransport::PumpData());
    captured = ReadFrames(kCapturePath);
    captured.erase(std::remove(captured.begin(), captured.end(), 0u), captured.end());
    if (captured.size() >= expected.size() || GetTickCount() - started > 20000)
      break;
    Sleep(10);
  }
  ASSERT_EQ(1, CAudTransport::EnableScrubbing(0));
  captured = ReadFrames(kCapturePath);
  captured.erase(std::remove(captured.begin(), captured.end(), 0u), captured.end());
  ASSERT_EQ(expected.size(), captured.size());
  for (size_t i = 0; i < expected.size(); ++i)
    ASSERT_EQ(expected[i], captured[i]) << "frame " << i;
}


TEST_F(MMRecordCapture, AutoPunchWritesExactlyItsSpanOnEveryArmedChannel)
{
  // The prefix's one stereo input: channels 0 (left) and 1 (right).
  ASSERT_EQ(2, wave->GetInputCount());
  ASSERT_EQ(S_OK, wave->ArmRecord(0, 0, 1));
  EXPECT_FALSE(wave->IsRecordArmed(1));
  ASSERT_EQ(S_OK, wave->ArmRecord(3, 0, 1));  // taken modulo the channels: the right
  EXPECT_TRUE(wave->IsRecordArmed(0));
  EXPECT_TRUE(wave->IsRecordArmed(1));
  EXPECT_EQ(E_INVALIDARG, wave->EnableAutoPunch(20000, 10000));
  ASSERT_EQ(S_OK, wave->EnableAutoPunch(10000, 20000));
  ASSERT_EQ(1, CAudTransport::StartRecord());
  ASSERT_EQ(1, CAudTransport::SetPosition(0));
  ASSERT_EQ(1, CAudTransport::PreRoll()) << std::hex << theAudHR;
  ASSERT_EQ(1, CAudTransport::Start());
  PlayUntil(kRate);
  ASSERT_EQ(1, CAudTransport::Stop()) << std::hex << theAudHR;

  const int armed[2] = {0, 1};
  for (int channel : armed) {
    long time = -1;
    CAudEvent* clip = OnlyTake(channel, &time);
    ASSERT_NE(nullptr, clip);
    EXPECT_EQ(10000, time);
    EXPECT_EQ(10000, clip->GetDuration());
    const std::string description = clip->GetDescription();
    EXPECT_EQ(0u, description.rfind("Take", 0)) << description;
    EXPECT_NE(std::string::npos, description.find("/" + std::to_string(channel)))
        << description;
  }
  // Moved out: the take track is empty; an unarmed channel answers 1.
  EXPECT_EQ(0, Takes(0)->GetLength());
  ASSERT_EQ(S_OK, wave->ArmRecord(1, 0, 0));
  CAudTrack other;
  EXPECT_EQ(1, wave->GetRecordEvents(1, &other));
  EXPECT_EQ(0, other.GetLength());
}

TEST_F(MMRecordCapture, AManualRangeBecomesOneClipAtItsStart)
{
  ASSERT_EQ(S_OK, wave->ArmRecord(0, 0, 1));
  ASSERT_EQ(1, CAudTransport::SetPosition(0));
  ASSERT_EQ(1, CAudTransport::PreRoll());
  ASSERT_EQ(1, CAudTransport::Start());
  PlayUntil(kRate / 2);
  ASSERT_EQ(1, CAudTransport::StartRecord());
  EXPECT_EQ(E_FAIL, wave->StartRecord());  // a range is open
  PlayUntil(kRate + kRate / 2);
  ASSERT_EQ(1, CAudTransport::StopRecord());
  PlayUntil(2 * kRate);
  ASSERT_EQ(1, CAudTransport::Stop()) << std::hex << theAudHR;

  CAudTrack* takes = Takes(0);
  ASSERT_EQ(1, takes->GetLength());
  long time = -1;
  CAudEvent* clip = nullptr;
  takes->GetAt(0, &time, &clip);
  EXPECT_GE(time, kRate / 2);
  EXPECT_LT(time, kRate + kRate / 2);
  // The clip spans the range: from its start to where recording stopped.
  EXPECT_GE(clip->GetDuration(), kRate / 2);
  EXPECT_LE(time + clip->GetDuration(), 2 * kRate + kRate / 2);
}

TEST_F(MMRecordCapture, ARangeTheRunStoppedInsideMakesNoClip)
{
  const int before = TemporaryTakeFiles();
  ASSERT_EQ(S_OK, wave->ArmRecord(0, 0, 1));
  ASSERT_EQ(1, CAudTransport::SetPosition(0));
  ASSERT_EQ(1, CAudTransport::PreRoll());
  EXPECT_EQ(before + 1, TemporaryTakeFiles());  // the run's take file
  ASSERT_EQ(1, CAudTransport::Start());
  PlayUntil(kRate / 4);
  ASSERT_EQ(1, CAudTransport::StartRecord());
  PlayUntil(kRate);
  // Stopped without StopRecord: the range has no end.
  ASSERT_EQ(1, CAudTransport::Stop());
  EXPECT_EQ(0, Takes(0)->GetLength());
  // No clip refers to the temporary take file: it goes with the clip of
  // the whole take.
  EXPECT_EQ(before, TemporaryTakeFiles());
}

TEST_F(MMRecordCapture, AnEmptyTakeDeletesItsFileAndMakesNoClip)
{
  const int before = TemporaryTakeFiles();
  ASSERT_EQ(S_OK, wave->ArmRecord(0, 0, 1));
  // The punch lies beyond what plays: nothing is written.
  ASSERT_EQ(S_OK, wave->EnableAutoPunch(10 * kRate, 11 * kRate));
  ASSERT_EQ(1, CAudTransport::StartRecord());
  ASSERT_EQ(1, CAudTransport::SetPosition(0));
  ASSERT_EQ(1, CAudTransport::PreRoll());
  ASSERT_EQ(1, CAudTransport::Start());
  PlayUntil(kRate / 2);
  ASSERT_EQ(1, CAudTransport::Stop());
  EXPECT_EQ(0, Takes(0)->GetLength());
  EXPECT_EQ(before, TemporaryTakeFiles());
}

// Timing from the device position instead of the completions.
class MMAltTimingCapture : public MMPlaybackCapture
{
protected:
  MMAltTimingCapture() : MMPlaybackCapture("[Wave]\r\nAltTiming=1\r\n") {}
};

TEST_F(MMAltTimingCapture, TheDevicePositionTimesTheSong)
{
  Track(1)->Add(0, Clip("alt.wav", Tone(4 * kRate, 300, 3000, 500)));
  CAudTransport::SetTracks(&tracks);
  TimeLog log;
  CAudTransport::SetTimeAdvise(&log, 0);
  ASSERT_EQ(1, CAudTransport::SetPosition(0));
  ASSERT_EQ(1, CAudTransport::PreRoll());
  ASSERT_EQ(1, CAudTransport::Start());
  PlayUntil(2 * kRate);
  const long reported = log.last;
  const long position = CAudTransport::GetPosition();
  ASSERT_EQ(1, CAudTransport::Stop());
  // The streaming thread told the advise as the device played on, never
  // ahead of the device and never back.
  EXPECT_GT(log.reports, 0);
  EXPECT_FALSE(log.backwards);
  EXPECT_GT(reported, 0);
  EXPECT_LE(reported, position);
}

} // namespace

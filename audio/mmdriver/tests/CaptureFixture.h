// The fixtures of the tests that play and record through the system's wave
// devices in the test prefix: what is played lands in T:\alsa-out.raw, what
// the wave input records is read from T:\alsa-in.raw (silence past its end).
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "audio/engine/clips/AudEvent.h"
#include "audio/engine/clips/AudEventImp.h"
#include "audio/engine/clips/Region.h"
#include "audio/engine/driver/WaveDev.h"
#include "audio/engine/entry/AudEngine.h"
#include "audio/engine/entry/AudLib.h"
#include "audio/engine/mixer/AudMixer.h"
#include "audio/engine/tests/PictureTestSupport.h"
#include "audio/engine/tracks/AudTrack.h"
#include "audio/engine/transport/AudTransport.h"
#include "audio/mmdriver/tests/DriverCopy.h"

const char* const kCapturePath = "T:\\alsa-out.raw";
const long kRate = 44100;
const long kPlayed = 10 * kRate;

// Records what the driver reports as the song plays.
class TimeLog : public CAudTimeAdvise
{
public:
  void OnStart(long position) override { starts.push_back(position); }
  void OnNewTime(long position, unsigned long) override
  {
    if (position < last)
      backwards = true;
    last = position;
    ++reports;
  }
  void OnStop() override { ++stops; }

  std::vector<long> starts;
  volatile long last = -1;
  volatile long reports = 0;
  volatile bool backwards = false;
  int stops = 0;
};

inline std::vector<int16_t> Tone(long count, double hz, double amplitude, int offset)
{
  std::vector<int16_t> samples(count);
  for (long i = 0; i < count; ++i)
    samples[i] = static_cast<int16_t>(offset + amplitude * std::sin(2 * 3.14159265358979 * hz * i / kRate));
  return samples;
}

inline std::vector<uint32_t> ReadFrames(const char* path)
{
  std::vector<uint32_t> frames;
  FILE* f = std::fopen(path, "rb");
  if (!f)
    return frames;
  uint32_t buffer[4096];
  size_t got;
  while ((got = std::fread(buffer, sizeof(uint32_t), 4096, f)) > 0)
    frames.insert(frames.end(), buffer, buffer + got);
  std::fclose(f);
  return frames;
}

inline std::vector<int16_t> ClipSamples(CAudEvent* clip)
{
  std::vector<int16_t> samples(static_cast<size_t>(clip->GetDuration()));
  EXPECT_EQ(1, clip->GetWaveData(0, clip->GetDuration(), samples.data()));
  return samples;
}

class MMPlaybackCapture : public ::testing::Test
{
protected:
  explicit MMPlaybackCapture(const char* settings = "")
      : driver("playback", settings), folder("playback_clips")
  {
  }
  void SetUp() override
  {
    ASSERT_GE(waveOutGetNumDevs(), 1u) << "the test prefix offers no wave output";
    ASSERT_EQ(AudStatusOk, AudOpen(driver.Path().c_str(), 1, 0x7FFFFFFF));
  }
  void TearDown() override
  {
    CAudTransport::SetTimeAdvise(nullptr, 0);
    CAudTransport::SetTracks(nullptr);
    for (CAudTrack* track : owned)
      delete track;
    for (CAudEvent* clip : clips)
      CAudEvent::Destroy(clip);
    AudClose();
  }

  CAudEvent* Clip(const std::string& name, const std::vector<int16_t>& samples)
  {
    const std::string path = folder / name;
    EXPECT_TRUE(PictureTestWriteWave(path, samples, kRate));
    CAudEvent* clip = CAudEvent::Create();
    clips.push_back(clip);
    CRegion region;
    EXPECT_TRUE(region.Init(path.c_str()));
    EXPECT_TRUE(CAudEventImp::AllocImp(clip->GetImpRef()));
    EXPECT_EQ(1, clip->GetImp()->PasteRegion(region, 0));
    return clip;
  }
  CAudTrack* Track(int key)
  {
    CAudTrack* track = new CAudTrack;
    owned.push_back(track);
    EXPECT_EQ(1, track->SetOutputChannel(0));
    EXPECT_TRUE(tracks.Add(key, track));
    return track;
  }

  // The run's mixdown of the first output as left and right samples; its
  // clips are kept until the end of the test.
  void MixdownSamples(std::vector<int16_t>* left, std::vector<int16_t>* right)
  {
    IMixdown* mixdown = CAudEngine::GetMixdown();
    ASSERT_NE(nullptr, mixdown);
    CAudEvent* l = nullptr;
    CAudEvent* r = nullptr;
    ASSERT_EQ(S_OK, mixdown->GetMixdownEvents(-1, &l, &r));
    ASSERT_NE(nullptr, l);
    ASSERT_NE(nullptr, r);
    clips.push_back(l);
    clips.push_back(r);
    ASSERT_EQ(l->GetDuration(), r->GetDuration());
    *left = ClipSamples(l);
    *right = ClipSamples(r);
  }

  // The engine's offline mix of the first count frames of song (by
  // default the tracks played).
  std::vector<uint32_t> OfflineMix(long count, CAudTrackDict* song = nullptr)
  {
    std::vector<uint32_t> out(count);
    const long chunk = kRate;
    CAudMixer mixer(2, 16, 1, static_cast<int>(2 * chunk), 1);
    for (long at = 0; at < count; at += chunk) {
      const long n = count - at < chunk ? count - at : chunk;
      EXPECT_EQ(S_OK, mixer.Flatten(0, song ? song : &tracks, at, n));
      // 1: no clip sounds there, silence.
      EXPECT_GE(mixer.Mix(out.data() + at, 0, 0, static_cast<int>(n)), 0);
    }
    return out;
  }

  CDriverCopy driver;
  CMMTestFolder folder;
  CAudTrackDict tracks;
  std::vector<CAudTrack*> owned;
  std::vector<CAudEvent*> clips;
};

// Checks that the capture file holds the first frames of expected in order.
// Wine writes what it was given to the capture file. The null device takes
// data faster than real time, and when Wine's own mixing falls behind on a
// busy machine it writes runs of silence of its own (before the first
// block or between two): only such runs are passed over. What follows the
// compared frames is cut short (or padded with silence) by the stop. A
// silent frame of the song's own matches the first silent frame there; the
// next sounding frame then passes over the rest. Returns the frames of
// silence passed over.
inline size_t ExpectCaptureHolds(const std::vector<uint32_t>& expected)
{
  const std::vector<uint32_t> captured = ReadFrames(kCapturePath);
  size_t at = 0;
  size_t inserted = 0;
  for (size_t i = 0; i < expected.size(); ++i) {
    while (expected[i] != 0 && at < captured.size() && captured[at] == 0) {
      ++at;
      ++inserted;
    }
    if (at >= captured.size()) {
      ADD_FAILURE() << "the capture ends at frame " << i;
      break;
    }
    if (expected[i] != captured[at]) {
      ADD_FAILURE() << "frame " << i << " of " << expected.size() << ": expected " << std::hex << expected[i]
                    << ", captured " << captured[at];
      break;
    }
    ++at;
  }
  return inserted;
}

// What the wave input reads: the frames written here, from the start each
// time an input opens, silence after them.
const char* const kInputPath = "T:\\alsa-in.raw";

inline void WriteInput(const std::vector<uint32_t>& frames)
{
  FILE* f = std::fopen(kInputPath, "wb");
  ASSERT_NE(nullptr, f);
  if (!frames.empty())
    std::fwrite(frames.data(), sizeof(uint32_t), frames.size(), f);
  std::fclose(f);
}

// A signal whose every stretch shows where it came from: the right channel
// counts the frames (modulo 32768), the left one is a tone of 128 frames a
// period, so each left sample follows from the right one beside it.
inline int16_t CountedToneLeft(int count)
{
  return static_cast<int16_t>(std::lround(8000 * std::sin(2 * 3.14159265358979 * (count % 128) / 128)));
}

inline std::vector<uint32_t> CountedTone(long frames)
{
  std::vector<uint32_t> out(static_cast<size_t>(frames));
  for (long i = 0; i < frames; ++i) {
    const int count = static_cast<int>(i % 32768);
    out[i] = static_cast<uint16_t>(CountedToneLeft(count)) | static_cast<uint32_t>(count) << 16;
  }
  return out;
}

// Where the recorded left and right samples break the counted tone: the
// first index of a frame whose sides do not belong together, or that does
// not come after its predecessor; -1 when none does. The test prefix's
// capture drops frames between Wine's reads (see the README), so a frame
// may come up to skip frames after its predecessor.
inline long CountedToneBreak(const std::vector<int16_t>& left, const std::vector<int16_t>& right,
                             int skip = 0)
{
  if (left.size() != right.size())
    return 0;
  for (size_t k = 0; k < right.size(); ++k) {
    if (right[k] < 0 || left[k] != CountedToneLeft(right[k]))
      return static_cast<long>(k);
    const int step = k > 0 ? (right[k] - right[k - 1] + 32768) % 32768 : 1;
    if (step == 0 || step - 1 > skip)
      return static_cast<long>(k);
  }
  return -1;
}

// Frames the feed dropped within a take of the counted tone.
inline long CountedToneDropped(const std::vector<int16_t>& right)
{
  long dropped = 0;
  for (size_t k = 1; k < right.size(); ++k)
    dropped += (right[k] - right[k - 1] + 32768) % 32768 - 1;
  return dropped;
}

// What the test prefix's capture may drop between two of Wine's reads.
const int kFeedSkip = 4410;

// Plays until the driver reports at least until, pumping as the sequencer
// does; the bound only keeps a stuck device from hanging the run.
inline void PlayUntil(long until)
{
  const DWORD started = GetTickCount();
  while (GetTickCount() - started < 60000) {
    ASSERT_EQ(1, CAudTransport::PumpData()) << "fatal under-run, " << std::hex << theAudHR;
    if (CAudTransport::GetPosition() >= until)
      return;
    Sleep(20);
  }
  FAIL() << "the position stopped moving";
}

// Recording beside playback on a card that plays and records at once. The
// test prefix's input records silence unless a test writes a signal into
// T:\alsa-in.raw, so these tests check the takes by their spans, lengths,
// names and clips.
class MMRecordCapture : public MMPlaybackCapture
{
protected:
  explicit MMRecordCapture(const char* settings = "[Wave]\r\nHalfDuplex=0\r\n")
      : MMPlaybackCapture(settings)
  {
  }
  void SetUp() override
  {
    MMPlaybackCapture::SetUp();
    ASSERT_GE(waveInGetNumDevs(), 1u) << "the test prefix offers no wave input";
    wave = CAudEngine::GetWaveDev();
    ASSERT_NE(nullptr, wave);
    Track(1)->Add(0, Clip("bed.wav", Tone(20 * kRate, 200, 3000, 400)));
    CAudTransport::SetTracks(&tracks);
    CAudTransport::SetTimeAdvise(&log, 0);
  }
  void TearDown() override
  {
    for (int channel = 0; channel < 2; ++channel)
      wave->ArmRecord(channel, 0, 0);
    WriteInput({});
    MMPlaybackCapture::TearDown();
  }
  // The clips of a channel's take track, moved onto a track of the test.
  CAudTrack* Takes(int channel)
  {
    CAudTrack* track = new CAudTrack;
    owned.push_back(track);
    EXPECT_EQ(S_OK, wave->GetRecordEvents(channel, track));
    for (int i = 0; i < track->GetLength(); ++i)
      clips.push_back(track->GetAt(i));
    return track;
  }
  // The one clip of a channel's take track (moved to a track of the test)
  // and its time; null when the track holds another count.
  CAudEvent* OnlyTake(int channel, long* time)
  {
    CAudTrack* takes = Takes(channel);
    EXPECT_EQ(1, takes->GetLength()) << "channel " << channel;
    if (takes->GetLength() != 1)
      return nullptr;
    CAudEvent* clip = nullptr;
    takes->GetAt(0, time, &clip);
    return clip;
  }
  // Take files of temporary names in the wave-file folder.
  int TemporaryTakeFiles()
  {
    char folder[MAX_PATH];
    if (FAILED(CAudEngine::GetFileSys()->GetWaveFileDir(folder, sizeof folder)))
      return -1;
    std::string pattern = std::string(folder);
    if (!pattern.empty() && pattern.back() != '\\')
      pattern += '\\';
    pattern += "RC*.WA~";
    WIN32_FIND_DATAA data;
    HANDLE find = FindFirstFileA(pattern.c_str(), &data);
    int count = 0;
    if (find != INVALID_HANDLE_VALUE) {
      do
        ++count;
      while (FindNextFileA(find, &data));
      FindClose(find);
    }
    return count;
  }

  IWaveDev* wave = nullptr;
  TimeLog log;
};

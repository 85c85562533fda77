// Offline rendering of tracks: export of tracks to a stereo RIFF wave file
// (read back here; the host-side step also reads it with soxi and sox) and
// mixdown of a track into a clip. Tracks are mixed only while they hold an
// output channel, which only a device grants: the tests claim one through
// the tests' driver and close the engine again before any clip is made,
// since that driver's file system opens no wave files and closing the
// engine ends every file reference.
#include "audio/engine/tests/ClipTestSupport.h"

#include <cstdlib>
#include <fstream>

#include "audio/engine/entry/AudLib.h"
#include "audio/engine/settings/AudProgress.h"
#include "audio/engine/tracks/AudTrack.h"

namespace {

// Sample values of the two tracks' clips: ramps that wrap inside 16 bits.
std::vector<int16_t> Wave(int seed, int count)
{
  std::vector<int16_t> samples(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i)
    samples[static_cast<size_t>(i)] = static_cast<int16_t>((i * seed) % 20000 - 10000);
  return samples;
}

// A progress sink that asks to stop at once.
class CCancelAtOnce : public CAudProgressAdvise
{
public:
  BOOL OnProgress(long, long, const char*, int) override { return FALSE; }
};

class TrackExportTest : public ClipTest
{
protected:
  // Two tracks holding output 0 of the tests' driver.
  void SetUp() override
  {
    ASSERT_TRUE(m_driver.IsLoaded());
    ASSERT_EQ(AudStatusOk, AudOpen(AudTestDriverPath().c_str(), 0, 16));
    for (int i = 0; i < 2; ++i) {
      m_tracks.push_back(new CAudTrack());
      EXPECT_EQ(1, m_tracks.back()->SetOutputChannel(0));
    }
    AudClose();
  }
  void TearDown() override
  {
    for (CAudTrack* track : m_tracks)
      delete track;
  }

  // The next track, with one clip of samples at time.
  CAudTrack* Track(int key, const std::string& file, const std::vector<int16_t>& samples, long time, int pan)
  {
    CAudTrack* track = m_tracks[m_dict.GetCount()];
    EXPECT_EQ(0, track->GetOutputChannel());
    track->SetPan(pan);
    CAudEvent* clip = NewClip();
    EXPECT_TRUE(AppendFile(clip, file, samples));
    EXPECT_EQ(1, track->Add(time, clip));
    EXPECT_TRUE(m_dict.Add(key, track));
    return track;
  }

  // Two tracks: left-panned L (25000 samples from 0), right-panned R (10000
  // samples from 20000); the expected stereo frames of [0, 30000).
  std::vector<int16_t> TwoTracks()
  {
    const std::vector<int16_t> left = Wave(7, 25000), right = Wave(13, 10000);
    Track(1, "left.wav", left, 0, 0);
    Track(2, "right.wav", right, 20000, 127);
    std::vector<int16_t> frames(2 * 30000, 0);
    for (size_t i = 0; i < left.size(); ++i)
      frames[2 * i] = left[i];
    for (size_t i = 0; i < right.size(); ++i)
      frames[2 * (20000 + i) + 1] = right[i];
    return frames;
  }

  CTestDriverLibrary m_driver;
  std::vector<CAudTrack*> m_tracks;
  CDict<int, CAudTrack*> m_dict;
};

TEST_F(TrackExportTest, ExportWritesTheStereoMixOfTheLongestTrack)
{
  const std::vector<int16_t> frames = TwoTracks();
  const std::string path = m_root / "export.wav";
  ASSERT_EQ(1, CAudTrack::ExportRiffWave(path.c_str(), &m_dict, 0, -1)) << std::hex << theAudHR;
  const PictureTestFile file = PictureTestReadFile(path);
  ASSERT_TRUE(file.found);
  EXPECT_EQ(2, file.channels);
  EXPECT_EQ(16, file.bits);
  EXPECT_EQ(4, file.blockAlign);
  EXPECT_EQ(44100u, file.rate);
  ASSERT_EQ(frames.size(), file.data.size());
  EXPECT_TRUE(frames == file.data);
}

TEST_F(TrackExportTest, ExportOfARangeStartsAtItsFirstSample)
{
  const std::vector<int16_t> frames = TwoTracks();
  const std::string path = m_root / "part.wav";
  ASSERT_EQ(1, CAudTrack::ExportRiffWave(path.c_str(), &m_dict, 19000, 21000));
  const PictureTestFile file = PictureTestReadFile(path);
  ASSERT_EQ(4000u, file.data.size());
  EXPECT_TRUE(std::vector<int16_t>(frames.begin() + 2 * 19000, frames.begin() + 2 * 21000) == file.data);
}

TEST_F(TrackExportTest, FailedOrRefusedExportsLeaveNoFile)
{
  TwoTracks();
  const std::string path = m_root / "failed.wav";
  CDict<int, CAudTrack*> empty;
  AudClearHR();
  EXPECT_EQ(0, CAudTrack::ExportRiffWave(nullptr, &m_dict, 0, -1));
  EXPECT_EQ(0, CAudTrack::ExportRiffWave(path.c_str(), &empty, 0, -1));
  EXPECT_EQ(0, CAudTrack::ExportRiffWave(path.c_str(), &m_dict, 10, 5));
  EXPECT_FALSE(PictureTestFileExists(path));

  CCancelAtOnce cancel;
  AudSetProgressAdvise(&cancel);
  EXPECT_EQ(0, CAudTrack::ExportRiffWave(path.c_str(), &m_dict, 0, -1));
  AudSetProgressAdvise(nullptr);
  EXPECT_FALSE(PictureTestFileExists(path));
}

TEST_F(TrackExportTest, MixdownOfATrackPannedRightKeepsItsAudioAndPan)
{
  const std::vector<int16_t> samples = Wave(11, 12000);
  CAudTrack* track = Track(1, "mix.wav", samples, 1000, 127);
  CAudEvent* dest = RampClip("dest.wav", 500, 10);
  ASSERT_EQ(1, track->Mixdown(dest, 0, 14000, 1)) << std::hex << theAudHR;
  EXPECT_EQ(127, track->GetPan());
  // The mix (silence, the clip, silence) comes before dest's own samples.
  std::vector<int16_t> expected(1000, 0);
  expected = expected + samples + std::vector<int16_t>(1000, 0) + ClipTestRamp(500, 10);
  EXPECT_TRUE(expected == Samples(dest));
  EXPECT_EQ(2, dest->GetImp()->GetRegionCount());

  EXPECT_EQ(1, track->Mixdown(dest, 5, 5, 1));
  EXPECT_EQ(0, track->Mixdown(dest, 6, 5, 1));
  EXPECT_EQ(0, track->Mixdown(nullptr, 0, 5, 1));
}

// Writes an export for the host-side check (soxi, sox) into the folder
// VLW_TRACK_OUT names: export.wav and export.raw (the expected frames).
TEST_F(TrackExportTest, HostOutput)
{
  const char* out = std::getenv("VLW_TRACK_OUT");
  if (!out)
    GTEST_SKIP() << "VLW_TRACK_OUT is not set (run by the host-side check)";
  const std::vector<int16_t> frames = TwoTracks();
  const std::string path = std::string(out) + "\\export.wav";
  ASSERT_EQ(1, CAudTrack::ExportRiffWave(path.c_str(), &m_dict, 0, -1)) << std::hex << theAudHR;
  std::ofstream raw(std::string(out) + "\\export.raw", std::ios::binary);
  raw.write(reinterpret_cast<const char*>(frames.data()), static_cast<std::streamsize>(frames.size() * 2));
  ASSERT_TRUE(raw.good());
}

}  // namespace

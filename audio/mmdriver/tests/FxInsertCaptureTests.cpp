// A track's insert while the song plays through the system's wave output:
// with the gain plug-in in track 1's insert the mixdown capture holds the
// engine's offline mix of the song with exactly track 1 doubled; with a
// limit on playing tracks (single-device mode) the song plays dry.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "audio/engine/clips/AudEvent.h"
#include "audio/engine/clips/AudEventImp.h"
#include "audio/engine/clips/Region.h"
#include "audio/engine/driver/WaveDev.h"
#include "audio/engine/entry/AudEngine.h"
#include "audio/engine/entry/AudErrors.h"
#include "audio/engine/entry/AudLib.h"
#include "audio/engine/mixer/AudMixer.h"
#include "audio/engine/tests/PictureTestSupport.h"
#include "audio/engine/tracks/AudTrack.h"
#include "audio/engine/transport/AudTransport.h"
#include "audio/mmdriver/tests/DriverCopy.h"
#include "audio/mmdriver/tests/FxTestSupport.h"

namespace {

// Plays a short two-track song through the real driver and compares the captured mixdown, sample
// by sample, with an offline mix made by CAudMixer. Three versions of the song exist: the one that
// is played, one with track 1 already doubled, and an unchanged one. Each test opens the engine,
// builds the songs, puts the gain plug-in into track 1's insert and names the version the capture
// must equal. The transport keeps pointers to the fixture's dictionaries, so TearDown detaches
// them before anything is destroyed.
const long kInsertRate = 44100;

std::vector<int16_t> Tone(long count, double hz, double amplitude)
{
  std::vector<int16_t> samples(static_cast<size_t>(count));
  for (long i = 0; i < count; ++i)
    samples[static_cast<size_t>(i)] =
        static_cast<int16_t>(amplitude * std::sin(2 * 3.14159265358979 * hz * i / kInsertRate));
  return samples;
}

// The transport reports the position only to a time advise.
class NoTimeLog : public CAudTimeAdvise
{
public:
  void OnStart(long) override {}
  void OnNewTime(long, unsigned long) override {}
  void OnStop() override {}
};

// Works on its own copy, so the caller's tone stays as it was for the other versions of the song.
std::vector<int16_t> Doubled(std::vector<int16_t> samples)
{
  for (int16_t& s : samples)
    s = FxTestScaled(s, 2);
  return samples;
}

}  // namespace

class FxInsertCapture : public FxTest
{
protected:
  FxInsertCapture() : driver("fxinsert"), folder("fxinsert_clips") {}
  void TearDown() override
  {
    // The order matters: the transport lets go of the advise, inserts and tracks first, then the
    // insert is released and tracks go before the clips they hold. The engine closes last, while
    // the driver copy is still loaded.
    CAudTransport::SetTimeAdvise(nullptr, 0);
    CAudTransport::SetFxInserts(nullptr);
    CAudTransport::SetTracks(nullptr);
    if (insert)
      insert->Release();
    for (CAudTrack* track : owned)
      delete track;
    for (CAudEvent* clip : clips)
      CAudEvent::Destroy(clip);
    AudClose();
    FxTest::TearDown();
  }

  CAudEvent* Clip(const std::string& name, const std::vector<int16_t>& samples)
  {
    const std::string path = folder / name;
    EXPECT_TRUE(PictureTestWriteWave(path, samples, kInsertRate));
    CAudEvent* clip = CAudEvent::Create();
    // Recorded at once, so TearDown destroys the clip even if a later step fails.
    clips.push_back(clip);
    CRegion region;
    EXPECT_TRUE(region.Init(path.c_str()));
    EXPECT_TRUE(CAudEventImp::AllocImp(clip->GetImpRef()));
    EXPECT_EQ(1, clip->GetImp()->PasteRegion(region, 0));
    return clip;
  }
  void AddTrack(CAudTrackDict* dict, int key, long time, CAudEvent* clip)
  {
    CAudTrack* track = new CAudTrack;
    owned.push_back(track);
    EXPECT_EQ(1, track->SetOutputChannel(0));
    EXPECT_EQ(1, track->Add(time, clip));
    EXPECT_TRUE(dict->Add(key, track));
  }
  // The song: a tone on track 1 and another on track 2; the same song
  // with track 1's tone as doubled, for the offline mix.
  void MakeSongs()
  {
    // Three seconds of sound outlast the two that are played. The peaks are 5000 and 4000, so even
    // with track 1 doubled the sum stays at or below 14000 and cannot clip in 16 bits.
    const std::vector<int16_t> one = Tone(3 * kInsertRate, 330, 5000), two = Tone(3 * kInsertRate, 770, 4000);
    AddTrack(&tracks, 1, 0, Clip("one.wav", one));
    AddTrack(&tracks, 2, kInsertRate / 4, Clip("two.wav", two));
    AddTrack(&processed, 1, 0, Clip("one2.wav", Doubled(one)));
    AddTrack(&processed, 2, kInsertRate / 4, Clip("two2.wav", two));
    AddTrack(&dry, 1, 0, Clip("one1.wav", one));
    AddTrack(&dry, 2, kInsertRate / 4, Clip("two1.wav", two));
  }
  // Track 1's insert holds the gain plug-in.
  void InsertGainOnTrackOne()
  {
    IFxFactory* factory = nullptr;
    ASSERT_EQ(1, AudGetFxFactory(&factory));
    ASSERT_EQ(4, factory->GetMaxLoops());
    ASSERT_EQ(1, factory->CreateInsert(&insert));
    const FxPlugInInfo gain = PlugIn(TestPlugInGain);
    ASSERT_EQ(1, insert->GetChain()->Insert(0, &gain));
    // Key 1 is the one under which AddTrack stored the first track, and this is what ties the
    // insert to that track.
    ASSERT_TRUE(inserts.Add(1, insert));
    CAudTransport::SetFxInserts(&inserts);
  }
  // Plays two seconds with mixdown capture and compares both channels to
  // the offline mix of song.
  void PlayAndCompare(CAudTrackDict* song)
  {
    CAudTransport::SetTracks(&tracks);
    CAudTransport::SetTimeAdvise(&timeLog, 0);
    IMixdown* mixdown = CAudEngine::GetMixdown();
    ASSERT_NE(nullptr, mixdown);
    // Capture is switched on before the transport starts, so the recording begins with the song's
    // first sample and lines up with the offline mix.
    ASSERT_EQ(S_OK, mixdown->EnableMixdown(-1, 1));
    ASSERT_EQ(1, CAudTransport::SetPosition(0));
    ASSERT_EQ(1, CAudTransport::PreRoll()) << std::hex << theAudHR;
    ASSERT_EQ(1, CAudTransport::Start()) << std::hex << theAudHR;
    const DWORD started = GetTickCount();
    while (CAudTransport::GetPosition() < 2 * kInsertRate) {
      // The unsigned difference stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10 it
      // gives 32 ms. A stalled device thus ends the test after a minute.
      ASSERT_LT(GetTickCount() - started, 60000u) << "the position stopped moving";
      // Playback is fed from this thread, so the loop has to keep pumping while it waits for the
      // position to reach 88200.
      ASSERT_EQ(1, CAudTransport::PumpData()) << std::hex << theAudHR;
      Sleep(20);
    }
    ASSERT_EQ(1, CAudTransport::Stop()) << std::hex << theAudHR;
    CAudEvent* left = nullptr;
    CAudEvent* right = nullptr;
    ASSERT_EQ(S_OK, mixdown->GetMixdownEvents(-1, &left, &right));
    ASSERT_NE(nullptr, left);
    ASSERT_NE(nullptr, right);
    // The captured events now belong to this test, and TearDown destroys them along with its own
    // clips.
    clips.push_back(left);
    clips.push_back(right);
    const long count = left->GetDuration();
    // The capture may be longer than two seconds, as the loop looks at the position only about
    // every 20 ms. Everything captured is compared.
    ASSERT_GE(count, 2 * kInsertRate);
    std::vector<int16_t> l(static_cast<size_t>(count)), r(static_cast<size_t>(count));
    ASSERT_EQ(1, left->GetWaveData(0, count, l.data()));
    ASSERT_EQ(1, right->GetWaveData(0, count, r.data()));

    std::vector<uint32_t> expected(static_cast<size_t>(count));
    CAudMixer mixer(2, 16, 1, static_cast<int>(2 * kInsertRate), 1);
    // Mixes in pieces of at most one second: 100000 samples would be done as 44100, 44100 and
    // 11800.
    for (long at = 0; at < count; at += kInsertRate) {
      const long n = count - at < kInsertRate ? count - at : kInsertRate;
      ASSERT_EQ(S_OK, mixer.Flatten(0, song, at, n));
      ASSERT_GE(mixer.Mix(expected.data() + at, 0, 0, static_cast<int>(n)), 0);
    }
    for (size_t i = 0; i < l.size(); ++i) {
      // Each mixed value packs one stereo frame, left in the low 16 bits and right in the high
      // ones: 0xFFFE0003 is 3 on the left and -2 on the right.
      ASSERT_EQ(static_cast<int16_t>(expected[i] & 0xFFFF), l[i]) << "left " << i;
      ASSERT_EQ(static_cast<int16_t>(expected[i] >> 16), r[i]) << "right " << i;
    }
  }

  // Declared first and so destroyed last: the library stays loaded until the other members are
  // gone.
  CDriverCopy driver;
  CMMTestFolder folder;
  CAudTrackDict tracks, processed, dry;
  CAudFxInsertDict inserts;
  NoTimeLog timeLog;
  IFxInsert* insert = nullptr;
  std::vector<CAudTrack*> owned;
  std::vector<CAudEvent*> clips;
};

TEST_F(FxInsertCapture, TheGainPlugInDoublesExactlyItsTrackInTheMixdown)
{
  ASSERT_GE(waveOutGetNumDevs(), 1u) << "the test prefix offers no wave output";
  ASSERT_EQ(AudStatusOk, AudOpen(driver.Path().c_str(), 1, 0x7FFFFFFF));
  MakeSongs();
  InsertGainOnTrackOne();
  PlayAndCompare(&processed);
}

TEST_F(FxInsertCapture, WithALimitOnPlayingTracksTheSongPlaysDry)
{
  ASSERT_GE(waveOutGetNumDevs(), 1u) << "the test prefix offers no wave output";
  // The limit of 16 in place of 0x7FFFFFFF is the only difference in how the engine is opened. The
  // insert is set up just as in the other test, but must have no effect.
  ASSERT_EQ(AudStatusOk, AudOpen(driver.Path().c_str(), 1, 16));
  MakeSongs();
  InsertGainOnTrackOne();
  PlayAndCompare(&dry);
}

// Flattening tracks into the mixer's voices and mixing them: which tracks
// give voices, how clips share or split voices, repeated ranges, the track
// limit, and the mixed output of real clips on tracks checked against the
// level and pan laws worked out with plain arithmetic (MixerLawModel.h).
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "audio/engine/mixer/AudMixer.h"
#include "audio/engine/settings/AudConfig.h"
#include "audio/engine/tests/ClipTestSupport.h"
#include "audio/engine/tests/MixerLawModel.h"
#include "audio/engine/tests/TransportTestSupport.h"
#include "audio/engine/tracks/AudTrack.h"
#include "audio/engine/transport/AudTransport.h"

namespace {

using namespace MixerLaw;

const int kMaxTracks = 4;
const int kFlattenVoiceBytes = 16384;
// Gain that leaves samples unchanged at volume 127: 26575 x 127 / 32767 gives level 103, and 103 -
// 7 = 96 = 8 x 12 + 0 gives the factor 8 x 4096 / 32768 = 1.
const int kUnity = 26575;

// SetUp leaves the engine closed, so each test keeps this order: make the clips, call OpenEngine,
// add the tracks, flatten.
class MixerFlatten : public ClipTest
{
protected:
  void SetUp() override
  {
    ASSERT_TRUE(m_driver.IsLoaded()) << "missing " << AudTestDriverPath();
    while (CAudEngine::GetOpenCount() > 0)
      AudClose();
  }

  // The tracks need the device for their output channels. The clips are
  // made before (the test driver's file system opens no files) and
  // destroyed before the engine closes.
  void OpenEngine()
  {
    ASSERT_EQ(AudStatusOk, AudOpen(AudTestDriverPath().c_str(), 1, kMaxTracks));
    // Opening read AUD.INI again: back to the fixture's folders.
    lstrcpynA(theAudCfg.m_szDataDir, m_dataDir.c_str(), CAudConfig::FolderSize);
    lstrcpynA(theAudCfg.m_szPictureDir, m_pictureDir.c_str(), CAudConfig::FolderSize);
    theAudCfg.m_nPicCacheMB = 20;
    theAudCfg.m_nDiskBlockFactor = 1;
    // The expected sums go through Clamp16, which matches the mixer only while clipping is on.
    theAudCfg.m_bClipMix = 1;
  }
  void TearDown() override
  {
    // The transport must drop its pointers before the tracks are deleted, and the tracks go before
    // the clips placed on them.
    CAudTransport::SetTracks(nullptr);
    CAudTransport::SetFxInserts(nullptr);
    for (CAudTrack* track : m_owned)
      delete track;
    m_owned.clear();
    for (CAudEvent* clip : m_clips)
      CAudEvent::Destroy(clip);
    m_clips.clear();
    while (CAudEngine::GetOpenCount() > 0)
      AudClose();
  }

  // A track on output channel 0 (or none for -1) under key.
  CAudTrack* AddTrack(int key, int channel = 0)
  {
    CAudTrack* track = new CAudTrack;
    // m_owned deletes the track in TearDown and m_tracks only refers to it, so a test can empty
    // m_tracks and use the key again while the old track lives on.
    m_owned.push_back(track);
    EXPECT_EQ(1, track->SetOutputChannel(channel));
    EXPECT_TRUE(m_tracks.Add(key, track));
    return track;
  }

  // A ramp clip (base, base + 1, ...) of count samples.
  CAudEvent* Ramp(int base, int count, int volume = kUnity)
  {
    // The counter runs on across tests, so no two ramps of a run share a file name.
    static int serial = 0;
    CAudEvent* clip = RampClip("ramp" + std::to_string(++serial) + ".wav", base, count);
    clip->SetVolume(volume);
    return clip;
  }
  static void Place(CAudTrack* track, long time, CAudEvent* clip)
  {
    EXPECT_EQ(1, track->Add(time, clip));
  }

  CTestDriverLibrary m_driver;
  CAudTrackDict m_tracks;
  std::vector<CAudTrack*> m_owned;
};

// Sample t of a ramp clip of count samples from base placed at time.
int RampAt(long t, long time, int base, int count)
{
  // The end is exclusive: 3000 samples placed at 100 sound at 100..3099. The cast keeps the ramp
  // within 16-bit samples.
  return t >= time && t < time + count ? static_cast<int16_t>(base + (t - time)) : 0;
}

TEST_F(MixerFlatten, TwoTracksMixAsTheLevelAndPanLawsSay)
{
  CAudEvent* quietClip = Ramp(-20000, 3000);
  CAudEvent* loudClip = Ramp(5000, 3000, 30000);
  OpenEngine();
  CAudTrack* quiet = AddTrack(1);
  quiet->SetVolume(100);
  quiet->SetPan(20);
  Place(quiet, 100, quietClip);
  CAudTrack* loud = AddTrack(2);
  loud->SetPan(100);
  loud->SetVelPlus(10);  // gain 30000 + 2560
  Place(loud, 1000, loudClip);

  CAudMixer mixer(2, 8, 1, kFlattenVoiceBytes, 0);
  ASSERT_EQ(S_OK, mixer.Flatten(0, &m_tracks, 0L, 4096L));
  ASSERT_EQ(2, mixer.GetNumVoices(0));
  EXPECT_EQ(1, mixer.GetVoiceTrackNum(0, 0));
  EXPECT_EQ(2, mixer.GetVoiceTrackNum(0, 1));
  // The range is in bytes and spans the quiet clip alone: samples 100 to 3100, doubled. The length
  // below counts samples and covers the whole stretch asked for.
  EXPECT_EQ(200, mixer.GetVoiceBufRange(0).from);
  EXPECT_EQ(6200, mixer.GetVoiceBufRange(0).to);
  EXPECT_EQ(4096, mixer.GetVoiceBufLen(0));

  // The levels come out as 81 and 126, factors 0.15625 and 7.5. At t = 1000 the loud clip's 5000
  // becomes 37500 on the right and the quiet one adds -70, so the right side clamps to 32767; on
  // the left -2985 + 1757 = -1228.
  const int quietLevel = LevelOf(kUnity, 100);
  const int loudLevel = LevelOf(32560, 127);
  std::vector<uint32_t> out(4096, 0x55555555u);
  ASSERT_EQ(S_OK, mixer.Mix(out.data(), 0));
  for (long t = 0; t < 4096; ++t) {
    int64_t l1, r1, l2, r2;
    Contribution(RampAt(t, 100, -20000, 3000), quietLevel, 20, &l1, &r1);
    Contribution(RampAt(t, 1000, 5000, 3000), loudLevel, 100, &l2, &r2);
    ASSERT_EQ(Clamp16(l1 + l2), static_cast<int16_t>(out[t] & 0xFFFF)) << "left " << t;
    ASSERT_EQ(Clamp16(r1 + r2), static_cast<int16_t>(out[t] >> 16)) << "right " << t;
  }
}

// One set-up and the voices it must give: the track's settings first, then the mixer's (a
// forcedVol of -1 forces nothing), then the result.
struct EligibilityCase
{
  const char* what;
  int channel, archive, mute, volume;
  int readMuted, forcedVol;
  int voices;
};

TEST_F(MixerFlatten, WhichTracksGiveVoicesOffline)
{
  // No table is set, so the mixer is offline and mute is settled while flattening: reading muted
  // tracks gives a voice only together with a forced volume.
  const EligibilityCase cases[] = {
    {"plain", 0, 0, 0, 127, 0, -1, 1},
    {"no output channel", -1, 0, 0, 127, 0, -1, 0},
    {"archived", 0, 1, 0, 127, 0, -1, 0},
    {"muted", 0, 0, 1, 127, 0, -1, 0},
    {"muted, muted tracks read", 0, 0, 1, 127, 1, -1, 0},
    {"muted, muted tracks read, forced volume", 0, 0, 1, 127, 1, 127, 1},
    {"volume 0", 0, 0, 0, 0, 0, -1, 0},
    {"volume 0, forced volume", 0, 0, 0, 0, 0, 127, 1},
  };
  CAudEvent* clip = Ramp(1, 100);
  OpenEngine();
  for (const EligibilityCase& c : cases) {
    SCOPED_TRACE(c.what);
    CAudTrack* track = AddTrack(7, c.channel);
    track->SetArchive(c.archive);
    track->SetMute(c.mute);
    track->SetVolume(c.volume);
    Place(track, 0, clip);

    CAudMixer mixer(2, 8, 1, kFlattenVoiceBytes, 0);
    mixer.SetReadMutedTracks(c.readMuted);
    // No forced pan with the forced volume: the voice is centred.
    mixer.SetForcedVol(c.forcedVol);
    ASSERT_EQ(S_OK, mixer.Flatten(0, &m_tracks, 0L, 200L));
    EXPECT_EQ(c.voices, mixer.GetNumVoices(0));
    if (c.voices == 1) {
      EXPECT_EQ((103u << 16) | 64u, mixer.GetWaveMix(0)->pLevels[0]) << "unity clip at full volume";
    }
    m_tracks.RemoveAll();
  }
}

TEST_F(MixerFlatten, RepeatedRangeRepeatsTheClipInOneVoice)
{
  CAudEvent* clip = Ramp(100, 2000);
  OpenEngine();
  Place(AddTrack(1), 0, clip);
  CAudMixer mixer(1, 8, 1, kFlattenVoiceBytes, 0);
  // From 500 up to but not including 1500, three times: 3 x 1000 = 3000 samples, and sample 1000
  // starts again at 600.
  const CAudMixer::Range range = {500, 1500, 3};
  ASSERT_EQ(S_OK, mixer.Flatten(0, &m_tracks, &range, 1));
  ASSERT_EQ(1, mixer.GetNumVoices(0));
  EXPECT_EQ(3000, mixer.GetVoiceBufLen(0));
  const int16_t* voice = mixer.GetVoiceBufPtr(0, 0);
  for (int t = 0; t < 3000; ++t)
    ASSERT_EQ(100 + 500 + t % 1000, voice[t]) << t;
}

// The first clip covers 0..999 and the second starts where it ends: it
// joins the first one's voice when the volumes are equal, else it gets a
// voice of its own.
TEST_F(MixerFlatten, AdjacentClipsShareAVoiceOnlyAtEqualVolume)
{
  const long secondStart = 1000;
  CAudEvent* first = Ramp(1, 1000);
  CAudEvent* second = Ramp(3000, 500);
  OpenEngine();
  for (int secondVolume : {kUnity, 20000}) {
    SCOPED_TRACE(secondVolume);
    second->SetVolume(secondVolume);
    CAudTrack* track = AddTrack(1);
    Place(track, 0, first);
    Place(track, secondStart, second);

    CAudMixer mixer(1, 8, 1, kFlattenVoiceBytes, 0);
    ASSERT_EQ(S_OK, mixer.Flatten(0, &m_tracks, 0L, 2000L));
    // A voice word has room for one gain, so clips of different volume cannot share a voice.
    const bool shared = secondVolume == kUnity;
    ASSERT_EQ(shared ? 1 : 2, mixer.GetNumVoices(0));
    const int16_t* firstVoice = mixer.GetVoiceBufPtr(0, 0);
    // When the voice is shared both pointers name voice 0 and each check expects both clips in it;
    // otherwise each voice must be zero where the other's clip sounds.
    const int16_t* secondVoice = mixer.GetVoiceBufPtr(0, shared ? 0 : 1);
    for (long t = 0; t < 2000; ++t) {
      const int firstSample = RampAt(t, 0, 1, 1000);
      const int secondSample = RampAt(t, secondStart, 3000, 500);
      ASSERT_EQ(firstSample + (shared ? secondSample : 0), firstVoice[t]) << t;
      ASSERT_EQ(secondSample + (shared ? firstSample : 0), secondVoice[t]) << t;
    }
    m_tracks.RemoveAll();
  }
}

TEST_F(MixerFlatten, OnlyTheFirstTracksUpToTheEngineLimitAreMixed)
{
  // The engine was opened for four tracks; key 2 gives no voice and does not
  // count.
  CAudEvent* clip = Ramp(1, 10);
  OpenEngine();
  // Key 2 has no output channel, so keys 1, 3, 4 and 5 fill the four places and key 6 is left out.
  for (int key = 1; key <= 6; ++key)
    Place(AddTrack(key, key == 2 ? -1 : 0), 0, clip);
  CAudMixer mixer(1, 8, 1, kFlattenVoiceBytes, 0);
  ASSERT_EQ(S_OK, mixer.Flatten(0, &m_tracks, 0L, 100L));
  ASSERT_EQ(4, mixer.GetNumVoices(0));
  const int keys[] = {1, 3, 4, 5};
  for (int v = 0; v < 4; ++v)
    EXPECT_EQ(keys[v], mixer.GetVoiceTrackNum(0, v));

  // A key set picks the tracks; keys without a track are skipped.
  CSet<int> chosen;
  // The order of adding does not matter: voices come out by ascending key. Key 6 gets a voice now
  // because the limit counts only the chosen tracks.
  chosen.Add(6);
  chosen.Add(99);
  chosen.Add(3);
  const CAudMixer::Range range = {0, 100, 1};
  ASSERT_EQ(S_OK, mixer.Flatten(0, &m_tracks, &chosen, &range, 1));
  ASSERT_EQ(2, mixer.GetNumVoices(0));
  EXPECT_EQ(3, mixer.GetVoiceTrackNum(0, 0));
  EXPECT_EQ(6, mixer.GetVoiceTrackNum(0, 1));
}

TEST_F(MixerFlatten, RealtimeMixUsesTheTablesTrackPanAndSilencesMutedTracks)
{
  CAudEvent* loud = Ramp(10000, 1000);
  CAudEvent* heard = Ramp(-3000, 1000);
  OpenEngine();
  CAudTrack* muted = AddTrack(1);
  muted->SetMute(1);
  Place(muted, 0, loud);
  Place(AddTrack(2), 0, heard);
  // Keys that are no track of the song are mixed as effect returns, so the transport must know
  // these tracks.
  CAudTransport::SetTracks(&m_tracks);

  // Key 1 keeps full volume in the table, so its silence can come from the mute alone. Key 2's
  // values differ from its track's own, which shows which of them the mixer uses.
  std::vector<AudVolPan> table(CAudMixer::AllKeys, AudVolPan{127, 64});
  table[2].volume = 90;
  table[2].pan = 30;
  CAudMixer mixer(2, 8, 1, kFlattenVoiceBytes, 0);
  mixer.SetVolPan(table.data());
  mixer.SetReadMutedTracks(1);
  ASSERT_EQ(S_OK, mixer.Flatten(0, &m_tracks, 0L, 1000L));
  ASSERT_EQ(2, mixer.GetNumVoices(0)) << "a muted track is read, and silenced when mixed";
  // The muted voice keeps its full gain in the word; muting waits until Mix.
  EXPECT_EQ((static_cast<uint32_t>(kUnity) << 16) | 1u, mixer.GetWaveMix(0)->voiceWords[0]);

  std::vector<uint32_t> out(1000);
  ASSERT_EQ(S_OK, mixer.Mix(out.data(), 0));
  // Level 72, factor 9 x 256 / 32768. The first sample, -3000, becomes -211 on the left, rounded
  // down, and pan 30 leaves -12 on the right.
  const int level = LevelOf(kUnity, 90);
  for (long t = 0; t < 1000; ++t) {
    int64_t l, r;
    Contribution(RampAt(t, 0, -3000, 1000), level, 30, &l, &r);
    ASSERT_EQ(Clamp16(l), static_cast<int16_t>(out[t] & 0xFFFF)) << "left " << t;
    ASSERT_EQ(Clamp16(r), static_cast<int16_t>(out[t] >> 16)) << "right " << t;
  }
}

TEST_F(MixerFlatten, TrackWithAnInsertKeepsAVoiceThroughSilence)
{
  CAudEvent* clip = Ramp(1, 100);
  OpenEngine();
  CAudTrack* track = AddTrack(1);
  track->SetVelPlus(3);
  // The clip lies wholly past the 1000 samples flattened below, so only the insert can give the
  // track a voice.
  Place(track, 5000, clip);
  CAudFxInsertDict inserts;
  // The key's entry is enough here, even with a null insert.
  inserts.Add(1, nullptr);
  CAudTransport::SetFxInserts(&inserts);

  std::vector<AudVolPan> table(CAudMixer::AllKeys, AudVolPan{127, 64});
  CAudMixer mixer(2, 8, 1, kFlattenVoiceBytes, 0);
  mixer.SetVolPan(table.data());
  mixer.GetVoiceBufPtr(0, 0)[10] = 1234;  // left over from before
  ASSERT_EQ(S_OK, mixer.Flatten(0, &m_tracks, 0L, 1000L));
  ASSERT_EQ(1, mixer.GetNumVoices(0));
  EXPECT_EQ((768u << 16) | 1u, mixer.GetWaveMix(0)->voiceWords[0]) << "no clip before: the offset alone";
  EXPECT_EQ(0, mixer.GetVoiceBufPtr(0, 0)[10]);
  // With no clip to bound it, the voice's range is the whole stretch: 1000 samples, 2000 bytes.
  EXPECT_EQ(0, mixer.GetVoiceBufRange(0).from);
  EXPECT_EQ(2000, mixer.GetVoiceBufRange(0).to);
}

TEST_F(MixerFlatten, BadRangesAreRefusedAndChangeNothing)
{
  CAudEvent* clip = Ramp(1, 100);
  OpenEngine();
  Place(AddTrack(1), 0, clip);
  CAudMixer mixer(1, 8, 1, kFlattenVoiceBytes, 0);
  // A good result comes first, so that the checks at the end can tell an untouched buffer from an
  // emptied one.
  ASSERT_EQ(S_OK, mixer.Flatten(0, &m_tracks, 0L, 100L));
  ASSERT_EQ(1, mixer.GetNumVoices(0));

  const CAudMixer::Range backwards = {100, 50, 1};
  const CAudMixer::Range noRepeat = {0, 50, 0};
  // 16384 / 2 + 1 = 8193 samples, one more than a voice holds.
  const CAudMixer::Range tooLong = {0, kFlattenVoiceBytes / 2 + 1, 1};
  const CAudMixer::Range empty = {10, 10, 1};
  EXPECT_EQ(E_INVALIDARG, mixer.Flatten(1, &m_tracks, 0L, 100L));
  EXPECT_EQ(E_INVALIDARG, mixer.Flatten(0, &m_tracks, &backwards, 1));
  EXPECT_EQ(E_INVALIDARG, mixer.Flatten(0, &m_tracks, &noRepeat, 1));
  EXPECT_EQ(E_INVALIDARG, mixer.Flatten(0, &m_tracks, &tooLong, 1));
  EXPECT_EQ(E_INVALIDARG, mixer.Flatten(0, &m_tracks, &empty, 1));
  EXPECT_EQ(E_INVALIDARG, mixer.Flatten(0, &m_tracks, &empty, 0));
  EXPECT_EQ(1, mixer.GetNumVoices(0));
  EXPECT_EQ(100, mixer.GetVoiceBufLen(0));
}

} // namespace

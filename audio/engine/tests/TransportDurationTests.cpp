// The song's tracks as the transport sees them: the longest duration noted
// by SetTracks, and whether audio remains to be played at a position.
#include <gtest/gtest.h>

#include <vector>

#include "audio/engine/settings/AudConfig.h"
#include "audio/engine/tests/ClipTestSupport.h"
#include "audio/engine/tests/TransportTestSupport.h"
#include "audio/engine/tracks/AudTrack.h"
#include "audio/engine/transport/AudTransport.h"

namespace {

class TransportDuration : public ClipTest
{
protected:
  void SetUp() override
  {
    ASSERT_TRUE(m_driver.IsLoaded()) << "missing " << AudTestDriverPath();
    while (CAudEngine::GetOpenCount() > 0)
      AudClose();
  }
  void TearDown() override
  {
    CAudTransport::SetTracks(nullptr);
    for (CAudTrack* track : m_owned)
      delete track;
    for (CAudEvent* clip : m_clips)
      CAudEvent::Destroy(clip);
    m_clips.clear();
    while (CAudEngine::GetOpenCount() > 0)
      AudClose();
  }

  // A track under key holding a clip of count samples at time.
  void AddTrackWithClip(int key, long time, int count)
  {
    CAudTrack* track = new CAudTrack;
    m_owned.push_back(track);
    CAudEvent* clip = RampClip("clip" + std::to_string(key) + ".wav", 0, count);
    EXPECT_EQ(1, track->Add(time, clip));
    EXPECT_TRUE(m_tracks.Add(key, track));
  }

  CTestDriverLibrary m_driver;
  CAudTrackDict m_tracks;
  std::vector<CAudTrack*> m_owned;
};

TEST_F(TransportDuration, LongestTrackIsNotedAndEndsTheRemainingAudio)
{
  AddTrackWithClip(1, 1000, 100);  // ends at 1100
  AddTrackWithClip(4, 0, 500);
  AddTrackWithClip(9, 200, 300);
  ASSERT_EQ(1, CAudTransport::SetTracks(&m_tracks));
  EXPECT_EQ(1100, CAudTransport::m_lDuration);

  // Playing on the test device.
  ASSERT_EQ(AudStatusOk, AudOpen(AudTestDriverPath().c_str(), 1, 16));
  TestDriverSetup setup;
  TestDriverDefaultSetup(&setup);
  setup.playing = 1;
  m_driver.Setup(setup);
  const struct
  {
    long position;
    int remaining;
  } cases[] = {{0, 1}, {1099, 1}, {1100, 0}, {5000, 0}};
  for (const auto& c : cases) {
    ASSERT_EQ(1, CAudTransport::SetPosition(c.position));
    EXPECT_EQ(c.remaining, CAudTransport::IsMoreAudioRemaining()) << c.position;
  }

  // Not playing: nothing remains, wherever the position is.
  setup.playing = 0;
  m_driver.Setup(setup);
  ASSERT_EQ(1, CAudTransport::SetPosition(0));
  EXPECT_EQ(0, CAudTransport::IsMoreAudioRemaining());

  // Detached tracks last 0 samples.
  ASSERT_EQ(1, CAudTransport::SetTracks(nullptr));
  EXPECT_EQ(0, CAudTransport::m_lDuration);
}

} // namespace

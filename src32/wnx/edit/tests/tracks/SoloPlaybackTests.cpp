// Solo and Un-Solo heard while the engine plays: solo changes made during
// playback, judged by the capture log (see the fixture).
#include <set>

#include "src32/wnx/edit/tests/tracks/PlayingTracksFixture.h"
#include "src32/wnx/edit/tracks/CurrentTrack.h"
#include "src32/wnx/edit/tracks/TrackSolo.h"

namespace {

class SoloPlayback : public PlayingTracksFixture
{
protected:
    void TearDown() override
    {
        if (GetSoloTrack(nullptr))
            UnsoloTracks();
        PlayingTracksFixture::TearDown();
    }
};

TEST_F(SoloPlayback, SoloTwiceThenUnsoloIsHeardAtTheCapturePort)
{
    AddTrack(0, false);
    AddTrack(1, false);
    AddTrack(2, false);
    AddTrack(3, false);
    AddTrack(4, true);
    ASSERT_TRUE(CTransport::SetPlaySeq(frame.m_song));
    long startTick = -1;
    ASSERT_TRUE(CTransport::Start(nullptr, &startTick));

    // Before any solo: every track but the muted one.
    WaitForNotes(0, 3, 2);
    EXPECT_EQ((std::set<int>{0, 1, 2, 3}), HeardFrom(0));

    SoloTrack(0);
    EXPECT_EQ((std::set<int>{0}), HeardFrom(SettledAfterChange(0)));

    SoloTrack(2);
    EXPECT_EQ((std::set<int>{2}), HeardFrom(SettledAfterChange(2)));

    // A track deleted and one created (muted) during the solo, with the
    // transport stopped: the play thread reads the song's clips while it
    // plays. Then on from there, and Un-Solo while it plays.
    ASSERT_TRUE(CTransport::Stop(0));
    CTrack::Destroy(LookupTrack(frame.m_song, 3));
    AddTrack(5, true);
    ASSERT_TRUE(CTransport::Start(nullptr, &startTick));
    EXPECT_EQ((std::set<int>{2}), HeardFrom(SettledAfterChange(2)));
    UnsoloTracks();
    EXPECT_EQ(0, GetSoloTrack(nullptr));
    // The mutes from before the first solo are back: 0, 1 and 2 play; the
    // muted 4, the deleted 3 and the new muted 5 do not.
    EXPECT_EQ((std::set<int>{0, 1, 2}), HeardFrom(SettledAfterChange(0)));
}

} // namespace

// Tracks deleted while the engine plays them: each one leaves the engine's
// playing list as it goes (the play thread never reads a freed clip), and
// the tracks that stay keep sounding, judged by the capture log (see the
// fixture).
#include <algorithm>
#include <set>
#include <vector>

#include "seqeng/realtime/transport/PlayingList.h"
#include "src32/wnx/edit/tests/tracks/PlayingTracksFixture.h"
#include "src32/wnx/edit/tracks/CurrentTrack.h"

namespace {

class TrackDeletePlayback : public PlayingTracksFixture
{
protected:
    // How many of streams the playing list holds now.
    static int Listed(const std::vector<CStream*>& streams)
    {
        CPlayingList& list = CTransport::GetPlayingList();
        CPlayingListHold hold(list);
        int listed = 0;
        for (int i = 0; i < list.GetCount(); ++i)
            for (CStream* stream : streams)
                listed += list.GetAt(i) == stream ? 1 : 0;
        return listed;
    }
};

TEST_F(TrackDeletePlayback, EachDeletedTrackLeavesThePlayingListAndTheOthersPlayOn)
{
    // Two clips a track: the first ones end after eight notes, so the
    // engine's first live clip has moved past them when the deletions
    // begin, and a deletion removes clips before it and after it.
    const int kTracks = 8;
    for (int number = 0; number < kTracks; ++number)
        AddTrack(number, false, 8);
    ASSERT_TRUE(CTransport::SetPlaySeq(frame.m_song));
    long startTick = -1;
    ASSERT_TRUE(CTransport::Start(nullptr, &startTick));
    WaitForNotes(0, kTracks - 1, 10);

    // Deleted in an order that takes clips from the front, the back and
    // the middle of the list; the last track stays and plays throughout.
    std::set<int> sounding;
    for (int number = 0; number < kTracks; ++number)
        sounding.insert(number);
    for (int number : {0, 6, 3, 1, 5})
    {
        SCOPED_TRACE(number);
        CTrack* track = LookupTrack(frame.m_song, number);
        ASSERT_NE(nullptr, track);
        const CStreamPtrArray* clips = track->GetStreams();
        std::vector<CStream*> gone;
        for (int i = 0; i < clips->GetCount(); ++i)
            gone.push_back(clips->GetAt(i));
        ASSERT_TRUE(CTransport::IsPlaying());
        CTrack::Destroy(track);
        sounding.erase(number);
        EXPECT_EQ(0, Listed(gone));
        // Every track that stays keeps playing (the engine's first live
        // clip keeps its place). Notes of the deleted track that were
        // cooked before it went may still be heard: the engine keeps no
        // pointer to them.
        const size_t settled = WaitForNotes(HeardChannels().size(), kTracks - 1, 2);
        WaitForNotes(settled, kTracks - 1, 3);
        const std::set<int> heard = HeardFrom(settled);
        EXPECT_TRUE(std::includes(heard.begin(), heard.end(), sounding.begin(), sounding.end()));
    }
    EXPECT_TRUE(CTransport::IsPlaying());
}

TEST_F(TrackDeletePlayback, AClipDeletedAloneLeavesThePlayingList)
{
    AddTrack(0, false, 8);
    AddTrack(1, false);
    ASSERT_TRUE(CTransport::SetPlaySeq(frame.m_song));
    long startTick = -1;
    ASSERT_TRUE(CTransport::Start(nullptr, &startTick));
    WaitForNotes(0, 1, 10);

    // Track 0 plays its second clip now: that one, the played first one
    // (before the engine's first live clip) and its last one go.
    CStreamPtrArray* clips = LookupTrack(frame.m_song, 0)->GetStreams();
    ASSERT_GT(clips->GetCount(), 3);
    for (CStream* clip : {clips->GetAt(1), clips->GetAt(0), clips->GetAt(clips->GetCount() - 1)})
    {
        CStream::Destroy(clip);
        EXPECT_EQ(0, Listed({clip}));
        WaitForNotes(HeardChannels().size(), 1, 2);
    }
    EXPECT_TRUE(CTransport::IsPlaying());
    EXPECT_EQ((std::set<int>{0, 1}), HeardFrom(SettledAfterChange(1)));
}

} // namespace

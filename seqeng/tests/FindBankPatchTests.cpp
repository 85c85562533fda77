// The bank and patch finder: the last Patch event at or before a time, else
// the track's own bank and patch, searched again only where the time moved.
#include <gtest/gtest.h>

#include "SongTestSupport.h"
#include "seqeng/model/instruments/FindBankPatch.h"
#include "seqeng/model/streams/MultiStream.h"

using namespace SongTest;

namespace
{
CEvent PatchAt(long time, int bank, int patch)
{
    CEvent e(CEvent::Patch, bank, patch);
    e.SetTime(time);
    return e;
}

void Insert(CStream* stream, const CEvent& event)
{
    long time = event.GetTime();
    stream->InsertAt(stream->IndexForTimeGT(time), event);
}

// A track with bank 7 and patch 3 of its own and one stream of notes every
// 100 ticks from 0 to 900.
class FindBankPatch : public SongFixture
{
protected:
    void SetUp() override
    {
        track = CTrack::Create(song, 1);
        track->SetBank(7);
        track->SetPatch(3);
        stream = NewStream(track, {0, 100, 200, 300, 400, 500, 600, 700, 800, 900});
        finder.Invalidate();
    }
    void Find(long time) { finder.FindBankPatch(*track, *stream, time); }
    void ExpectResult(int found, int bank, int patch)
    {
        EXPECT_EQ(found, finder.IsFound());
        EXPECT_EQ(bank, finder.GetBank());
        EXPECT_EQ(patch, finder.GetPatch());
    }

    CTrack* track = nullptr;
    CStream* stream = nullptr;
    CFindBankPatch finder;
};
}

TEST_F(FindBankPatch, WithoutAPatchEventTheTracksOwnValuesHold)
{
    Find(500);
    ExpectResult(0, 7, 3);
}

TEST_F(FindBankPatch, APatchEventCountsFromItsOwnTick)
{
    Insert(stream, PatchAt(300, 2, 40));
    Find(299);
    ExpectResult(0, 7, 3);
    finder.Invalidate();
    Find(300);
    ExpectResult(1, 2, 40);
}

TEST_F(FindBankPatch, PatchAndBankReadSigned)
{
    Insert(stream, PatchAt(100, -1, 255));
    Find(150);
    ExpectResult(1, -1, -1);
}

TEST_F(FindBankPatch, TheSameTimeAgainExaminesNothing)
{
    Find(500);
    ExpectResult(0, 7, 3);
    // Unseen because the finder was not told of the edit.
    Insert(stream, PatchAt(200, 1, 10));
    Find(500);
    ExpectResult(0, 7, 3);
    finder.Invalidate();
    Find(500);
    ExpectResult(1, 1, 10);
}

TEST_F(FindBankPatch, ALaterTimeLooksOnlyAtTheEventsInBetween)
{
    Insert(stream, PatchAt(200, 1, 10));
    Find(250);
    ExpectResult(1, 1, 10);
    Find(650); // no Patch event between 250 and 650
    ExpectResult(1, 1, 10);
    Insert(stream, PatchAt(700, 2, 20));
    Find(750);
    ExpectResult(1, 2, 20);
}

TEST_F(FindBankPatch, AnEarlierTimeSearchesDownToTheFirstEvent)
{
    Insert(stream, PatchAt(600, 2, 20));
    Find(650);
    ExpectResult(1, 2, 20);
    Find(550);
    ExpectResult(0, 7, 3);
    Insert(stream, PatchAt(50, 4, 44));
    Find(100);
    ExpectResult(1, 4, 44);
}

TEST_F(FindBankPatch, AnEmptyStreamGivesTheTracksValuesAndKeepsFound)
{
    Insert(stream, PatchAt(200, 1, 10));
    Find(250);
    ASSERT_EQ(1, finder.IsFound());
    CStream* empty = CStream::Create(track, 1, CStream::RecordInTrack);
    finder.FindBankPatch(*track, *empty, 250);
    ExpectResult(1, 7, 3);
}

TEST_F(FindBankPatch, ANewPpqKeepsTheCachedPosition)
{
    Find(240);
    Insert(stream, PatchAt(500, 1, 10));
    finder.OnNewPPQ(120, 480);
    Find(960); // where 240 was at 120 PPQ: nothing is examined
    ExpectResult(0, 7, 3);
    Find(961);
    ExpectResult(1, 1, 10);
}

TEST_F(FindBankPatch, AMergedViewIsSearchedLikeOneStream)
{
    CStream* second = NewStream(track, {50, 150, 250});
    Insert(second, PatchAt(250, 5, 50));
    Insert(stream, PatchAt(400, 6, 60));
    CDict<int, CTrack*> tracks;
    tracks.Add(1, track);
    CMultiStream view(tracks);
    view.Rebuild(0);
    finder.FindBankPatch(*track, view, 300);
    ExpectResult(1, 5, 50);
    finder.FindBankPatch(*track, view, 450);
    ExpectResult(1, 6, 60);
}

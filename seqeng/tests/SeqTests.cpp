// The song: defaults, Now, PPQ, copies, tempo-map sharing, audio-track
// limits and the merged view over its tracks.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "SongTestSupport.h"
#include "seqeng/model/maps/MarkerMap.h"
#include "seqeng/model/maps/MeterMap.h"
#include "seqeng/model/maps/TempoMap.h"
#include "seqeng/model/streams/MultiStream.h"
#include "seqeng/model/sysx/SysxBank.h"
#include "seqeng/realtime/entry/SeqAudioTrackLimit.h"

using namespace SongTest;

namespace
{
class Songs : public SongFixture
{
};
}

TEST_F(Songs, ANewSongHasItsDefaults)
{
    ASSERT_NE(nullptr, song);
    EXPECT_EQ(120, song->GetPPQ());
    // 120 / 24 = 5; SetPPQ has to keep this in step with the PPQ, as later tests check (480 gives
    // 20).
    EXPECT_EQ(5, song->GetPPQDiv24());
    EXPECT_EQ(CSeq::ClockInternal, song->GetClockSource());
    EXPECT_EQ(0, song->GetNow());
    EXPECT_STREQ("untitled", *song->GetTitleString());
    EXPECT_STREQ("", *song->GetCommentsString());
    EXPECT_NE(nullptr, song->GetTempoMap());
    EXPECT_NE(nullptr, song->GetMeterMap());
    EXPECT_NE(nullptr, song->GetMarkerMap());
    EXPECT_NE(nullptr, song->GetSeqAudBridge());
    EXPECT_EQ(0, song->GetTracks()->GetCount());
    EXPECT_EQ(0, song->GetEndTime());
    EXPECT_EQ(0, song->HasAudio());
    EXPECT_EQ(1, song->GetMetronome()->GetIsOnDuringRec());
    EXPECT_EQ(CMidiEcho::ModeAuto, song->GetMidiEcho()->GetMode());
    EXPECT_EQ(2147483647L, song->GetShuttleProps()->m_lStopAtTime);
}

TEST_F(Songs, FixPPQTakesTheNearestAcceptedValue)
{
    // Requests below 48 give 48 and those above 480 give 480. A request halfway between two values
    // goes up: 132 gives 144, 372 gives 384. Distance alone does not decide, though: 253 gives 360
    // and 396 gives 480, while 240 and 384 lie closer.
    const struct
    {
        int requested, fixed;
    } cases[] = {{0, 48}, {-100, 48}, {11, 48}, {130, 120}, {132, 144}, {250, 240}, {253, 360},
                 {336, 360}, {372, 384}, {396, 480}, {456, 480}, {480, 480}, {1000, 480}};
    for (const auto& c : cases)
        EXPECT_EQ(c.fixed, CSeq::FixPPQ(c.requested)) << c.requested;
}

TEST_F(Songs, RewindGoesToTheRewindPointFirstThenToTheStart)
{
    // Changing a copy of the current settings and setting it back leaves the other shuttle fields
    // as they were.
    CSeqShuttleProps shuttle = *song->GetShuttleProps();
    shuttle.m_bRewindToOn = 1;
    shuttle.m_lRewindToTime = 960;
    song->SetShuttleProps(shuttle);
    song->SetNow(3000);
    // Cleared after SetNow, so the 1 read below can only come from Rewind.
    song->SetHasMoved(0);
    song->Rewind();
    EXPECT_EQ(960, song->GetNow());
    EXPECT_EQ(1, song->GetHasMoved());
    // Now already stands at the rewind point, so this second call goes on to 0.
    song->Rewind();
    EXPECT_EQ(0, song->GetNow());
}

TEST_F(Songs, SetPPQScalesEveryTimeOfTheSong)
{
    CTrack* track = CTrack::Create(song, 0);
    track->SetTimePlus(30);
    CStream* s = NewStream(track, {100, 250});
    s->SetStartTime(100);
    CEvent hairpin(CEvent::Hairpin);
    hairpin.SetTime(300);
    hairpin.SetDur(61);
    // Looking up the index for the hairpin's own time keeps the stream in time order: it lands
    // third, after 100 and 250.
    s->InsertAt(s->IndexForTimeGE(300), hairpin);
    song->GetTempoMap()->Add(CTempo(960, 6000));
    song->GetMarkerMap()->Add(CMarker(480, 0, "verse"));
    CMarker locked(0, 1, "hit");
    song->GetMarkerMap()->SetTickTime(locked, 960);
    song->GetMarkerMap()->Add(locked);
    // Read before the PPQ changes. The raw time of an unlocked marker is in ticks and must scale
    // (480 to 1920); that of a locked one is a frame and must not.
    const long lockedFrame = song->GetMarkerMap()->GetAt(1).GetRawTime();

    // From 120 to 480 every tick value grows fourfold: the track's offset from 30 to 120, the
    // hairpin's duration from 61 to 244.
    song->SetPPQ(480);
    EXPECT_EQ(480, song->GetPPQ());
    EXPECT_EQ(20, song->GetPPQDiv24());
    EXPECT_EQ(120, track->GetTimePlus());
    EXPECT_EQ((std::vector<long>{400, 1000, 1200}), TimesOf(s));
    EXPECT_EQ(480, s->GetRefAt(0, nullptr).GetDur());
    EXPECT_EQ(244, s->GetRefAt(2, nullptr).GetDur());
    // Index 1, because a new tempo map already holds one tempo before any is added.
    EXPECT_EQ(3840, song->GetTempoMap()->GetAt(1).GetTime());
    EXPECT_EQ(1920, song->GetMarkerMap()->GetAt(0).GetRawTime());
    EXPECT_EQ(lockedFrame, song->GetMarkerMap()->GetAt(1).GetRawTime()) << "a locked marker keeps its frame";

    // Back down: times truncate, durations round to nearest.
    s->GetRefAt(2, nullptr).SetDur(246);
    song->SetPPQ(120);
    EXPECT_EQ((std::vector<long>{100, 250, 300}), TimesOf(s));
    // 246 / 4 is 61.5, which rounds to 62 where truncation would give 61. The 244 left by the
    // first change would divide evenly and show nothing.
    EXPECT_EQ(62, s->GetRefAt(2, nullptr).GetDur());

    song->SetPPQ(120);
    EXPECT_EQ((std::vector<long>{100, 250, 300}), TimesOf(s)) << "the same PPQ changes nothing";
}

TEST_F(Songs, SetPPQHoldsTimesThatNoLongerFitAtTheLargest)
{
    CTrack* track = CTrack::Create(song, 0);
    CStream* s = NewStream(track, {10, 16000000});
    // 16000000 * 4 is 64000000, more than an event's time can hold, so it stops at MaxTime. The
    // other event still scales as usual, from 10 to 40.
    song->SetPPQ(480);
    EXPECT_EQ((std::vector<long>{40, CEvent::MaxTime}), TimesOf(s));
}

TEST_F(Songs, CopyPropsAndSwapPropsCarryTheSettingsOnly)
{
    song->SetPPQ(480);
    song->SetNow(77);
    *song->GetAuthorString() = "me";
    song->SetMarkMIDI(1);
    song->GetMetronome()->SetMidiHiKey(37);
    // Gives the source a track, so that the count of 0 in the other song shows that tracks stay
    // behind.
    CTrack::Create(song, 1);
    song->CopyPropsTo(other);
    EXPECT_EQ(480, other->GetPPQ());
    EXPECT_EQ(20, other->GetPPQDiv24());
    EXPECT_EQ(77, other->GetNow());
    EXPECT_STREQ("me", *other->GetAuthorString());
    EXPECT_EQ(1, other->GetMarkMIDI());
    EXPECT_EQ(37, other->GetMetronome()->GetMidiHiKey());
    EXPECT_EQ(0, other->GetTracks()->GetCount());

    // After the copy both songs have the same Now and title. Changing them on one side lets the
    // swap be seen in both directions.
    other->SetNow(5);
    *other->GetTitleString() = "other";
    song->SwapPropsWith(other);
    EXPECT_EQ(5, song->GetNow());
    EXPECT_STREQ("other", *song->GetTitleString());
    EXPECT_EQ(77, other->GetNow());
    EXPECT_STREQ("untitled", *other->GetTitleString());
}

TEST_F(Songs, CreateCopyIsADeepCopy)
{
    CTrack* track = CTrack::Create(song, 2);
    track->SetName("Lead");
    CStream* s = NewStream(track, {0, 480});
    CSysxBank* bank = CSysxBank::Create(song, 5);
    const BYTE message[] = {0xF0, 0x41, 0xF7};
    bank->AppendData(message, 3);
    CSeqBag* bag = CSeqBag::Create();
    bag->SetName("FILESTATS");
    bag->SetData("x", 1);
    song->GetBags()->Add(bag);
    song->GetTempoMap()->Add(CTempo(480, 12000));
    // Changed last, so the copy is taken from content that has already been scaled, and its PPQ is
    // not the default.
    song->SetPPQ(240);

    CSeq* copy = song->CreateCopy();
    ASSERT_NE(nullptr, copy);
    EXPECT_EQ(240, copy->GetPPQ());
    CTrack* copied = nullptr;
    ASSERT_TRUE(copy->GetTracks()->Lookup(2, &copied));
    EXPECT_STREQ("Lead", copied->GetName());
    CStream* cs = copied->GetStreams()->GetAt(0);
    // Different event UIDs with equal times: the copy holds the same events in storage of its own.
    EXPECT_NE(s->GetEventsUID(), cs->GetEventsUID());
    EXPECT_EQ(TimesOf(s), TimesOf(cs));
    CSysxBank* copiedBank = nullptr;
    ASSERT_TRUE(copy->GetSysxBanks()->Lookup(5, &copiedBank));
    EXPECT_EQ(3u, copiedBank->GetLength());
    EXPECT_EQ(1, copy->GetBags()->Find("FILESTATS", nullptr));
    EXPECT_TRUE(*copy->GetTempoMap() == *song->GetTempoMap());
    EXPECT_NE(copy->GetTempoMap(), song->GetTempoMap());
    // The copied map has to point back at the copy; a pointer to the source song would dangle once
    // that song was destroyed.
    EXPECT_EQ(copy, copy->GetTempoMap()->GetParentSeq());
    CSeq::Destroy(copy);
    // Read after the copy is destroyed, to show that its end took nothing from the source.
    EXPECT_EQ(2, s->GetLength());
}

TEST_F(Songs, ASharedTempoMapConvertsForBothAndStaysWithItsOwner)
{
    EXPECT_EQ(1, song->UnshareTempoMap()) << "not sharing: keeps its map";
    CTempoMap* own = song->GetTempoMap();
    EXPECT_EQ(own, song->GetTempoMap());

    own->Add(CTempo(0, 6000));
    other->ShareTempoMap(own);
    EXPECT_EQ(own, other->GetTempoMap());
    EXPECT_EQ(song->TickToSample(480, 44100), other->TickToSample(480, 44100));
    EXPECT_EQ(1, other->UnshareTempoMap());
    // Unsharing lets go of the owner's map and gives this song another one, so the tempo added to
    // the shared map does not come along.
    EXPECT_NE(own, other->GetTempoMap());
    EXPECT_EQ(1, other->GetTempoMap()->GetLength()) << "a new default map, not a copy";

    // Destroying a sharing song leaves the owner's map alone.
    CSeq* sharer = CSeq::Create();
    sharer->ShareTempoMap(own);
    CSeq::Destroy(sharer);
    // Reads the map through its owner after the sharer is gone; had Destroy freed the shared map,
    // this would touch freed memory.
    EXPECT_EQ(6000, song->GetTempoMap()->GetAt(0).GetBPM());
}

TEST_F(Songs, LimitPlayingAudioTracksMutesTheHighestNumbers)
{
    // Port -1 makes these audio tracks. Six of them under a limit of 4 leave two to mute, the
    // highest numbers 4 and 5. Track 6 is higher still, but being archived it is neither counted
    // nor muted.
    for (int n = 0; n < 6; ++n)
        CTrack::Create(song, n)->SetPort(-1);
    CTrack* archived = CTrack::Create(song, 6);
    archived->SetPort(-1);
    archived->SetIsArchived(1);
    SeqSetMaxPlayingAudioTracks(4);
    EXPECT_EQ(0, song->CanUnMuteAudioTrack());
    song->LimitPlayingAudioTracks();
    for (int n = 0; n < 7; ++n)
    {
        CTrack* t = nullptr;
        song->GetTracks()->Lookup(n, &t);
        EXPECT_EQ(n == 4 || n == 5 ? 1 : 0, t->GetIsMute()) << n;
    }
    EXPECT_EQ(1, song->GetTrackMuteChanged());
    // Reading the flag clears it, so the second call gives 0.
    EXPECT_EQ(0, song->GetTrackMuteChanged());
    // Four tracks now play, exactly the limit, so there is no room for another until track 3 is
    // muted.
    EXPECT_EQ(0, song->CanUnMuteAudioTrack());
    CTrack* t3 = nullptr;
    song->GetTracks()->Lookup(3, &t3);
    t3->SetIsMute(1);
    EXPECT_EQ(1, song->CanUnMuteAudioTrack());
    // The limit belongs to no song, so it would still hold for later tests in this process if it
    // stayed at 4.
    SeqSetMaxPlayingAudioTracks(INT_MAX);
}

TEST_F(Songs, TheMergedViewWalksTheSongsTracks)
{
    // Track 2 is created before track 1, so the order at equal times comes from the track number
    // and not from creation. Merged, the events are track 1 at 0 and 10, then track 2 at 10 and
    // 20.
    NewStream(CTrack::Create(song, 2), {10, 20});
    NewStream(CTrack::Create(song, 1), {0, 10});
    CMultiStream view(*song->GetTracks());
    EXPECT_EQ(0, view.Rebuild(0));
    ASSERT_EQ(4, view.GetLength());
    // Track 1 comes first at equal times.
    CStream* s = nullptr;
    int i = -1;
    view.GetAt(1, &s, &i);
    EXPECT_EQ(1, s->GetParentTrack()->GetTrackNumber());
    view.GetAt(2, &s, &i);
    EXPECT_EQ(2, s->GetParentTrack()->GetTrackNumber());
    // The first event later than 10 is the one at 20, past both events at 10.
    EXPECT_EQ(3, view.IndexForTimeGT(10));
}

TEST_F(Songs, SoundFontNamesPerBank)
{
    const char* name = nullptr;
    EXPECT_EQ(0, song->GetSoundFontFileName(3, &name));
    song->SetSoundFontFileName(3, "piano.sf2");
    // A bank holds one name: the second replaces the first, and a single removal leaves none.
    song->SetSoundFontFileName(3, "organ.sf2");
    ASSERT_EQ(1, song->GetSoundFontFileName(3, &name));
    EXPECT_STREQ("organ.sf2", name);
    song->RemoveSoundFontFileName(3);
    EXPECT_EQ(0, song->GetSoundFontFileName(3, &name));
}

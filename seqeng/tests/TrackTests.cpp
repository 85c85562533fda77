// Tracks: life in a song, numbers, properties, copies, streams and lengths.
#include <gtest/gtest.h>

#include <climits>

#include "SongTestSupport.h"
#include "seqeng/model/instruments/Instrument.h"
#include "seqeng/model/instruments/InstrumentGlobals.h"
#include "seqeng/model/instruments/TheInstrMap.h"
#include "seqeng/model/tracks/PercLayout.h"
#include "seqeng/realtime/entry/SeqAudioTrackLimit.h"

using namespace SongTest;

namespace
{
// Gives these tests a suite name of their own; the two songs they use, song and other, come from
// the base fixture.
class Tracks : public SongFixture
{
};
}

// The number is the key in the song's track map. A second Create under a taken number returns null
// and leaves the first track in place.
TEST_F(Tracks, CreateEntersTheTrackUnderItsNumberOnce)
{
    CTrack* track = CTrack::Create(song, 3);
    ASSERT_NE(nullptr, track);
    EXPECT_EQ(nullptr, CTrack::Create(song, 3));
    CTrack* held = nullptr;
    ASSERT_TRUE(song->GetTracks()->Lookup(3, &held));
    EXPECT_EQ(track, held);
    EXPECT_EQ(song, track->GetParentSeq());
    // The defaults of a new track.
    EXPECT_STREQ("", track->GetName());
    EXPECT_EQ(0, track->GetPort());
    // Channel, volume, pan, bank and patch start at -1, meaning not set, whereas port starts at 0.
    // The bank method tests below depend on this difference.
    EXPECT_EQ(-1, track->GetChan());
    EXPECT_EQ(-1, track->GetVolume());
    EXPECT_EQ(-1, track->GetPan());
    EXPECT_EQ(-1, track->GetBank());
    EXPECT_EQ(-1, track->GetPatch());
    EXPECT_EQ(0, track->GetLength());
    EXPECT_EQ(CStaveConfig::ClefSplit, track->GetStaveConfig().GetClef());
    EXPECT_EQ(nullptr, track->GetPercLayout());
    // Destroying a track also takes it out of its song's map. Lookup accepts a null output when
    // only presence matters.
    CTrack::Destroy(track);
    EXPECT_FALSE(song->GetTracks()->Lookup(3, nullptr));
}

// A refused move gives no sign to the caller, who has to read the number back to learn whether it
// worked.
TEST_F(Tracks, SetTrackNumberMovesOnlyToAFreeNumber)
{
    CTrack* a = CTrack::Create(song, 1);
    CTrack* b = CTrack::Create(song, 2);
    a->SetTrackNumber(2);
    EXPECT_EQ(1, a->GetTrackNumber());
    // GetAt takes a position, not a track number: position 1 holds track 2. After the refused
    // move, b must still be there.
    EXPECT_EQ(b, song->GetTracks()->GetAt(1));
    a->SetTrackNumber(7);
    EXPECT_EQ(7, a->GetTrackNumber());
    EXPECT_FALSE(song->GetTracks()->Lookup(1, nullptr));
    CTrack* held = nullptr;
    song->GetTracks()->Lookup(7, &held);
    EXPECT_EQ(a, held);
}

// The two settings exclude each other. Setting a split key makes the clef read ClefSplit, and
// setting a clef clears the split key to 0, so the later call wins.
TEST_F(Tracks, StaveConfigHoldsEitherASplitOrAClef)
{
    CStaveConfig config;
    config.SetSplitKey(60);
    EXPECT_EQ(CStaveConfig::ClefSplit, config.GetClef());
    config.SetClef(2);
    EXPECT_EQ(2, config.GetClef());
    EXPECT_EQ(0, config.GetSplitKey());
}

// A stream spans from its first event to the end of its last note, which is 120 ticks long here.
TEST_F(Tracks, FindStreamAtAndNearTime)
{
    CTrack* track = CTrack::Create(song, 0);
    CStream* early = NewStream(track, {0, 1000});   // 0..1120
    CStream* late = NewStream(track, {500, 600});   // 500..720
    CStream* distant = NewStream(track, {5000});        // 5000..5120
    CStream* found = nullptr;
    // 550 lies in both 0..1120 and 500..720, and the stream that starts later is chosen. At 800
    // only the early one is left.
    ASSERT_TRUE(track->FindStreamAtTime(550, &found));
    EXPECT_EQ(late, found) << "of two clips covering the time, the later one";
    EXPECT_TRUE(track->FindStreamAtTime(800, &found));
    EXPECT_EQ(early, found);
    found = nullptr;
    EXPECT_FALSE(track->FindStreamAtTime(3000, &found));
    EXPECT_EQ(nullptr, found);
    // Nearness is measured to the closer edge: 4000 is 1000 before the distant stream but 2880
    // after the end of the early one. At 2000 the early stream is 880 away and the distant one
    // 3000.
    EXPECT_EQ(distant, track->FindStreamNearTime(4000));
    EXPECT_EQ(early, track->FindStreamNearTime(2000));
    // Both early and late cover 700, and the later start wins here too.
    EXPECT_EQ(late, track->FindStreamNearTime(700));

    CTrack* empty = CTrack::Create(song, 1);
    EXPECT_EQ(nullptr, empty->FindStreamNearTime(0));
}

// The streams are created out of order to make the sort do work. The stream that starts first also
// holds the last event, at 2000, so the track times must look at all streams and not just the last
// in order. The end adds the note's 120 ticks.
TEST_F(Tracks, SortStreamsByTimeAndTheTrackTimes)
{
    CTrack* track = CTrack::Create(song, 0);
    CStream* c = NewStream(track, {900});
    CStream* a = NewStream(track, {10, 2000});
    CStream* b = NewStream(track, {300});
    track->SortStreamsByTime();
    EXPECT_EQ(a, track->GetStreams()->GetAt(0));
    EXPECT_EQ(b, track->GetStreams()->GetAt(1));
    EXPECT_EQ(c, track->GetStreams()->GetAt(2));
    EXPECT_EQ(2000, track->GetLastEventStartTime());
    EXPECT_EQ(2120, track->GetEndTime());
}

// Length is the number of events over all streams of the track, so it must follow edits made
// through a stream and not only those made through the track.
TEST_F(Tracks, LengthIsCountedAgainAfterEveryChange)
{
    CTrack* track = CTrack::Create(song, 0);
    EXPECT_EQ(0, track->GetLength());
    CStream* s = NewStream(track, {0, 10, 20});
    EXPECT_EQ(3, track->GetLength());
    // A linked stream in the same track counts its shared events again.
    s->CreateCopy(track, CStream::CopyEventsLink, CStream::CopyPropsAll);
    EXPECT_EQ(6, track->GetLength());
    // The linked stream shares these events within one song, so removing one event lowers the
    // count by two, from 6 to 4.
    s->RemoveAt(0, 1);
    EXPECT_EQ(4, track->GetLength());
    CStream::Destroy(s);
    EXPECT_EQ(2, track->GetLength());
}

// Port -1 makes a track an audio track. The limit is checked at that moment: the first fits within
// 1 and stays audible, the second is muted and the song's mute-changed flag is set.
TEST_F(Tracks, MakingAnAudioTrackBeyondTheLimitMutesIt)
{
    SeqSetMaxPlayingAudioTracks(1);
    CTrack* playing = CTrack::Create(song, 0);
    playing->SetPort(-1);
    EXPECT_EQ(0, playing->GetIsMute());
    EXPECT_EQ(0, song->GetTrackMuteChanged());

    CTrack* midi = CTrack::Create(song, 1);
    midi->SetTimePlus(40);
    midi->SetPort(-1);
    EXPECT_EQ(1, midi->GetIsMute());
    EXPECT_EQ(0, midi->GetTimePlus()) << "audio tracks have no time offset";
    EXPECT_EQ(1, song->GetTrackMuteChanged());
    // The limit is global and outlives the fixture, so it is raised again for the tests that
    // follow.
    SeqSetMaxPlayingAudioTracks(INT_MAX);
}

// A bank or patch already chosen goes with the track's present method, so changing the channel
// keeps method 2 while patch 5 is set. Once the patch is -1 again, with the bank still unset, the
// port change takes the instrument's method.
TEST_F(Tracks, ChannelOrPortTakeTheAssignedBankMethodOnlyWithoutBankAndPatch)
{
    CTrack* track = CTrack::Create(song, 0);
    track->SetBankSelectMethod(2);
    track->SetPatch(5);
    track->SetChan(3);
    EXPECT_EQ(2, track->GetBankSelectMethod());
    track->SetPatch(-1);
    track->SetPort(1);
    EXPECT_EQ(0, track->GetBankSelectMethod()) << "the default instrument's method";
}

TEST_F(Tracks, TheAssignedInstrumentGivesItsBankMethod)
{
    // The instrument map and the instruments must be opened before an assignment can be made, and
    // are closed again at the end.
    ASSERT_TRUE(CTheInstrMap::OnSeqOpen());
    ASSERT_TRUE(InstrumentsOnSeqOpen());
    CInstrument* synth = new CInstrument("Synth");
    ASSERT_NE(nullptr, synth);
    synth->SetBankSelectMethod(CInstrument::BankSelPatch100);
    // The assignment is for port 1 and channel 3 together. The track has neither bank nor patch,
    // so its port and channel changes look the method up again.
    CTheInstrMap::Set(1, 3, synth);

    CTrack* track = CTrack::Create(song, 0);
    track->SetPort(1);
    EXPECT_EQ(0, track->GetBankSelectMethod()) << "channel -1 has no assignment";
    track->SetChan(3);
    EXPECT_EQ(CInstrument::BankSelPatch100, track->GetBankSelectMethod());
    track->SetPort(2);
    EXPECT_EQ(0, track->GetBankSelectMethod()) << "port 2 plays through the default instrument";

    delete synth;
    CTheInstrMap::OnSeqClose();
    InstrumentsOnSeqClose();
}

TEST_F(Tracks, CopiesOfPropertiesAndStreams)
{
    CTrack* source = CTrack::Create(song, 4);
    source->SetName("Bass");
    source->SetPort(2);
    source->SetChan(1);
    source->SetTimePlus(-10);
    source->SetVolume(90);
    source->SetPan(20);
    source->SetIsMute(1);
    source->SetIsArchived(1);
    source->SetKeyPlus(-12);
    source->SetVelPlus(7);
    source->SetBank(300);
    source->SetPatch(33);
    source->SetBankSelectMethod(3);
    CStaveConfig config;
    config.SetClef(2);
    source->SetStaveConfig(config);
    CPercLayout* layout = CPercLayout::Create();
    layout->SetMapping(36, 65, 0, 0, 0);
    source->SetPercLayout(layout);
    CStream* s = NewStream(source, {0, 100});

    // The copy keeps number 4, which is free in the other song. The values set above differ from
    // the defaults, so a property left out of the copy would show.
    CTrack* linked = source->CreateCopy(other, CTrack::CopyStreamsLink, CTrack::CopyPropsAll);
    ASSERT_NE(nullptr, linked);
    EXPECT_EQ(4, linked->GetTrackNumber());
    EXPECT_EQ(other, linked->GetParentSeq());
    EXPECT_STREQ("Bass", linked->GetName());
    EXPECT_EQ(2, linked->GetPort());
    EXPECT_EQ(1, linked->GetChan());
    EXPECT_EQ(-10, linked->GetTimePlus());
    EXPECT_EQ(90, linked->GetVolume());
    EXPECT_EQ(20, linked->GetPan());
    EXPECT_EQ(1, linked->GetIsMute());
    EXPECT_EQ(1, linked->GetIsArchived());
    EXPECT_EQ(-12, linked->GetKeyPlus());
    EXPECT_EQ(7, linked->GetVelPlus());
    EXPECT_EQ(300, linked->GetBank());
    EXPECT_EQ(33, linked->GetPatch());
    EXPECT_EQ(3, linked->GetBankSelectMethod());
    EXPECT_EQ(2, linked->GetStaveConfig().GetClef());
    ASSERT_NE(nullptr, linked->GetPercLayout());
    // The layout is duplicated, not shared: the pointers differ, but pitch 36 still maps to 65.
    EXPECT_NE(layout, linked->GetPercLayout());
    EXPECT_EQ(65, linked->GetPercLayout()->GetDisplayPitch(36, nullptr, nullptr, nullptr));
    ASSERT_EQ(1, linked->GetStreams()->GetCount());
    CStream* copyStream = linked->GetStreams()->GetAt(0);
    // Equal event UIDs show that linking shares the event list until one side is edited.
    EXPECT_EQ(s->GetEventsUID(), copyStream->GetEventsUID());

    // An edit in one song leaves the other song's events as they were.
    s->InsertAt(2, NoteAt(200));
    EXPECT_EQ((std::vector<long>{0, 100, 200}), TimesOf(s));
    EXPECT_EQ((std::vector<long>{0, 100}), TimesOf(copyStream));
    EXPECT_NE(s->GetEventsUID(), copyStream->GetEventsUID());

    // The linked copy already holds number 4 in the other song, so a second copy fails with null,
    // whatever the stream mode.
    EXPECT_EQ(nullptr, source->CreateCopy(other, CTrack::CopyStreamsCopy, CTrack::CopyPropsAll))
        << "the number is taken there";
}

// Properties set on just one side show the exchange in both directions: the unset patch -1 and the
// null layout have to travel to a as well.
TEST_F(Tracks, SwapPropsExchangesPropertiesButNotNumbersOrStreams)
{
    CTrack* a = CTrack::Create(song, 1);
    CTrack* b = CTrack::Create(song, 2);
    a->SetName("A");
    a->SetPatch(10);
    a->SetPercLayout(CPercLayout::Create());
    b->SetName("B");
    b->SetVolume(64);
    NewStream(a, {0});
    a->SwapPropsWith(b);
    EXPECT_STREQ("B", a->GetName());
    EXPECT_EQ(-1, a->GetPatch());
    EXPECT_EQ(64, a->GetVolume());
    EXPECT_EQ(nullptr, a->GetPercLayout());
    EXPECT_STREQ("A", b->GetName());
    EXPECT_EQ(10, b->GetPatch());
    EXPECT_NE(nullptr, b->GetPercLayout());
    EXPECT_EQ(1, a->GetTrackNumber());
    EXPECT_EQ(1, a->GetStreams()->GetCount());
    EXPECT_EQ(0, b->GetStreams()->GetCount());
}

// The move takes the track out of the old song's map and enters it in the new one under the same
// number. Its streams must follow, or they would still name the old song as parent.
TEST_F(Tracks, SetParentSeqMovesTheTrackUnderItsNumber)
{
    CTrack* track = CTrack::Create(other, 9);
    NewStream(track, {0, 5});
    track->SetParentSeq(song);
    EXPECT_EQ(song, track->GetParentSeq());
    EXPECT_FALSE(other->GetTracks()->Lookup(9, nullptr));
    CTrack* held = nullptr;
    ASSERT_TRUE(song->GetTracks()->Lookup(9, &held));
    EXPECT_EQ(track, held);
    EXPECT_EQ(song, track->GetStreams()->GetAt(0)->GetParentSeq());

    // A number taken in the destination keeps the track where it is.
    CTrack* second = CTrack::Create(other, 9);
    second->SetParentSeq(song);
    EXPECT_EQ(other, second->GetParentSeq());
}

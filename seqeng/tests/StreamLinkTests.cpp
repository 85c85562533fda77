// Linked streams: shared stores with their own offsets, copy-on-write
// across songs, unsharing, seceding, swapping and copies.
#include <gtest/gtest.h>

#include <vector>

#include "StreamTestHost.h"

using namespace StreamTest;

namespace
{
// Builds groups of linked streams and checks who sees an edit made through one of them. Siblings
// share one store of events and each adds its own offset. Within a song an edit reaches all of
// them, while siblings in another song keep the old contents in a separate store. Comparing
// GetEventsUID shows which streams share a store at a given moment. The second fake track belongs
// to the same song as the first, and otherTrack to a different one.
class StreamLinks : public StreamFixture
{
protected:
    // Makes a sibling of s in the given track. The track decides the kind of link: one of the same
    // song follows later edits, one of another song acts as a snapshot.
    CStream* Link(CStream* s, FakeTrack& to)
    {
        return s->CreateCopy(AsTrack(&to), CStream::CopyEventsLink, CStream::CopyPropsAll);
    }
};
}

TEST_F(StreamLinks, LinkedStreamsShareEventsAtTheirOwnOffsets)
{
    CStream* a = NewStream(track, {0, 10});
    CStream* b = Link(a, track2);
    ASSERT_NE(nullptr, b);
    EXPECT_EQ(a->GetEventsUID(), b->GetEventsUID());
    EXPECT_TRUE(a->IsLinked());
    // This count leaves out the stream itself, unlike GetSiblings, which contains it.
    EXPECT_EQ(1, b->GetSiblingsInSameSeqCount());
    b->SetStartTime(1000);
    // The insert goes through a, but b must show it too: stored at 20, it reads as 1020 from b's
    // start.
    a->InsertAt(2, NoteAt(20, 72));
    EXPECT_EQ((std::vector<long>{0, 10, 20}), TimesOf(a));
    EXPECT_EQ((std::vector<long>{1000, 1010, 1020}), TimesOf(b));
    EXPECT_EQ(72, b->GetRefAt(2, nullptr).GetKey());
    EXPECT_EQ(1, track2.streams.GetCount());
}

TEST_F(StreamLinks, InsertBeforeStartMovesSiblingsBackOnlyAsFarAsTheNearestToZeroAllows)
{
    CStream* a = NewStream(track, {1000, 1100});
    CStream* b = Link(a, track2);
    b->SetStartTime(100);
    // Inserting at 700 would need both starts to move back by 300, but b has only 100 before zero.
    // Both therefore move by 100, and the new event lands at 900 in a and 0 in b.
    ASSERT_TRUE(a->InsertAt(0, NoteAt(700, 1)));
    EXPECT_EQ(900, a->GetTimeOffset());
    EXPECT_EQ(0, b->GetTimeOffset());
    EXPECT_EQ((std::vector<long>{900, 1000, 1100}), TimesOf(a));
    EXPECT_EQ((std::vector<long>{0, 100, 200}), TimesOf(b));
}

TEST_F(StreamLinks, EditKeepsAnotherSongsLinkedSnapshotAsItWas)
{
    CStream* current = NewStream(track, {0, 10, 20});
    CStream* snapshot = Link(current, otherTrack);
    EXPECT_FALSE(current->IsLinked());  // other song's siblings do not count
    ASSERT_EQ(current->GetEventsUID(), snapshot->GetEventsUID());

    // The name is printed on failure. The lambdas capture nothing, so they convert to plain
    // function pointers.
    const struct
    {
        const char* edit;
        void (*apply)(CStream*);
    } edits[] = {
        {"InsertAt", [](CStream* s) { s->InsertAt(1, NoteAt(5, 1)); }},
        {"Append", [](CStream* s) { s->Append(NoteAt(30, 1)); }},
        {"SetAt", [](CStream* s) { s->SetAt(1, NoteAt(10, 1)); }},
        {"RemoveAt", [](CStream* s) { s->RemoveAt(0, 1); }},
        {"RemoveAll", [](CStream* s) { s->RemoveAll(); }},
        {"TimeShift", [](CStream* s) { s->TimeShift(10, 5); }},
    };
    for (const auto& e : edits)
    {
        // Each edit needs a fresh pair, because the first edit already separates the two stores.
        CStream* cur = NewStream(track, {0, 10, 20});
        CStream* snap = Link(cur, otherTrack);
        e.apply(cur);
        // The ids must differ and the snapshot's times and keys must be untouched; the keys catch
        // SetAt, which replaces a note without changing its time.
        EXPECT_NE(cur->GetEventsUID(), snap->GetEventsUID()) << e.edit;
        EXPECT_EQ((std::vector<long>{0, 10, 20}), TimesOf(snap)) << e.edit;
        EXPECT_EQ((std::vector<int>{60, 60, 60}), KeysOf(snap)) << e.edit;
        EXPECT_FALSE(cur->IsLinked()) << e.edit;
        EXPECT_FALSE(snap->IsLinked()) << e.edit;
    }
}

TEST_F(StreamLinks, CopyOnWriteMovesAllOtherSongSiblingsOntoOneCopy)
{
    CStream* current = NewStream(track, {0, 10});
    CStream* snap1 = Link(current, otherTrack);
    CStream* snap2 = Link(current, otherTrack);
    CStream* sameSong = Link(current, track2);
    current->Append(NoteAt(20));
    // The two snapshots move to one copy together, so the other song's streams stay linked with
    // each other instead of each getting a store.
    EXPECT_EQ(snap1->GetEventsUID(), snap2->GetEventsUID());
    EXPECT_NE(current->GetEventsUID(), snap1->GetEventsUID());
    EXPECT_EQ(current->GetEventsUID(), sameSong->GetEventsUID());
    EXPECT_EQ(2, snap1->GetLength());
    EXPECT_EQ(3, sameSong->GetLength());
}

TEST_F(StreamLinks, CopyGetsItsOwnStoreWithNameColourAndCapacity)
{
    CStream* a = NewStream(track, {0, 10});
    a->SetName("Intro");
    a->SetColor(0x123456);
    CStream* copy = a->CreateCopy(AsTrack(&track2), CStream::CopyEventsCopy, CStream::CopyPropsAll);
    ASSERT_NE(nullptr, copy);
    EXPECT_NE(a->GetEventsUID(), copy->GetEventsUID());
    EXPECT_STREQ("Intro", copy->GetName());
    EXPECT_EQ(0x123456u, copy->GetColor());
    EXPECT_EQ(a->GetCapacity(), copy->GetCapacity());
    // Emptying the copy would empty the original as well if they still shared a store.
    copy->RemoveAll();
    EXPECT_EQ(2, a->GetLength());

    // Without events the new stream also starts with the default name and colour, even though all
    // properties are asked for.
    CStream* empty = a->CreateCopy(AsTrack(&track2), CStream::CopyEventsNone, CStream::CopyPropsAll);
    EXPECT_EQ(0, empty->GetLength());
    EXPECT_STREQ("", empty->GetName());
    EXPECT_EQ(0xFFFFFFFFu, empty->GetColor());
}

TEST_F(StreamLinks, UnshareAndSecedeSplitStoresAsAsked)
{
    CStream* a = NewStream(track, {0, 10});
    CStream* b = Link(a, track2);
    CStream* c = Link(a, track2);
    CStream* d = Link(a, track2);

    CStreamPtrSet set;
    set.Add(b);
    set.Add(c);
    // The streams in the set leave together: b and c share a new store, while a and d stay on the
    // old one.
    ASSERT_TRUE(CStream::Secede(set));
    EXPECT_EQ(b->GetEventsUID(), c->GetEventsUID());
    EXPECT_NE(a->GetEventsUID(), b->GetEventsUID());
    EXPECT_EQ(a->GetEventsUID(), d->GetEventsUID());

    ASSERT_TRUE(d->Unshare());
    EXPECT_NE(a->GetEventsUID(), d->GetEventsUID());
    // The set of siblings contains the stream itself, so 1 means that a is alone.
    EXPECT_EQ(1, a->GetSiblings().GetCount());
    EXPECT_TRUE(a->Unshare());  // alone already
    // An empty set leaves nothing to do and counts as success.
    EXPECT_TRUE(CStream::Secede(CStreamPtrSet()));
}

TEST_F(StreamLinks, StoreWithAutoShrinkOffCannotBeCopied)
{
    CStream* a = NewStream(track, {0});
    CStream* b = Link(a, track2);
    // The setting belongs to the shared store, so turning it off through a also stops b from
    // getting a copy of its own.
    a->SetAutoShrink(CStream::AutoShrinkOff);
    EXPECT_FALSE(b->Unshare());
    EXPECT_EQ(nullptr, a->CreateCopy(AsTrack(&track2), CStream::CopyEventsCopy, CStream::CopyPropsAll));
    EXPECT_EQ(1, track2.streams.GetCount());  // the failed copy left nothing behind
}

TEST_F(StreamLinks, SwapWithExchangesContentsButNotIdentity)
{
    CStream* a = NewStream(track, {0, 10});
    CStream* b = NewStream(track2, {500});
    a->SetName("A");
    b->SetName("B");
    // Events and names change places, while each stream stays in its track and in its own sibling
    // set.
    a->SwapWith(b);
    EXPECT_EQ((std::vector<long>{500}), TimesOf(a));
    EXPECT_EQ((std::vector<long>{0, 10}), TimesOf(b));
    EXPECT_STREQ("B", a->GetName());
    EXPECT_EQ(AsTrack(&track), a->GetParentTrack());
    EXPECT_TRUE(a->GetSiblings().Contains(a));
    EXPECT_FALSE(a->GetSiblings().Contains(b));
}

TEST_F(StreamLinks, SetParentTrackMovesTheStreamBetweenLists)
{
    CStream* a = NewStream(track, {0});
    a->SetParentTrack(AsTrack(&track2), 1);
    EXPECT_EQ(0, track.streams.GetCount());
    // The stream must be in exactly one list, since a fake track destroys everything its list
    // holds.
    EXPECT_EQ(1, track2.streams.GetCount());
    EXPECT_EQ(AsTrack(&track2), a->GetParentTrack());
}

TEST_F(StreamLinks, AudioClipsAreCountedAndRegisteredForEverySibling)
{
    CStream* a = NewStream(track, {0});
    CStream* b = Link(a, track2);
    CEvent wave(CEvent::Wave);
    wave.SetTime(10);
    ASSERT_NE(nullptr, wave.GetAudEvent());
    ASSERT_TRUE(a->InsertAt(1, wave));
    EXPECT_EQ(1, b->GetAudEventCount());
    // One event was inserted but two streams show it, so its clip is registered twice. The fixture
    // resets these counters when it installs the host.
    EXPECT_EQ(2, Clips().added);
    // Its own clip handle, not the caller's.
    EXPECT_NE(wave.GetAudEvent(), a->GetRefAt(1, nullptr).GetAudEvent());

    // A snapshot in another song gets its own copy of the clip on the next edit.
    CStream* snapshot = Link(a, otherTrack);
    EXPECT_EQ(3, Clips().added);
    a->RemoveAt(1, 1);
    EXPECT_EQ(0, a->GetAudEventCount());
    EXPECT_EQ(1, snapshot->GetAudEventCount());
    // The snapshot left (its old entry removed, its copy's entry added), then
    // both current-song siblings removed the clip.
    EXPECT_EQ(4, Clips().added);
    EXPECT_EQ(3, Clips().removed);
}

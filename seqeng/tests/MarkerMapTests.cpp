/*
 * Checks how a marker map orders, edits, names, cuts, pastes and copies its markers, using a
 * MapTestSong as host. A marker's raw time is a tick when it is unlocked and a frame when it is
 * locked, and the map converts between the two through the tempo map of its song. A tempo change
 * therefore moves locked markers in ticks but not in frames, which is why the order must be sorted
 * again afterwards. Most checks compare the joined names, since these show order and content at
 * once.
 */
#include <gtest/gtest.h>

#include <string>

#include "seqeng/model/maps/MapHeap.h"
#include "seqeng/tests/MapTestSong.h"

namespace
{
std::string namesOf(const CMarkerMap* map)
{
    std::string names;
    for (int i = 0; i < map->GetLength(); ++i)
        names += std::string(names.empty() ? "" : " ") + map->GetAt(i).GetName();
    return names;
}
}

// 30 fps, PPQ 120, 100.00 BPM: frame 1800 is one minute, 100 quarter notes.
TEST(MarkerMap, LockedMarkerKeepsItsFrameWhenTheTempoDoubles)
{
    MapTestSong song;
    ASSERT_TRUE(song.markers->Add(CMarker(1800, 1, "locked")));
    ASSERT_TRUE(song.markers->Add(CMarker(12000, 0, "musical")));
    // 1800 frames at 30 fps are 60 s, and 100 quarter notes of 120 ticks make 12000. Both markers
    // are thus at the same tick and the one added first stays first.
    EXPECT_EQ(12000, song.markers->GetTickTime(song.markers->GetAt(0)));

    ASSERT_TRUE(song.tempo->SetAt(0, CTempo(0, 20000), 1));
    // The musical marker stays at its tick, now before the locked one.
    song.markers->Sort();
    // At 200 BPM the locked marker's 60 s hold 200 quarter notes, so it is now at tick 24000,
    // behind the musical one at 12000.
    EXPECT_EQ("musical locked", namesOf(song.markers));
    const int index = song.markers->Locate(CMarker(1800, 1, "locked"));
    ASSERT_EQ(1, index);
    const CMarker& locked = song.markers->GetAt(index);
    EXPECT_EQ(24000, song.markers->GetTickTime(locked));
    EXPECT_EQ(1800, locked.GetRawTime());

    // Placing a locked marker by tick stores the frame of that tick.
    CMarker moved(0, 1, "m");
    // 2400 ticks are 20 quarter notes, which last 6 s at 200 BPM: 6 * 30 = frame 180.
    song.markers->SetTickTime(moved, 2400);
    EXPECT_EQ(180, moved.GetRawTime());
}

TEST(MarkerMap, AddGoesAfterMarkersAtTheSameTick)
{
    MapTestSong song;
    ASSERT_TRUE(song.markers->Add(CMarker(100, 0, "a")));
    ASSERT_TRUE(song.markers->Add(CMarker(100, 0, "b")));
    ASSERT_TRUE(song.markers->Add(CMarker(100, 0, "c")));
    ASSERT_TRUE(song.markers->Add(CMarker(50, 0, "d")));
    ASSERT_TRUE(song.markers->Add(CMarker(300, 0, "e")));
    EXPECT_EQ("d a b c e", namesOf(song.markers));
    // The result is the last marker at or before the time: c at index 3 for tick 299, since e
    // starts at 300. A time before the first marker gives 0, not -1.
    EXPECT_EQ(3, song.markers->IndexForTime(299));
    EXPECT_EQ(0, song.markers->IndexForTime(10));

    EXPECT_EQ(2, song.markers->Locate(CMarker(100, 0, "b")));
    // Locate needs an exact match of the name, including its case, and of the lock flag as well as
    // the time.
    EXPECT_EQ(-1, song.markers->Locate(CMarker(100, 0, "B")));
    EXPECT_EQ(-1, song.markers->Locate(CMarker(100, 1, "b")));

    ASSERT_TRUE(song.markers->RemoveAt(1));
    EXPECT_FALSE(song.markers->RemoveAt(4));
    // The replaced marker is also moved to its place in time: after a is removed the list is d b c
    // e, and putting z at 400 over d gives b c e z.
    ASSERT_TRUE(song.markers->SetAt(0, CMarker(400, 0, "z"), 1));
    ASSERT_EQ(4, song.markers->GetLength());
    EXPECT_STREQ("e", song.markers->GetAt(2).GetName());
    EXPECT_STREQ("z", song.markers->GetAt(3).GetName());
}

TEST(MarkerMap, ArraysAreSizedExactly)
{
    MapTestSong song;
    CMapHeap& heap = CMarkerMap::GetHeap();
    for (int i = 1; i <= 10; ++i)
    {
        // The times run 2, 4, 1, 3, 0 and then repeat, so markers are inserted at the front,
        // middle and end, and next to equal times.
        ASSERT_TRUE(song.markers->Add(CMarker(i * 7 % 5, 0, "n")));
        ASSERT_EQ(sizeof(CMarker) * i, heap.BlockSize(&(*song.markers)[0]));
    }
    for (int n = 9; n >= 1; --n)
    {
        ASSERT_TRUE(song.markers->RemoveAt(n / 2));
        ASSERT_EQ(sizeof(CMarker) * n, heap.BlockSize(&(*song.markers)[0]));
    }
}

TEST(MarkerMap, GeneratedNamesPerPass)
{
    MapTestSong song;
    char text[16];
    const char* expected[] = {"A1", "A2", "A3"};
    for (const char* name : expected)
        EXPECT_STREQ(name, song.markers->GenMarkerName(text));
    song.markers->InitPass();
    EXPECT_STREQ("B1", song.markers->GenMarkerName(text));
    song.markers->InitPass();
    song.markers->InitPass(); // nothing generated in pass C: it stays
    EXPECT_STREQ("C1", song.markers->GenMarkerName(text));
    // A null buffer gives null and uses up no number, so the next name is C2 and not C3.
    EXPECT_EQ(nullptr, song.markers->GenMarkerName(nullptr));
    EXPECT_STREQ("C2", song.markers->GenMarkerName(text));
    for (char letter = 'D'; letter <= 'Z'; ++letter)
    {
        // Each pass must generate a name, or the next InitPass would stay on the same letter.
        song.markers->InitPass();
        song.markers->GenMarkerName(text);
    }
    EXPECT_STREQ("Z1", text);
    song.markers->InitPass();
    EXPECT_STREQ("A1", song.markers->GenMarkerName(text));
}

TEST(MarkerMap, CutKeepsTheFirstMarkerAndPasteFillsTheGap)
{
    MapTestSong song;
    ASSERT_TRUE(song.markers->Add(CMarker(0, 0, "start")));
    ASSERT_TRUE(song.markers->Add(CMarker(480, 0, "x")));
    ASSERT_TRUE(song.markers->Add(CMarker(960, 0, "y")));
    ASSERT_TRUE(song.markers->Add(CMarker(1440, 0, "z")));

    MapTestSong clip;
    int inside = 0;
    ASSERT_TRUE(song.markers->CutTo(clip.markers, 0, 500, 0, &inside));
    // Only x is counted and removed. The marker at index 0 is copied to the clip but stays in the
    // song.
    EXPECT_EQ(1, inside);
    EXPECT_EQ("start y z", namesOf(song.markers));
    EXPECT_EQ("start x", namesOf(clip.markers));

    // Cut with slide: z moves back by the 480 ticks cut.
    ASSERT_TRUE(song.markers->CutTo(nullptr, 900, 1379, 1, nullptr));
    EXPECT_EQ("start z", namesOf(song.markers));
    EXPECT_EQ(960, song.markers->GetAt(1).GetRawTime());

    // Insert the clip at 500: z moves later by the pasted length.
    ASSERT_TRUE(song.markers->PasteFrom(clip.markers, 500, 1, 600, 1));
    // The clip's markers at 0 and 480 land at 500 and 980, and z goes from 960 to 1560.
    EXPECT_EQ("start start x z", namesOf(song.markers));
    EXPECT_EQ(980, song.markers->GetAt(2).GetRawTime());
    EXPECT_EQ(1560, song.markers->GetAt(3).GetRawTime());

    // Overwriting keeps the marker just after the pasted range.
    ASSERT_TRUE(song.markers->PasteFrom(clip.markers, 960, 1, 600, 0));
    EXPECT_EQ("start start start x z", namesOf(song.markers));
}

TEST(MarkerMap, CopiesOfLockedMarkersTakeTheDestinationsFrames)
{
    MapTestSong song, dest;
    ASSERT_TRUE(dest.tempo->SetAt(0, CTempo(0, 20000), 1)); // twice as fast
    ASSERT_TRUE(song.markers->Add(CMarker(1800, 1, "one minute")));
    int inside = 0;
    ASSERT_TRUE(song.markers->CopyTo(dest.markers, 6000, 20000, &inside));
    EXPECT_EQ(1, inside);
    ASSERT_EQ(1, dest.markers->GetLength());
    // Tick 6000 of the copy is 15 s in the destination: frame 450.
    EXPECT_EQ(450, dest.markers->GetAt(0).GetRawTime());

    CMarkerMap* copy = song.markers->CreateCopy(&song);
    ASSERT_NE(nullptr, copy);
    EXPECT_TRUE(*copy == *song.markers);
    EXPECT_TRUE(*copy != *dest.markers);
    // The test owns the copy and destroys it while its host song still exists.
    CMarkerMap::Destroy(copy);
}

TEST(MarkerMap, RecalcLockedMarkerTimesRescalesFrames)
{
    MapTestSong song;
    ASSERT_TRUE(song.markers->Add(CMarker(100, 0, "ticks")));
    ASSERT_TRUE(song.markers->Add(CMarker(30, 1, "frames")));
    EXPECT_TRUE(song.markers->RecalcLockedMarkerTimes(1, 2, 10, 5));
    EXPECT_EQ(100, song.markers->GetAt(0).GetRawTime());
    EXPECT_EQ(45, song.markers->GetAt(1).GetRawTime()); // 5 + (30 - 10) * 2
    // A zero first argument is refused. The call also returns false when the map holds no locked
    // marker, as after the removal below.
    EXPECT_FALSE(song.markers->RecalcLockedMarkerTimes(0, 2, 10, 5));
    ASSERT_TRUE(song.markers->RemoveAt(1));
    EXPECT_FALSE(song.markers->RecalcLockedMarkerTimes(1, 2, 10, 5));
}

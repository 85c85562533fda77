/*
 * Checks the meter map's conversions between ticks and measure, beat and tick positions, its text
 * forms, and its edits. Changes are placed by measure, and the map derives their ticks from the
 * meters before them and the host's PPQ. Adding, removing or sliding a change therefore shifts the
 * ticks of the later ones, which the tests read back after each edit. The map is expected to keep
 * at least one change, with the first at measure 1.
 */
#include <gtest/gtest.h>

#include "seqeng/model/maps/MapHeap.h"
#include "seqeng/tests/MapTestSong.h"

namespace
{
// 4/4 from measure 1, 3/4 from measure 3 (tick 960), 6/8 from measure 5
// (tick 1680), at PPQ 120.
void addMeterChanges(CMeterMap* map)
{
    // A failed ASSERT returns only from this helper, and the calling test goes on.
    ASSERT_TRUE(map->Add(CMeterKey(3, 3, CMeterKey::Quarter, 0)));
    ASSERT_TRUE(map->Add(CMeterKey(5, 6, CMeterKey::Eighth, -2)));
}
}

TEST(MeterMap, DefaultMapPositions)
{
    MapTestSong song;
    EXPECT_EQ(120, song.meter->GetTicksPerBeat(0));
    EXPECT_EQ(480, song.meter->GetTicksPerMeasure(5000));
    char text[CMeterMap::MbtTextSize];
    // Two 4/4 measures take 960 ticks, so tick 1000 is 40 ticks into measure 3. The last argument
    // pads the beat to two digits.
    EXPECT_STREQ("3:01:040", song.meter->Tick2MbtStr(1000, text, 1));
    EXPECT_STREQ("3:1:040", song.meter->Tick2MbtStr(1000, text, 0));
    // Beats and ticks are not limited: beat 5 of 4/4 is the next measure.
    EXPECT_EQ(1440, song.meter->Mbt2Tick(3, 5, 0));
}

TEST(MeterMap, MbtTextsAcrossMeterChanges)
{
    MapTestSong song;
    addMeterChanges(song.meter);
    EXPECT_EQ(960, song.meter->GetAt(1).GetTime());
    EXPECT_EQ(1680, song.meter->GetAt(2).GetTime());
    EXPECT_EQ(60, song.meter->GetAt(2).GetTicksPerBeat());

    struct Case
    {
        long tick;
        const char* text;
    } cases[] = {
        {0, "1:1:000"},    {959, "2:4:119"},  {960, "3:1:000"},  {1320, "4:1:000"},
        {1679, "4:3:119"}, {1680, "5:1:000"}, {1750, "5:2:010"}, {2040, "6:1:000"},
    };
    char text[CMeterMap::MbtTextSize];
    // Each case goes both ways: tick to text, then the text parsed and turned back into the tick.
    // For example, 1750 is 70 ticks into measure 5, which is one eighth of 60 and 10 more:
    // 5:2:010.
    for (const auto& c : cases)
    {
        EXPECT_STREQ(c.text, song.meter->Tick2MbtStr(c.tick, text, 0)) << c.tick;
        int m, b, t;
        CMeterMap::MbtStr2Mbt(c.text, &m, &b, &t);
        EXPECT_EQ(c.tick, song.meter->Mbt2Tick(m, b, t)) << c.text;
    }
    EXPECT_EQ(1320, song.meter->Mbt2Tick(4, 1, 0));
    EXPECT_EQ(4, song.meter->Tick2Meas(1679));
}

TEST(MeterMap, MbtTextParsing)
{
    // Missing fields become measure 1, beat 1 and tick 0, and a zero measure or beat becomes 1.
    // The six-digit measure also reads as 1, while a negative one is kept. Dots, colons and bars
    // all separate fields, and spaces are skipped.
    struct Case
    {
        const char* text;
        int m, b, t;
    } cases[] = {
        {"5", 5, 1, 0},      {"0:0:7", 1, 1, 7},    {"5.2.10", 5, 2, 10},
        {"123456:2", 1, 2, 0}, {" |3 | 4", 3, 4, 0}, {"-2:1:5", -2, 1, 5},
    };
    for (const auto& c : cases)
    {
        int m, b, t;
        CMeterMap::MbtStr2Mbt(c.text, &m, &b, &t);
        EXPECT_EQ(c.m, m) << c.text;
        EXPECT_EQ(c.b, b) << c.text;
        EXPECT_EQ(c.t, t) << c.text;
    }
}

TEST(MeterMap, StepsByMeasureAndBeat)
{
    MapTestSong song;
    ASSERT_TRUE(song.meter->Add(CMeterKey(2, 3, CMeterKey::Quarter, 0)));
    ASSERT_TRUE(song.meter->Add(CMeterKey(3, 4, CMeterKey::Quarter, 0)));
    // Measure 2 (3/4) is ticks 480..839, measure 3 starts at 840.
    struct Case
    {
        long tick, nextMeas, prevMeas, nextBeat, prevBeat;
    } cases[] = {
        {0, 480, 0, 120, 0},
        {100, 480, 0, 120, 0},
        {480, 840, 0, 600, 360},   // beat 1 of measure 2: last beat of measure 1
        {500, 840, 480, 600, 480},
        {840, 1320, 480, 960, 720}, // beat 1 of measure 3: beat 3 of measure 2
        {960, 1320, 840, 1080, 840},
    };
    // A step back from inside a measure or beat goes to its own start, and from a start to the one
    // before: 500 gives 480, but 480 gives 0. Tick 0 stays at 0.
    for (const auto& c : cases)
    {
        EXPECT_EQ(c.nextMeas, song.meter->TickNextMeas(c.tick)) << c.tick;
        EXPECT_EQ(c.prevMeas, song.meter->TickPrevMeas(c.tick)) << c.tick;
        EXPECT_EQ(c.nextBeat, song.meter->TickNextBeat(c.tick)) << c.tick;
        EXPECT_EQ(c.prevBeat, song.meter->TickPrevBeat(c.tick)) << c.tick;
    }
}

TEST(MeterMap, EditsKeepTheFirstChangeAtMeasureOne)
{
    MapTestSong song;
    addMeterChanges(song.meter);
    // A change at an existing measure replaces it.
    ASSERT_TRUE(song.meter->Add(CMeterKey(3, 2, CMeterKey::Half, 1)));
    ASSERT_EQ(3, song.meter->GetLength());
    // Two halves of 240 ticks each.
    EXPECT_EQ(480, song.meter->GetAt(1).GetTicksPerMeasure());

    // The next change takes the place of the removed first one: the 2/2 from measure 3 moves to
    // measure 1.
    ASSERT_TRUE(song.meter->RemoveAt(0));
    EXPECT_EQ(1, song.meter->GetAt(0).GetMeasure());
    EXPECT_EQ(0, song.meter->GetAt(0).GetTime());
    EXPECT_EQ(2, song.meter->GetAt(0).GetTop());
    EXPECT_EQ(1920, song.meter->GetAt(1).GetTime()); // measure 5 after 4 of 2/2

    // Keys that would break the conversions are refused.
    const CMeterKey bad[] = {
        CMeterKey(0, 4, CMeterKey::Quarter, 0),
        CMeterKey(7, 0, CMeterKey::Quarter, 0),
        CMeterKey(7, 4, static_cast<CMeterKey::MeterBottom>(6), 0),
        CMeterKey(7, 4, static_cast<CMeterKey::MeterBottom>(-1), 0),
    };
    // Add and SetAt must both refuse a measure below 1, a top of 0 and the bottoms 6 and -1, and
    // leave the map as it was.
    for (const CMeterKey& key : bad)
    {
        EXPECT_FALSE(song.meter->Add(key));
        EXPECT_FALSE(song.meter->SetAt(0, key, 1));
    }
    EXPECT_EQ(2, song.meter->GetLength());
    ASSERT_TRUE(song.meter->RemoveAt(1));
    // The last change cannot be removed, since every conversion needs a meter.
    EXPECT_FALSE(song.meter->RemoveAt(0));
}

TEST(MeterMap, FollowsThePpqOnRecalculation)
{
    MapTestSong song;
    addMeterChanges(song.meter);
    song.ppqValue = 480;
    // The map keeps the old ticks until it is recalculated. At PPQ 480 measure 3 then starts at 2
    // * 4 * 480 = 3840.
    song.meter->Recalc(0);
    EXPECT_EQ(3840, song.meter->GetAt(1).GetTime());
    EXPECT_EQ(240, song.meter->GetAt(2).GetTicksPerBeat());

    CMeterMap* copy = song.meter->CreateCopy(&song);
    ASSERT_NE(nullptr, copy);
    EXPECT_TRUE(*copy == *song.meter);
    MapTestSong small(120);
    // A copy takes its ticks from its new host, so at PPQ 120 the change at measure 3 is back at
    // 960.
    CMeterMap* other = song.meter->CreateCopy(&small);
    ASSERT_NE(nullptr, other);
    EXPECT_TRUE(*other != *song.meter); // same changes, other ticks
    EXPECT_EQ(960, other->GetAt(1).GetTime());
    CMeterMap::Destroy(other);
    CMeterMap::Destroy(copy);
}

TEST(MeterMap, ArraysAreSizedExactly)
{
    MapTestSong song;
    CMapHeap& heap = CMeterMap::GetHeap();
    // Starts at 2 because a new map already holds one change, which makes i the length after each
    // Add. The measures all differ, so no Add replaces a change.
    for (int i = 2; i <= 12; ++i)
    {
        ASSERT_TRUE(song.meter->Add(CMeterKey(i * 2, 3, CMeterKey::Quarter, 0)));
        ASSERT_EQ(sizeof(CMeterKey) * i, heap.BlockSize(&(*song.meter)[0]));
    }
    for (int n = 11; n >= 1; --n)
    {
        ASSERT_TRUE(song.meter->RemoveAt(n));
        ASSERT_EQ(sizeof(CMeterKey) * n, heap.BlockSize(&(*song.meter)[0]));
    }
}

TEST(MeterMap, CutCopyAndPasteByMeasure)
{
    MapTestSong song;
    addMeterChanges(song.meter);
    ASSERT_TRUE(song.meter->Add(CMeterKey(8, 5, CMeterKey::Quarter, 0)));

    int inside = 0;
    // An end before the start is an empty range: the call succeeds, counts nothing and changes
    // nothing.
    EXPECT_TRUE(song.meter->CutTo(nullptr, 5, 4, 1, &inside));
    EXPECT_EQ(0, inside);
    EXPECT_EQ(4, song.meter->GetLength());

    MapTestSong clip;
    ASSERT_TRUE(song.meter->CopyTo(clip.meter, 4, 6, &inside));
    // Only the change at measure 5 counts as inside. The meter in effect at measure 4 is copied
    // too and becomes the clip's measure 1.
    EXPECT_EQ(1, inside);
    ASSERT_EQ(2, clip.meter->GetLength());
    EXPECT_EQ(3, clip.meter->GetAt(0).GetTop()); // 3/4 in effect at measure 4
    EXPECT_EQ(2, clip.meter->GetAt(1).GetMeasure());

    // Cut measures 5 to 7 and slide: 5/4 moves from 8 to 5.
    MapTestSong cut;
    inside = 0;
    ASSERT_TRUE(song.meter->CutTo(cut.meter, 5, 7, 1, &inside));
    EXPECT_EQ(1, inside);
    ASSERT_EQ(3, song.meter->GetLength());
    EXPECT_EQ(5, song.meter->GetAt(2).GetMeasure());
    EXPECT_EQ(5, song.meter->GetAt(2).GetTop());

    // Cuts the 3/4 change and slides the 5/4 back by two measures, from 5 to 3.
    ASSERT_TRUE(song.meter->CutTo(nullptr, 3, 4, 1, nullptr));
    ASSERT_EQ(2, song.meter->GetLength());
    EXPECT_EQ(3, song.meter->GetAt(1).GetMeasure());
    EXPECT_EQ(5, song.meter->GetAt(1).GetTop());

    // A change sliding onto the change before it takes its place.
    ASSERT_TRUE(song.meter->CutTo(nullptr, 1, 2, 1, nullptr));
    ASSERT_EQ(1, song.meter->GetLength());
    EXPECT_EQ(5, song.meter->GetAt(0).GetTop());

    // Paste the clip twice (length 3) at measure 10.
    ASSERT_TRUE(song.meter->PasteFrom(clip.meter, 10, 2, 3, 0));
    ASSERT_EQ(5, song.meter->GetLength());
    // The clip has changes at its measures 1 and 2, so the first pass gives 10 and 11, and the
    // second, three measures later, 13 and 14.
    const int measures[] = {1, 10, 11, 13, 14};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(measures[i], song.meter->GetAt(i).GetMeasure()) << i;
}

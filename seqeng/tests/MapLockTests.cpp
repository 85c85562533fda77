// The play thread converts through the play song's maps while the main
// program edits them. These tests run a reader thread against an editing
// thread whose edits move and reallocate the arrays and recount every
// change, and check that each reading is the value of some whole map state
// of the edit sequence, never of a half-edited one.
#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <thread>

#include "seqeng/tests/MapTestSong.h"

namespace
{
const int ChangeCount = 150;
const long ReadTick = 5000;

// Inserts in descending time order, so that every insertion moves the
// whole array and recounts every change, then removes from the front.
template <class Edit, class Observe>
void runTempoEdits(CTempoMap* map, Edit edit, Observe observe)
{
    for (int i = ChangeCount; i >= 1; --i)
    {
        edit([&] { map->Add(CTempo(i * 20, 6000 + i * 50)); });
        observe();
    }
    while (map->GetLength() > 1)
    {
        edit([&] { map->RemoveAt(1); });
        observe();
    }
}

template <class Edit, class Observe>
void runMeterEdits(CMeterMap* map, Edit edit, Observe observe)
{
    for (int i = ChangeCount; i >= 1; --i)
    {
        edit([&] { map->Add(CMeterKey(i + 1, 1 + i % 7, static_cast<CMeterKey::MeterBottom>(i % 5), 0)); });
        observe();
    }
    while (map->GetLength() > 1)
    {
        edit([&] { map->RemoveAt(1); });
        observe();
    }
}
}

TEST(MapLock, TempoConversionsSeeWholeEdits)
{
    MapTestSong song;
    std::set<long> whole{song.tempo->Tick2Sample(ReadTick, 44100)};
    runTempoEdits(song.tempo, [](auto f) { f(); },
                  [&] { whole.insert(song.tempo->Tick2Sample(ReadTick, 44100)); });

    std::atomic<bool> done(false);
    std::atomic<int> readings(0), torn(0);
    std::thread reader([&] {
        while (!done.load())
        {
            if (!whole.count(song.tempo->Tick2Sample(ReadTick, 44100)))
                ++torn;
            ++readings;
        }
    });
    for (int round = 0; round < 20; ++round)
        runTempoEdits(song.tempo, [](auto f) { f(); }, [] {});
    done = true;
    reader.join();
    EXPECT_EQ(0, torn.load()) << "of " << readings.load() << " readings";
}

TEST(MapLock, MeterConversionsSeeWholeEdits)
{
    MapTestSong song;
    auto reading = [&] {
        int m, b, t;
        song.meter->Tick2Mbt(ReadTick, &m, &b, &t);
        return (static_cast<long>(m) << 20) | (b << 10) | t;
    };
    std::set<long> whole{reading()};
    runMeterEdits(song.meter, [](auto f) { f(); }, [&] { whole.insert(reading()); });

    std::atomic<bool> done(false);
    std::atomic<int> readings(0), torn(0);
    std::thread reader([&] {
        while (!done.load())
        {
            if (!whole.count(reading()))
                ++torn;
            ++readings;
        }
    });
    for (int round = 0; round < 20; ++round)
        runMeterEdits(song.meter, [](auto f) { f(); }, [] {});
    done = true;
    reader.join();
    EXPECT_EQ(0, torn.load()) << "of " << readings.load() << " readings";
}

namespace
{
// Starts edit on another thread while this thread holds the map, and checks
// that the map does not change until the hold ends.
template <class Map, class Edit>
void expectEditWaitsForHold(Map* map, Edit edit)
{
    std::atomic<bool> started(false), finished(false);
    std::thread editor;
    const int lengthBefore = map->GetLength();
    {
        typename Map::ReadHold hold(*map);
        editor = std::thread([&] {
            started = true;
            edit();
            finished = true;
        });
        while (!started.load())
            std::this_thread::yield();
        for (int i = 0; i < 2000; ++i)
        {
            std::this_thread::yield();
            ASSERT_FALSE(finished.load());
            ASSERT_EQ(lengthBefore, map->GetLength());
        }
    }
    editor.join();
    EXPECT_TRUE(finished.load());
    EXPECT_EQ(lengthBefore + 1, map->GetLength());
}
}

TEST(MapLock, TempoEditWaitsForAHeldReader)
{
    MapTestSong song;
    expectEditWaitsForHold(song.tempo, [&] { song.tempo->Add(CTempo(960, 12000)); });
}

TEST(MapLock, MeterEditWaitsForAHeldReader)
{
    MapTestSong song;
    expectEditWaitsForHold(song.meter, [&] { song.meter->Add(CMeterKey(3, 3, CMeterKey::Quarter, 0)); });
}

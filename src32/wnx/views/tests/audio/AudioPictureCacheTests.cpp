// The audio view's picture cache and pending-picture set over clips of the
// test's own: raw samples, whole-clip pictures, shared bodies, the 17th
// clip, a failed or pending fill, too-wide clips; and the poll's rows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <set>
#include <vector>

#include "src32/wnx/views/audio/pictures/AudioViewPictureCache.h"
#include "src32/wnx/views/audio/pictures/PendingPictureSet.h"
#include "src32/wnx/views/audio/pictures/WaveClipSource.h"

namespace {

// A clip whose samples are a ramp; its picture columns are the true
// per-column minimum and maximum, unless it is told to fail or to pend.
struct FakeClip : WaveClipSource
{
    const void* body;
    long refs;
    long duration;
    bool fail = false;
    // The pointer is handed out as an identity and is not read through here. Null means the
    // picture is complete. ReadPicture tests fail first, so pendWith has an effect only while fail
    // is false.
    CFileRef* pendWith = nullptr;
    // Mutable because the const ReadPicture counts itself. Failed and pending fills count too,
    // since the increment comes before either check, so the tests can tell a cached answer from a
    // new fill.
    mutable int pictureCalls = 0;

    FakeClip(const void* b, long r, long d) : body(b), refs(r), duration(d) {}
    // For the indexes used here the values run from -1000 to 999 and repeat after 2000 samples.
    // Sample(100) is 3700 % 2000 - 1000 = 700.
    static int16_t Sample(long i) { return static_cast<int16_t>((i * 37) % 2000 - 1000); }
    const void* Body() const override { return body; }
    long RefCount() const override { return refs; }
    long Duration() const override { return duration; }
    bool ReadSamples(long from, long to, int16_t* buffer) const override
    {
        if (fail)
            return false;
        for (long i = from; i < to; ++i)
            buffer[i - from] = Sample(i);
        return true;
    }
    bool ReadPicture(long from, long to, uint32_t* columns, long count, CFileRef** pending) const override
    {
        ++pictureCalls;
        // A failing or pending fill still scribbles over the buffer, as the
        // engine's may.
        std::fill(columns, columns + count, 0xDEADBEEFu);
        if (fail)
            return false;
        // A pending picture returns true like a finished one, so the caller must look at *pending
        // before it trusts the columns. On success *pending is not written at all.
        if (pendWith)
        {
            *pending = pendWith;
            return true;
        }
        for (long c = 0; c < count; ++c)
        {
            const long a = from + (to - from) * c / count;
            // When there are more columns than samples, the two divisions can give the same index.
            // The a + 1 keeps at least one sample in the column, and the loop's i < to keeps that
            // sample inside the range.
            const long b = std::max(a + 1, from + (to - from) * (c + 1) / count);
            // The limits start reversed so that the first sample replaces both of them.
            int16_t lo = 32767, hi = -32768;
            for (long i = a; i < b && i < to; ++i)
            {
                lo = std::min(lo, Sample(i));
                hi = std::max(hi, Sample(i));
            }
            // The minimum goes in the low half and the maximum in the high half. Going through
            // uint16_t stops a negative minimum from spreading its sign bits over the maximum. For
            // samples 0 to 99 the extremes are -1000 and 998, which gives 0x03E6FC18.
            columns[c] = static_cast<uint16_t>(lo) | (static_cast<uint32_t>(static_cast<uint16_t>(hi)) << 16);
        }
        return true;
    }
};

// Only the addresses matter: each element stands for one clip body. The vector is not resized
// after construction, so the addresses stay valid, and an index must be below 64.
std::vector<int> bodies(64);

const void* BodyPtr(int n)
{
    return &bodies[n];
}

TEST(AudioPictureCache, AllocatesOnceAndGivesRawSamplesWhenZoomedIn)
{
    AudioViewPictureCache cache(801);
    ASSERT_TRUE(cache.Allocate());
    EXPECT_FALSE(cache.Allocate());
    // Four columns per sample: the 200 samples from 100 to 300 fill the 800 columns asked for
    // below.
    cache.SetRatio(4, 1);
    FakeClip clip(BodyPtr(1), 1, 10000);
    // A made-up non-null value, so that the null check after the call proves GetPicture cleared
    // it.
    CFileRef* pending = reinterpret_cast<CFileRef*>(1);
    const auto* samples = static_cast<const int16_t*>(cache.GetPicture(clip, 100, 300, 800, &pending));
    ASSERT_NE(nullptr, samples);
    EXPECT_EQ(nullptr, pending);
    for (long i = 0; i < 200; ++i)
        ASSERT_EQ(FakeClip::Sample(100 + i), samples[i]) << i;
    // More samples than a buffer holds: nothing.
    EXPECT_EQ(nullptr, cache.GetPicture(clip, 0, 900, 3600, &pending));
    // A clip of no samples: nothing, pending untouched.
    FakeClip empty(BodyPtr(2), 1, 0);
    // Another marker value: finding it unchanged shows that the empty clip is turned away before
    // pending is cleared.
    pending = reinterpret_cast<CFileRef*>(7);
    EXPECT_EQ(nullptr, cache.GetPicture(empty, 0, 0, 10, &pending));
    EXPECT_EQ(reinterpret_cast<CFileRef*>(7), pending);
}

TEST(AudioPictureCache, SharedBodiesShareOneEntryUntilCleared)
{
    AudioViewPictureCache cache(801);
    ASSERT_TRUE(cache.Allocate());
    cache.SetRatio(1, 100);
    // Two clip objects with one body pointer: the cache must match them by body, not by object.
    FakeClip a(BodyPtr(3), 2, 20000), copy(BodyPtr(3), 2, 20000);
    CFileRef* pending = nullptr;
    const auto* first = static_cast<const uint32_t*>(cache.GetPicture(a, 0, 20000, 200, &pending));
    ASSERT_NE(nullptr, first);
    const auto* again = static_cast<const uint32_t*>(cache.GetPicture(copy, 1000, 2000, 10, &pending));
    // At 100 samples per column, sample 1000 is column 10 of the whole-clip picture. Comparing
    // pointers proves that the second answer lies inside the first buffer and is not a copy.
    EXPECT_EQ(first + 10, again);
    EXPECT_EQ(1, a.pictureCalls);
    EXPECT_EQ(0, copy.pictureCalls);
    cache.Clear();
    // Entry numbers start at 1, so 0 means that no entry holds this body.
    EXPECT_EQ(0, cache.EntryOf(BodyPtr(3)));
    ASSERT_NE(nullptr, cache.GetPicture(copy, 0, 20000, 200, &pending));
    EXPECT_EQ(1, copy.pictureCalls);
}

TEST(AudioPictureCache, TheSeventeenthClipEvictsTheSmallestRecordedCount)
{
    AudioViewPictureCache cache(801);
    ASSERT_TRUE(cache.Allocate());
    cache.SetRatio(1, 100);
    std::vector<FakeClip> clips;
    // Clips 5 and 9 get a reference count of 1 and the others 3, so two entries tie for the
    // smallest count.
    for (int i = 0; i < 17; ++i)
        clips.emplace_back(BodyPtr(10 + i), i == 5 || i == 9 ? 1 : 3, 5000);
    CFileRef* pending = nullptr;
    for (int i = 0; i < 16; ++i)
        ASSERT_NE(nullptr, cache.GetPicture(clips[i], 0, 5000, 50, &pending)) << i;
    // Empty entries are taken in order, so clip i sits in entry i + 1. The eviction checks below
    // rely on this.
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(i + 1, cache.EntryOf(BodyPtr(10 + i)));
    ASSERT_NE(nullptr, cache.GetPicture(clips[16], 0, 5000, 50, &pending));
    // Clips 5 and 9 had the smallest count; the lower entry (6) goes.
    EXPECT_EQ(6, cache.EntryOf(BodyPtr(26)));
    EXPECT_EQ(0, cache.EntryOf(BodyPtr(15)));
    EXPECT_EQ(10, cache.EntryOf(BodyPtr(19)));
    // The entry must take over the new clip's count. If the old 1 stayed, entry 6 would look like
    // the cheapest one to evict again.
    EXPECT_EQ(3, cache.RecordedRefCount(6));
}

TEST(AudioPictureCache, AFailedOrPendingFillLeavesNoStaleEntry)
{
    for (bool pend : {false, true})
    {
        // A new cache for each pass, so that both the failing and the pending case start with
        // sixteen free entries.
        AudioViewPictureCache cache(801);
        ASSERT_TRUE(cache.Allocate());
        cache.SetRatio(1, 100);
        std::vector<FakeClip> clips;
        // All counts are equal, so the tie goes to entry 1, and clip 0 (body 30) is the one
        // evicted.
        for (int i = 0; i < 16; ++i)
            clips.emplace_back(BodyPtr(30 + i), 2, 5000);
        CFileRef* pending = nullptr;
        for (FakeClip& clip : clips)
            ASSERT_NE(nullptr, cache.GetPicture(clip, 0, 5000, 50, &pending));
        FakeClip bad(BodyPtr(50), 2, 5000);
        bad.fail = !pend;
        bad.pendWith = pend ? reinterpret_cast<CFileRef*>(99) : nullptr;
        // Both cases return null. Only pending tells the caller whether there is a file to wait
        // for or the read simply failed.
        EXPECT_EQ(nullptr, cache.GetPicture(bad, 0, 5000, 50, &pending));
        EXPECT_EQ(pend ? reinterpret_cast<CFileRef*>(99) : nullptr, pending);
        // The evicted clip is no longer claimed by its entry, whose buffer
        // was written over; it is rendered afresh, with true columns.
        EXPECT_EQ(0, cache.EntryOf(BodyPtr(30))) << pend;
        EXPECT_EQ(0, cache.EntryOf(BodyPtr(50))) << pend;
        const int callsBefore = clips[0].pictureCalls;
        const auto* columns = static_cast<const uint32_t*>(cache.GetPicture(clips[0], 0, 5000, 50, &pending));
        ASSERT_NE(nullptr, columns);
        EXPECT_EQ(callsBefore + 1, clips[0].pictureCalls);
        // The low half of the marker, 0xBEEF, is -16657 as a signed sample, far below the ramp's
        // -1000, so a true column cannot equal it.
        EXPECT_NE(0xDEADBEEFu, columns[0]);
    }
}

TEST(AudioPictureCache, TooWideClipsRenderTheVisibleRangeEveryTime)
{
    AudioViewPictureCache cache(101);
    ASSERT_TRUE(cache.Allocate());
    cache.SetRatio(1, 10);
    FakeClip wide(BodyPtr(60), 1, 5000); // 500 columns whole
    CFileRef* pending = nullptr;
    // The visible 1000 samples make 100 columns, which fit the cache's 101 although the whole clip
    // does not.
    ASSERT_NE(nullptr, cache.GetPicture(wide, 1000, 2000, 100, &pending));
    ASSERT_NE(nullptr, cache.GetPicture(wide, 1000, 2000, 100, &pending));
    EXPECT_EQ(2, wide.pictureCalls);
    EXPECT_EQ(0, cache.EntryOf(BodyPtr(60)));
    // A request for 200 columns is more than the 101 the cache was built with, so even direct
    // rendering gives nothing.
    EXPECT_EQ(nullptr, cache.GetPicture(wide, 0, 5000, 200, &pending));
}

// Stands in for the view: the tests set held and ready by hand and call Poll themselves, so no
// real timer runs.
struct RecordingOwner : PendingPictureOwner
{
    int started = 0, stopped = 0;
    bool held = false;
    std::set<CFileRef*> ready;
    std::vector<int> repainted;
    void StartPollTimer(unsigned) override { ++started; }
    void StopPollTimer() override { ++stopped; }
    bool DrawingHeldBack() override { return held; }
    bool IsPictureReady(CFileRef* p) override { return ready.count(p) != 0; }
    void InvalidateRow(int row) override { repainted.push_back(row); }
};

CFileRef* Id(int n)
{
    return reinterpret_cast<CFileRef*>(static_cast<intptr_t>(n));
}

TEST(AudioPendingPictures, RowsRepaintWhenAllTheirPicturesAreReady)
{
    RecordingOwner owner;
    PendingPictureSet set(&owner);
    set.Add(2, Id(10));
    set.Add(2, Id(11));
    // A picture added twice for one row must not keep that row waiting once it is ready.
    set.Add(2, Id(10));
    set.Add(0, Id(12));
    // Four additions start the timer once; only the first finds the set idle.
    EXPECT_EQ(1, owner.started);
    owner.ready = {Id(10), Id(12)};
    set.Poll();
    // Row 2 still waits for picture 11, although its picture 10 is ready.
    EXPECT_EQ(std::vector<int>({0}), owner.repainted);
    EXPECT_TRUE(set.IsActive());
    owner.ready.insert(Id(11));
    set.Poll();
    // The list is compared whole, so it also shows that row 0 was dropped after its repaint and
    // not painted again.
    EXPECT_EQ(std::vector<int>({0, 2}), owner.repainted);
    EXPECT_FALSE(set.IsActive());
    EXPECT_EQ(1, owner.stopped);
}

TEST(AudioPendingPictures, DrawingPutOffDuringPlaybackWaitsForTheStop)
{
    RecordingOwner owner;
    PendingPictureSet set(&owner);
    owner.held = true;
    // A null picture marks drawing that was put off with no file to wait for. The owner's ready
    // set stays empty here, so the later repaint depends only on held.
    set.Add(1, nullptr);
    set.Poll();
    EXPECT_TRUE(owner.repainted.empty());
    owner.held = false;
    set.Poll();
    EXPECT_EQ(std::vector<int>({1}), owner.repainted);
    EXPECT_FALSE(set.IsActive());
}

} // namespace

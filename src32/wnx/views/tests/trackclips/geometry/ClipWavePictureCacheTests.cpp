// The track view's waveform picture cache over a stand-in audio source:
// whole-clip pictures keyed by body and width, eviction of the smallest
// stamp, clips wider than the screen in the scratch entry, pending
// pictures.
#include <gtest/gtest.h>

#include <vector>

#include "src32/wnx/views/track/clips/ClipWavePictureCache.h"

namespace {

// A source whose picture column k of a call is (-(first + k), first + k),
// the first column standing for sample `from`, so that tests see which part
// was asked for.
class FakeSource : public IClipWaveSource
{
public:
    FakeSource(int body, long duration, long sharers) : m_body(body), m_duration(duration), m_sharers(sharers) {}
    const void* Body() const override { return &m_body; }
    long Duration() const override { return m_duration; }
    long Sharers() const override { return m_sharers; }
    int Picture(long from, long end, int16_t* pairs, long count, void** pending) const override
    {
        ++calls;
        *pending = m_pending;
        if (m_fail || end <= from)
            return 0;
        for (long k = 0; k < count; ++k)
        {
            const long v = from / 100 + k;
            pairs[2 * k] = static_cast<int16_t>(-v);
            pairs[2 * k + 1] = static_cast<int16_t>(v);
        }
        return 1;
    }

    int m_body;
    long m_duration;
    long m_sharers;
    void* m_pending = nullptr;
    bool m_fail = false;
    mutable int calls = 0;
};

TEST(ClipWavePictureCacheTest, AHitReusesTheWholeClipPictureFromTheVisibleColumn)
{
    ClipWavePictureCache cache;
    ASSERT_EQ(1, cache.Init(800));
    EXPECT_EQ(0, cache.Init(800)); // made once
    FakeSource clip(1, 40000, 1);
    void* pending = reinterpret_cast<void*>(1);
    const int16_t* p = cache.GetPicture(clip, 400, 0, 40000, 400, &pending);
    ASSERT_NE(nullptr, p);
    EXPECT_EQ(nullptr, pending);
    EXPECT_EQ(0, p[1]);
    EXPECT_EQ(1, clip.calls);
    // Scrolled: the part from sample 10000 begins at column 100.
    p = cache.GetPicture(clip, 400, 10000, 40000, 300, &pending);
    ASSERT_NE(nullptr, p);
    EXPECT_EQ(100, p[1]);
    EXPECT_EQ(-100, p[0]);
    EXPECT_EQ(1, clip.calls);
    // Another zoom is another picture.
    EXPECT_NE(nullptr, cache.GetPicture(clip, 200, 0, 40000, 200, &pending));
    EXPECT_EQ(2, clip.calls);
    EXPECT_NE(0, cache.FindSlot(clip.Body(), 400));
    EXPECT_NE(0, cache.FindSlot(clip.Body(), 200));
    cache.Clear();
    EXPECT_EQ(0, cache.FindSlot(clip.Body(), 400));
}

TEST(ClipWavePictureCacheTest, TheThirtyThirdPictureEvictsTheSmallestStamp)
{
    ClipWavePictureCache cache;
    ASSERT_EQ(1, cache.Init(800));
    std::vector<FakeSource> clips;
    clips.reserve(33);
    for (int i = 0; i < 33; ++i)
        clips.emplace_back(i, 8000, i == 7 || i == 9 ? 1 : 3); // 7 and 9 share their body with nobody else
    void* pending = nullptr;
    for (int i = 0; i < 32; ++i)
        ASSERT_NE(nullptr, cache.GetPicture(clips[i], 80, 0, 8000, 80, &pending)) << i;
    for (int i = 0; i < 32; ++i)
        EXPECT_NE(0, cache.FindSlot(clips[i].Body(), 80)) << i;
    const int slot7 = cache.FindSlot(clips[7].Body(), 80);
    ASSERT_NE(nullptr, cache.GetPicture(clips[32], 80, 0, 8000, 80, &pending));
    // The first of the two smallest stamps went; its slot holds the new one.
    EXPECT_EQ(0, cache.FindSlot(clips[7].Body(), 80));
    EXPECT_EQ(slot7, cache.FindSlot(clips[32].Body(), 80));
    EXPECT_NE(0, cache.FindSlot(clips[9].Body(), 80));
    EXPECT_EQ(3, cache.StampAt(slot7));
}

TEST(ClipWavePictureCacheTest, ClipsWiderThanTheScreenNeverTakeASlot)
{
    ClipWavePictureCache cache;
    ASSERT_EQ(1, cache.Init(800));
    FakeSource wide(1, 400000, 1);
    void* pending = nullptr;
    const int16_t* p = cache.GetPicture(wide, 2000, 100000, 180000, 800, &pending);
    ASSERT_NE(nullptr, p);
    EXPECT_EQ(1000, p[1]); // computed from the visible part only
    EXPECT_EQ(0, cache.FindSlot(wide.Body(), 2000));
    // Wider than the screen in view, an empty clip: no picture.
    EXPECT_EQ(nullptr, cache.GetPicture(wide, 2000, 0, 400000, 801, &pending));
    FakeSource empty(2, 0, 1);
    EXPECT_EQ(nullptr, cache.GetPicture(empty, 10, 0, 0, 10, &pending));
}

TEST(ClipWavePictureCacheTest, PendingAndFailedPicturesLeaveTheSlotFree)
{
    ClipWavePictureCache cache;
    ASSERT_EQ(1, cache.Init(800));
    FakeSource clip(1, 8000, 1);
    int handle = 0;
    clip.m_pending = &handle;
    void* pending = nullptr;
    EXPECT_EQ(nullptr, cache.GetPicture(clip, 80, 0, 8000, 80, &pending));
    EXPECT_EQ(&handle, pending);
    EXPECT_EQ(0, cache.FindSlot(clip.Body(), 80));
    clip.m_pending = nullptr;
    clip.m_fail = true;
    EXPECT_EQ(nullptr, cache.GetPicture(clip, 80, 0, 8000, 80, &pending));
    EXPECT_EQ(nullptr, pending);
    clip.m_fail = false;
    EXPECT_NE(nullptr, cache.GetPicture(clip, 80, 0, 8000, 80, &pending));
    // A cache that was never made answers nothing.
    ClipWavePictureCache unmade;
    EXPECT_EQ(nullptr, unmade.GetPicture(clip, 80, 0, 8000, 80, &pending));
}

} // namespace

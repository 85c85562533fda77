/*
 * Pins down the tempo map's arithmetic and its editing rules. Conversions run from ticks through
 * accumulated tempo time to frames, samples and hours-minutes-seconds-frames text, and back again.
 * Apart from the static text parser, the tests reach the map through a fresh MapTestSong, whose
 * map starts with one change at tick 0, 100 BPM, at 30 frames a second. Tempos are in hundredths
 * of a BPM, so 10000 is 100 BPM. Edits also report to the song, which keeps the last changed index
 * and ratio for the tests to read.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "seqeng/model/maps/MapHeap.h"
#include "seqeng/tests/MapTestSong.h"

namespace
{
struct TickCase
{
    // Held as int so that a failure message can print it; the loop casts it back to SmpteFormat.
    int format;
    long tick;
    long frame;
    long rate;
    long sample;
};
}

// PPQ 120, 100.00 BPM: a quarter note is 0.6 s, so a tick is 5 ms.
TEST(TempoMap, TicksToFramesAndSamplesAt120PpqAnd100Bpm)
{
    // Worked example: tick 7200 is 7200 * 5 ms = 36 s, which gives 36 * 30 = 1080 frames and 36 *
    // 48000 = 1728000 samples. The last drop-frame row is 500 s, and 500 * 29.97 = 14985 frames.
    const TickCase cases[] = {
        {CTempoMap::Smpte30, 0, 0, 44100, 0},
        {CTempoMap::Smpte30, 1, 0, 44100, 221},          // 220.5 rounds up
        {CTempoMap::Smpte30, 10, 2, 44100, 2205},        // frame 1.5 rounds up
        {CTempoMap::Smpte30, 120, 18, 44100, 26460},
        {CTempoMap::Smpte30, 7200, 1080, 48000, 1728000},
        {CTempoMap::Smpte24, 120, 14, 22050, 13230},     // 14.4 frames
        {CTempoMap::Smpte25, 120, 15, 96000, 57600},
        {CTempoMap::Smpte30Drop, 120, 18, 44100, 26460}, // 17.982 frames
        {CTempoMap::Smpte30Drop, 100000, 14985, 44100, 22050000},
    };
    for (const TickCase& c : cases)
    {
        MapTestSong song;
        song.tempo->SetSmpteFormat(static_cast<CTempoMap::SmpteFormat>(c.format));
        EXPECT_EQ(c.frame, song.tempo->Tick2Frame(c.tick)) << c.format << " tick " << c.tick;
        EXPECT_EQ(c.sample, song.tempo->Tick2Sample(c.tick, c.rate)) << c.format << " tick " << c.tick;
        // Only samples are converted back here. At 30 frames a second a frame spans 6.67 ticks, so
        // a frame number cannot name one tick, while a tick at 44100 Hz spans 220.5 samples.
        EXPECT_EQ(c.tick, song.tempo->Sample2Tick(c.sample, c.rate)) << c.format << " sample " << c.sample;
    }
}

// One frame at 30 a second is 33.33 ms, or 6.67 ticks of 5 ms, so the mode decides which
// neighbouring tick a frame gives. Frame 19 is 633.33 ms, or 126.67 ticks.
TEST(TempoMap, FrameToTickPerRoundingMode)
{
    struct Case
    {
        long frame;
        CTempoMap::RoundMode mode;
        long tick;
    } cases[] = {
        {19, CTempoMap::RoundDown, 126},    // 126.67
        {19, CTempoMap::RoundNearest, 127},
        {19, CTempoMap::RoundUp, 127},
        {18, CTempoMap::RoundDown, 120},    // exact: no mode moves it
        {18, CTempoMap::RoundUp, 120},
        {1, CTempoMap::RoundDown, 6},       // 6.67
        {1, CTempoMap::RoundNearest, 7},
        {1, CTempoMap::RoundUp, 7},
    };
    MapTestSong song;
    for (const auto& c : cases)
        EXPECT_EQ(c.tick, song.tempo->Frame2Tick(c.frame, c.mode)) << c.frame << " mode " << c.mode;
}

// Drop-frame counting skips labels 00 and 01 at the start of a minute unless the minute divides by
// ten. Ten minutes therefore hold 18000 - 9 * 2 = 17982 frames, and frame 3598 reads 0:02:00:02
// because 2 * 1800 + 2 - 4 = 3598.
TEST(TempoMap, DropFrameLabels)
{
    struct Case
    {
        long frame;
        int h, m, s, f;
    } cases[] = {
        {1799, 0, 0, 59, 29},  {1800, 0, 1, 0, 2},  {1801, 0, 1, 0, 3},   {3597, 0, 1, 59, 29},
        {3598, 0, 2, 0, 2},    {17981, 0, 9, 59, 29}, {17982, 0, 10, 0, 0}, {17982 * 6, 1, 0, 0, 0},
    };
    MapTestSong song;
    song.tempo->SetSmpteFormat(CTempoMap::Smpte30Drop);
    for (const auto& c : cases)
    {
        int h, m, s, f;
        song.tempo->Frame2Hmsf(c.frame, &h, &m, &s, &f);
        EXPECT_EQ(c.h, h) << c.frame;
        EXPECT_EQ(c.m, m) << c.frame;
        EXPECT_EQ(c.s, s) << c.frame;
        EXPECT_EQ(c.f, f) << c.frame;
        EXPECT_EQ(c.frame, song.tempo->Hmsf2Frame(c.h, c.m, c.s, c.f, 0)) << c.frame;
    }
    // The skipped labels 00 and 01 of minute 1 fall on the frames of 02, 03.
    EXPECT_EQ(1800, song.tempo->Hmsf2Frame(0, 1, 0, 0, 0));
    EXPECT_EQ(1801, song.tempo->Hmsf2Frame(0, 1, 0, 1, 0));
}

TEST(TempoMap, HmsfTextAndHoursWrap)
{
    MapTestSong song;
    char text[CTempoMap::HmsfTextSize];
    EXPECT_STREQ("00:00:36:00", song.tempo->Tick2HmsfStr(7200, text));

    int h, m, s, f;
    // 25 hours come back as 1, so hours wrap at 24, and the 31 extra frames become 1 second and 1
    // frame.
    song.tempo->Frame2Hmsf(25L * 3600 * 30 + 31, &h, &m, &s, &f);
    EXPECT_EQ(1, h);
    EXPECT_EQ(1, s);
    EXPECT_EQ(1, f);

    // An offset of one hour: tick 0 is 01:00:00:00, and clamping keeps a
    // frame from going before it.
    song.tempo->SetFrameOffset(108000);
    EXPECT_STREQ("01:00:00:00", song.tempo->Tick2HmsfStr(0, text));
    // The offset is taken off before the conversion to ticks, so the frame equal to the offset is
    // tick 0.
    EXPECT_EQ(0, song.tempo->Frame2Tick(108000, CTempoMap::RoundNearest));
    // Half an hour is 54000 frames, which lies before the 108000 offset. With the last argument 1
    // the result is raised to the offset; with 0 it is returned as computed.
    EXPECT_EQ(108000, song.tempo->Hmsf2Frame(0, 30, 0, 0, 1));
    EXPECT_EQ(54000, song.tempo->Hmsf2Frame(0, 30, 0, 0, 0));
}

// Parsing is lenient: runs of separators count as one, missing or non-numeric fields become 0, and
// a minus sign is kept. Hours above the range are limited to 23, unlike the wrap in Frame2Hmsf.
TEST(TempoMap, HmsfTextParsing)
{
    struct Case
    {
        const char* text;
        int h, m, s, f;
    } cases[] = {
        {"1:2:3:4", 1, 2, 3, 4},    {"25 00 00 00", 23, 0, 0, 0}, {"123456:1", 0, 1, 0, 0},
        {"::1..2|3 4", 1, 2, 3, 4}, {"-1:x:5", -1, 0, 5, 0},      {"", 0, 0, 0, 0},
        {nullptr, 0, 0, 0, 0},
    };
    for (const auto& c : cases)
    {
        // Starting from 9, which no case expects, shows that the parser writes all four outputs
        // even for empty or null text.
        int h = 9, m = 9, s = 9, f = 9;
        CTempoMap::HmsfStr2Hmsf(c.text, &h, &m, &s, &f);
        const char* shown = c.text ? c.text : "(null)";
        EXPECT_EQ(c.h, h) << shown;
        EXPECT_EQ(c.m, m) << shown;
        EXPECT_EQ(c.s, s) << shown;
        EXPECT_EQ(c.f, f) << shown;
    }
}

// Measures and beats count from 1 but ticks from 0: 60 quarters fill 15 measures of 4/4, so the
// position is the first beat of measure 16.
TEST(TempoMap, HmsfTextToMbtUsesTheSongsMeter)
{
    MapTestSong song;
    int m, b, t;
    // 36 s at 100 BPM is 60 quarters: measure 16, beat 1 in 4/4.
    song.tempo->HmsfStr2Mbt("00:00:36:00", &m, &b, &t);
    EXPECT_EQ(16, m);
    EXPECT_EQ(1, b);
    EXPECT_EQ(0, t);
}

TEST(TempoMap, TempoChangesShapeTheConversions)
{
    MapTestSong song;
    ASSERT_TRUE(song.tempo->Add(CTempo(960, 20000)));
    // 960 ticks at 100 BPM is 4.8 s; a quarter at 200 BPM 0.3 s more.
    EXPECT_EQ(211680, song.tempo->Tick2Sample(960, 44100));
    EXPECT_EQ(224910, song.tempo->Tick2Sample(1080, 44100));
    EXPECT_EQ(1080, song.tempo->Sample2Tick(224910, 44100));
    // 5.1 s * 30 = 153 frames; the way back must cross the same tempo change to reach tick 1080.
    EXPECT_EQ(153, song.tempo->Tick2Frame(1080));
    EXPECT_EQ(1080, song.tempo->Frame2Tick(153, CTempoMap::RoundNearest));
    EXPECT_EQ(1, song.tempo->IndexForSample(224910, 44100));
    // The change at tick 960 falls at 4.8 s, exactly frame 144. A change is in effect from its own
    // frame on, so frame 143 still belongs to index 0.
    EXPECT_EQ(0, song.tempo->IndexForFrame(143));
    EXPECT_EQ(1, song.tempo->IndexForFrame(144));

    // Every tick survives the trip through samples, before and after changes.
    ASSERT_TRUE(song.tempo->Add(CTempo(3000, 800)));
    ASSERT_TRUE(song.tempo->Add(CTempo(5000, 25000)));
    // The trip can be lossless because the shortest tick here, 2 ms at 250 BPM, is 88.2 samples
    // long, far more than the half sample that rounding can shift.
    for (long tick = 0; tick < 8000; ++tick)
        ASSERT_EQ(tick, song.tempo->Sample2Tick(song.tempo->Tick2Sample(tick, 44100), 44100)) << tick;
}

// At 8 BPM a quarter lasts 7,500,000 microseconds. Results past the 32-bit maximum must stick
// there instead of wrapping. In the first case the product 16777215 * 7500000 * 44100, about
// 5.5e18, still fits in 64 signed bits, so only the result is too large.
TEST(TempoMap, FarTicksSaturateEvenAtHighRates)
{
    MapTestSong song;
    ASSERT_TRUE(song.tempo->SetAt(0, CTempo(0, 800), 1));
    EXPECT_EQ(2147483647L, song.tempo->Tick2Sample(16777215, 44100));
    // Here rate times clock count is beyond 64 bits.
    EXPECT_EQ(2147483647L, song.tempo->Tick2Sample(16777215, 192000));
    // 1,000,000 ticks at 8 BPM are 62,500 s: too many samples at 192 kHz;
    // 120,000 ticks are 7,500 s, which fit and stay exact.
    EXPECT_EQ(2147483647L, song.tempo->Tick2Sample(1000000, 192000));
    EXPECT_EQ(1440000000L, song.tempo->Tick2Sample(120000, 192000));
}

TEST(TempoMap, TicksBeforeZeroRoundAsTheFormulaSaysAtAnyTempo)
{
    // Rounded is (n + d / 2) / d truncated, so an exact -26,460 samples
    // comes out one nearer 0; the far cases need products beyond 64 bits.
    const struct
    {
        // In hundredths of a BPM: 2 means 0.02 BPM, where a tick at PPQ 120 lasts 25 s.
        int bpm;
        long tick;
        // For the far cases the frame still fits in 32 bits and must be exact while the sample
        // saturates: -2,000,000 ticks of 25 s are -1.5e9 frames, which rounds to -1499999999.
        long frame;
        long rate;
        long sample;
    } cases[] = {
        {10000, -1, 0, 44100, -220},
        {10000, -10, -1, 44100, -2204},
        {10000, -120, -17, 44100, -26459},
        {10000, -7200, -1079, 44100, -1587599},
        {2, -2000000, -1499999999, 44100, INT32_MIN},
        {800, -10000000, -18749999, 192000, INT32_MIN},
    };
    for (const auto& c : cases)
    {
        MapTestSong song;
        ASSERT_TRUE(song.tempo->SetAt(0, CTempo(0, c.bpm), 1));
        EXPECT_EQ(c.frame, song.tempo->Tick2Frame(c.tick)) << c.bpm << " tick " << c.tick;
        EXPECT_EQ(c.sample, song.tempo->Tick2Sample(c.tick, c.rate)) << c.bpm << " tick " << c.tick;
    }
}

// The map must have a tempo for tick 0 onwards, so the edits below either keep a change there or
// are refused.
TEST(TempoMap, EditsKeepOneChangeAtTickZero)
{
    MapTestSong song;
    int index = -1;
    ASSERT_TRUE(song.tempo->Add(CTempo(960, 12000), &index));
    EXPECT_EQ(1, index);
    EXPECT_EQ(1, song.lastChangedIndex);
    // A second tempo at the same tick replaces the first.
    ASSERT_TRUE(song.tempo->Add(CTempo(960, 14000), &index));
    EXPECT_EQ(2, song.tempo->GetLength());
    EXPECT_EQ(14000, song.tempo->GetAt(1).GetBPM());
    // A change's count is the tempo time before it, ticks times microseconds per quarter. It
    // depends on the 100 BPM in front, so replacing 120 by 140 BPM at this tick leaves it alone.
    EXPECT_EQ(600000LL * 960, song.tempo->GetAt(1).GetCount());

    // Removing the first change moves the next one from tick 960 to tick 0, with its own tempo.
    ASSERT_TRUE(song.tempo->RemoveAt(0));
    ASSERT_EQ(1, song.tempo->GetLength());
    EXPECT_EQ(0, song.tempo->GetAt(0).GetTime());
    EXPECT_EQ(14000, song.tempo->GetAt(0).GetBPM());

    // The last change, tempos that divide by zero and times before the start
    // are refused.
    EXPECT_FALSE(song.tempo->RemoveAt(0));
    EXPECT_FALSE(song.tempo->RemoveAt(5));
    // A tempo of 1 converts to 0 microseconds per quarter, so it is refused like a tempo of 0.
    EXPECT_FALSE(song.tempo->Add(CTempo(100, 1)));
    EXPECT_FALSE(song.tempo->Add(CTempo(-5, 10000)));
    EXPECT_FALSE(song.tempo->SetAt(0, CTempo(0, 0), 1));
    EXPECT_EQ(1, song.tempo->GetLength());

    ASSERT_TRUE(song.tempo->Add(CTempo(480, 9000)));
    // Clear keeps only the given tempo and puts it at tick 0, whatever time it carries; here 300
    // is dropped.
    ASSERT_TRUE(song.tempo->Clear(CTempo(300, 11000)));
    ASSERT_EQ(1, song.tempo->GetLength());
    EXPECT_EQ(0, song.tempo->GetAt(0).GetTime());
    EXPECT_EQ(11000, song.tempo->GetAt(0).GetBPM());
}

TEST(TempoMap, ArraysAreSizedExactly)
{
    MapTestSong song;
    CMapHeap& heap = CTempoMap::GetHeap();
    for (int i = 1; i <= 20; ++i)
    {
        ASSERT_TRUE(song.tempo->Add(CTempo(i * 100, 10000 + i)));
        // The map starts with one change, so i additions make i + 1 entries. The address is read
        // afresh after each edit because resizing may move the block.
        ASSERT_EQ(sizeof(CTempo) * (i + 1), heap.BlockSize(&(*song.tempo)[0]));
    }
    for (int n = 20; n >= 1; --n)
    {
        // The index n / 2 removes from the middle, and from the front when n is 1, so the block
        // must shrink exactly in both cases.
        ASSERT_TRUE(song.tempo->RemoveAt(n / 2));
        ASSERT_EQ(sizeof(CTempo) * n, heap.BlockSize(&(*song.tempo)[0]));
    }
}

TEST(TempoMap, SmpteSettingsAndRatios)
{
    struct Case
    {
        CTempoMap::SmpteFormat format;
        // The format bits lie above the low five bits, which leaves those free for an hour of 0 to
        // 23.
        int fps100, mtcBits;
    } cases[] = {
        {CTempoMap::Smpte24, 2400, 0x00},
        {CTempoMap::Smpte25, 2500, 0x20},
        {CTempoMap::Smpte30Drop, 2997, 0x40},
        {CTempoMap::Smpte30, 3000, 0x60},
    };
    MapTestSong song;
    for (const auto& c : cases)
    {
        song.tempo->SetSmpteFormat(c.format);
        EXPECT_EQ(c.fps100, song.tempo->GetFPS100());
        EXPECT_EQ(c.mtcBits, song.tempo->GetMTCFormatBitmask());
    }

    // Ratios count in 64ths, so the starting value 64 is normal speed and 200 is 3.125 times that.
    EXPECT_EQ(64, song.tempo->GetTempoRatioValueInEffect());
    song.tempo->SetTempoRatioValue(CTempoMap::TempoRatio3, 200);
    song.tempo->SetWhichTempoRatioInEffect(CTempoMap::TempoRatio3);
    EXPECT_EQ(200, song.lastRatio);
    char text[8];
    EXPECT_STREQ("0.00", CTempoMap::MakeTempoRatioString(200, text));
}

TEST(TempoMap, CopiesCompareEqualAndSwapKeepsParents)
{
    MapTestSong song, other(480);
    ASSERT_TRUE(song.tempo->Add(CTempo(960, 12000)));
    song.tempo->SetFrameOffset(30);
    // The copy names the same song as parent but does not take the place of the song's own map, so
    // the test destroys it.
    CTempoMap* copy = song.tempo->CreateCopy(&song);
    ASSERT_NE(nullptr, copy);
    EXPECT_TRUE(*copy == *song.tempo);
    ASSERT_TRUE(copy->Add(CTempo(100, 9000)));
    EXPECT_TRUE(*copy != *song.tempo);
    CTempoMap::Destroy(copy);

    // The changes and the frame offset trade places while both maps keep their parent songs.
    song.tempo->SwapWith(other.tempo);
    EXPECT_EQ(&song, song.tempo->GetParentSeq());
    EXPECT_EQ(1, song.tempo->GetLength());
    ASSERT_EQ(2, other.tempo->GetLength());
    // Recounted at the other song's PPQ.
    EXPECT_EQ(600000LL * 960, other.tempo->GetAt(1).GetCount());
    EXPECT_EQ(30, other.tempo->GetFrameOffset());
}

TEST(TempoMap, CutCopyAndPaste)
{
    MapTestSong song;
    ASSERT_TRUE(song.tempo->Add(CTempo(480, 11000)));
    ASSERT_TRUE(song.tempo->Add(CTempo(960, 12000)));
    ASSERT_TRUE(song.tempo->Add(CTempo(1440, 13000)));

    MapTestSong clip;
    int inside = 0;
    // The clip starts with the tempo in effect at 600, moved to time 0, and the change at 960
    // lands at 960 - 600 = 360. Only the latter lies in the range, so the inside count is 1.
    ASSERT_TRUE(song.tempo->CopyTo(clip.tempo, 600, 1000, &inside));
    EXPECT_EQ(1, inside);
    ASSERT_EQ(2, clip.tempo->GetLength());
    EXPECT_EQ(11000, clip.tempo->GetAt(0).GetBPM()); // in effect at 600
    EXPECT_EQ(360, clip.tempo->GetAt(1).GetTime());

    MapTestSong cut;
    inside = 0;
    // The end is inclusive: 480 to 959 is 480 ticks, which is how far the later changes slide.
    ASSERT_TRUE(song.tempo->CutTo(cut.tempo, 480, 959, 1, &inside));
    EXPECT_EQ(1, inside);
    // 480 went, 960 and 1440 slid back by 480; the change at 0 stays.
    ASSERT_EQ(3, song.tempo->GetLength());
    EXPECT_EQ(480, song.tempo->GetAt(1).GetTime());
    EXPECT_EQ(12000, song.tempo->GetAt(1).GetBPM());
    EXPECT_EQ(960, song.tempo->GetAt(2).GetTime());

    // Paste two copies of the clip at 2000 into the song, over nothing.
    ASSERT_TRUE(song.tempo->PasteFrom(clip.tempo, 2000, 2, 500, 0));
    ASSERT_EQ(7, song.tempo->GetLength());
    EXPECT_EQ(2000, song.tempo->GetAt(3).GetTime());
    EXPECT_EQ(2360, song.tempo->GetAt(4).GetTime());
    EXPECT_EQ(2500, song.tempo->GetAt(5).GetTime());
    EXPECT_EQ(2860, song.tempo->GetAt(6).GetTime());

    // Pasting over a range keeps a change that starts right after it.
    ASSERT_TRUE(song.tempo->Add(CTempo(4000, 15000)));
    // The pasted range is 3500 to 3999, so the change at 4000 is just outside it and must neither
    // vanish nor move.
    ASSERT_TRUE(song.tempo->PasteFrom(clip.tempo, 3500, 1, 500, 0));
    EXPECT_EQ(4000, song.tempo->GetAt(song.tempo->GetLength() - 1).GetTime());
    EXPECT_EQ(15000, song.tempo->GetAt(song.tempo->GetLength() - 1).GetBPM());
}

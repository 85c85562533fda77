// The audio view in a frame of the test's own over a song with audio
// tracks: opening on the active view's tracks, rows and title, the drawn
// columns against the wave data, zooms that keep Now's pixel, the saved
// record's round trip and damaged records, and screenshots at four zooms.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "seqeng/model/maps/TempoMap.h"
#include "seqeng/tests/ByteFile.h"
#include "src32/wnx/views/audio/AudioViewEntries.h"
#include "src32/wnx/views/audio/AudioViewIds.h"
#include "src32/wnx/views/audio/frame/AudioViewRecord.h"
#include "src32/wnx/views/audio/pictures/WaveClipSource.h"
#include "src32/wnx/views/tests/audio/AudioViewFixture.h"
#include "tests/support/shots/WindowShot.h"

namespace {

// Opens audio views over songs built from generated clips and compares the view's rows, time axis,
// picture cache and saved record with values worked out from those clips. Each test adds its clips
// first and opens the view afterwards, so the rows and the time extent come from a finished song.
// Pictures are rendered apart from the calls that ask for them, so tests that read or photograph
// them wait first. Zooms and record loads work on settings shared through GetAudioViewDefaults(),
// and the tests that use them put the defaults back as their last step.
class AudioViewTest : public AudioViewFixture
{
};

TEST_F(AudioViewTest, OpensOnTheActiveViewsTracksInAscendingRows)
{
    // Clip ends are start plus length: 0 + 44100 on track 4 and 22050 + 30000 = 52050 on track 1.
    // The later one sets the audio's end, so the extent checked below is 104100.
    AddClip(4, 0, SineSamples(44100, 20000, 100), "Bass");
    AddClip(1, 22050, SineSamples(30000, 12000, 60), "Drums");
    // Track 2 gets no clip; it must still have a row, with an empty clip list.
    Track(2);
    // The tracks are handed over out of order, so the ascending rows below are the view's own
    // sorting.
    CAudioView* view = Open({4, 1, 2});
    ASSERT_NE(nullptr, view);
    ASSERT_EQ(3u, view->m_rowList.size());
    EXPECT_EQ(1, view->m_rowList[0].number);
    EXPECT_EQ(2, view->m_rowList[1].number);
    EXPECT_EQ(4, view->m_rowList[2].number);
    EXPECT_TRUE(view->m_rowList[1].clips.empty());
    // RowOfTrack turns a track number into a row index and gives -1 for a track that is not shown.
    EXPECT_EQ(1, view->RowOfTrack(2));
    EXPECT_EQ(-1, view->RowOfTrack(3));
    // The time extent is twice the audio's end, and the clip edges are known.
    EXPECT_EQ(2 * 52050, view->m_time.Extent());
    EXPECT_EQ((std::set<long>{0, 22050, 44100, 52050}), view->m_edges);
    char title[128] = "";
    ::GetWindowTextA(view->GetHwnd(), title, sizeof title);
    EXPECT_NE(std::string::npos, std::string(title).find("multiple tracks")) << title;
    EXPECT_EQ(view, *OpenAudioViews.find(view));
}

TEST_F(AudioViewTest, OneTrackNamesItInTheTitleAndNoTracksMakeNoView)
{
    AddClip(0, 0, SineSamples(1000, 1000, 50));
    CAudioView* view = Open({0});
    ASSERT_NE(nullptr, view);
    char title[128] = "";
    ::GetWindowTextA(view->GetHwnd(), title, sizeof title);
    // Track numbers count from 0 but the title counts from 1, so track 0 reads "Track 1".
    EXPECT_NE(std::string::npos, std::string(title).find("Track 1")) << title;
    ::DestroyWindow(view->GetHwnd());
    // The first view is destroyed before this, so the empty set below shows both that it left the
    // set and that the refused opening added nothing.
    m_source.tracks.clear();
    EXPECT_EQ(nullptr, GetAudioViewFactory().CreateOrActivate());
    EXPECT_TRUE(OpenAudioViews.empty());
}

TEST_F(AudioViewTest, DrawnColumnsAreThePerColumnExtremesOfTheWave)
{
    const Samples samples = SineSamples(20000, 30000, 777);
    CAudEvent* clip = AddClip(0, 0, samples);
    CAudioView* view = Open({0});
    ASSERT_NE(nullptr, view);
    WaitForPictures(view);
    const EngineClipSource source(clip);
    CFileRef* pending = nullptr;
    const uint32_t* columns = nullptr;
    // A null picture with a pending file means it is still being made, so ask again; null with
    // nothing pending will not change, so stop. The bound of 3000 rounds of 2 ms keeps a stuck
    // render from hanging the test.
    for (int i = 0; i < 3000; ++i)
    {
        columns = static_cast<const uint32_t*>(view->m_cache.GetPicture(source, 0, 20000, 39, &pending));
        if (columns || !pending)
            break;
        ::Sleep(2);
    }
    ASSERT_NE(nullptr, columns);
    // At 1/512 the whole clip is 20000/512 + 1 = 40 columns, the engine's
    // own picture of the clip in that many columns.
    const long n = 20000 / 512 + 1;
    // The same clip is read straight from the source, past the cache, so that both pictures can be
    // compared column by column.
    std::vector<uint32_t> direct(n);
    ASSERT_TRUE(source.ReadPicture(0, 20000, direct.data(), n, &pending));
    ASSERT_EQ(nullptr, pending);
    EXPECT_TRUE(std::equal(direct.begin(), direct.end(), columns));
    // Each column stays within the extremes of its samples widened by one
    // overview point (64 samples) on each side.
    auto extremes = [&](long a, long b, int* lo, int* hi) {
        *lo = 32767;
        *hi = -32768;
        // The widened range runs past the clip at both ends, from -64 in the first column and up
        // to 20064 in the last, so it is held to the samples that exist.
        for (long i = std::max(a, 0L); i < std::min(b, 20000L); ++i)
        {
            *lo = std::min<int>(*lo, samples[i]);
            *hi = std::max<int>(*hi, samples[i]);
        }
    };
    for (long c = 0; c < n; ++c)
    {
        // With n = 40 each column spans 500 samples: column 1 covers 500 to 999 and is checked
        // against the extremes of 436 to 1063.
        const long a = 20000 * c / n, b = 20000 * (c + 1) / n;
        int wideLo = 0, wideHi = 0;
        extremes(a - 64, b + 64, &wideLo, &wideHi);
        // A column packs its minimum in the low 16 bits and its maximum in the high 16. The cast
        // to int16_t brings the sign back: 0x8AD0 is -30000, not 35536.
        const int drawnLo = static_cast<int16_t>(columns[c] & 0xFFFF);
        const int drawnHi = static_cast<int16_t>(columns[c] >> 16);
        EXPECT_LE(wideLo, drawnLo) << c;
        EXPECT_GE(wideHi, drawnHi) << c;
        EXPECT_LE(drawnLo, drawnHi) << c;
    }
}

TEST_F(AudioViewTest, TimeZoomKeepsNowAtItsPixel)
{
    AddClip(0, 0, SineSamples(44100 * 20, 10000, 200));
    m_frame->m_song->SetNow(m_frame->m_song->GetTempoMap()->Sample2Tick(44100 * 3, 44100));
    CAudioView* view = Open({0});
    ASSERT_NE(nullptr, view);
    view->SetNowLine(44100 * 3, true);
    // Puts the origin 100 pixels' worth of samples before Now: 132300 - 51200 = 81100. Now then
    // stands well inside the pane, where a zoom about another point would visibly move it.
    view->m_time.SetOrigin(44100 * 3 - 100 * 512, false);
    const int before = view->m_time.UnitToPixel(view->m_now);
    ASSERT_GT(before, 0);
    view->OnCommand(AvZoomInTime, 0);
    // One step in halves the denominator from 512 to 256; the two steps out below pass 512 again
    // and end at 1024. A pixel of tolerance allows for whole-number rounding.
    EXPECT_EQ(1, view->m_time.Num());
    EXPECT_EQ(256, view->m_time.Den());
    EXPECT_NEAR(before, view->m_time.UnitToPixel(view->m_now), 1);
    view->OnCommand(AvZoomOutTime, 0);
    view->OnCommand(AvZoomOutTime, 0);
    EXPECT_EQ(1024, view->m_time.Den());
    EXPECT_NEAR(before, view->m_time.UnitToPixel(view->m_now), 1);
    // A zoom command also writes the new ratio to the shared defaults, which is why they are reset
    // before the test ends.
    EXPECT_EQ(1024, GetAudioViewDefaults().timeZoomDen);
    GetAudioViewDefaults() = AudioViewDefaultSettings();
}

TEST_F(AudioViewTest, TheRecordRoundTripsAndDamagedRecordsKeepDefaults)
{
    AddClip(3, 0, SineSamples(441000, 1000, 50));
    AddClip(7, 0, SineSamples(5000, 1000, 50));
    CAudioView* view = Open({3, 7});
    ASSERT_NE(nullptr, view);
    view->SetTimeFormat(2);
    ASSERT_EQ(1, view->m_time.SetRatio(1, 128));
    view->m_snap.grid = 960;
    view->m_snap.snapOn = true;
    view->m_snap.SetSnapToZero(false);
    ByteFile saved;
    ASSERT_EQ(1, view->SaveState(&saved));
    const long length = static_cast<long>(saved.data.size());
    // The record is a fixed part of 84 bytes followed by 4 bytes for each shown track, 92 bytes
    // for two tracks.
    ASSERT_EQ(84 + 2 * 4, length);
    const std::vector<uint8_t> bytes = saved.data;

    CAudioView* other = Open({3});
    ASSERT_NE(nullptr, other);
    ByteFile in(bytes);
    ASSERT_EQ(1, other->LoadState(&in, nullptr, length, 0));
    EXPECT_EQ(2, other->m_timeFormat);
    EXPECT_EQ(128, other->m_time.Den());
    EXPECT_EQ(960, other->m_snap.grid);
    EXPECT_TRUE(other->m_snap.snapOn);
    EXPECT_FALSE(other->m_snap.SnapToZero());
    // Loading replaces the shown tracks: this view was opened on track 3 alone and now has 7 as
    // well.
    ASSERT_EQ(2u, other->m_shown.size());
    EXPECT_EQ(1u, other->m_shown.count(7));
    EXPECT_EQ(BST_CHECKED, ::IsDlgButtonChecked(other->GetHwnd(), AvFormatSamples));

    // A record with a PPQ of 0 and a zero zoom: those fields keep the view's
    // values, the rest is taken.
    AudioViewRecordHead head;
    // The head lies at the start of the record, so it can be copied out, altered and laid back
    // over the same bytes while the track list behind it stays intact.
    memcpy(&head, bytes.data(), sizeof head);
    head.snapPpq = 0;
    head.timeZoomDen = 0;
    head.timeFormat = 1;
    CAudioView* third = Open({3});
    ASSERT_NE(nullptr, third);
    // Read before loading, because the values to be kept are whatever this view opened with.
    const long grid = third->m_snap.grid;
    const int den = third->m_time.Den();
    std::vector<uint8_t> damagedBytes(bytes);
    memcpy(damagedBytes.data(), &head, sizeof head);
    ByteFile damaged(damagedBytes);
    ASSERT_EQ(1, third->LoadState(&damaged, nullptr, length, 0));
    EXPECT_EQ(grid, third->m_snap.grid);
    EXPECT_EQ(den, third->m_time.Den());
    EXPECT_EQ(1, third->m_timeFormat);

    // A length that does not match the track count is refused whole.
    ByteFile shortRecord(bytes);
    // The bytes still name two tracks, which takes 92 bytes, while the length passed is 96.
    EXPECT_EQ(0, third->LoadState(&shortRecord, nullptr, length + 4, 0));
    GetAudioViewDefaults() = AudioViewDefaultSettings();
}

TEST_F(AudioViewTest, ScreenshotsOfThreeTracksAtFourZooms)
{
    AddClip(0, 0, SineSamples(44100 * 2, 25000, 441), "Sine");
    AddClip(1, 11025, SineSamples(44100, 12000, 90), "Quiet");
    Samples ramp(30000);
    // A sawtooth that restarts after 3000 samples and runs from -30000 to 2999 * 20 - 30000 =
    // 29980, inside the 16-bit range.
    for (size_t i = 0; i < ramp.size(); ++i)
        ramp[i] = static_cast<int16_t>((static_cast<long>(i) % 3000) * 20 - 30000);
    AddClip(2, 44100, ramp, "Saw");
    ::ShowWindow(m_frame->m_frame, SW_SHOWNORMAL);
    CAudioView* view = Open({0, 1, 2});
    ASSERT_NE(nullptr, view);
    view->OnCommand(AvZoomInRows, 0); // rows of 128 pixels
    const char* names[] = {"audioview-1-512", "audioview-1-128", "audioview-1-8", "audioview-4-1"};
    view->SetNowLine(11025 + 300, true);
    // Total zoom-in steps from 1/512 at each shot, not steps between shots: 2 give 1/128, 6 give
    // 1/8, 9 would give 1/1 and 11 give 4/1. The counter done carries over, so each round adds
    // just the difference.
    const int steps[] = {0, 2, 6, 11};
    int done = 0;
    for (int shot = 0; shot < 4; ++shot)
    {
        for (; done < steps[shot]; ++done)
            view->OnCommand(AvZoomInTime, 0);
        ::InvalidateRect(view->GetHwnd(), nullptr, TRUE);
        ::RedrawWindow(view->GetHwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        // The redraw before this makes the panes ask for the pictures of the new zoom; the one
        // after it paints them once they are ready. Without the second, the shot could show
        // placeholders.
        WaitForPictures(view);
        ::RedrawWindow(view->GetHwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        const std::wstring name(names[shot], names[shot] + strlen(names[shot]));
        EXPECT_FALSE(vlwtest::SaveWindowShot(view->GetHwnd(), name).empty()) << names[shot];
    }
    EXPECT_EQ(4, view->m_time.Num());
    GetAudioViewDefaults() = AudioViewDefaultSettings();
}

TEST_F(AudioViewTest, CompactingClearsEveryViewsCache)
{
    CAudEvent* clip = AddClip(0, 0, SineSamples(20000, 1000, 50));
    CAudioView* view = Open({0});
    ASSERT_NE(nullptr, view);
    WaitForPictures(view);
    const EngineClipSource source(clip);
    CFileRef* pending = nullptr;
    // EntryOf gives 0 for a clip with no cached picture, so the request is repeated until an entry
    // appears or the rounds run out.
    for (int i = 0; i < 3000 && !view->m_cache.EntryOf(clip->GetImp()); ++i)
    {
        view->m_cache.GetPicture(source, 0, 20000, 39, &pending);
        if (!view->m_cache.EntryOf(clip->GetImp()))
            ::Sleep(2);
    }
    // Without an entry here the zero after the clearing would prove nothing.
    ASSERT_NE(0, view->m_cache.EntryOf(clip->GetImp()));
    ClearAudioViewPictureCaches();
    EXPECT_EQ(0, view->m_cache.EntryOf(clip->GetImp()));
}

} // namespace

// A wave entry plays through MCI's "waveaudio" device into the prefix's
// capture file and ends with the MCI notification; the scan bar seeks a
// wave entry. The waves are made by sox on the host side
// (scripts/wave-host-step.sh), which names them in SRK_TEST_WAVE and
// SRK_TEST_LONG_WAVE; without them the tests are skipped.
#include "playlist/tests/SrkWindowFixture.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "playlist/app/media/MediaFile.h"
#include "playlist/app/model/Playlist.h"
#include "playlist/app/player/PlayControl.h"
#include "playlist/app/program/SrkGlobals.h"
#include "playlist/app/program/SrkIds.h"

namespace {

const char kCapturePath[] = "T:\\alsa-out.raw";

// The 16-bit samples of a file: the whole file, or from the data chunk of a
// RIFF WAVE file on.
std::vector<short> ReadSamples(const char* path, bool wave)
{
    std::vector<short> samples;
    FILE* file = fopen(path, "rb");
    if (!file)
        return samples;
    if (wave)
    {
        // RIFF header, then chunks of a tag and a little-endian size.
        char tag[4];
        unsigned char size[4];
        fseek(file, 12, SEEK_SET);
        while (fread(tag, 1, 4, file) == 4 && fread(size, 1, 4, file) == 4)
        {
            const long length = size[0] | size[1] << 8 | size[2] << 16 | static_cast<long>(size[3]) << 24;
            if (memcmp(tag, "data", 4) == 0)
                break;
            fseek(file, length + (length & 1), SEEK_CUR);
        }
    }
    short buffer[4096];
    size_t got;
    while ((got = fread(buffer, sizeof buffer[0], 4096, file)) > 0)
        samples.insert(samples.end(), buffer, buffer + got);
    fclose(file);
    return samples;
}

// Whether the capture holds the played samples in order. Wine writes what it
// is given; when its mixing falls behind on a busy machine it writes runs of
// silence of its own (before the first block or between two), and only
// those are passed over: a silent sample of the wave matches the first
// silent sample there, and the next sounding one passes over the rest.
::testing::AssertionResult CaptureHolds(const std::vector<short>& played, const std::vector<short>& captured)
{
    size_t at = 0;
    for (size_t i = 0; i < played.size(); ++i)
    {
        while (played[i] != 0 && at < captured.size() && captured[at] == 0)
            ++at;
        if (at >= captured.size())
            return ::testing::AssertionFailure() << "the capture ends at sample " << i << " of " << played.size();
        if (played[i] != captured[at])
            return ::testing::AssertionFailure() << "sample " << i << ": played " << played[i] << ", captured "
                                                 << captured[at];
        ++at;
    }
    return ::testing::AssertionSuccess();
}

} // namespace

class SrkWave : public SrkWindowFixture
{
protected:
    // The main window with the wave as its one entry, selected.
    bool ListTheWave(const char* wave)
    {
        if (!CreateMain())
            return false;
        ::SendMessageA(g_srk.list, LB_INSERTSTRING, 0, reinterpret_cast<LPARAM>(wave));
        ::SendMessageA(g_srk.list, LB_SETCURSEL, 0, 0);
        return true;
    }
};

TEST_F(SrkWave, AWaveEntryPlaysThroughMciIntoTheCaptureFileAndEndsByItsNotification)
{
    const char* wave = getenv("SRK_TEST_WAVE");
    if (!wave || !*wave)
        GTEST_SKIP() << "no wave made by the host step";
    ASSERT_TRUE(ListTheWave(wave));
    CPlaylist& p = *g_srk.playlist;
    p.m_nPlayedIndex = -1;
    OnButtonCommand(m_main, IDB_PLAY);
    ASSERT_TRUE(p.m_bPlaying) << (s_boxes.empty() ? "" : s_boxes[0].text);
    // A 44.1 kHz mono 16-bit second: its length is known to MCI.
    EXPECT_EQ(1000, g_srk.medium->GetLength());
    // The end comes as the notification message to the window.
    const DWORD start = ::GetTickCount();
    MSG msg;
    while (!p.m_bEndedByMci && ::GetTickCount() - start < 20000 && ::GetMessageA(&msg, nullptr, 0, 0) > 0)
    {
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
    ASSERT_TRUE(p.m_bEndedByMci);
    // The timer's next tick stops it and reaches the end line.
    OnPlaylistTimer(m_main, kPollTimer);
    EXPECT_FALSE(p.m_bPlaying);
    EXPECT_EQ(1, p.Selection());
    // The tone's second reached the capture file sample for sample.
    const std::vector<short> played = ReadSamples(wave, true);
    ASSERT_EQ(44100u, played.size());
    EXPECT_TRUE(CaptureHolds(played, ReadSamples(kCapturePath, false)));
}

// The scan bar's thumb dragged to 50 % of a wave of 83,450 ms seeks the
// device to 41,725 ms, and the readout shows the time at the thumb with its
// hundredths cut. The wave (8 kHz, 8 bits, mono: 667,600 samples) is made
// by sox on the host side, which names it in SRK_TEST_LONG_WAVE.
TEST_F(SrkWave, TheScanBarAtHalfOfAn83450MsWaveSeeksTo41725Ms)
{
    const char* wave = getenv("SRK_TEST_LONG_WAVE");
    if (!wave || !*wave)
        GTEST_SKIP() << "no wave made by the host step";
    ASSERT_TRUE(ListTheWave(wave));
    CPlaylist& p = *g_srk.playlist;
    ASSERT_EQ(1, CueEntry(m_main)) << (s_boxes.empty() ? "" : s_boxes[0].text);
    ASSERT_EQ(83450, g_srk.medium->GetLength());
    // A drag of the thumb: tracked to 50, then released there.
    for (int request : {SB_THUMBTRACK, SB_THUMBPOSITION})
        ::SendMessageA(m_main, WM_HSCROLL, MAKEWPARAM(request, 50), reinterpret_cast<LPARAM>(g_srk.scanBar));
    EXPECT_EQ(41725, g_srk.medium->FindCurrentPosition());
    EXPECT_EQ(50, p.m_nPosition);
    EXPECT_EQ(50, ::GetScrollPos(g_srk.scanBar, SB_CTL));
    char readout[64] = "";
    ::GetWindowTextA(g_srk.readout, readout, sizeof readout);
    EXPECT_STREQ("00:41:72\n", readout);
    CloseEntry(m_main);
}

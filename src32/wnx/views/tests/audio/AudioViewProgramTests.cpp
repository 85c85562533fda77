// The audio view in the running NORVBRIX.EXE: a song of three audio tracks
// whose clips are real wave files, shown at four time zooms chosen with the
// view's own zoom buttons. Each zoom is saved as a picture and must differ
// from the others and show the clips' waveforms, and Now stays at its pixel
// column through every zoom; Pick Tracks takes an existing and a new track.
// The program is another process: what its wave pane shows is read back
// from the screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "audio/engine/clips/AudEvent.h"
#include "audio/engine/clips/Region.h"
#include "audio/engine/pictures/FileRef.h"
#include "audio/engine/tests/PictureTestSupport.h"
#include "seqeng/model/events/Event.h"
#include "seqeng/model/maps/TempoMap.h"
#include "seqeng/model/song/Seq.h"
#include "seqeng/model/streams/Stream.h"
#include "seqeng/model/tracks/Track.h"
#include "src32/kscape/tests/XdoInput.h"
#include "src32/wnx/shell/ShellIds.h"
#include "src32/wnx/shell/tests/ProgramPictures.h"
#include "src32/wnx/shell/tests/RunningProgram.h"
#include "src32/wnx/shell/ui/TrackDialogs.h"
#include "src32/wnx/views/audio/AudioViewIds.h"
#include "tests/support/files/RemoveTestFolder.h"
#include "tests/support/shots/WindowShot.h"

namespace {

constexpr long kRate = 44100;
// Rows are 64 pixels high at the view's first row zoom.
constexpr int kRowPixels = 64;
constexpr int kTracks = 3;

// One track's clip: where it lies (in seconds) and how its loudness runs
// from start to end, in sample values.
struct ClipPlan
{
    double start, seconds;
    double fromLevel, toLevel;
};
const ClipPlan kClips[kTracks] = {
    {7.0, 7.0, 2000, 30000},
    {8.0, 5.0, 30000, 3000},
    {6.0, 6.0, 4000, 24000},
};
// Now lies inside every clip.
constexpr double kNowSeconds = 10.0;

// A sine of a hundred samples' period whose amplitude runs linearly
// between the plan's levels.
std::vector<int16_t> PlannedSamples(const ClipPlan& plan)
{
    const long count = static_cast<long>(plan.seconds * kRate);
    std::vector<int16_t> samples(static_cast<size_t>(count));
    for (long i = 0; i < count; ++i)
    {
        const double level = plan.fromLevel + (plan.toLevel - plan.fromLevel) * i / count;
        samples[static_cast<size_t>(i)] =
            static_cast<int16_t>(std::lround(level * std::sin(2 * 3.14159265358979 * i / 100.0)));
    }
    return samples;
}

// The wave files of the song, in a folder named after this process, and
// the song that uses them in place (its clips name the files by their full
// paths, so the program finds them). The folder and the pictures the
// program drew of the files go at the end.
class ProgramWaves
{
public:
    ProgramWaves()
    {
        char temp[MAX_PATH] = "";
        ::GetTempPathA(MAX_PATH, temp);
        m_token = "AudioViewProgram-" + std::to_string(::GetCurrentProcessId());
        m_folder = std::string(temp) + m_token;
        ::CreateDirectoryA(m_folder.c_str(), nullptr);
    }
    ~ProgramWaves()
    {
        RemoveTestFolder(m_folder);
        RemoveProgramPictures(m_token);
    }
    ProgramWaves(const ProgramWaves&) = delete;
    ProgramWaves& operator=(const ProgramWaves&) = delete;

    // The song saved as a work file; empty when it cannot be made.
    std::string SaveSong()
    {
        CSeq* song = CSeq::Create();
        if (!song)
            return std::string();
        bool made = true;
        for (int number = 0; number < kTracks && made; ++number)
        {
            CTrack* track = CTrack::Create(song, number);
            CStream* stream = track ? CStream::Create(track, 1, CStream::RecordInTrack) : nullptr;
            CAudEvent* clip = stream ? MakeClip(number) : nullptr;
            made = clip != nullptr;
            if (!made)
                break;
            track->SetPort(-1);
            clip->SetDescription(("Wave " + std::to_string(number + 1)).c_str());
            CEvent event(clip);
            event.SetStartSample(song, static_cast<long>(kClips[number].start * kRate));
            made = stream->Append(event) != 0;
        }
        if (!made)
        {
            CSeq::Destroy(song);
            return std::string();
        }
        song->SetNow(song->GetTempoMap()->Sample2Tick(static_cast<long>(kNowSeconds * kRate), kRate));
        return SaveProgramSong(song, "nxaudio-program");
    }

private:
    CAudEvent* MakeClip(int number)
    {
        const std::string path = m_folder + "\\track" + std::to_string(number + 1) + ".wav";
        if (!PictureTestWriteWave(path, PlannedSamples(kClips[number]), kRate))
            return nullptr;
        CRegion region;
        if (region.Init(path.c_str()) != 1)
            return nullptr;
        // Used in place: the song names the file by its path and never
        // deletes it.
        region.GetFileRef()->SetExternal(TRUE);
        CAudEvent* clip = CAudEvent::Create();
        if (!clip || CAudEventImp::AllocImp(clip->GetImpRef()) != 1 || clip->GetImp()->PasteRegion(region, 0) != 1)
            return nullptr;
        return clip;
    }

    std::string m_token;
    std::string m_folder;
};

COLORREF Pixel(const ScreenPicture& p, int x, int y)
{
    return p.pixels[static_cast<size_t>(y) * p.width + x];
}

// The colour of the pane where no row lies (below the last row).
COLORREF EmptyColour(const ScreenPicture& p)
{
    std::map<COLORREF, int> counts;
    for (int y = kTracks * kRowPixels + 2; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x)
            ++counts[Pixel(p, x, y)];
    COLORREF most = 0;
    int best = -1;
    for (const auto& c : counts)
        if (c.second > best)
        {
            best = c.second;
            most = c.first;
        }
    return most;
}

// The column of the Now line: the one column that differs from the empty
// pane below the rows (nothing else is drawn there); -1 when there is not
// exactly one.
int NowColumn(const ScreenPicture& p)
{
    const int top = kTracks * kRowPixels + 2;
    if (p.pixels.empty() || p.height - top < 8)
        return -1;
    const COLORREF empty = EmptyColour(p);
    std::vector<int> columns;
    for (int x = 0; x < p.width; ++x)
    {
        int differing = 0;
        for (int y = top; y < p.height; ++y)
            differing += Pixel(p, x, y) != empty;
        if (differing > (p.height - top) / 2)
            columns.push_back(x);
    }
    return columns.size() == 1 ? columns.front() : -1;
}

// Whether a row shows a clip with its waveform: where the row's top line
// is drawn (the clip's frame, in the waveform's colour), the columns below
// its name and beside its knob hold a waveform whose height follows the
// clip's changing loudness, not a placeholder of one height.
bool RowShowsWaveform(const ScreenPicture& p, COLORREF empty, int row, std::string* why)
{
    const int top = row * kRowPixels;
    std::set<int> heights;
    int clipColumns = 0;
    for (int x = 0; x < p.width; ++x)
    {
        const COLORREF wave = Pixel(p, x, top);
        if (wave == empty)
            continue;
        if (++clipColumns <= 40)
            continue;
        int height = 0;
        for (int y = top + 18; y < top + kRowPixels - 3; ++y)
            height += Pixel(p, x, y) == wave;
        heights.insert(height);
    }
    if (clipColumns < 80 || heights.size() < 6)
    {
        *why = "row " + std::to_string(row) + ": " + std::to_string(clipColumns) + " clip columns, " +
               std::to_string(heights.size()) + " waveform heights";
        return false;
    }
    return true;
}

// Whether every row shows a clip with its waveform.
bool ShowsWaveforms(const ScreenPicture& p, std::string* why)
{
    if (p.pixels.empty() || p.height < kTracks * kRowPixels)
        return false;
    const COLORREF empty = EmptyColour(p);
    for (int row = 0; row < kTracks; ++row)
        if (!RowShowsWaveform(p, empty, row, why))
            return false;
    return true;
}

// Whether the headers pane marks a row: the short line from four fifths of
// its width to its edge, at the row's middle, differs from the face above.
bool HeaderShowsRow(const ScreenPicture& p, int row)
{
    const int mid = row * kRowPixels + kRowPixels / 2;
    const int from = 4 * p.width / 5 + 2, to = p.width - 2;
    if (p.pixels.empty() || mid >= p.height || to <= from)
        return false;
    int marked = 0;
    for (int x = from; x < to; ++x)
        marked += Pixel(p, x, mid) != Pixel(p, x, mid - 6);
    return marked * 2 >= to - from;
}

// Whether a row shows no clip: its top line holds nothing but the Now line
// (one column).
bool RowShowsNoClip(const ScreenPicture& p, COLORREF empty, int row)
{
    int drawn = 0;
    for (int x = 0; x < p.width; ++x)
        drawn += Pixel(p, x, row * kRowPixels) != empty;
    return drawn <= 1;
}

class AudioViewProgram : public testing::Test
{
protected:
    void TearDown() override { m_program.End(); }

    // Starts the program on the song, selects its second and third tracks
    // beside the track view's current first one and opens the audio view
    // over them, maximised; the wave pane, or null.
    HWND OpenAudioView(const std::string& song)
    {
        if (!m_program.Start(song))
            return nullptr;
        // The program answers scripts once its start-up is over.
        if (!m_program.AnswerUntil([&] { return m_program.Execute("(TrackSelect 1 1)"); }) ||
            !m_program.Execute("(TrackSelect 1 2)"))
            return nullptr;
        ::PostMessageA(m_program.Frame(), WM_COMMAND, CMD_VIEW_AUDIO, 0);
        HWND wave = nullptr;
        m_program.WaitFor([&] { return (wave = m_program.Window("AV.2")) != nullptr; });
        if (!wave)
            return nullptr;
        m_view = m_program.Window("AV.1");
        ::SetForegroundWindow(m_program.Frame());
        ::SendMessageA(::GetParent(m_view), WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(m_view), 0);
        // The pointer rests away from the view, so that no tool tip shows
        // over it.
        if (XdoAvailable())
            kscape_test::Xdo("mousemove 1000 740");
        return wave;
    }

    // Clicks one of the view's buttons: with the real pointer where xdotool
    // runs, else by the button's own click message.
    bool Click(int button)
    {
        HWND control = ::GetDlgItem(m_view, button);
        RECT r = {};
        if (!control || !::GetClientRect(control, &r))
            return false;
        if (XdoAvailable())
            return kscape_test::Xdo(kscape_test::MoveTo(control, r.right / 2, r.bottom / 2) +
                                    "click 1 mousemove 1000 740");
        ::SendMessageA(control, BM_CLICK, 0, 0);
        return true;
    }

    // Waits until the pane shows every clip's waveform (the engine draws
    // the overview pictures in the background) and the same picture stays
    // for a while, unlike the picture given; shown is the last picture.
    bool Settle(HWND wave, ScreenPicture& shown, const ScreenPicture* unlike, std::string* why)
    {
        int same = 0;
        return m_program.WaitFor([&] {
            const ScreenPicture now = GrabClient(wave);
            same = !now.pixels.empty() && now == shown ? same + 1 : 0;
            shown = now;
            return same >= 12 && (!unlike || now != *unlike) && ShowsWaveforms(now, why);
        });
    }

    // Declared first, so that it goes after the program has ended.
    ProgramWaves m_waves;
    RunningProgram m_program;
    HWND m_view = nullptr;
};

TEST_F(AudioViewProgram, ThreeAudioTracksAtFourTimeZoomsKeepNowAtItsPixel)
{
    HWND wave = OpenAudioView(m_waves.SaveSong());
    ASSERT_NE(nullptr, wave);
    // The view opens with Now at its left edge: three lines to the left
    // bring it inside the pane.
    // Each line scrolls the pane; what a scroll uncovers is drawn anew, so
    // no trace of the Now line stays behind.
    std::string why;
    ScreenPicture shown;
    for (int line = 0; line < 3; ++line)
    {
        ::PostMessageA(m_view, WM_KEYDOWN, VK_LEFT, 1);
        const ScreenPicture previous = shown;
        ASSERT_TRUE(Settle(wave, shown, &previous, &why)) << why;
    }
    ASSERT_TRUE(Settle(wave, shown, nullptr, &why)) << why;
    EXPECT_FALSE(vlwtest::SaveWindowShot(m_program.Frame(), L"program-audio-zoom-512").empty());
    const int now = NowColumn(shown);
    ASSERT_GT(now, 0) << "no single Now line in the pane";
    // The time formats read as the view's own strings.
    const struct
    {
        int id;
        const char* text;
    } formats[] = {{AvFormatMbt, "&Meas:Beat:Tick"}, {AvFormatSmpte, "&Hr:Mn:Sc:Fr"}, {AvFormatSamples, "S&amples"}};
    for (const auto& format : formats)
    {
        char text[64] = "";
        ::GetWindowTextA(::GetDlgItem(m_view, format.id), text, sizeof text);
        EXPECT_STREQ(format.text, text);
    }

    // From one pixel per 512 samples: in to 256 and 128, then out to 1024.
    const struct
    {
        int button, clicks;
        const wchar_t* shot;
    } zooms[] = {{AvZoomInTime, 1, L"program-audio-zoom-256"},
                 {AvZoomInTime, 1, L"program-audio-zoom-128"},
                 {AvZoomOutTime, 3, L"program-audio-zoom-1024"}};
    std::vector<ScreenPicture> pictures = {shown};
    for (const auto& zoom : zooms)
    {
        SCOPED_TRACE(testing::Message() << "zoom " << pictures.size());
        for (int click = 0; click < zoom.clicks; ++click)
        {
            const ScreenPicture previous = shown;
            ASSERT_TRUE(Click(zoom.button));
            ASSERT_TRUE(Settle(wave, shown, &previous, &why)) << "click " << click << ": " << why;
        }
        EXPECT_EQ(now, NowColumn(shown)) << "Now left its pixel column";
        EXPECT_FALSE(vlwtest::SaveWindowShot(m_program.Frame(), zoom.shot).empty());
        pictures.push_back(shown);
    }
    for (size_t a = 0; a < pictures.size(); ++a)
        for (size_t b = a + 1; b < pictures.size(); ++b)
            EXPECT_NE(pictures[a], pictures[b]) << "zooms " << a << " and " << b << " look the same";
}

// A user's click on a clip in the running program selects it (the clip is
// filled with the selection colour, the tracks the script had selected no
// longer show selected), Delete takes it out of the song, and a button's
// letter chooses the samples time format.
TEST_F(AudioViewProgram, AClickSelectsAClipThatDeleteTakesOutAndALetterChoosesTheFormat)
{
    HWND wave = OpenAudioView(m_waves.SaveSong());
    ASSERT_NE(nullptr, wave);
    std::string why;
    ScreenPicture shown;
    ASSERT_TRUE(Settle(wave, shown, nullptr, &why)) << why;
    // Inside a clip its background differs from its frame's top line; the
    // selection fills it with the frame's colour.
    auto filled = [](const ScreenPicture& p, int row) {
        return Pixel(p, 100, row * kRowPixels + 5) == Pixel(p, 100, row * kRowPixels);
    };
    ASSERT_FALSE(filled(shown, 0));
    const auto mouse = [&](UINT message, UINT keys) {
        ::PostMessageA(wave, message, keys, MAKELPARAM(50, 30));
    };
    mouse(WM_LBUTTONDOWN, MK_LBUTTON);
    mouse(WM_LBUTTONUP, 0);
    ASSERT_TRUE(m_program.WaitFor([&] {
        shown = GrabClient(wave);
        return !shown.pixels.empty() && filled(shown, 0) && !filled(shown, 1) && !filled(shown, 2);
    })) << "the clicked clip does not show selected alone";
    EXPECT_FALSE(vlwtest::SaveWindowShot(m_program.Frame(), L"program-audio-selected").empty());

    ::PostMessageA(m_view, WM_KEYDOWN, VK_DELETE, 1);
    ::PostMessageA(m_view, WM_KEYUP, VK_DELETE, 0xC0000001);
    ASSERT_TRUE(m_program.WaitFor([&] {
        shown = GrabClient(wave);
        const COLORREF empty = shown.pixels.empty() ? 0 : EmptyColour(shown);
        return !shown.pixels.empty() && Pixel(shown, 100, 0) == empty && Pixel(shown, 101, 0) == empty &&
               Pixel(shown, 100, kRowPixels) != empty;
    })) << "the first row still shows its clip";

    ::PostMessageA(m_view, WM_CHAR, 'a', 1);
    EXPECT_TRUE(m_program.WaitFor([&] {
        return ::SendMessageA(::GetDlgItem(m_view, AvFormatSamples), BM_GETCHECK, 0, 0) == BST_CHECKED;
    }));
}

// Pick Tracks in the running program, with an existing track and a track
// the song does not have: the view shows two rows, the existing track's
// clip in the first and the new, empty track in the second, and the
// program keeps running.
TEST_F(AudioViewProgram, PickTracksTakesAnExistingAndANewTrack)
{
    HWND wave = OpenAudioView(m_waves.SaveSong());
    ASSERT_NE(nullptr, wave);
    std::string why;
    ScreenPicture shown;
    ASSERT_TRUE(Settle(wave, shown, nullptr, &why)) << why;

    // The button's own click: the Tracks box it opens holds the program.
    ::PostMessageA(::GetDlgItem(m_view, AvPickTracks), BM_CLICK, 0, 0);
    HWND box = m_program.DialogWith(IdTrackListField);
    ASSERT_NE(nullptr, box) << "Pick Tracks showed no Tracks box";
    HWND list = ::GetDlgItem(box, IdTrackListField);
    ::SendMessageA(list, LB_SETSEL, FALSE, -1);
    ::SendMessageA(list, LB_SETSEL, TRUE, 2);
    ::SendMessageA(list, LB_SETSEL, TRUE, 6);
    ::PostMessageA(box, WM_COMMAND, IDOK, 0);

    // Two rows: the headers mark each row (a line at its middle), the first
    // row shows the clip of track 3, the second (track 7) none.
    HWND headers = ::GetDlgItem(m_view, AvHeaders);
    int same = 0;
    const bool rows = m_program.WaitFor([&] {
        if (!m_program.Running())
            return true;
        const ScreenPicture now = GrabClient(wave);
        same = !now.pixels.empty() && now == shown ? same + 1 : 0;
        shown = now;
        if (same < 4 || now.height < kTracks * kRowPixels)
            return false;
        const COLORREF empty = EmptyColour(now);
        const ScreenPicture marks = GrabClient(headers);
        return HeaderShowsRow(marks, 0) && HeaderShowsRow(marks, 1) && !HeaderShowsRow(marks, 2) &&
               RowShowsWaveform(now, empty, 0, &why) && RowShowsNoClip(now, empty, 1);
    });
    ASSERT_TRUE(m_program.Running()) << "the program ended on Pick Tracks";
    EXPECT_TRUE(rows) << "the rows do not show track 3's clip and an empty track 7: " << why;
    EXPECT_FALSE(vlwtest::SaveWindowShot(m_program.Frame(), L"program-audio-pick-tracks").empty());
}

} // namespace

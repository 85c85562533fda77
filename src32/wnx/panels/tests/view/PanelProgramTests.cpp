// The panel view in the running NORVBRIX.EXE: a new panel made from the
// track view's current and selected tracks, played with the real pointer
// and keys, moved by MIDI arriving at the engine's input and following the
// song's playback, and saved and reopened in each work-file type. The
// program is another process: where its widgets lie is taken from the same
// panel built here with the program's fonts, and what they show is read
// back from the screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include <dlgs.h>

#include "src32/kscape/tests/XdoInput.h"
#include "src32/wnx/panels/tests/view/PanelViewFixture.h"
#include "src32/wnx/panels/tests/view/UserLabelledPanel.h"
#include "src32/wnx/panels/view/PanelView.h"
#include "src32/wnx/panels/widgets/WidgetGeometry.h"
#include "src32/wnx/panels/widgets/WidgetKinds.h"
#include "src32/wnx/shell/ShellIds.h"
#include "src32/wnx/shell/file/FileDialogs.h"
#include "src32/wnx/shell/layouts/SongWindowData.h"
#include "src32/wnx/shell/nxinit/GdiObjects.h"
#include "src32/wnx/shell/tests/RunningProgram.h"
#include "tests/support/shots/WindowShot.h"
#include "util/files/BufDiskFile.h"

namespace {

// The song's tracks: 0 to 9, all MIDI on port 0 but 9, an audio track.
// Tracks 2 and 5 play on channels 2 and 5; track 5 turns its pan at each
// beat of the first bar.
constexpr int kFirstChannel = 1;
constexpr int kSecondChannel = 4;
const int kPanTurns[] = {0, 127, 10, 120};

std::string SongWithTenTracks()
{
    CSeq* song = CSeq::Create();
    if (!song)
        return std::string();
    for (int number = 0; number < 10; ++number)
    {
        CTrack* track = CTrack::Create(song, number);
        CStream* stream = track ? CStream::Create(track, 1, CStream::RecordInTrack) : nullptr;
        if (!stream)
        {
            CSeq::Destroy(song);
            return std::string();
        }
        track->SetPort(number == 9 ? -1 : 0);
        track->SetChan(number == 2 ? kFirstChannel : number == 5 ? kSecondChannel : 0);
        if (number == 5)
            for (int beat = 0; beat < 4; ++beat)
            {
                CEvent pan(CEvent::Control);
                pan.SetTime(static_cast<long>(beat + 1) * song->GetPPQ());
                pan.SetCtrlNum(10);
                pan.SetCtrlVal(kPanTurns[beat]);
                stream->InsertAt(stream->GetLength(), pan);
            }
    }
    return SaveProgramSong(song, "nxpanel-program");
}

// The values of one controller of one channel among the messages.
std::vector<int> ValuesOf(const std::vector<std::string>& sent, int channel, int number)
{
    char tail[8];
    std::snprintf(tail, sizeof tail, "%02X%02X", number, 0xB0 | channel);
    std::vector<int> values;
    for (const std::string& hex : sent)
        if (hex.size() == 6 && hex.compare(2, 4, tail) == 0)
            values.push_back(std::stoi(hex.substr(0, 2), nullptr, 16));
    return values;
}

// A saved song's track, or null.
CTrack* SavedTrack(CSeq* song, int number)
{
    CTrack* track = nullptr;
    return song && song->GetTracks()->Lookup(number, &track) ? track : nullptr;
}

class PanelProgram : public PanelViewFixture
{
protected:
    void SetUp() override
    {
        // The system's MIDI drivers are found before the sandbox hides the
        // user's registry settings that name them.
        ASSERT_TRUE(m_program.OpenInput()) << "the loopback input port cannot be opened";
        PanelViewFixture::SetUp();
        // The program's fonts, from which the panel takes its sizes.
        ASSERT_EQ(1, CreateGdiObjects());
        CPanelView* view = Open({Track(2), Track(5), Track(9, -1)});
        ASSERT_NE(nullptr, view);
        for (int column = 0; column < 3; ++column)
        {
            auto* cluster = static_cast<CWCluster*>(view->GetRootCluster()->GetChild(column));
            for (int i = 0; i < cluster->GetChildCount(); ++i)
                m_widgets.push_back({column, cluster->GetChild(i)->GetLabel(), cluster->GetChild(i)->faceRect,
                                     cluster->GetChild(i)->bounds});
            m_volumes[column] = static_cast<CWSlider*>(cluster->GetChild(cluster->GetChildCount() - 1))->geometry;
        }
        m_volume = m_volumes[0];
        ::DestroyWindow(view->GetFrameWindow());
    }
    void TearDown() override
    {
        m_program.End();
        PanelViewFixture::TearDown();
        DeleteGdiObjects();
    }

public:
    // The helpers are open to the tests' shared steps.
    struct Placed
    {
        int column;
        std::string label;
        PanelRect face, bounds;
    };
    const Placed* PlacedWidget(int column, const char* label) const
    {
        for (const Placed& w : m_widgets)
            if (w.column == column && w.label == label)
                return &w;
        return nullptr;
    }
    static POINT Centre(const PanelRect& r) { return {(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }
    static RECT AsRect(const PanelRect& r) { return {r.left, r.top, r.right, r.bottom}; }

    // Starts the program on the song, makes track 2 the track view's current
    // track, selects tracks 5 and 9 and runs the new panel command; the
    // panel's client window, or null.
    HWND OpenPanelOverTracks259()
    {
        if (!m_program.Start(SongWithTenTracks()))
            return nullptr;
        HWND list = m_program.Window("TV.2");
        if (!list)
            return nullptr;
        for (int down = 0; down < 2; ++down)
            ::SendMessageA(list, WM_KEYDOWN, VK_DOWN, 0);
        // The program answers scripts once its start-up is over.
        if (!m_program.AnswerUntil([&] { return m_program.Execute("(TrackSelect 1 5)"); }) ||
            !m_program.Execute("(TrackSelect 1 9)"))
            return nullptr;
        ::PostMessageA(m_program.Frame(), WM_COMMAND, CMD_VIEW_PANEL, 0);
        HWND panel = nullptr;
        m_program.WaitFor([&] { return (panel = m_program.Window("PV.2")) != nullptr; });
        if (!panel)
            return nullptr;
        ::SetForegroundWindow(m_program.Frame());
        // The pointer rests away from the panel, so that no tool tip shows
        // over it, and the panel is drawn whole before the test looks. The
        // panel opens where the previous test's program left the pointer:
        // the script answered after the move is handled once the program
        // has taken the activation and the pointer's move (each in its queue
        // before the script), so that neither a tool tip of the widget that
        // was under the pointer nor the activation's repaint comes after
        // the panel looked settled.
        if (XdoAvailable())
            kscape_test::Xdo("mousemove 1000 740");
        if (!m_program.Execute("(TrackSelect 1 9)"))
            return nullptr;
        ScreenPicture shown;
        if (!m_program.Settle(panel, shown))
            return nullptr;
        return panel;
    }

    // What the screen shows of the faces of the placed widgets that pass
    // the filter, once the panel has finished drawing: two looks in a row
    // the same, the panel painted before each, not half-way through a
    // repaint.
    template <typename Filter>
    std::vector<ScreenPicture> SettledFaces(HWND panel, Filter filter)
    {
        auto faces = [&] {
            std::vector<ScreenPicture> pictures;
            for (const Placed& w : m_widgets)
                if (filter(w))
                    pictures.push_back(GrabClientRect(panel, AsRect(w.face)));
            return pictures;
        };
        std::vector<ScreenPicture> shown = faces();
        m_program.WaitFor([&] {
            PaintPending(panel);
            std::vector<ScreenPicture> now = faces();
            const bool still = now == shown;
            shown = std::move(now);
            return still;
        });
        return shown;
    }

    // Whether what the screen shows of the widget's face changes from the
    // picture before within the bound.
    bool FaceChanges(HWND panel, const PanelRect& face, const ScreenPicture& before)
    {
        return m_program.WaitFor([&] { return GrabClientRect(panel, AsRect(face)) != before; });
    }

    // The song as the program saved it by Ctrl+S (typed after the input
    // before it, so that it is saved once that input has been handled);
    // null when the file did not change or cannot be read.
    CSeq* SavedByTheProgram()
    {
        const bool saved = m_program.SaveSongBy([] { return kscape_test::Xdo("key ctrl+s"); });
        // A script is answered once the save that wrote the file is over.
        if (!saved || !m_program.Execute("(TrackSelect 1 9)"))
            return nullptr;
        return m_program.ReadSong();
    }

    RunningProgram& Program() { return m_program; }
    // The test's song with a panel over tracks 2, 5 and 9 in its window
    // data, changed by the test before it is stored, saved where the
    // program opens it; empty when that failed.
    template <typename Change>
    std::string SongWithPanel(const char* name, Change change)
    {
        CTrack* tracks[3] = {SavedTrack(Song(), 2), SavedTrack(Song(), 5), SavedTrack(Song(), 9)};
        CPanelView* view = Open({tracks[0], tracks[1], tracks[2]});
        if (!view)
            return std::string();
        change(*view);
        const bool stored = WriteSongWindowData(Song()) == 1;
        ::DestroyWindow(view->GetFrameWindow());
        char temp[MAX_PATH] = "";
        ::GetTempPathA(MAX_PATH, temp);
        const std::string path = std::string(temp) + name + "-" + std::to_string(::GetCurrentProcessId()) + ".wrk";
        Song()->SetFileType(CSeq::WorkFile);
        CBufDiskFile file;
        const bool saved = stored && file.Open(path.c_str(), CFile::OpenCreate) && Song()->Save(file) == CSeq::Ok;
        file.Close();
        return saved ? path : std::string();
    }
    // The widget of the column with the label in a panel view.
    static CWidget* ColumnWidget(CPanelView& view, int column, const char* label)
    {
        auto* cluster = static_cast<CWCluster*>(view.GetRootCluster()->GetChild(column));
        for (int i = 0; cluster && i < cluster->GetChildCount(); ++i)
            if (std::string(cluster->GetChild(i)->GetLabel()) == label)
                return cluster->GetChild(i);
        return nullptr;
    }
    std::string FrameTitle() const
    {
        char title[512] = "";
        ::GetWindowTextA(m_program.Frame(), title, sizeof title);
        return title;
    }

protected:

    RunningProgram m_program;
    std::vector<Placed> m_widgets;
    SliderTrack m_volume;
    SliderTrack m_volumes[3];
};


TEST_F(PanelProgram, TheNewPanelCommandGivesTheCurrentAndSelectedTracksTheirColumns)
{
    HWND panel = OpenPanelOverTracks259();
    ASSERT_NE(nullptr, panel);
    EXPECT_EQ(1u, m_program.Windows("PV.2").size());
    char caption[128] = "";
    ::GetWindowTextA(::GetParent(panel), caption, sizeof caption);
    EXPECT_NE(std::string(), caption);
    // Opening it sent no controller.
    EXPECT_TRUE(ValuesOf(m_program.Sent(), kFirstChannel, 7).empty());
    EXPECT_FALSE(vlwtest::SaveWindowShot(m_program.Frame(), L"program-panel-tracks-2-5-9").empty());
}

TEST_F(PanelProgram, TheRealPointerAndKeysMoveAKnobAndASliderAndEachMoveIsSent)
{
    if (!XdoAvailable())
        GTEST_SKIP() << "no test drive for xdotool here";
    HWND panel = OpenPanelOverTracks259();
    ASSERT_NE(nullptr, panel);
    const Placed* chorus = PlacedWidget(0, "Chorus");
    ASSERT_NE(nullptr, chorus);
    const POINT c = Centre(chorus->face);

    // Clicks at the knob's angles: left, up, right, down and just left of down.
    const struct
    {
        int dx, dy, value;
    } angles[] = {{-5, 0, 21}, {0, -5, 63}, {5, 0, 105}, {0, 5, 127}, {-1, 5, 0}};
    std::vector<int> expected;
    for (const auto& angle : angles)
    {
        ASSERT_TRUE(kscape_test::Xdo(kscape_test::MoveTo(panel, c.x + angle.dx, c.y + angle.dy) + "click 1"));
        expected.push_back(angle.value);
        EXPECT_TRUE(m_program.WaitFor([&] {
            return ValuesOf(m_program.Sent(), kFirstChannel, 93).size() >= expected.size();
        })) << angle.dx << "," << angle.dy;
    }
    EXPECT_EQ(expected, ValuesOf(m_program.Sent(), kFirstChannel, 93));

    // The clicked knob has the focus: '+' and '-' step it by one, never
    // below its lowest value.
    const struct
    {
        const char* key;
        int sent; // -1: nothing
    } steps[] = {{"plus", 1}, {"plus", 2}, {"minus", 1}, {"minus", 0}, {"minus", -1}, {"plus", 1}};
    for (const auto& step : steps)
    {
        ASSERT_TRUE(kscape_test::Xdo(std::string("key ") + step.key));
        if (step.sent >= 0)
            expected.push_back(step.sent);
    }
    EXPECT_TRUE(m_program.WaitFor([&] { return ValuesOf(m_program.Sent(), kFirstChannel, 93) == expected; }));

    // The volume slider: pressed on its track, then moved up one pixel at a
    // time with the button held; each pixel sends the next value, in order.
    const int x = Centre(m_volume.face).x;
    const int y = SliderPositionOfValue(m_volume, 0, 127, 64);
    ASSERT_TRUE(kscape_test::Xdo(kscape_test::MoveTo(panel, x, y) + "mousedown 1"));
    ASSERT_TRUE(m_program.WaitFor([&] { return !ValuesOf(m_program.Sent(), kFirstChannel, 7).empty(); }));
    for (int step = 1; step <= 5; ++step)
    {
        const size_t before = ValuesOf(m_program.Sent(), kFirstChannel, 7).size();
        ASSERT_TRUE(kscape_test::Xdo(kscape_test::MoveTo(panel, x, y - step)));
        EXPECT_TRUE(m_program.WaitFor(
            [&] { return ValuesOf(m_program.Sent(), kFirstChannel, 7).size() > before; }))
            << "step " << step;
    }
    ASSERT_TRUE(kscape_test::Xdo("mouseup 1"));
    const std::vector<int> volumes = ValuesOf(m_program.Sent(), kFirstChannel, 7);
    ASSERT_EQ(6u, volumes.size());
    for (size_t i = 1; i < volumes.size(); ++i)
        EXPECT_EQ(volumes[i - 1] + 1, volumes[i]) << "message " << i;
    // Only track 2's column sent anything.
    EXPECT_TRUE(ValuesOf(m_program.Sent(), kSecondChannel, 93).empty());
    EXPECT_TRUE(ValuesOf(m_program.Sent(), kSecondChannel, 7).empty());
    EXPECT_FALSE(vlwtest::SaveWindowShot(m_program.Frame(), L"program-panel-moved").empty());
}

TEST_F(PanelProgram, AControllerArrivingAtTheEngineInputMovesItsKnob)
{
    HWND panel = OpenPanelOverTracks259();
    ASSERT_NE(nullptr, panel);
    const Placed* chorus = PlacedWidget(0, "Chorus");
    ASSERT_NE(nullptr, chorus);
    // The faces of the other widgets of all three columns, each time as
    // they stand once the panel has finished drawing.
    auto others = [&] { return SettledFaces(panel, [&](const Placed& w) { return &w != chorus; }); };
    const std::vector<ScreenPicture> othersBefore = others();
    const ScreenPicture before = GrabClientRect(panel, AsRect(chorus->face));
    ASSERT_FALSE(before.pixels.empty());
    // A program change and then the chorus controller on track 2's channel:
    // when the knob has moved, the program change has been handled too, and
    // it moved nothing.
    ASSERT_TRUE(m_program.Inject(0xC0u | kFirstChannel | (5u << 8)));
    ASSERT_TRUE(m_program.Inject(0xB0u | kFirstChannel | (93u << 8) | (100u << 16)));
    EXPECT_TRUE(FaceChanges(panel, chorus->face, before));
    const std::vector<ScreenPicture> othersAfter = others();
    for (size_t i = 0; i < othersAfter.size(); ++i)
        EXPECT_TRUE(othersBefore[i] == othersAfter[i]) << "face " << i;
    EXPECT_FALSE(vlwtest::SaveWindowShot(m_program.Frame(), L"program-panel-input").empty());
}

TEST_F(PanelProgram, CtrlClicksLinkAndUnlinkTwoKnobsThatTheKeysThenStepTogether)
{
    if (!XdoAvailable())
        GTEST_SKIP() << "no test drive for xdotool here";
    HWND panel = OpenPanelOverTracks259();
    ASSERT_NE(nullptr, panel);
    const Placed* pan = PlacedWidget(0, "Pan");
    const Placed* otherPan = PlacedWidget(1, "Pan");
    ASSERT_TRUE(pan && otherPan);
    // A click beside a face only takes the focus; a Ctrl-click on another
    // widget links it to the focus widget's group, a second one unlinks it.
    const std::string onPan = kscape_test::MoveTo(panel, pan->bounds.left + 1, pan->bounds.bottom - 2);
    const std::string onOther = kscape_test::MoveTo(panel, otherPan->bounds.left + 1, otherPan->bounds.bottom - 2);
    ASSERT_TRUE(kscape_test::Xdo(onPan + "click 1"));
    ASSERT_TRUE(kscape_test::Xdo(onOther + "keydown ctrl click 1 keyup ctrl"));
    ASSERT_TRUE(kscape_test::Xdo(onPan + "click 1 key plus"));
    EXPECT_TRUE(m_program.WaitFor([&] {
        return ValuesOf(m_program.Sent(), kFirstChannel, 10) == std::vector<int>{65} &&
               ValuesOf(m_program.Sent(), kSecondChannel, 10) == std::vector<int>{65};
    }));
    ASSERT_TRUE(kscape_test::Xdo(onOther + "keydown ctrl click 1 keyup ctrl"));
    ASSERT_TRUE(kscape_test::Xdo(onPan + "click 1 key plus"));
    EXPECT_TRUE(m_program.WaitFor(
        [&] { return ValuesOf(m_program.Sent(), kFirstChannel, 10) == std::vector<int>{65, 66}; }));
    EXPECT_EQ(std::vector<int>{65}, ValuesOf(m_program.Sent(), kSecondChannel, 10));
    EXPECT_FALSE(vlwtest::SaveWindowShot(m_program.Frame(), L"program-panel-unlinked").empty());
}

TEST_F(PanelProgram, ThePanelFollowsTheSongsPanChangesWhilePlaying)
{
    HWND panel = OpenPanelOverTracks259();
    ASSERT_NE(nullptr, panel);
    const Placed* pan = PlacedWidget(1, "Pan");
    ASSERT_NE(nullptr, pan);
    const ScreenPicture before = GrabClientRect(panel, AsRect(pan->face));
    ASSERT_FALSE(before.pixels.empty());
    ::PostMessageA(m_program.Frame(), WM_COMMAND, CMD_PLAY, 0);
    // The song plays its pan changes, and the panel's knob turns with them.
    EXPECT_TRUE(m_program.WaitFor([&] { return !ValuesOf(m_program.Sent(), kSecondChannel, 10).empty(); }));
    EXPECT_TRUE(FaceChanges(panel, pan->face, before));
    EXPECT_FALSE(vlwtest::SaveWindowShot(m_program.Frame(), L"program-panel-playing").empty());
}

TEST_F(PanelProgram, TheAudioColumnsWidgetsChangeTheAudioTrackUnderThePointer)
{
    if (!XdoAvailable())
        GTEST_SKIP() << "no test drive for xdotool here";
    HWND panel = OpenPanelOverTracks259();
    ASSERT_NE(nullptr, panel);
    const Placed* mute = PlacedWidget(2, "Mute");
    const Placed* arm = PlacedWidget(2, "Arm");
    const Placed* pan = PlacedWidget(2, "Pan");
    const Placed* volume = PlacedWidget(2, "Volume");
    ASSERT_TRUE(mute && arm && pan && volume);
    EXPECT_EQ(nullptr, PlacedWidget(2, "Reverb"));
    EXPECT_EQ(nullptr, PlacedWidget(2, "Chorus"));
    const std::vector<std::string> sentBefore = m_program.Sent();

    // Mute pressed; the pan knob clicked left of its centre (21);
    // the volume slider pressed on its track and moved up three pixels
    // one at a time with the button held (three values up).
    const ScreenPicture muteOff = GrabClientRect(panel, AsRect(mute->face));
    const ScreenPicture panBefore = GrabClientRect(panel, AsRect(pan->face));
    const ScreenPicture volumeBefore = GrabClientRect(panel, AsRect(volume->face));
    ASSERT_TRUE(kscape_test::Xdo(kscape_test::MoveTo(panel, Centre(mute->face).x, Centre(mute->face).y) + "click 1"));
    EXPECT_TRUE(FaceChanges(panel, mute->face, muteOff));
    const POINT c = Centre(pan->face);
    ASSERT_TRUE(kscape_test::Xdo(kscape_test::MoveTo(panel, c.x - 5, c.y) + "click 1"));
    EXPECT_TRUE(FaceChanges(panel, pan->face, panBefore));
    const SliderTrack& fader = m_volumes[2];
    const int x = Centre(fader.face).x;
    const int y = SliderPositionOfValue(fader, 0, 127, 64);
    const int pressed = SliderValueOfCoordinate(fader, 0, 127, y);
    ASSERT_TRUE(kscape_test::Xdo(kscape_test::MoveTo(panel, x, y) + "mousedown 1"));
    for (int step = 1; step <= 3; ++step)
        ASSERT_TRUE(kscape_test::Xdo(kscape_test::MoveTo(panel, x, y - step)));
    ASSERT_TRUE(kscape_test::Xdo("mouseup 1"));
    EXPECT_TRUE(FaceChanges(panel, volume->face, volumeBefore));
    EXPECT_FALSE(vlwtest::SaveWindowShot(m_program.Frame(), L"program-panel-audio-column").empty());

    // Snapshot writes the faders at the song's start into the audio track's
    // own volume and pan; the saved song holds them and the mute.
    HWND snapshot = ::GetDlgItem(::GetParent(panel), kPanelSnapshotButton);
    ASSERT_NE(nullptr, snapshot);
    RECT box = {};
    ::GetClientRect(snapshot, &box);
    ASSERT_TRUE(kscape_test::Xdo(kscape_test::MoveTo(snapshot, box.right / 2, box.bottom / 2) + "click 1"));
    CSeq* saved = SavedByTheProgram();
    ASSERT_NE(nullptr, saved);
    CTrack* audio = SavedTrack(saved, 9);
    ASSERT_NE(nullptr, audio);
    EXPECT_EQ(1, audio->GetIsMute());
    EXPECT_EQ(21, audio->GetPan());
    EXPECT_EQ(pressed + 3, audio->GetVolume());
    EXPECT_EQ(CSeq::ClockInternal, saved->GetClockSource());
    CSeq::Destroy(saved);
    // The audio track's moves reach the audio outputs, never a MIDI port.
    EXPECT_EQ(sentBefore, m_program.Sent());

    // Mute released: the saved song has the track unmuted.
    const ScreenPicture muteOn = GrabClientRect(panel, AsRect(mute->face));
    ASSERT_TRUE(kscape_test::Xdo(kscape_test::MoveTo(panel, Centre(mute->face).x, Centre(mute->face).y) + "click 1"));
    EXPECT_TRUE(FaceChanges(panel, mute->face, muteOn));
    saved = SavedByTheProgram();
    ASSERT_NE(nullptr, saved);
    audio = SavedTrack(saved, 9);
    ASSERT_NE(nullptr, audio);
    EXPECT_EQ(0, audio->GetIsMute());
    CSeq::Destroy(saved);

    // Arm pressed: an audio input of the sound-card driver is routed to the
    // track, the button shows it armed, and the song follows the audio
    // clock from then on (the saved song says so).
    const ScreenPicture armOff = GrabClientRect(panel, AsRect(arm->face));
    const std::string onArm = kscape_test::MoveTo(panel, Centre(arm->face).x, Centre(arm->face).y);
    ASSERT_TRUE(kscape_test::Xdo(onArm + "click 1"));
    EXPECT_TRUE(FaceChanges(panel, arm->face, armOff));
    EXPECT_FALSE(vlwtest::SaveWindowShot(m_program.Frame(), L"program-panel-audio-armed").empty());
    saved = SavedByTheProgram();
    ASSERT_NE(nullptr, saved);
    EXPECT_EQ(CSeq::ClockAudio, saved->GetClockSource());
    CSeq::Destroy(saved);
    // Pressed again, it takes the input away: the button shows the track
    // unarmed as before.
    ASSERT_TRUE(kscape_test::Xdo(onArm + "click 1"));
    EXPECT_TRUE(m_program.WaitFor([&] { return GrabClientRect(panel, AsRect(arm->face)) == armOff; }));
    EXPECT_EQ(sentBefore, m_program.Sent());
}

// The track view, which cannot be closed, always offers its current track:
// over a song without tracks the new panel has that one column.
TEST_F(PanelProgram, OverASongWithoutTracksThePanelHasTheCurrentTracksColumnAlone)
{
    CSeq* empty = CSeq::Create();
    ASSERT_NE(nullptr, empty);
    ASSERT_TRUE(m_program.Start(SaveProgramSong(empty, "nxpanel-empty")));
    ::PostMessageA(m_program.Frame(), WM_COMMAND, CMD_VIEW_PANEL, 0);
    HWND panel = nullptr;
    ASSERT_TRUE(m_program.WaitFor([&] { return (panel = m_program.Window("PV.2")) != nullptr; }));
    EXPECT_EQ(1u, m_program.Windows("PV.2").size());
    EXPECT_TRUE(m_program.Dialogs().empty());
    // Where a second column's Mute button would be, the panel shows
    // nothing but its background.
    const Placed* mute = PlacedWidget(0, "Mute");
    ASSERT_NE(nullptr, mute);
    const int column = mute->bounds.right - mute->bounds.left + 7;
    RECT client = {};
    ASSERT_TRUE(::GetClientRect(panel, &client));
    const RECT second = {mute->face.left + column, mute->face.top,
                         std::min<LONG>(mute->face.right + column, client.right), mute->face.bottom};
    ASSERT_LT(second.left, second.right) << "the panel is narrower than two columns";
    const ScreenPicture shown = GrabClientRect(panel, second);
    ASSERT_FALSE(shown.pixels.empty());
    for (COLORREF pixel : shown.pixels)
        ASSERT_EQ(shown.pixels.front(), pixel);
    EXPECT_FALSE(vlwtest::SaveWindowShot(m_program.Frame(), L"program-panel-empty-song").empty());

    // The caption holds the whole title in the caption font between its
    // icon and its three buttons, each a caption button wide, with the gap
    // before the close button and the text's margin (two pixels each).
    HWND frame = ::GetParent(panel);
    char title[128] = "";
    ::GetWindowTextA(frame, title, sizeof title);
    EXPECT_STREQ("Panel", title);
    NONCLIENTMETRICSA metrics = {};
    metrics.cbSize = sizeof metrics;
    ASSERT_TRUE(::SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0));
    HFONT font = ::CreateFontIndirectA(&metrics.lfCaptionFont);
    HDC dc = ::GetDC(nullptr);
    HGDIOBJ old = ::SelectObject(dc, font);
    SIZE text = {};
    ::GetTextExtentPoint32A(dc, title, static_cast<int>(std::strlen(title)), &text);
    ::SelectObject(dc, old);
    ::ReleaseDC(nullptr, dc);
    ::DeleteObject(font);
    RECT frameClient = {};
    ::GetClientRect(frame, &frameClient);
    const int room = frameClient.right - 4 * metrics.iCaptionWidth - 4;
    EXPECT_LE(text.cx, room) << "the caption of a frame " << frameClient.right << " pixels wide inside cuts \""
                             << title << "\"";
}

TEST_F(PanelProgram, TheFadersAreSizedByTheScreensHeight)
{
    HWND panel = OpenPanelOverTracks259();
    ASSERT_NE(nullptr, panel);
    const Placed* knob = PlacedWidget(0, "Pan");
    const Placed* volume = PlacedWidget(0, "Volume");
    ASSERT_TRUE(knob && volume);
    // A knob is one unit high; the fader is three units on a screen of 700
    // pixels or more, two below that and five thirds below 500.
    const int unit = knob->bounds.bottom - knob->bounds.top;
    const int screen = ::GetSystemMetrics(SM_CYSCREEN);
    const int fader = volume->bounds.bottom - volume->bounds.top;
    EXPECT_EQ(screen >= 700 ? unit * 3 : screen >= 500 ? unit * 2 : unit * 5 / 3, fader) << screen;

    // The program draws the fader so: the slider's dark track ends where a
    // fader of that height ends it, not where the other heights would.
    const SliderTrack& slider = m_volumes[0];
    const int x = Centre(slider.face).x;
    const ScreenPicture column = GrabClientRect(panel, {x, 0, x + 1, slider.face.bottom + 1});
    ASSERT_EQ(slider.face.bottom + 1, column.height);
    int end = -1;
    for (int y = 0; y < column.height; ++y)
        if ((column.pixels[y] & 0xFFFFFF) == 0)
            end = y;
    EXPECT_NEAR(slider.track.bottom, end, 1) << screen;
    for (const int other : {unit * 3, unit * 2, unit * 5 / 3})
    {
        if (other != fader)
        {
            EXPECT_GT(std::abs(slider.track.bottom + other - fader - end), 1) << other;
        }
    }
    // The new panel's window fits its columns: no scroll bar covers them.
    EXPECT_EQ(0, ::GetWindowLongA(panel, GWL_STYLE) & (WS_HSCROLL | WS_VSCROLL));
    EXPECT_FALSE(vlwtest::SaveWindowShot(m_program.Frame(), L"program-panel-fader-height").empty());
}


// The text as a script's string: backslashes doubled.
std::string ScriptString(const std::string& text)
{
    std::string quoted = "\"";
    for (char c : text)
        quoted += c == '\\' ? std::string("\\\\") : std::string(1, c);
    return quoted + "\"";
}

// Sends a script to the program's DDE service through a DDE instance of the
// calling thread (an instance serves only the thread that made it).
HDDEDATA CALLBACK IgnoreDdeTransactions(UINT, UINT, HCONV, HSZ, HSZ, HDDEDATA, ULONG_PTR, ULONG_PTR)
{
    return nullptr;
}

bool ExecuteOnOwnThread(const std::string& script)
{
    DWORD instance = 0;
    if (::DdeInitializeA(&instance, IgnoreDdeTransactions, APPCLASS_STANDARD | APPCMD_CLIENTONLY, 0) !=
        DMLERR_NO_ERROR)
        return false;
    HSZ service = ::DdeCreateStringHandleA(instance, "DERIDOD", CP_WINANSI);
    HSZ topic = ::DdeCreateStringHandleA(instance, "System", CP_WINANSI);
    HCONV conversation = ::DdeConnect(instance, service, topic, nullptr);
    ::DdeFreeStringHandle(instance, topic);
    ::DdeFreeStringHandle(instance, service);
    HDDEDATA done = nullptr;
    if (conversation)
    {
        DWORD result = 0;
        done = ::DdeClientTransaction(reinterpret_cast<LPBYTE>(const_cast<char*>(script.c_str())),
                                      static_cast<DWORD>(script.size() + 1), conversation, nullptr, 0, XTYP_EXECUTE,
                                      20000, &result);
        ::DdeDisconnect(conversation);
    }
    ::DdeUninitialize(instance);
    return done != nullptr;
}

// A panel's Mute button of track 2's column whose script opens or starts a
// song (FileOpen of another song, else FileNew of the NORMAL template)
// closes the panel while its own press is still running: the program lives
// on with the new song in its frame and no panel.
void PressAPanelButtonThatReplacesTheSong(PanelProgram& test, bool opensAFile)
{
    CSeq* next = CSeq::Create();
    ASSERT_NE(nullptr, next);
    ASSERT_NE(nullptr, CTrack::Create(next, 0));
    const std::string nextPath = SaveProgramSong(next, "nxpanel-next");
    ASSERT_FALSE(nextPath.empty());
    std::string script = "(FileNew \"NORMAL\")";
    if (opensAFile)
    {
        script = "(FileOpen " + ScriptString(nextPath) + ")";
    }
    const std::string songPath = test.SongWithPanel("nxpanel-closing", [&](CPanelView& view) {
        CWidget* mute = PanelProgram::ColumnWidget(view, 0, "Mute");
        if (mute)
            mute->mainAction.Compile(ActionScript, nullptr, script.c_str(), nullptr, 0, 0);
    });
    ASSERT_FALSE(songPath.empty());
    RunningProgram& program = test.Program();
    ASSERT_TRUE(program.Start(songPath));
    HWND panel = nullptr;
    ASSERT_TRUE(program.WaitFor([&] { return (panel = program.Window("PV.2")) != nullptr; }));
    ASSERT_NE(std::string::npos, test.FrameTitle().find("nxpanel-closing")) << test.FrameTitle();
    const PanelProgram::Placed* mute = test.PlacedWidget(0, "Mute");
    ASSERT_NE(nullptr, mute);
    const POINT at = PanelProgram::Centre(mute->face);
    ::PostMessageA(panel, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
    ::PostMessageA(panel, WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));

    const bool replaced = program.AnswerUntil([&] {
        return test.FrameTitle().find("nxpanel-closing") == std::string::npos && !program.Window("PV.2");
    });
    ::DeleteFileA(nextPath.c_str());
    ASSERT_TRUE(replaced) << test.FrameTitle();
    // The frame names the opened song, or the new song from the template.
    EXPECT_NE(std::string::npos, test.FrameTitle().find(opensAFile ? "nxpanel-next" : "(Untitled)"))
        << test.FrameTitle();
    EXPECT_TRUE(program.Execute("(TrackSelect 1 0)")) << "the program no longer answers";
}

TEST_F(PanelProgram, APanelButtonWhoseScriptOpensASongLeavesTheProgramOnThatSong)
{
    PressAPanelButtonThatReplacesTheSong(*this, true);
}

TEST_F(PanelProgram, APanelButtonWhoseScriptStartsANewSongLeavesTheProgramOnTheNewSong)
{
    PressAPanelButtonThatReplacesTheSong(*this, false);
}

TEST_F(PanelProgram, APanelTextThatDoesNotCompileIsReportedInABoxWhenItsSongOpens)
{
    const std::string badPath = SongWithPanel("nxpanel-badtext", [&](CPanelView& view) {
        if (CWidget* pan = ColumnWidget(view, 0, "Pan"))
            pan->SetValueFormula("Track3Pan @ 2");
    });
    ASSERT_FALSE(badPath.empty());
    CSeq* plain = CSeq::Create();
    ASSERT_NE(nullptr, plain);
    ASSERT_TRUE(m_program.Start(SaveProgramSong(plain, "nxpanel-plain")));
    ASSERT_TRUE(m_program.AnswerUntil([&] { return m_program.Execute("(TrackSelect 1 0)"); }));

    // The open runs the box modally inside the script: it is sent from a
    // thread of its own while this one reads the box.
    std::thread open([&] { ExecuteOnOwnThread("(FileOpen " + ScriptString(badPath) + ")"); });
    std::string caption;
    std::string text;
    const bool seen = m_program.WaitFor([&] {
        for (HWND box : m_program.Dialogs())
        {
            char buffer[512] = "";
            ::GetWindowTextA(box, buffer, sizeof buffer);
            caption = buffer;
            buffer[0] = '\0';
            ::GetDlgItemTextA(box, 0xFFFF, buffer, sizeof buffer);
            text = buffer;
            if (!text.empty())
            {
                ::PostMessageA(box, WM_COMMAND, IDOK, 0);
                return true;
            }
        }
        return false;
    });
    open.join();
    ::DeleteFileA(badPath.c_str());
    ASSERT_TRUE(seen) << "no box told of the failed text";
    EXPECT_EQ("Error", caption);
    EXPECT_EQ("Illegal character in expression!", text);
    // The panel opens all the same.
    EXPECT_TRUE(m_program.AnswerUntil([&] { return m_program.Window("PV.2") != nullptr; }));
}

// Saving and reopening a panel in each work-file type. The program shows
// what it read: the panel before the save and after the reopen, read from
// the screen, must be the same picture.

// The save dialog's work-file types, each with its extension.
struct WorkFileType
{
    int type;
    const char* name;
    const char* extension;
};
const WorkFileType kWorkFileTypes[] = {
    {SaveNormal, "normal", ".wrk"},
    {SaveOldFormat, "older", ".wrk"},
    {SaveTemplate, "template", ".tpl"},
    {SaveBundle, "bundle", ".bun"},
};

// What the file holds: a work file's version as the song reader names it,
// 100 for a bundle (a RIFF file of form "WAVE"), -1 for anything else.
int SavedWorkFileType(const std::string& path)
{
    char head[12] = {};
    HANDLE file = ::CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return -1;
    DWORD got = 0;
    ::ReadFile(file, head, sizeof head, &got, nullptr);
    ::CloseHandle(file);
    if (got == sizeof head && std::memcmp(head, "RIFF", 4) == 0 && std::memcmp(head + 8, "WAVE", 4) == 0)
        return 100;
    CSeq* song = CSeq::Create();
    CBufDiskFile read;
    int type = -1;
    if (song && read.Open(path.c_str(), CFile::OpenRead) && song->Load(read, path.c_str()) == CSeq::Ok)
        type = song->GetFileType();
    read.Close();
    if (song)
        CSeq::Destroy(song);
    return type;
}

class PanelSavedProgram : public PanelProgram
{
protected:
    void TearDown() override
    {
        PanelProgram::TearDown();
        for (const std::string& path : m_saved)
            ::DeleteFileA(path.c_str());
    }

    // File > Save As through the program's dialog: the type chosen in its
    // list, then the path typed into its name field. Whether the program
    // wrote the file and is done with it, no box shown.
    bool SaveAsThroughDialog(const WorkFileType& type, const std::string& path)
    {
        m_saved.push_back(path);
        HWND dialog = m_program.FileDialogOf(CMD_FILE_SAVEAS);
        if (!dialog)
            return false;
        HWND types = ::GetDlgItem(dialog, cmb1);
        ::SendMessageA(types, CB_SETCURSEL, static_cast<WPARAM>(type.type - 1), 0);
        ::SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(cmb1, CBN_SELCHANGE), reinterpret_cast<LPARAM>(types));
        ::SendMessageA(FileDialogNameField(dialog), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(path.c_str()));
        ::PostMessageA(dialog, WM_COMMAND, IDOK, 0);
        if (!m_program.WaitFor([&] { return !::IsWindow(dialog); }))
            return false;
        // The frame answers once the command that writes the file is over.
        DWORD_PTR answer = 0;
        return ::SendMessageTimeoutA(m_program.Frame(), WM_NULL, 0, 0, SMTO_NORMAL, 60000, &answer) != 0 &&
               ::GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES && m_program.Dialogs().empty();
    }

    // File > Open of the path by a script, run from a thread of its own
    // while this one answers the program's boxes (No where a box offers it:
    // the song just saved is not saved again); the new panel window once
    // it has finished drawing, with its picture, or null.
    HWND ReopenedPanel(const std::string& path, HWND old, ScreenPicture& shown)
    {
        std::atomic<bool> done(false);
        std::thread open([&] {
            ExecuteOnOwnThread("(FileOpen " + ScriptString(path) + ")");
            done = true;
        });
        HWND panel = nullptr;
        m_program.WaitFor([&] {
            for (HWND box : m_program.Dialogs())
                ::PostMessageA(box, WM_COMMAND, ::GetDlgItem(box, IDNO) ? IDNO : IDOK, 0);
            panel = m_program.Window("PV.2");
            return done && !::IsWindow(old) && panel != nullptr;
        });
        open.join();
        if (!panel || ::IsWindow(old) || !m_program.Settle(panel, shown))
            return nullptr;
        return panel;
    }

    // Saves the song of the panel in each work-file type and opens what was
    // saved: each time the panel the program opens shows what it showed
    // before, and passes the check.
    template <typename Check>
    void ExpectEachTypeReopensAlike(HWND panel, const ScreenPicture& before, const std::wstring& shot, Check check)
    {
        for (const WorkFileType& type : kWorkFileTypes)
        {
            SCOPED_TRACE(type.name);
            char temp[MAX_PATH] = "";
            ::GetTempPathA(MAX_PATH, temp);
            const std::string path = std::string(temp) + "nxpanel-kept-" + type.name + "-" +
                                     std::to_string(::GetCurrentProcessId()) + type.extension;
            ASSERT_TRUE(SaveAsThroughDialog(type, path));
            EXPECT_EQ(type.type == SaveOldFormat ? CSeq::WorkFileV2 : type.type == SaveBundle ? 100 : CSeq::WorkFile,
                      SavedWorkFileType(path));
            ScreenPicture after;
            panel = ReopenedPanel(path, panel, after);
            ASSERT_NE(nullptr, panel) << "no panel opened with the saved file";
            const bool alike = after == before;
            EXPECT_TRUE(alike) << "the reopened panel draws otherwise";
            if (!alike)
                vlwtest::SaveWindowShot(m_program.Frame(),
                                        shot + L"-" + std::wstring(type.name, type.name + std::strlen(type.name)));
            check(after);
        }
    }

    std::vector<std::string> m_saved;
};

TEST_F(PanelSavedProgram, AnAutomaticPanelReopensFromEachWorkFileTypeWithItsCaptionsAndValues)
{
    HWND panel = OpenPanelOverTracks259();
    ASSERT_NE(nullptr, panel);
    // The chorus knob of track 2's column turned by a controller played
    // into the engine's input: its value number reads 100.
    const Placed* chorus = PlacedWidget(0, "Chorus");
    ASSERT_NE(nullptr, chorus);
    const ScreenPicture unturned = GrabClientRect(panel, AsRect(chorus->bounds));
    ASSERT_TRUE(m_program.Inject(0xB0u | kFirstChannel | (93u << 8) | (100u << 16)));
    ASSERT_TRUE(FaceChanges(panel, chorus->bounds, unturned));
    ScreenPicture before;
    ASSERT_TRUE(m_program.Settle(panel, before));
    EXPECT_FALSE(vlwtest::SaveWindowShot(m_program.Frame(), L"program-panel-kept-automatic").empty());
    ExpectEachTypeReopensAlike(panel, before, L"program-panel-kept-automatic", [](const ScreenPicture&) {});
}

TEST_F(PanelSavedProgram, WidgetsOfEveryKindLabelledByTheirUserReopenFromEachWorkFileTypeWithLabelsAndValues)
{
    using namespace userlabelled;
    // The song's panel holds the user's widgets in a window that fits them.
    const std::string songPath = SongWithPanel("nxpanel-labelled", [](CPanelView& view) {
        view.ClearPanel();
        AddWidgets(view);
        view.LoadViewData();
    });
    ASSERT_FALSE(songPath.empty());
    ASSERT_TRUE(m_program.Start(songPath));
    HWND panel = nullptr;
    ASSERT_TRUE(m_program.WaitFor([&] { return (panel = m_program.Window("PV.2")) != nullptr; }));
    if (XdoAvailable())
        kscape_test::Xdo("mousemove 1000 740");
    ScreenPicture before;
    ASSERT_TRUE(m_program.Settle(panel, before));
    EXPECT_FALSE(vlwtest::SaveWindowShot(m_program.Frame(), L"program-panel-kept-labelled").empty());
    // Each widget shows its label and, where its kind draws one, its value.
    auto inked = [](const ScreenPicture& shown) { ExpectInked(shown.pixels, shown.width, shown.height); };
    inked(before);
    ExpectEachTypeReopensAlike(panel, before, L"program-panel-kept-labelled", inked);
}

} // namespace

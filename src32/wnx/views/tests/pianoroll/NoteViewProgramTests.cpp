// The piano roll in the running NORVBRIX.EXE: a dense song shown at three
// time zooms and in drum mode, changed with the real pointer, and notes
// played into the engine's input while the program records, drawn as they
// arrive and kept in the song the program saves. The program is another
// process: what its panes show is read back from the screen and saved as
// pictures.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "seqeng/model/events/Event.h"
#include "seqeng/model/song/Seq.h"
#include "seqeng/model/streams/Stream.h"
#include "seqeng/model/tracks/Track.h"
#include "src32/kscape/tests/XdoInput.h"
#include "src32/wnx/shell/ShellIds.h"
#include "src32/wnx/shell/tests/RunningProgram.h"
#include "src32/wnx/views/pianoroll/NoteNameListIds.h"
#include "src32/wnx/views/pianoroll/NoteView.h"
#include "tests/support/shots/WindowShot.h"

namespace {

// A song whose first track holds chords on every sixteenth of eight bars
// (three notes each, lengths and velocities varying), or no notes at all.
std::string NoteSong(bool dense)
{
    CSeq* song = CSeq::Create();
    if (!song)
        return std::string();
    CTrack* track = CTrack::Create(song, 0);
    CStream* stream = track ? CStream::Create(track, 1, CStream::RecordInTrack) : nullptr;
    if (!stream)
    {
        CSeq::Destroy(song);
        return std::string();
    }
    track->SetPort(0);
    const int sixteenth = song->GetPPQ() / 4;
    for (int step = 0; dense && step < 8 * 16; ++step)
        for (int interval : {0, 4, 7})
        {
            CEvent note(CEvent::Note);
            note.SetTime(static_cast<long>(step) * sixteenth);
            note.SetKey(48 + (step * 5) % 24 + interval);
            note.SetVel(40 + (step * 7) % 87);
            note.SetDur(static_cast<uint16_t>(sixteenth * (1 + step % 4)));
            stream->InsertAt(stream->GetLength(), note);
        }
    return SaveProgramSong(song, dense ? "nxnotes-dense" : "nxnotes-empty");
}

// The runs of neighbouring rows in which more pixels differ from the other
// picture than in the row that differs least: a moving Now line changes
// every row alike, the notes of a key drawn meanwhile their band of rows.
int BandsWithMoreChanges(const ScreenPicture& a, const ScreenPicture& b)
{
    if (a.width != b.width || a.height != b.height || a.pixels.empty())
        return 0;
    std::vector<int> changed(static_cast<size_t>(a.height), 0);
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x)
            changed[y] += a.pixels[static_cast<size_t>(y) * a.width + x] != b.pixels[static_cast<size_t>(y) * a.width + x];
    const int least = *std::min_element(changed.begin(), changed.end());
    int bands = 0;
    for (int y = 0; y < a.height; ++y)
        if (changed[y] >= least + 3 && (y == 0 || changed[y - 1] < least + 3))
            ++bands;
    return bands;
}

class NoteViewProgram : public testing::Test
{
protected:
    void TearDown() override { m_program.End(); }

    // Starts the program on the song and opens a piano roll on the track
    // view's current track (the first); its note pane, or null.
    HWND OpenPianoRoll(bool dense)
    {
        if (!m_program.Start(NoteSong(dense)))
            return nullptr;
        ::PostMessageA(m_program.Frame(), WM_COMMAND, CMD_VIEW_PIANO_ROLL, 0);
        HWND notes = nullptr;
        m_program.WaitFor([&] { return (notes = m_program.Window("NV.2")) != nullptr; });
        if (!notes)
            return nullptr;
        m_view = m_program.Window("NV.1");
        ::SetForegroundWindow(m_program.Frame());
        ::SendMessageA(::GetParent(m_view), WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(m_view), 0);
        // The pointer rests away from the view, so that no tool tip shows
        // over it, and the pane is drawn whole before the test looks.
        if (XdoAvailable())
            kscape_test::Xdo("mousemove 1000 740");
        ScreenPicture shown;
        m_program.Settle(notes, shown);
        return notes;
    }

    // Clicks the view's button with the real pointer and waits until the
    // note pane shows something else than the picture before.
    bool ClickAndRedraw(int button, HWND notes, const ScreenPicture& before)
    {
        HWND control = ::GetDlgItem(m_view, button);
        RECT r = {};
        if (!control || !::GetClientRect(control, &r))
            return false;
        return kscape_test::Xdo(kscape_test::MoveTo(control, r.right / 2, r.bottom / 2) + "click 1 mousemove 1000 740") &&
               m_program.WaitFor([&] { return GrabClient(notes) != before; });
    }

    RunningProgram m_program;
    HWND m_view = nullptr;
};

TEST_F(NoteViewProgram, ADenseSongAtThreeTimeZoomsAndInDrumMode)
{
    if (!XdoAvailable())
        GTEST_SKIP() << "no test drive for xdotool here";
    HWND notes = OpenPianoRoll(true);
    ASSERT_NE(nullptr, notes);
    ScreenPicture shown = GrabClient(notes);
    ASSERT_FALSE(shown.pixels.empty());
    EXPECT_FALSE(vlwtest::SaveWindowShot(m_program.Frame(), L"program-pianoroll-zoom-default").empty());

    // Two steps in, then four out: each step redraws the notes.
    const struct
    {
        int button, clicks;
        const wchar_t* shot;
    } zooms[] = {{NvZoomInTime, 2, L"program-pianoroll-zoom-in"}, {NvZoomOutTime, 4, L"program-pianoroll-zoom-out"}};
    std::vector<ScreenPicture> pictures = {shown};
    for (const auto& zoom : zooms)
    {
        for (int click = 0; click < zoom.clicks; ++click)
        {
            ASSERT_TRUE(ClickAndRedraw(zoom.button, notes, shown)) << zoom.button << " click " << click;
            m_program.Settle(notes, shown);
        }
        EXPECT_FALSE(vlwtest::SaveWindowShot(m_program.Frame(), zoom.shot).empty());
        pictures.push_back(shown);
    }
    EXPECT_NE(pictures[0], pictures[1]);
    EXPECT_NE(pictures[1], pictures[2]);
    EXPECT_NE(pictures[0], pictures[2]);

    // A right click on the keyboard opens Note Names and Drum Mode; the
    // view's own choice with drum mode on draws the notes as drum hits.
    HWND keys = m_program.Window("NV.4");
    ASSERT_NE(nullptr, keys);
    RECT k = {};
    ::GetClientRect(keys, &k);
    ASSERT_TRUE(kscape_test::Xdo(kscape_test::MoveTo(keys, k.right / 2, k.bottom / 2) + "click 3 mousemove 1000 740"));
    HWND dialog = nullptr;
    ASSERT_TRUE(m_program.WaitFor([&] {
        const std::vector<HWND> dialogs = m_program.Dialogs();
        dialog = dialogs.empty() ? nullptr : dialogs.front();
        return dialog && ::GetDlgItem(dialog, IDC_NOTENAMES_DRUM);
    }));
    ::SendMessageA(::GetDlgItem(dialog, IDC_NOTENAMES_THESE), BM_CLICK, 0, 0);
    ::SendMessageA(::GetDlgItem(dialog, IDC_NOTENAMES_DRUM), BM_CLICK, 0, 0);
    EXPECT_EQ(BST_CHECKED, ::SendMessageA(::GetDlgItem(dialog, IDC_NOTENAMES_DRUM), BM_GETCHECK, 0, 0));
    ::PostMessageA(dialog, WM_COMMAND, IDOK, 0);
    EXPECT_TRUE(m_program.WaitFor([&] { return m_program.Dialogs().empty(); }));
    EXPECT_TRUE(m_program.Settle(notes, shown, &pictures[2])) << "the notes are not drawn otherwise in drum mode";
    EXPECT_FALSE(vlwtest::SaveWindowShot(m_program.Frame(), L"program-pianoroll-drum").empty());
}

TEST_F(NoteViewProgram, NotesPlayedIntoTheInputWhileRecordingAreDrawnAsTheyArriveAndKept)
{
    HWND notes = OpenPianoRoll(false);
    ASSERT_NE(nullptr, notes);
    const ScreenPicture before = GrabClient(notes);
    ASSERT_FALSE(before.pixels.empty());
    ASSERT_TRUE(m_program.OpenInput()) << "the loopback input port cannot be opened";

    ::PostMessageA(m_program.Frame(), WM_COMMAND, CMD_RECORD, 0);
    // A chord held while the program records: the notes show in the pane
    // while the recording goes on, each key in a band of rows of its own.
    int round = 0;
    ASSERT_TRUE(m_program.WaitFor([&] {
        // Until the engine records, what arrives is not kept: the chord is
        // played again until all of it shows (recording may start inside a
        // chord, after its first notes).
        if (round++ % 40 == 0)
            for (DWORD key : {60u, 64u, 67u})
            {
                m_program.Inject(0x80u | (key << 8));
                m_program.Inject(0x90u | (key << 8) | (100u << 16));
            }
        return BandsWithMoreChanges(before, GrabClient(notes)) >= 3;
    }));
    EXPECT_FALSE(vlwtest::SaveWindowShot(m_program.Frame(), L"program-pianoroll-recording").empty());
    for (DWORD key : {60u, 64u, 67u})
        m_program.Inject(0x80u | (key << 8));

    // Stopped and saved by the program, the song holds the chord in its
    // first track.
    ::PostMessageA(m_program.Frame(), WM_COMMAND, CMD_PLAY, 0);
    ASSERT_TRUE(m_program.AnswerUntil([&] { return m_program.Execute("(TrackSelect 0 0)"); }));
    ASSERT_TRUE(m_program.SaveSong());
    m_program.End();
    CSeq* song = m_program.ReadSong();
    ASSERT_NE(nullptr, song);
    std::vector<int> keys;
    CTrack* first = nullptr;
    if (song->GetTracks()->Lookup(0, &first))
    {
        CStreamPtrArray* streams = first->GetStreams();
        for (int s = 0; s < streams->GetCount(); ++s)
            for (int i = 0; i < streams->GetAt(s)->GetLength(); ++i)
            {
                const CEvent event = streams->GetAt(s)->GetAt(i);
                if (event.GetType() == CEvent::Note)
                    keys.push_back(event.GetKey());
            }
    }
    CSeq::Destroy(song);
    std::sort(keys.begin(), keys.end());
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
    EXPECT_EQ((std::vector<int>{60, 64, 67}), keys);
}

} // namespace

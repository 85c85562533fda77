// The control bar of the running program stays on the screen while a
// person works: after every kind of view is opened in turn, after another
// song is opened through File > Open, and after a window is closed, the
// screen still shows the bar's buttons and its Now read-out where the bar's
// window is. The screen itself is read (pixels), since the bar's window can
// be visible and first in the window order while the desktop no longer
// draws it.
#include <gtest/gtest.h>

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#include <dlgs.h>

#include <string>
#include <vector>

#include "seqeng/model/events/Event.h"
#include "seqeng/model/song/Seq.h"
#include "seqeng/model/streams/Stream.h"
#include "seqeng/model/tracks/Track.h"
#include "src32/wnx/shell/ShellIds.h"
#include "src32/wnx/shell/controlbar/ControlBarLayout.h"
#include "src32/wnx/shell/file/FileDialogs.h"
#include "src32/wnx/shell/tests/ProgramWindows.h"
#include "src32/wnx/shell/tests/RunningProgram.h"

namespace {

// A song of one track of a few notes, saved for the program.
std::string BarTestSong(const char* name)
{
    CSeq* song = CSeq::Create();
    if (!song)
        return std::string();
    CTrack* track = CTrack::Create(song, 1);
    CStream* stream = track ? CStream::Create(track, 4, CStream::RecordInTrack) : nullptr;
    if (!stream)
    {
        CSeq::Destroy(song);
        return std::string();
    }
    track->SetName("Tune");
    for (int i = 0; i < 8; ++i)
    {
        CEvent note(CEvent::Note);
        note.SetTime(static_cast<long>(i) * song->GetPPQ());
        note.SetKey(60 + i);
        note.SetVel(100);
        note.SetDur(static_cast<uint16_t>(song->GetPPQ() / 2));
        stream->InsertAt(stream->GetLength(), note);
    }
    return SaveProgramSong(song, name);
}

// Whether the screen shows the bar where its window is: its Now read-out
// (cyan figures on black), the red of its Panic button, and a picture of
// more than one colour where each of its buttons and labels lies (the
// frame's client area under the bar is one plain colour). The controls
// named in a failure are those the screen does not show.
struct BarOnScreen
{
    bool nowReadOut = false;
    bool panicRed = false;
    std::vector<int> blank;
    bool Shown() const { return nowReadOut && panicRed && blank.empty(); }
};

BarOnScreen ReadBar(HWND bar)
{
    BarOnScreen shown;
    for (int id : {CB_REWIND, CB_PLAY, CB_RECORD, CB_LOOP, CB_RECORD_MODE, CB_STEP, CB_QUICK_START, CB_FROM_LABEL,
                   CB_THRU_LABEL, CB_METER, CB_PANIC})
    {
        HWND control = ::GetDlgItem(bar, id);
        const ScreenPicture picture = control ? GrabClient(control) : ScreenPicture();
        bool plain = true;
        for (COLORREF pixel : picture.pixels)
        {
            plain = plain && (pixel & 0xFFFFFF) == (picture.pixels[0] & 0xFFFFFF);
            // 0x00RRGGBB: a strong red.
            if (id == CB_PANIC && ((pixel >> 16) & 0xFF) >= 150 && ((pixel >> 8) & 0xFF) < 60 && (pixel & 0xFF) < 60)
                shown.panicRed = true;
        }
        if (plain)
            shown.blank.push_back(id);
    }
    HWND now = ::GetDlgItem(bar, CB_NOW_MBT);
    const ScreenPicture readOut = now ? GrabClient(now) : ScreenPicture();
    int black = 0, cyan = 0;
    for (COLORREF pixel : readOut.pixels)
    {
        black += (pixel & 0xFFFFFF) == 0;
        cyan += (pixel & 0xFFFFFF) == 0x00FFFF; // 0x00RRGGBB: cyan is green and blue
    }
    shown.nowReadOut = !readOut.pixels.empty() && black * 2 >= static_cast<int>(readOut.pixels.size()) && cyan > 0;
    return shown;
}

int MdiChildCount(HWND frame)
{
    HWND client = ::FindWindowExA(frame, nullptr, "MDIClient", nullptr);
    int count = 0;
    for (HWND child = client ? ::GetWindow(client, GW_CHILD) : nullptr; child; child = ::GetWindow(child, GW_HWNDNEXT))
        count += ::IsWindowVisible(child) ? 1 : 0;
    return count;
}

class ControlBarProgram : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_program.Start(BarTestSong("nxbar")));
        ASSERT_TRUE(m_program.WaitFor([&] {
            m_bar = FindProgramWindows(m_program.ProcessId()).controlBar;
            return m_bar != nullptr;
        })) << "no control bar";
        ExpectBarShown("start-up");
    }

    // Whether the screen shows the bar; it may take the program a moment
    // to draw, so this waits (bounded) for it.
    void ExpectBarShown(const std::string& after)
    {
        BarOnScreen shown;
        const bool drawn = m_program.WaitFor(
            [&] {
                shown = ReadBar(m_bar);
                return shown.Shown();
            },
            120);
        std::string missing = shown.nowReadOut ? "" : " Now";
        for (int id : shown.blank)
            missing += " " + std::to_string(id);
        EXPECT_TRUE(drawn) << "after " << after << " the screen does not show the control bar (controls not shown:"
                           << missing << (shown.panicRed ? "" : ", no red of Panic") << ")";
    }

    // Posts a command to the frame and answers the boxes it brings until
    // the frame holds more windows than before.
    bool OpenWindow(UINT command)
    {
        const int before = MdiChildCount(m_program.Frame());
        ::PostMessageA(m_program.Frame(), WM_COMMAND, command, 0);
        return m_program.AnswerUntil([&] { return MdiChildCount(m_program.Frame()) > before; });
    }

    RunningProgram m_program;
    HWND m_bar = nullptr;
};

TEST_F(ControlBarProgram, StaysOnTheScreenAsViewsOpenASongOpensAndAWindowCloses)
{
    const struct
    {
        UINT command;
        const char* name;
    } views[] = {{CMD_VIEW_EVENT_LIST, "View > New > Event List"},
                 {CMD_VIEW_PIANO_ROLL, "View > New > Piano Roll"},
                 {CMD_VIEW_STAFF, "View > New > Staff"},
                 {CMD_VIEW_LYRICS, "View > New > Lyrics"},
                 {CMD_VIEW_AUDIO, "View > New > Audio"},
                 {CMD_VIEW_PANEL, "View > New > Panel"},
                 {CMD_VIEW_TEMPO, "View > Tempo"},
                 {CMD_VIEW_METER, "View > Meter/Key"},
                 {CMD_VIEW_MARKERS, "View > Markers"},
                 {CMD_VIEW_AUDIO_METERS, "View > Audio Meters"}};
    for (const auto& view : views)
    {
        EXPECT_TRUE(OpenWindow(view.command)) << view.name << " opened no window";
        ExpectBarShown(view.name);
    }

    // File > Open of another song, through the program's own dialog.
    const std::string other = BarTestSong("nxbar-other");
    ASSERT_FALSE(other.empty());
    ::PostMessageA(m_program.Frame(), WM_COMMAND, CMD_FILE_OPEN, 0);
    HWND dialog = nullptr;
    ASSERT_TRUE(m_program.WaitFor([&] {
        for (HWND box : m_program.Dialogs())
            if (::GetDlgItem(box, cmb1))
                dialog = box;
        return dialog != nullptr;
    })) << "File > Open showed no dialog";
    ::SendMessageA(FileDialogNameField(dialog), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(other.c_str()));
    ::PostMessageA(dialog, WM_COMMAND, IDOK, 0);
    const std::string otherName = other.substr(other.find_last_of('\\') + 1);
    EXPECT_TRUE(m_program.AnswerUntil([&] {
        char caption[MAX_PATH] = "";
        ::GetWindowTextA(m_program.Frame(), caption, sizeof caption);
        return std::string(caption).find(otherName) != std::string::npos;
    })) << "the other song did not open";
    ExpectBarShown("File > Open of another song");
    ::DeleteFileA(other.c_str());

    // The file information window, opened and closed.
    ASSERT_TRUE(OpenWindow(CMD_FILE_INFO)) << "File > Info opened no window";
    ExpectBarShown("File > Info");
    HWND client = ::FindWindowExA(m_program.Frame(), nullptr, "MDIClient", nullptr);
    HWND info = reinterpret_cast<HWND>(::SendMessageA(client, WM_MDIGETACTIVE, 0, 0));
    ASSERT_NE(nullptr, info);
    const int before = MdiChildCount(m_program.Frame());
    ::PostMessageA(info, WM_SYSCOMMAND, SC_CLOSE, 0);
    EXPECT_TRUE(m_program.AnswerUntil([&] { return MdiChildCount(m_program.Frame()) < before; }));
    ExpectBarShown("closing the file information window");
}

} // namespace

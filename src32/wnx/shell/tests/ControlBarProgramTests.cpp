// The control bar of the running program stays on the screen while a
// person works: after every kind of view is opened in turn, after another
// song is opened through File > Open, and after a window is closed, the
// screen still shows the bar's buttons and its Now read-out where the bar's
// window is. The screen itself is read (pixels), since the bar's window can
// be visible and first in the window order while the desktop no longer
// draws it. Its Now read-outs follow Now as the song plays and as a person
// moves Now, and its texts show whole.
#include <gtest/gtest.h>

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <utility>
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
#include "src32/wnx/shell/ui/PromptBox.h"
#include "tests/support/shots/WindowShot.h"

namespace {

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

// What the bar shows of Now: its measure:beat:tick and SMPTE read-outs and
// the position of its Now scroll bar's thumb (a measure).
struct NowOnBar
{
    std::string mbt, smpte;
    int thumb = 0;
    bool operator==(const NowOnBar& other) const
    {
        return mbt == other.mbt && smpte == other.smpte && thumb == other.thumb;
    }
};

std::string ControlText(HWND control)
{
    char text[128] = "";
    ::SendMessageA(control, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text));
    return text;
}

NowOnBar ReadNowOnBar(HWND bar)
{
    NowOnBar shown;
    shown.mbt = ControlText(::GetDlgItem(bar, CB_NOW_MBT));
    shown.smpte = ControlText(::GetDlgItem(bar, CB_NOW_SMPTE));
    shown.thumb = static_cast<int>(::SendMessageA(::GetDlgItem(bar, CB_NOW_SCROLL), SBM_GETPOS, 0, 0));
    return shown;
}

std::string Describe(const NowOnBar& shown)
{
    return "\"" + shown.mbt + "\" \"" + shown.smpte + "\" thumb " + std::to_string(shown.thumb);
}

// The measure of a measure:beat:tick text, 0 when it has none.
int MeasureOf(const std::string& mbt)
{
    return std::atoi(mbt.c_str());
}

// The columns of a picture that hold ink (any colour but the picture's
// commonest, its background), as runs of columns next to each other:
// [first, last] of each (a glyph, or glyphs that touch).
std::vector<std::pair<int, int>> InkRuns(const ScreenPicture& picture)
{
    std::map<COLORREF, int> counts;
    for (COLORREF pixel : picture.pixels)
        ++counts[pixel & 0xFFFFFF];
    COLORREF background = 0;
    int most = 0;
    for (const auto& c : counts)
        if (c.second > most)
        {
            most = c.second;
            background = c.first;
        }
    std::vector<std::pair<int, int>> runs;
    bool inRun = false;
    for (int x = 0; x < picture.width; ++x)
    {
        bool ink = false;
        for (int y = 0; y < picture.height && !ink; ++y)
            ink = (picture.pixels[static_cast<size_t>(y) * picture.width + x] & 0xFFFFFF) != background;
        if (ink && !inRun)
            runs.push_back({x, x});
        if (ink)
            runs.back().second = x;
        inRun = ink;
    }
    return runs;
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
        ASSERT_TRUE(m_program.Start(QuarterNotesSong("nxbar", 64)));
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
        // The count is taken once the program has handled what came before:
        // an open's caption shows while it still closes the old windows.
        DWORD_PTR answer = 0;
        ::SendMessageTimeoutA(m_program.Frame(), WM_NULL, 0, 0, SMTO_NORMAL, 30000, &answer);
        const int before = MdiChildCount(m_program.Frame());
        ::PostMessageA(m_program.Frame(), WM_COMMAND, command, 0);
        return m_program.AnswerUntil([&] { return MdiChildCount(m_program.Frame()) > before; });
    }

    // Waits (bounded) until the bar shows the expected Now, and then still
    // shows it after the program has handled what was waiting for it: the
    // read-out must stay, not only pass by.
    void ExpectNowOnBar(const std::string& after, const NowOnBar& expected)
    {
        NowOnBar shown;
        const bool reached = m_program.WaitFor([&] {
            shown = ReadNowOnBar(m_bar);
            return shown == expected;
        });
        if (reached)
        {
            // Each message sent is handled where the program takes its next
            // message: a few in a row let it handle those posted before.
            for (int turn = 0; turn < 4; ++turn)
            {
                DWORD_PTR answer = 0;
                ::SendMessageTimeoutA(m_bar, WM_NULL, 0, 0, SMTO_NORMAL, 10000, &answer);
            }
            shown = ReadNowOnBar(m_bar);
        }
        EXPECT_TRUE(shown == expected) << "after " << after << " the bar shows " << Describe(shown) << ", not "
                                       << Describe(expected);
    }

    // The Go To box (F5), preset to Now; null when none shows.
    HWND OpenGoToBox()
    {
        ::PostMessageA(m_program.Frame(), WM_COMMAND, CMD_GOTO_TIME, 0);
        return PromptBoxShown();
    }
    // The prompt box a click on the bar's SMPTE read-out opens.
    HWND OpenSmpteGoToBox()
    {
        ::PostMessageA(m_bar, WM_COMMAND, MAKEWPARAM(CB_NOW_SMPTE, 0),
                       reinterpret_cast<LPARAM>(::GetDlgItem(m_bar, CB_NOW_SMPTE)));
        return PromptBoxShown();
    }
    HWND PromptBoxShown() { return m_program.DialogWith(IdPromptField); }
    // Types a time into a Go To box and presses its OK, and reads what the
    // bar shows as soon as OK has been handled, before the box has gone:
    // under Wine without a window manager a box takes two seconds to go,
    // and what its command does after it waits that long.
    // The read-outs' texts are read as the system keeps them, without a
    // message the program would answer only once it is done.
    NowOnBar AcceptGoTo(HWND box, const char* time)
    {
        ::SendMessageA(::GetDlgItem(box, IdPromptField), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(time));
        DWORD_PTR answer = 0;
        ::SendMessageTimeoutA(box, WM_COMMAND, IDOK, 0, SMTO_NORMAL, 10000, &answer);
        NowOnBar shown;
        char text[64] = "";
        ::GetWindowTextA(::GetDlgItem(m_bar, CB_NOW_MBT), text, sizeof text);
        shown.mbt = text;
        ::GetWindowTextA(::GetDlgItem(m_bar, CB_NOW_SMPTE), text, sizeof text);
        shown.smpte = text;
        return shown;
    }

    bool Playing() { return ::SendMessageA(::GetDlgItem(m_bar, CB_PLAY), BM_GETCHECK, 0, 0) == BST_CHECKED; }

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
    const std::string other = QuarterNotesSong("nxbar-other");
    ASSERT_FALSE(other.empty());
    HWND dialog = m_program.FileDialogOf(CMD_FILE_OPEN);
    ASSERT_NE(nullptr, dialog) << "File > Open showed no dialog";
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

namespace {

// The bar's Now read-outs and its scroll thumb follow Now while the song
// plays, where playback stops, and after each way a person moves Now.
TEST_F(ControlBarProgram, ItsNowReadOutFollowsNowWhilePlayingAndAfterEachMove)
{
    ExpectNowOnBar("start-up", {"1:01:000", "00:00:00:00", 1});

    ::PostMessageA(m_program.Frame(), WM_COMMAND, CMD_PLAY, 0);
    NowOnBar shown;
    EXPECT_TRUE(m_program.WaitFor([&] {
        shown = ReadNowOnBar(m_bar);
        return MeasureOf(shown.mbt) >= 2 && shown.thumb >= 2 && shown.smpte != "00:00:00:00";
    })) << "while playing the bar shows " << Describe(shown);
    EXPECT_TRUE(Playing());
    ::PostMessageA(m_program.Frame(), WM_COMMAND, CMD_PLAY, 0);
    ASSERT_TRUE(m_program.WaitFor([&] { return !Playing(); })) << "playback did not stop";

    // Where it stopped, as the Go To box (preset to Now) tells it.
    HWND box = OpenGoToBox();
    ASSERT_NE(nullptr, box) << "Go To showed no box";
    const std::string stoppedAt = ControlText(::GetDlgItem(box, IdPromptField));
    ::PostMessageA(box, WM_COMMAND, IDCANCEL, 0);
    ASSERT_TRUE(m_program.WaitFor([&] { return m_program.Dialogs().empty(); }));
    shown = ReadNowOnBar(m_bar);
    EXPECT_EQ(stoppedAt, shown.mbt) << "after playback stopped";
    EXPECT_GE(MeasureOf(shown.mbt), 2);
    EXPECT_EQ(MeasureOf(shown.mbt), shown.thumb);
    EXPECT_NE("00:00:00:00", shown.smpte);

    // Each move, in turn; Now at 100 beats a minute, 4/4, 30 frames a second.
    // A move through a box shows the new Now as its OK is handled.
    NowOnBar whenOkWasHandled;
    bool throughABox = false;
    auto goToThrough = [&](std::function<HWND()> open, const char* time) -> std::function<void()> {
        return [&, open, time] {
            HWND goTo = open();
            ASSERT_NE(nullptr, goTo);
            whenOkWasHandled = AcceptGoTo(goTo, time);
            throughABox = true;
        };
    };
    const struct
    {
        const char* move;
        std::function<void()> act;
        NowOnBar expected;
    } moves[] = {
        {"Go To (F5) 5:01:000", goToThrough([&] { return OpenGoToBox(); }, "5:01:000"),
         {"5:01:000", "00:00:09:18", 5}},
        {"F9 (From = Now)", [&] { ::PostMessageA(m_program.Frame(), WM_COMMAND, CMD_FROM_NOW, 0); },
         {"5:01:000", "00:00:09:18", 5}},
        {"the Now scroll bar's right arrow",
         [&] {
             ::PostMessageA(m_bar, WM_HSCROLL, MAKEWPARAM(SB_LINERIGHT, 0),
                            reinterpret_cast<LPARAM>(::GetDlgItem(m_bar, CB_NOW_SCROLL)));
         },
         {"5:02:000", "00:00:10:06", 5}},
        {"a page right on the Now scroll bar",
         [&] {
             ::PostMessageA(m_bar, WM_HSCROLL, MAKEWPARAM(SB_PAGERIGHT, 0),
                            reinterpret_cast<LPARAM>(::GetDlgItem(m_bar, CB_NOW_SCROLL)));
         },
         {"6:01:000", "00:00:12:00", 6}},
        {"F10 (Thru = Now)", [&] { ::PostMessageA(m_program.Frame(), WM_COMMAND, CMD_THRU_NOW, 0); },
         {"6:01:000", "00:00:12:00", 6}},
        {"Ctrl+Home", [&] { ::PostMessageA(m_program.Frame(), WM_COMMAND, CMD_GOTO_BEGIN, 0); },
         {"1:01:000", "00:00:00:00", 1}},
        {"F7 (Now = From)", [&] { ::PostMessageA(m_program.Frame(), WM_COMMAND, CMD_GOTO_FROM, 0); },
         {"5:01:000", "00:00:09:18", 5}},
        // Thru is the last tick of the range, one before Now at F10.
        {"F8 (Now = Thru)", [&] { ::PostMessageA(m_program.Frame(), WM_COMMAND, CMD_GOTO_THRU, 0); },
         {"5:04:119", "00:00:12:00", 5}},
        {"the Now scroll bar's left arrow",
         [&] {
             ::PostMessageA(m_bar, WM_HSCROLL, MAKEWPARAM(SB_LINELEFT, 0),
                            reinterpret_cast<LPARAM>(::GetDlgItem(m_bar, CB_NOW_SCROLL)));
         },
         {"5:04:000", "00:00:11:12", 5}},
        {"Go To on a click of the SMPTE read-out 00:00:06:00",
         goToThrough([&] { return OpenSmpteGoToBox(); }, "00:00:06:00"), {"3:03:000", "00:00:06:00", 3}},
    };
    for (const auto& m : moves)
    {
        throughABox = false;
        m.act();
        if (throughABox)
        {
            EXPECT_TRUE(whenOkWasHandled.mbt == m.expected.mbt && whenOkWasHandled.smpte == m.expected.smpte)
                << "as the OK of " << m.move << " was handled the bar showed \"" << whenOkWasHandled.mbt
                << "\" \"" << whenOkWasHandled.smpte << "\"";
        }
        ExpectNowOnBar(m.move, m.expected);
    }
}

double ControlBarProgramSeconds()
{
    LARGE_INTEGER counter, frequency;
    ::QueryPerformanceCounter(&counter);
    ::QueryPerformanceFrequency(&frequency);
    return static_cast<double>(counter.QuadPart) / static_cast<double>(frequency.QuadPart);
}

// A window dragged over the frame while the song plays makes the program
// repaint its windows again and again, as the views' repaints after a start
// do on a slow machine: once it has left the start, the bar's Now read-out
// moves on all the same, never standing for long while the song plays into
// measure 2 (2.4 s at 100 beats a minute).
TEST_F(ControlBarProgram, ItsNowReadOutMovesOnWhileTheFrameKeepsRepainting)
{
    ExpectNowOnBar("start-up", {"1:01:000", "00:00:00:00", 1});
    std::atomic<bool> dragging{true};
    HWND frame = m_program.Frame();
    std::thread drag([&] {
        while (dragging)
            ::RedrawWindow(frame, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
    });
    ::PostMessageA(frame, WM_COMMAND, CMD_PLAY, 0);
    std::string shown = ReadNowOnBar(m_bar).mbt;
    double shownSince = ControlBarProgramSeconds();
    double longestStand = 0;
    std::string stoodAt;
    const bool reached = m_program.WaitFor([&] {
        const std::string now = ReadNowOnBar(m_bar).mbt;
        const double at = ControlBarProgramSeconds();
        if (now != shown)
        {
            shown = now;
            shownSince = at;
        }
        else if (shown != "1:01:000" && MeasureOf(shown) < 2 && at - shownSince > longestStand)
        {
            longestStand = at - shownSince;
            stoodAt = shown;
        }
        return MeasureOf(shown) >= 2;
    });
    dragging = false;
    drag.join();
    EXPECT_TRUE(reached) << "while the frame repainted the bar went no further than " << shown;
    // The read-out changes every few milliseconds as the song plays; a
    // second is far more than a repaint of the frame takes.
    EXPECT_LT(longestStand, 1.0) << "the bar showed " << stoodAt << " for " << longestStand << " s";
    ::PostMessageA(frame, WM_COMMAND, CMD_PLAY, 0);
    EXPECT_TRUE(m_program.WaitFor([&] { return !Playing(); })) << "playback did not stop";
}

} // namespace

namespace {

// The SMPTE read-out shows all of "00:00:00:00", clear of its left edge:
// the text reads the same backwards, so its first glyphs take as many
// columns of ink as its last ones unless the first are cut.
TEST_F(ControlBarProgram, TheSmpteReadOutShowsItsFirstDigitWhole)
{
    ExpectNowOnBar("start-up", {"1:01:000", "00:00:00:00", 1});
    EXPECT_FALSE(vlwtest::SaveWindowShot(m_bar, L"control-bar-now").empty());
    HWND smpte = ::GetDlgItem(m_bar, CB_NOW_SMPTE);
    ScreenPicture shown;
    ASSERT_TRUE(m_program.Settle(smpte, shown));
    const std::vector<std::pair<int, int>> runs = InkRuns(shown);
    ASSERT_GE(runs.size(), 3u) << "no text seen in a read-out " << shown.width << " pixels wide";
    EXPECT_GT(runs.front().first, 0) << "the first digit touches the left edge";
    EXPECT_EQ(runs.back().second - runs.back().first, runs.front().second - runs.front().first)
        << "the first digit is cut";
}

// The "From" and "Thru" labels end before their right edge: a label cut
// there has ink in its last column.
TEST_F(ControlBarProgram, TheFromAndThruLabelsShowTheirWholeWords)
{
    for (int id : {CB_FROM_LABEL, CB_THRU_LABEL})
    {
        HWND label = ::GetDlgItem(m_bar, id);
        ScreenPicture shown;
        ASSERT_TRUE(m_program.Settle(label, shown));
        const std::vector<std::pair<int, int>> runs = InkRuns(shown);
        ASSERT_FALSE(runs.empty()) << ControlText(label) << ": no text seen";
        EXPECT_LT(runs.back().second, shown.width - 1)
            << "\"" << ControlText(label) << "\" is cut at the right of a label " << shown.width << " pixels wide";
    }
}

} // namespace

namespace {

// What the screen shows of a control of the bar once two looks in a row
// agree, without having the program paint first: a picture the program
// left undrawn must show as it is.
ScreenPicture SettledAsShown(RunningProgram& program, HWND control)
{
    ScreenPicture shown;
    program.WaitFor([&] {
        const ScreenPicture now = GrabClient(control);
        const bool settled = !now.pixels.empty() && now == shown;
        shown = now;
        return settled;
    });
    return shown;
}

// The bar's owner-drawn controls, the meter picture and Panic, with what the
// screen showed of them once the program had painted and two looks agreed.
struct OwnerDrawn
{
    HWND meter = nullptr, panic = nullptr;
    ScreenPicture meterShown, panicShown;
};

bool SettleOwnerDrawn(RunningProgram& program, HWND bar, OwnerDrawn& drawn)
{
    drawn.meter = ::GetDlgItem(bar, CB_METER);
    drawn.panic = ::GetDlgItem(bar, CB_PANIC);
    return program.Settle(drawn.meter, drawn.meterShown) && program.Settle(drawn.panic, drawn.panicShown);
}

// Whether the screen, read without having the program paint, still shows
// them as before.
void ExpectOwnerDrawnAsBefore(RunningProgram& program, const OwnerDrawn& before, const std::string& when)
{
    EXPECT_TRUE(SettledAsShown(program, before.meter) == before.meterShown) << "the meter picture changed " << when;
    EXPECT_TRUE(SettledAsShown(program, before.panic) == before.panicShown) << "Panic changed " << when;
}

// The meter picture and the red "!" of Panic stay drawn while a box is
// open over the frame (the frame and the bar are disabled then), as they
// were before it. As a box opens the bar is repainted, and, where the box
// follows the close of another, raised above the frame again (see
// ControlBarStacking.cpp): the screen may show neither for a moment, so
// they are first waited for (bounded), then compared. (The box may cover
// other controls of the bar.)
TEST_F(ControlBarProgram, ItsMeterPictureAndPanicStayDrawnWhileABoxIsOpen)
{
    OwnerDrawn before;
    ASSERT_TRUE(SettleOwnerDrawn(m_program, m_bar, before));
    const struct
    {
        const char* box;
        UINT command;
    } boxes[] = {{"Go To", CMD_GOTO_TIME},
                 {"Tempo", CMD_INSERT_TEMPO},
                 {"Meter/Key", CMD_INSERT_METER},
                 {"Transpose", CMD_TRANSPOSE},
                 {"About", CMD_HELP_ABOUT}};
    for (const auto& b : boxes)
    {
        ::PostMessageA(m_program.Frame(), WM_COMMAND, b.command, 0);
        HWND box = nullptr;
        ASSERT_TRUE(m_program.WaitFor([&] {
            const std::vector<HWND> dialogs = m_program.Dialogs();
            box = dialogs.empty() ? nullptr : dialogs.front();
            return box != nullptr && !::IsWindowEnabled(m_bar);
        })) << "no " << b.box << " box, or the bar stayed enabled";
        BarOnScreen shown;
        EXPECT_TRUE(m_program.WaitFor(
            [&] {
                shown = ReadBar(m_bar);
                return shown.panicRed &&
                       std::find(shown.blank.begin(), shown.blank.end(), CB_METER) == shown.blank.end();
            },
            120))
            << "while the " << b.box << " box is open the screen shows "
            << (shown.panicRed ? "no meter picture" : "no red of Panic");
        ExpectOwnerDrawnAsBefore(m_program, before, std::string("while the ") + b.box + " box is open");
        vlwtest::SaveWindowShot(m_bar, std::wstring(L"control-bar-under-box-") + std::to_wstring(b.command));
        ::PostMessageA(box, WM_COMMAND, IDCANCEL, 0);
        ASSERT_TRUE(m_program.WaitFor([&] { return m_program.Dialogs().empty(); })) << b.box << " stayed open";
    }
}

// The bar's own painting (its background, separators and edge) leaves the
// meter picture and Panic as they show: a repaint of the bar alone, none of
// its controls asked to paint, must not blank them. Were it to, each
// repaint of the bar (two each time a box opens or closes over the frame)
// would show them blank until they drew again, the meter's notation last.
TEST_F(ControlBarProgram, ItsOwnRepaintLeavesTheMeterPictureAndPanicDrawn)
{
    OwnerDrawn before;
    ASSERT_TRUE(SettleOwnerDrawn(m_program, m_bar, before));
    // Sent to the program and painted there before this returns.
    ASSERT_TRUE(::RedrawWindow(m_bar, nullptr, nullptr,
                               RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_NOCHILDREN | RDW_UPDATENOW));
    ExpectOwnerDrawnAsBefore(m_program, before, "as the bar repainted itself");
    EXPECT_TRUE(ReadBar(m_bar).panicRed) << "no red of Panic";
}

} // namespace

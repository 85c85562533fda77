// A long staff print in the running program, as a user meets it: File >
// Print of a staff view of many pages on a PostScript printer of the
// test's own (the prefix's default for the test's time, its port a file).
// While the pages print the program answers: a message sent to its frame
// is answered and the staff view repaints, with the "PRINTING" box still
// up. Cancel clicked at about page 10 ends the job before the next page but
// one: the box goes, the frame is enabled again, no box reports an error,
// and no page past that one is printed. A close that reaches the frame
// while it prints waits for the print to end.
#include <gtest/gtest.h>

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#include <dlgs.h>
#include <winspool.h>

#include <cstdio>
#include <string>

#include "seqeng/model/events/Event.h"
#include "seqeng/model/song/Seq.h"
#include "seqeng/model/streams/Stream.h"
#include "src32/kscape/tests/XdoInput.h"
#include "src32/wnx/shell/ShellIds.h"
#include "src32/wnx/shell/print/PrintIds.h"
#include "src32/wnx/shell/tests/ProgramWindows.h"
#include "src32/wnx/shell/tests/RunningProgram.h"
#include "src32/wnx/shell/tests/print/TestPrinter.h"

namespace {

// One track of 1,200 measures of sixteenth notes rising and falling over
// two octaves: far more pages than the test lets print.
std::string LongStaffSong()
{
    CSeq* song = nullptr;
    CStream* tune = NewOneTrackSong(song);
    if (!tune)
        return std::string();
    const long sixteenth = song->GetPPQ() / 4;
    for (int i = 0; i < 1200 * 16; ++i)
    {
        CEvent note(CEvent::Note);
        note.SetTime(i * sixteenth);
        note.SetKey(55 + (i % 48 < 24 ? i % 24 : 24 - i % 24));
        note.SetVel(90);
        note.SetDur(static_cast<uint16_t>(sixteenth));
        tune->InsertAt(tune->GetLength(), note);
    }
    return SaveProgramSong(song, "nxlongprint");
}

// The test's printer, the prefix's default while the test runs (the
// default is one for the whole prefix: its users take turns with it).
class DefaultTestPrinter
{
public:
    DefaultTestPrinter(const std::string& name, const std::string& port) : m_name(name)
    {
        m_installed = printtest::InstallPrinter(name, port);
        m_turn = ::CreateMutexA(nullptr, FALSE, "vlw-tests-win-ini-default-printer");
        if (m_turn)
            ::WaitForSingleObject(m_turn, INFINITE);
        char saved[256] = "";
        ::GetProfileStringA("windows", "device", "", saved, sizeof saved);
        m_saved = saved;
        m_default = m_installed && ::SetDefaultPrinterA(name.c_str());
    }
    ~DefaultTestPrinter()
    {
        ::WriteProfileStringA("windows", "device", m_saved.empty() ? nullptr : m_saved.c_str());
        if (m_turn)
        {
            ::ReleaseMutex(m_turn);
            ::CloseHandle(m_turn);
        }
        printtest::RemovePrinter(m_name);
    }
    DefaultTestPrinter(const DefaultTestPrinter&) = delete;
    DefaultTestPrinter& operator=(const DefaultTestPrinter&) = delete;
    bool Ready() const { return m_default; }

private:
    std::string m_name, m_saved;
    HANDLE m_turn = nullptr;
    bool m_installed = false, m_default = false;
};

// The page that the "PRINTING" box says is printing; 0 when it says none.
int PrintingPage(HWND box)
{
    char text[300] = "";
    // Read without a message: the program need not answer for it.
    ::GetWindowTextA(::GetDlgItem(box, IDC_PRINTING_STATUS), text, sizeof text);
    int page = 0;
    return std::sscanf(text, "Printing page %d", &page) == 1 ? page : 0;
}

// A click on the box's Cancel button: through the X server where xdotool
// runs, else posted as the button's own mouse messages.
void ClickPrintingCancel(HWND box)
{
    HWND cancel = ::GetDlgItem(box, IDCANCEL);
    RECT r = {};
    ::GetClientRect(cancel, &r);
    if (XdoAvailable() && kscape_test::Xdo(kscape_test::MoveTo(cancel, r.right / 2, r.bottom / 2) + "click 1"))
    {
        std::printf("Cancel clicked through the X server\n");
        return;
    }
    std::printf("Cancel clicked by the button's own mouse messages\n");
    const LPARAM at = MAKELPARAM(r.right / 2, r.bottom / 2);
    ::PostMessageA(cancel, WM_LBUTTONDOWN, MK_LBUTTON, at);
    ::PostMessageA(cancel, WM_LBUTTONUP, 0, at);
}

int PrintedPageCount(const std::string& ps)
{
    int count = 0;
    for (size_t at = ps.find("%%Page:"); at != std::string::npos; at = ps.find("%%Page:", at + 1))
        ++count;
    return count;
}

TEST(PrintProgram, ALongStaffPrintAnswersWhilePrintingAndCancelStopsItWithinAPage)
{
    char temp[MAX_PATH] = "";
    ::GetTempPathA(MAX_PATH, temp);
    const std::string name = "NxProgramPrint-" + std::to_string(::GetCurrentProcessId());
    const std::string port = std::string(temp) + name + ".ps";
    printtest::ForgetOutput(port);
    DefaultTestPrinter printer(name, port);
    ASSERT_TRUE(printer.Ready()) << "the test's printer could not be made the default: " << ::GetLastError();

    RunningProgram program;
    ASSERT_TRUE(program.Start(LongStaffSong()));
    HWND frame = program.Frame();
    ::PostMessageA(frame, WM_COMMAND, CMD_VIEW_STAFF, 0);
    ASSERT_TRUE(program.WaitFor([&] { return program.Window("SV.1") != nullptr; })) << "no staff view";
    HWND staff = program.Window("SV.1");

    // File > Print, the print dialog's OK.
    ::PostMessageA(frame, WM_COMMAND, CMD_FILE_PRINT, 0);
    HWND dialog = program.DialogWith(edt3);
    ASSERT_NE(nullptr, dialog) << "no print dialog";
    ::PostMessageA(dialog, WM_COMMAND, IDOK, 0);
    HWND box = program.DialogWith(IDC_PRINTING_STATUS);
    ASSERT_NE(nullptr, box) << "no PRINTING box";

    // A few pages in, the frame answers a message and the staff view
    // repaints, while the box is still up; a close that reaches the frame
    // (from the task bar, say) is refused while it prints.
    int page = 0;
    ASSERT_TRUE(program.WaitFor([&] { return (page = PrintingPage(box)) >= 3 || !::IsWindow(box); }, 2400));
    ASSERT_TRUE(::IsWindow(box)) << "the print ended before page 3";
    ::PostMessageA(frame, WM_CLOSE, 0, 0);
    DWORD_PTR answer = 0;
    EXPECT_NE(0, ::SendMessageTimeoutA(frame, WM_NULL, 0, 0, SMTO_NORMAL, 60000, &answer));
    const int answeredAt = PrintingPage(box);
    EXPECT_TRUE(::IsWindow(box)) << "the frame answered only once the print had ended";
    // The close was handled once a second message is answered: it closed
    // nothing and asked nothing.
    EXPECT_NE(0, ::SendMessageTimeoutA(frame, WM_NULL, 0, 0, SMTO_NORMAL, 60000, &answer));
    EXPECT_TRUE(::IsWindow(frame)) << "the frame closed while printing";
    for (HWND shown : program.Dialogs())
        ASSERT_EQ(box, shown) << "a box over the print after a close:" << ProgramBoxText(shown);
    ::RedrawWindow(staff, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
    EXPECT_TRUE(program.WaitFor([&] { return !::GetUpdateRect(staff, nullptr, FALSE) || !::IsWindow(box); }, 2400));
    EXPECT_TRUE(::IsWindow(box)) << "the staff view repainted only once the print had ended";
    std::printf("the frame answered at page %d (asked at page %d)\n", answeredAt, page);

    // Cancel at about page 10.
    ASSERT_TRUE(program.WaitFor([&] { return (page = PrintingPage(box)) >= 10 || !::IsWindow(box); }, 2400));
    ASSERT_TRUE(::IsWindow(box)) << "the print ended before page 10";
    ClickPrintingCancel(box);
    const int clickedAt = PrintingPage(box);
    int last = clickedAt;
    EXPECT_TRUE(program.WaitFor(
        [&] {
            if (!::IsWindow(box) || !::IsWindowVisible(box))
                return true;
            last = std::max(last, PrintingPage(box));
            return false;
        },
        2400));
    std::printf("Cancel clicked at page %d; the last page shown was %d\n", clickedAt, last);
    EXPECT_LE(last, clickedAt + 1) << "the print went on after Cancel";
    EXPECT_FALSE(::IsWindow(box) && ::IsWindowVisible(box)) << "the PRINTING box stayed";

    // The program is back: its frame enabled, answering, and no box.
    EXPECT_TRUE(program.WaitFor([&] { return ::IsWindowEnabled(frame) != FALSE; }));
    EXPECT_NE(0, ::SendMessageTimeoutA(frame, WM_NULL, 0, 0, SMTO_NORMAL, 30000, &answer));
    for (HWND shown : program.Dialogs())
        ADD_FAILURE() << "a box after Cancel:" << ProgramBoxText(shown);
    EXPECT_TRUE(program.Running());
    program.End();
    EXPECT_LE(PrintedPageCount(printtest::ReadOutput(port)), clickedAt + 1);
    ::DeleteFileA(port.c_str());
    ::DeleteFileA((port + ".ppd").c_str());
}

} // namespace

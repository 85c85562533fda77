// Printing through the real print dialog onto a PostScript printer of the
// test's own whose port is a file: the file information view's pages,
// page ranges, copies and collation, Cancel in "PRINTING", and printers
// that changed since they were chosen.
#include "src32/wnx/shell/tests/SongFileFixture.h"

#include <dlgs.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "seqeng/model/song/Seq.h"
#include "src32/wnx/shell/ShellIds.h"
#include "src32/wnx/shell/fileinfo/FileInfoPrint.h"
#include "src32/wnx/shell/fileinfo/FileInfoView.h"
#include "src32/wnx/shell/fileinfo/FileInfoViewFactory.h"
#include "src32/wnx/shell/print/PrintCallback.h"
#include "src32/wnx/shell/print/PrintIds.h"
#include "src32/wnx/shell/print/PrintJob.h"
#include "src32/wnx/shell/print/PrintStatus.h"
#include "src32/wnx/shell/print/PrinterSettings.h"
#include "src32/wnx/shell/print/PrintingDialog.h"
#include "src32/wnx/shell/tests/print/TestPrinter.h"
#include "src32/wnx/shell/tests/ui/UiTestSupport.h"
#include "src32/wnx/shell/views/AppViews.h"
#include "src32/wnx/shell/views/ViewRegistry.h"

namespace {

// What the print dialog is told before OK.
struct DialogChoice
{
    int from = 0, to = 0; // 0: All
    int copies = 1;
    bool collate = false;
};

void Choose(HWND dialog, const DialogChoice& choice)
{
    if (choice.from)
    {
        uitest::Click(dialog, rad3);
        ::SetDlgItemInt(dialog, edt1, static_cast<UINT>(choice.from), FALSE);
        ::SetDlgItemInt(dialog, edt2, static_cast<UINT>(choice.to), FALSE);
    }
    ::SetDlgItemInt(dialog, edt3, static_cast<UINT>(choice.copies), FALSE);
    ::CheckDlgButton(dialog, chx2, choice.collate ? BST_CHECKED : BST_UNCHECKED);
    uitest::Click(dialog, IDOK);
}

// A view of three pages that records what it is asked.
struct Recorded
{
    std::vector<int> drawn;        // pages, once per band
    std::vector<std::string> status;
    std::vector<int> deviceCopies; // the DEVMODE's count at each draw
    int begins = 0, ends = 0;
    int pages = 3;
    int cancelAtDraw = 0; // presses Cancel in "PRINTING" at this draw
    int clickCancelAtDraw = 0; // queues a click on Cancel at this draw, as the mouse does
    int quitAtDraw = 0;        // the program is asked to end at this draw
    int printAgainAtDraw = 0;  // a second print is asked at this draw
    int secondPrintDialogs = 0; // print dialogs that opened over the running job
};
Recorded g_rec;

// Counts the dialogs opened over a running job and closes them.
HHOOK g_secondDialogHook = nullptr;
LRESULT CALLBACK CloseSecondPrintDialog(int code, WPARAM wParam, LPARAM lParam)
{
    if (code == HCBT_CREATEWND)
    {
        HWND window = reinterpret_cast<HWND>(wParam);
        char name[32] = "";
        ::GetClassNameA(window, name, sizeof name);
        const auto* create = reinterpret_cast<CBT_CREATEWNDA*>(lParam);
        if (std::strcmp(name, "#32770") == 0 && !(create->lpcs->style & WS_CHILD))
        {
            ++g_rec.secondPrintDialogs;
            ::PostMessageA(window, WM_COMMAND, IDCANCEL, 0);
        }
    }
    return ::CallNextHookEx(g_secondDialogHook, code, wParam, lParam);
}

int RecordingCallback(int code, int page, HDC hdc, PrintInfo* info)
{
    switch (code)
    {
    case PrintBegin:
        ++g_rec.begins;
        return 1;
    case PrintPrepare:
        return page <= g_rec.pages;
    case PrintDraw:
    {
        g_rec.drawn.push_back(page);
        char text[300] = "";
        ::GetDlgItemTextA(PrintingDialogWindow(), IDC_PRINTING_STATUS, text, sizeof text);
        g_rec.status.push_back(text);
        const auto* mode = static_cast<const DEVMODEA*>(::GlobalLock(RememberedPrinter().devMode));
        g_rec.deviceCopies.push_back(mode ? mode->dmCopies : 0);
        ::GlobalUnlock(RememberedPrinter().devMode);
        char label[32];
        const int n = std::snprintf(label, sizeof label, "page %d", page);
        ::TextOutA(hdc, info->pixelsPerInchX, info->pixelsPerInchY, label, n);
        if (static_cast<int>(g_rec.drawn.size()) == g_rec.cancelAtDraw && PrintingDialogWindow())
            ::SendMessageA(PrintingDialogWindow(), WM_COMMAND, IDCANCEL, 0);
        if (static_cast<int>(g_rec.drawn.size()) == g_rec.quitAtDraw)
            ::PostQuitMessage(7);
        if (static_cast<int>(g_rec.drawn.size()) == g_rec.printAgainAtDraw)
        {
            g_secondDialogHook = ::SetWindowsHookExA(WH_CBT, CloseSecondPrintDialog, nullptr, ::GetCurrentThreadId());
            EXPECT_FALSE(PrintView(RecordingCallback));
            ::UnhookWindowsHookEx(g_secondDialogHook);
        }
        if (static_cast<int>(g_rec.drawn.size()) == g_rec.clickCancelAtDraw && PrintingDialogWindow())
        {
            HWND cancel = ::GetDlgItem(PrintingDialogWindow(), IDCANCEL);
            ::PostMessageA(cancel, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(4, 4));
            ::PostMessageA(cancel, WM_LBUTTONUP, 0, MAKELPARAM(4, 4));
        }
        return 1;
    }
    case PrintEnd:
        ++g_rec.ends;
        return 1;
    default:
        return 0;
    }
}

class PrintJobTest : public SongFileFixture
{
protected:
    void SetUp() override
    {
        SongFileFixture::SetUp();
        const char* out = std::getenv("VLW_PRINT_OUT");
        m_outFolder = out ? out : m_folder;
        m_printer = "NxPrint-" + std::to_string(::GetCurrentProcessId());
        m_port = m_outFolder + "\\" + testing::UnitTest::GetInstance()->current_test_info()->name() + ".ps";
        ForgetOutput();
        ASSERT_TRUE(printtest::InstallPrinter(m_printer, m_port)) << ::GetLastError();
        RememberedPrinter().devNames = printtest::DevNamesFor(m_printer, m_port);
        g_rec = Recorded();
        s_boxes.clear();
    }
    void TearDown() override
    {
        CloseClosableViews();
        FreePrinterSettings();
        printtest::RemovePrinter(m_printer);
        ::DeleteFileA((m_port + ".ppd").c_str());
        if (!std::getenv("VLW_PRINT_OUT"))
            ::DeleteFileA(m_port.c_str());
        SongFileFixture::TearDown();
    }
    bool PrintWith(PrintCallback callback, const DialogChoice& choice)
    {
        uitest::OnDialog([choice](HWND dialog) { Choose(dialog, choice); });
        return PrintView(callback);
    }
    std::string Output() const { return printtest::ReadOutput(m_port); }
    // Each print starts with no old job and no old output.
    void ForgetOutput() const { printtest::ForgetOutput(m_port); }
    static int Count(const std::string& text, const std::string& what)
    {
        int count = 0;
        for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
            ++count;
        return count;
    }

    std::string m_outFolder, m_printer, m_port;
};

TEST_F(PrintJobTest, TheInformationViewPrintsItsCommentsOverSeveralPages)
{
    *CurrentSeq->GetTitleString() = "Harbour Lights";
    *CurrentSeq->GetSubTitleString() = "a ballad";
    *CurrentSeq->GetInstructionsString() = "Swing the eighths";
    *CurrentSeq->GetAuthorString() = "R. Ortega";
    *CurrentSeq->GetCopyrightString() = "(c) 1997";
    *CurrentSeq->GetKeywordsString() = "harbour night";
    std::string comments;
    for (int i = 1; i <= 200; ++i)
    {
        char line[80];
        std::snprintf(line, sizeof line, "Comment line %03d of two hundred.\r\n", i);
        comments += line;
        if (i == 100)
            comments += "Before " + std::string(150, 'W') + " after\r\n";
    }
    *CurrentSeq->GetCommentsString() = comments.c_str();
    RegisterViewFactory(CMD_FILE_INFO, &FileInfoViewFactory());
    ASSERT_EQ(1, FileInfoViewFactory().RegisterClasses());
    ASSERT_EQ(1, OpenAppView(CMD_FILE_INFO));
    ASSERT_NE(nullptr, FileInfoView);
    ASSERT_EQ(1, FileInfoView->CanPrint());

    uitest::OnDialog([](HWND dialog) { Choose(dialog, DialogChoice()); });
    EXPECT_EQ(1, FileInfoView->Print());
    UnregisterViewFactory(CMD_FILE_INFO);
    EXPECT_TRUE(s_boxes.empty()) << s_boxes.front().text;
    const std::string ps = Output();
    ASSERT_FALSE(ps.empty()) << "nothing printed into " << m_port;
    EXPECT_EQ(0u, ps.find("%!PS"));
    // Each line break leaves an empty line: 400 lines and more.
    const int pages = Count(ps, "%%Page: ");
    EXPECT_GE(pages, 6);
    EXPECT_LE(pages, 12);
}

TEST_F(PrintJobTest, RangesCopiesAndCollation)
{
    struct Case
    {
        const char* what;
        DialogChoice choice;
        std::vector<int> drawn;
        const char* statusWord;
    } cases[] = {
        {"3 collated copies of pages 1-2", {1, 2, 3, true}, {1, 2, 1, 2, 1, 2}, "collated copy"},
        {"All of a 3-page view", {}, {1, 2, 3}, "Printing page"},
        {"pages 2-3", {2, 3, 1, false}, {2, 3}, "Printing page"},
    };
    for (const Case& c : cases)
    {
        g_rec = Recorded();
        ForgetOutput();
        EXPECT_FALSE(PrintWith(RecordingCallback, c.choice)) << c.what;
        EXPECT_EQ(c.drawn, g_rec.drawn) << c.what;
        EXPECT_EQ(1, g_rec.begins) << c.what;
        EXPECT_EQ(1, g_rec.ends) << c.what;
        for (const std::string& status : g_rec.status)
            EXPECT_NE(std::string::npos, status.find(c.statusWord)) << c.what << ": " << status;
        EXPECT_EQ(static_cast<int>(c.drawn.size()), Count(Output(), "%%Page: ")) << c.what;
    }
    if (!g_rec.status.empty())
    {
        EXPECT_NE(std::string::npos, g_rec.status.back().find(m_printer));
    }
    EXPECT_TRUE(s_boxes.empty());
}

TEST_F(PrintJobTest, UncollatedCopiesGoToTheDriverInBatches)
{
    // Batches for 5 copies on a driver that makes 4: 3 and 2 (never a lone
    // copy left over); on a driver that makes 2 or fewer, one at a time.
    struct Case
    {
        int copies, deviceMax;
        std::vector<int> batches;
    } cases[] = {
        {5, 4, {3, 2}}, {4, 4, {4}}, {6, 4, {4, 2}}, {5, 5, {5}}, {3, 2, {1, 1, 1}}, {2, 1, {1, 1}}, {9, 4, {4, 3, 2}},
    };
    for (const Case& c : cases)
    {
        std::vector<int> batches;
        for (int left = c.copies; left > 0;)
        {
            const int batch = NextCopyBatch(left, c.deviceMax);
            batches.push_back(batch);
            left -= batch;
        }
        EXPECT_EQ(c.batches, batches) << c.copies << " on " << c.deviceMax;
    }

    // Through the dialog: each page's copies, and the count asked of the
    // driver for each batch.
    const int deviceMax = ::DeviceCapabilitiesA(m_printer.c_str(), m_port.c_str(), DC_COPIES, nullptr, nullptr);
    EXPECT_FALSE(PrintWith(RecordingCallback, {1, 2, 5, false}));
    std::vector<int> expected;
    for (int page = 1; page <= 2; ++page)
        for (int left = 5; left > 0;)
        {
            const int batch = NextCopyBatch(left, deviceMax);
            expected.push_back(batch);
            left -= batch;
        }
    EXPECT_EQ(expected, g_rec.deviceCopies) << "driver copies " << deviceMax;
    // Each batch is one page of the document; the driver makes its copies.
    EXPECT_EQ(static_cast<int>(expected.size()), Count(Output(), "%%Page: "));
    ASSERT_FALSE(g_rec.status.empty());
    EXPECT_NE(std::string::npos, g_rec.status.front().find("uncollated cop")) << g_rec.status.front();
    // The DEVMODE is left at one copy.
    const auto* mode = static_cast<const DEVMODEA*>(::GlobalLock(RememberedPrinter().devMode));
    ASSERT_NE(nullptr, mode);
    EXPECT_EQ(1, mode->dmCopies);
    ::GlobalUnlock(RememberedPrinter().devMode);
}

TEST_F(PrintJobTest, CancelInPrintingStopsBeforeTheNextPageWithoutAMessage)
{
    g_rec.cancelAtDraw = 1;
    EXPECT_FALSE(PrintWith(RecordingCallback, {}));
    EXPECT_EQ(std::vector<int>{1}, g_rec.drawn);
    EXPECT_EQ(1, g_rec.ends);
    EXPECT_TRUE(s_boxes.empty()) << s_boxes.front().text;
    EXPECT_EQ(nullptr, PrintingDialogWindow());
    EXPECT_TRUE(::IsWindowEnabled(FrameWindow));
}

// The driver never calls the abort procedure: the click waits in the
// queue until the job itself handles the program's messages between pages.
TEST_F(PrintJobTest, ACancelClickDuringAPageStopsTheJobBeforeTheNextPage)
{
    g_rec.pages = 20;
    g_rec.clickCancelAtDraw = 2;
    EXPECT_FALSE(PrintWith(RecordingCallback, {}));
    EXPECT_EQ((std::vector<int>{1, 2}), g_rec.drawn);
    EXPECT_EQ(1, g_rec.ends);
    EXPECT_TRUE(s_boxes.empty()) << s_boxes.front().text;
    EXPECT_EQ(nullptr, PrintingDialogWindow());
    EXPECT_FALSE(PrintJobRunning());
    EXPECT_TRUE(::IsWindowEnabled(FrameWindow));
    // The job is aborted; what the driver already wrote stays (Wine's
    // PostScript driver keeps its pages), but no page after the Cancel.
    EXPECT_LE(Count(Output(), "%%Page: "), 2);
}

// A quit reaching the program while it prints ends the job (as a Cancel
// does) and still reaches the program's own loop.
TEST_F(PrintJobTest, AQuitWhilePrintingEndsTheJobAndStaysForTheProgramsLoop)
{
    g_rec.pages = 20;
    g_rec.quitAtDraw = 1;
    EXPECT_FALSE(PrintWith(RecordingCallback, {}));
    EXPECT_EQ(std::vector<int>{1}, g_rec.drawn);
    EXPECT_EQ(1, g_rec.ends);
    EXPECT_TRUE(PrintCancelled());
    EXPECT_FALSE(PrintJobRunning());
    EXPECT_TRUE(::IsWindowEnabled(FrameWindow));
    MSG quit = {};
    ASSERT_TRUE(::PeekMessageA(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) << "the quit was lost";
    EXPECT_EQ(7u, quit.wParam);
}

// A print asked while one prints (a command handled between its pages)
// opens no print dialog and leaves the running job to print every page.
TEST_F(PrintJobTest, APrintAskedWhilePrintingIsRefused)
{
    g_rec.printAgainAtDraw = 1;
    EXPECT_FALSE(PrintWith(RecordingCallback, {}));
    EXPECT_EQ(0, g_rec.secondPrintDialogs);
    EXPECT_EQ((std::vector<int>{1, 2, 3}), g_rec.drawn);
    EXPECT_EQ(1, g_rec.begins);
    EXPECT_EQ(3, Count(Output(), "%%Page: "));
    EXPECT_TRUE(s_boxes.empty()) << s_boxes.front().text;
}

TEST_F(PrintJobTest, APrinterThatChangedSinceItWasChosen)
{
    // Its port is gone: the printer's first listed port prints.
    FreePrinterSettings();
    ForgetOutput();
    RememberedPrinter().devNames = printtest::DevNamesFor(m_printer, m_outFolder + "\\gone.ps");
    EXPECT_FALSE(PrintWith(RecordingCallback, {1, 1, 1, false}));
    EXPECT_EQ(std::vector<int>{1}, g_rec.drawn);
    EXPECT_EQ(1, Count(Output(), "%%Page: "));
    EXPECT_TRUE(s_boxes.empty());

    // The printer is gone: message 1383 and the default printer.
    FreePrinterSettings();
    RememberedPrinter().devNames = printtest::DevNamesFor("No Such Printer", m_port);
    uitest::OnDialog([](HWND dialog) { uitest::Click(dialog, IDCANCEL); });
    EXPECT_FALSE(PrintView(RecordingCallback));
    ASSERT_EQ(1u, s_boxes.size());
    EXPECT_NE(std::string::npos, s_boxes[0].text.find("No Such Printer printer no longer available"));
    char device[256] = "";
    ::GetProfileStringA("windows", "device", "", device, sizeof device);
    if (RememberedPrinter().devNames)
    {
        const auto* names = static_cast<const DEVNAMES*>(::GlobalLock(RememberedPrinter().devNames));
        const std::string chosen = reinterpret_cast<const char*>(names) + names->wDeviceOffset;
        ::GlobalUnlock(RememberedPrinter().devNames);
        EXPECT_EQ(0u, std::string(device).find(chosen)) << device;
    }
}

TEST_F(PrintJobTest, PrintInfoDescribesThePrinter)
{
    HDC ic = ::CreateICA("winspool", m_printer.c_str(), m_port.c_str(), nullptr);
    ASSERT_NE(nullptr, ic);
    PrintInfo info = {};
    FillPrintInfo(ic, &info);
    EXPECT_EQ(ic, info.hdc);
    EXPECT_EQ(300, info.pixelsPerInchX);
    EXPECT_EQ(300, info.pixelsPerInchY);
    // A Letter page less the PPD's quarter-inch margins.
    EXPECT_EQ(::MulDiv(594 - 18, 300, 72), info.pageWidth);
    EXPECT_EQ(::MulDiv(774 - 18, 300, 72), info.pageHeight);
    int escape = GETPRINTINGOFFSET;
    const bool hasEscape =
        ::Escape(ic, QUERYESCSUPPORT, sizeof escape, reinterpret_cast<LPCSTR>(&escape), nullptr) > 0;
    std::printf("GETPRINTINGOFFSET %s\n", hasEscape ? "supported" : "missing: physical offsets used");
    if (!hasEscape)
    {
        EXPECT_EQ(::GetDeviceCaps(ic, PHYSICALOFFSETX), info.printOffsetX);
        EXPECT_EQ(::GetDeviceCaps(ic, PHYSICALOFFSETY), info.printOffsetY);
    }
    EXPECT_EQ(::MulDiv(18, 300, 72), info.printOffsetX);
    escape = NEXTBAND;
    std::printf("NEXTBAND %s\n",
                ::Escape(ic, QUERYESCSUPPORT, sizeof escape, reinterpret_cast<LPCSTR>(&escape), nullptr) > 0
                    ? "supported: pages are drawn band by band"
                    : "missing: pages are drawn whole");
    ::DeleteDC(ic);
}

TEST(PrintStatus, ALongTitleAndLongPrinterNamesAreCutNeverOverflow)
{
    char buffer[kPrintStatusSize + 16];
    std::memset(buffer, '#', sizeof buffer);
    const std::string title(300, 'T'), device(200, 'D'), driver(100, 'R'), port(150, 'P');
    FormatPrintStatus(buffer, kPrintStatusSize, "Printing page %d of '%s' on the %s (%s) on %s...", 7, title.c_str(),
                      device.c_str(), driver.c_str(), port.c_str());
    EXPECT_EQ(kPrintStatusSize - 1, std::strlen(buffer));
    EXPECT_EQ(0, std::strncmp(buffer, "Printing page 7 of 'TTT", 23));
    for (size_t i = kPrintStatusSize; i < sizeof buffer; ++i)
        EXPECT_EQ('#', buffer[i]);
}

} // namespace

// The print preview over the program's frame on the tests' PostScript
// printer: the fitted page, paging with the keys, zoom by key and by a
// click that keeps the spot under the pointer, a view of no pages, and the
// preview closing when its printer leaves [devices]; its layout for any
// window size. Pictures of each state are kept.
#include "src32/wnx/shell/tests/FrameFixture.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include <dlgs.h>

#include "seqeng/model/song/Seq.h"
#include "src32/wnx/shell/fileinfo/FileInfoPrint.h"
#include "src32/wnx/shell/frame/FullFrame.h"
#include "src32/wnx/shell/print/PreviewLayout.h"
#include "src32/wnx/shell/print/PrintPreview.h"
#include "src32/wnx/shell/print/PrinterSettings.h"
#include "src32/wnx/shell/program/FrameHandles.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"
#include "src32/wnx/shell/tests/print/TestPrinter.h"
#include "src32/wnx/shell/tests/ui/UiTestSupport.h"
#include "tests/support/shots/WindowShot.h"

namespace {

int g_pages = 3;
int g_begins = 0, g_ends = 0;

int PagesCallback(int code, int page, HDC hdc, PrintInfo* info)
{
    switch (code)
    {
    case PrintBegin: ++g_begins; return 1;
    case PrintHasOptions: return 0;
    case PrintPrepare: return page <= g_pages;
    case PrintDraw:
    {
        const int inch = info->pixelsPerInchX;
        ::Rectangle(hdc, inch / 2, inch / 2, info->pageWidth - inch / 2, info->pageHeight - inch / 2);
        HFONT font = ::CreateFontA(-inch, 0, 0, 0, FW_BOLD, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Arial");
        HGDIOBJ old = ::SelectObject(hdc, font);
        char text[32];
        const int n = std::snprintf(text, sizeof text, "Page %d", page);
        ::TextOutA(hdc, inch, inch, text, n);
        ::SelectObject(hdc, old);
        ::DeleteObject(font);
        return 1;
    }
    case PrintEnd: ++g_ends; return 1;
    default: return 0;
    }
}

// Answers the next font dialog with a size, in Tahoma. The prefix has no
// "Times New Roman", so the dialog would otherwise keep the first face of its
// list, on a machine with Ghostscript's fonts an OpenType face with CFF
// outlines, which Wine's PostScript driver crashes downloading.
void ChooseSize(const char* points)
{
    const std::string text = points;
    uitest::OnDialog([text](HWND dialog) {
        HWND face = ::GetDlgItem(dialog, cmb1);
        if (::SendMessageA(face, CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("Tahoma")) != CB_ERR)
            ::SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(cmb1, CBN_SELCHANGE), reinterpret_cast<LPARAM>(face));
        HWND size = ::GetDlgItem(dialog, cmb3);
        ::SendMessageA(size, CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(text.c_str()));
        ::SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(cmb3, CBN_SELCHANGE), reinterpret_cast<LPARAM>(size));
        ::SetDlgItemTextA(dialog, cmb3, text.c_str());
        uitest::Click(dialog, IDOK);
    });
}

class PrintPreviewTest : public FrameFixture
{
protected:
    void SetUp() override
    {
        FrameFixture::SetUp();
        ASSERT_NE(nullptr, ShowFrame());
        char temp[MAX_PATH] = "";
        ::GetTempPathA(MAX_PATH, temp);
        m_printer = "NxPreview-" + std::to_string(::GetCurrentProcessId());
        m_port = std::string(temp) + m_printer + ".ps";
        ASSERT_TRUE(printtest::InstallPrinter(m_printer, m_port));
        RememberedPrinter().devNames = printtest::DevNamesFor(m_printer, m_port);
        g_pages = 3;
        g_begins = g_ends = 0;
    }
    void TearDown() override
    {
        FreePrinterSettings();
        printtest::RemovePrinter(m_printer);
        ::DeleteFileA((m_port + ".ppd").c_str());
        FrameFixture::TearDown();
    }
    static PreviewState State()
    {
        PreviewState state = {};
        EXPECT_TRUE(GetPreviewState(&state));
        return state;
    }
    static void Key(WPARAM key) { ::SendMessageA(FullFrameWindow(), WM_KEYDOWN, key, 1); }
    static void Shot(const wchar_t* name) { EXPECT_FALSE(vlwtest::SaveWindowShot(FrameWindow, name).empty()); }
    // Runs the steps one idle moment after another while the preview runs.
    static void Steps(std::vector<std::function<void()>> steps)
    {
        static std::vector<std::function<void()>> s_steps;
        s_steps = std::move(steps);
        static std::function<void()> next;
        next = [] {
            if (s_steps.empty())
                return;
            auto step = s_steps.front();
            s_steps.erase(s_steps.begin());
            step();
            // No idle action is left behind for the next test.
            if (!s_steps.empty())
                uitest::OnIdle(next);
        };
        uitest::OnIdle(next);
    }

    std::string m_printer, m_port;
};

TEST(PreviewLayoutTest, ALetterPageIsFittedByHeightAndCentred)
{
    PreviewMetrics m = {800, 500, 17, 6, 13, 1, 1, 2550, 3300, 300, 300, false};
    PreviewLayout fitted = LayOutPreview(m);
    const int e = fitted.pageWindow.right - fitted.pageWindow.left;
    const int f = fitted.pageWindow.bottom - fitted.pageWindow.top;
    EXPECT_EQ(500 - 5 * 13 / 2, f);
    EXPECT_EQ(::MulDiv(f, 2550, 3300), e);
    EXPECT_EQ(2 * 13, fitted.pageWindow.top);
    EXPECT_EQ((800 - e) / 2, fitted.pageWindow.left);
    EXPECT_EQ(e - 2, fitted.zoomWidth);
    EXPECT_EQ(-(300 / 16), fitted.minX);
    // Fitted, the whole page shows: no room to scroll.
    EXPECT_EQ(std::max(fitted.minX, 2550 + 300 / 16 - fitted.viewWidth), fitted.maxX);

    // A wide, low page in a tall window is fitted by width.
    PreviewMetrics wide = {400, 900, 17, 6, 13, 1, 1, 3300, 2550, 300, 300, false};
    const PreviewLayout byWidth = LayOutPreview(wide);
    EXPECT_EQ(6, byWidth.pageWindow.left);
    EXPECT_EQ(400 - 12, byWidth.pageWindow.right - byWidth.pageWindow.left);

    // Magnified: the page window takes the width below the buttons.
    m.magnified = true;
    const PreviewLayout big = LayOutPreview(m);
    EXPECT_EQ(0, big.pageWindow.left);
    EXPECT_EQ(800, big.pageWindow.right);
    EXPECT_EQ(3 * 13 / 2, big.pageWindow.top);
}

TEST(PreviewLayoutTest, AWindowSmallerThanItsMarginsKeepsAPageOfOnePixel)
{
    for (int size : {0, 5, 20, 32})
    {
        PreviewMetrics m = {size, size, 17, 6, 13, 1, 1, 2550, 3300, 300, 300, false};
        for (bool magnified : {false, true})
        {
            m.magnified = magnified;
            const PreviewLayout layout = LayOutPreview(m);
            EXPECT_GE(layout.pageWindow.right - layout.pageWindow.left, 1) << size;
            EXPECT_GE(layout.pageWindow.bottom - layout.pageWindow.top, 1) << size;
            EXPECT_GE(layout.zoomWidth, 1) << size;
            EXPECT_GE(layout.zoomHeight, 1) << size;
            EXPECT_GE(layout.viewWidth, 0) << size;
            EXPECT_LE(layout.minX, layout.maxX) << size;
            EXPECT_LE(layout.minY, layout.maxY) << size;
        }
    }
}

TEST_F(PrintPreviewTest, PagesKeysZoomAndClose)
{
    std::vector<PreviewState> seen;
    Steps({
        [&] {
            seen.push_back(State());
            Shot(L"preview-fitted");
            Key(VK_NEXT);
        },
        [&] {
            seen.push_back(State());
            Shot(L"preview-page-2");
            Key(VK_END);
        },
        [&] {
            Key(VK_DOWN); // on the last page: a beep, nothing moves
        },
        [&] {
            seen.push_back(State());
            Key(VK_HOME);
            Key('Z');
        },
        [&] {
            seen.push_back(State());
            Shot(L"preview-zoomed-corner");
            Key(VK_DOWN);
        },
        [&] {
            seen.push_back(State());
            Key(VK_ESCAPE);
        },
    });
    PrintPreview(PagesCallback);
    ASSERT_EQ(5u, seen.size());
    EXPECT_EQ(1, seen[0].page);
    EXPECT_EQ(3, seen[0].pageCount);
    EXPECT_FALSE(seen[0].magnified);
    EXPECT_EQ(2, seen[1].page);
    EXPECT_EQ(3, seen[2].page);
    // Z shows the top-left corner, a sixteenth of an inch beyond the page.
    EXPECT_TRUE(seen[3].magnified);
    EXPECT_EQ(1, seen[3].page);
    EXPECT_EQ(seen[3].minX, seen[3].originX);
    EXPECT_EQ(seen[3].minY, seen[3].originY);
    EXPECT_EQ(-(300 / 16), seen[3].originX);
    // Magnified, the keys scroll within the page.
    EXPECT_GT(seen[4].originY, seen[3].originY);
    EXPECT_EQ(1, g_begins);
    EXPECT_EQ(1, g_ends);
    EXPECT_EQ(nullptr, FullFrameWindow());
    EXPECT_EQ(0, FullFrameActive);
}

TEST_F(PrintPreviewTest, AClickMagnifiesWithTheSpotUnderThePointer)
{
    PreviewState before = {}, after = {};
    POINT pointer = {}, clicked = {};
    RECT pageRect = {};
    Steps({
        [&] {
            before = State();
            HWND page = ::GetDlgItem(FullFrameWindow(), 1);
            RECT client = {};
            ::GetClientRect(page, &client);
            clicked = {client.right / 3, client.bottom / 2};
            ::SendMessageA(page, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(clicked.x, clicked.y));
            ::ClientToScreen(page, &clicked);
        },
        [&] {
            after = State();
            // The pointer was moved onto the clicked spot in the magnified
            // page: somewhere inside the page window.
            ::GetCursorPos(&pointer);
            HWND magnified = ::GetDlgItem(FullFrameWindow(), 1);
            ::ScreenToClient(magnified, &pointer);
            ::GetClientRect(magnified, &pageRect);
            Shot(L"preview-clicked");
            // A click on the magnified page zooms out again.
            HWND page = ::GetDlgItem(FullFrameWindow(), 1);
            ::SendMessageA(page, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
        },
        [&] {
            EXPECT_FALSE(State().magnified);
            EXPECT_EQ(0, State().originX);
            Key(VK_ESCAPE);
        },
    });
    PrintPreview(PagesCallback);
    EXPECT_FALSE(before.magnified);
    EXPECT_TRUE(after.magnified);
    EXPECT_GE(after.originX, after.minX);
    EXPECT_LE(after.originX, after.maxX);
    EXPECT_GT(after.originY, after.minY);
    EXPECT_TRUE(::PtInRect(&pageRect, pointer)) << pointer.x << "," << pointer.y;
    EXPECT_NE(clicked.x, pointer.x);
}

TEST_F(PrintPreviewTest, AViewOfNoPagesShowsOnePage)
{
    g_pages = 0;
    PreviewState state = {};
    Steps({[&] {
        state = State();
        Shot(L"preview-no-pages");
        Key(VK_ESCAPE);
    }});
    PrintPreview(PagesCallback);
    EXPECT_EQ(1, state.pageCount);
    EXPECT_EQ(1, state.page);
}

TEST_F(PrintPreviewTest, ThePreviewClosesWhenItsPrinterLeavesTheDevices)
{
    bool wasOpen = false;
    Steps({[&] {
        wasOpen = FullFrameWindow() != nullptr;
        // Another printer's change leaves it open.
        ::SendMessageA(FrameWindow, WM_WININICHANGE, 0, reinterpret_cast<LPARAM>("windows"));
        EXPECT_NE(nullptr, FullFrameWindow());
        ::WriteProfileStringA("devices", m_printer.c_str(), nullptr);
        ::SendMessageA(FrameWindow, WM_WININICHANGE, 0, reinterpret_cast<LPARAM>("devices"));
    }});
    PrintPreview(PagesCallback);
    EXPECT_TRUE(wasOpen);
    EXPECT_EQ(nullptr, FullFrameWindow());
    EXPECT_EQ(1, g_ends);
}

TEST_F(PrintPreviewTest, ConfigurePaginatesAgainAndPrintPrintsFromThePreview)
{
    CSeq* song = CSeq::Create();
    CSeq* old = CurrentSeq;
    CurrentSeq = song;
    *song->GetTitleString() = "Harbour Lights";
    std::string comments;
    for (int i = 1; i <= 200; ++i)
        comments += "Comment line " + std::to_string(i) + " of two hundred.\r\n";
    *song->GetCommentsString() = comments.c_str();

    PreviewState before = {}, larger = {}, afterPrint = {}, restored = {};
    bool configureEnabled = false;
    int printedPages = 0;
    Steps({[&] {
        before = State();
        configureEnabled = ::IsWindowEnabled(::GetDlgItem(FullFrameWindow(), 4)) != 0;
        // The font dialog: a larger size lays the Comments over more pages.
        ChooseSize("24");
        ::SendMessageA(FullFrameWindow(), WM_COMMAND, 4, 0);
        larger = State();
        Shot(L"preview-configured");
        // Print from the preview: the print dialog, then back in the preview.
        uitest::OnDialog([&](HWND dialog) {
            printedPages = 1;
            uitest::Click(dialog, IDOK);
        });
        ::SendMessageA(FullFrameWindow(), WM_COMMAND, 5, 0);
        afterPrint = State();
        // The print font lasts for the run: back to its first size.
        ChooseSize("12");
        ::SendMessageA(FullFrameWindow(), WM_COMMAND, 4, 0);
        restored = State();
        Key(VK_ESCAPE);
    }});
    ::PrintPreview(FileInfoPrintCallback);
    CurrentSeq = old;
    CSeq::Destroy(song);
    EXPECT_TRUE(configureEnabled);
    EXPECT_GE(before.pageCount, 3);
    EXPECT_GT(larger.pageCount, before.pageCount);
    EXPECT_EQ(1, printedPages);
    EXPECT_EQ(larger.pageCount, afterPrint.pageCount);
    // The face the dialog chose stays, so the count need not be the first one.
    EXPECT_LT(restored.pageCount, larger.pageCount);
    EXPECT_TRUE(s_boxes.empty());
}

} // namespace

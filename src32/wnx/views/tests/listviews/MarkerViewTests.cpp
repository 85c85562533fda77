// The marker view: the empty list, Add at Now through the marker dialog,
// Change, Delete of a selection as one undo step, Locked on a mixed
// selection (each marker keeps its tick time), the list's keys, the time
// selection of selected markers, and the pages of the print callback.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "src32/wnx/edit/undo/UndoAction.h"
#include "src32/wnx/shell/tests/DialogScript.h"
#include "src32/wnx/views/tests/listviews/ListViewsFixture.h"
#include "src32/wnx/views/track/markers/MarkerIds.h"
#include "src32/wnx/views/track/markers/MarkerPrint.h"
#include "src32/wnx/views/track/markers/MarkerView.h"
#include "src32/wnx/shell/print/PrinterSettings.h"
#include "src32/wnx/shell/views/AppViews.h"
#include "src32/wnx/shell/tests/print/TestPrinter.h"
#include "tests/support/shots/WindowShot.h"

namespace {

// Drives the marker view from outside, with window messages and scripted dialogs, and checks the
// outcome in the song's marker list, the list box, the undo list and the printed pages. A typical
// test seeds markers with Add, opens the view, marks rows with Select, presses a button with
// Click, then compares TickList with the expected text. Seeding goes straight to the marker list
// and leaves no undo action, so the undo counts belong to the view's edits alone. The print tests
// call the print callback page by page, or send a whole job to a printer that writes to a file.
class MarkerViewTest : public ListViewsFixture
{
protected:
    void SetUp() override
    {
        ListViewsFixture::SetUp();
        ASSERT_TRUE(GetMarkerViewFactory().RegisterClasses());
    }
    void TearDown() override
    {
        // The window handle is null when a test ended before opening the view. The view goes
        // before the base fixture takes down what lies beneath it.
        if (MarkerViewWindow())
            ::DestroyWindow(MarkerViewWindow());
        ListViewsFixture::TearDown();
    }
    HWND Open()
    {
        CAppView* view = GetMarkerViewFactory().CreateOrActivate();
        if (!view)
            return nullptr;
        ::ShowWindow(view->GetHwnd(), SW_SHOWNORMAL);
        ::MoveWindow(view->GetHwnd(), 0, 0, 700, 300, TRUE);
        return view->GetHwnd();
    }
    // The marker is built with time 0 and gets its tick through the list, because a locked marker
    // keeps its raw time in frames rather than ticks. Callers can so give ticks for both kinds.
    void Add(long tick, int locked, const char* name)
    {
        CMarker marker(0, locked, name);
        Markers()->SetTickTime(marker, tick);
        ASSERT_TRUE(Markers()->Add(marker));
    }
    // LB_SETSEL sends no notification to the parent, so LBN_SELCHANGE is sent by hand; without it
    // the view would not learn of the new selection. Index -1 clears all rows first, so an empty
    // list of items means nothing selected.
    static void Select(HWND view, std::initializer_list<int> items)
    {
        HWND list = ::GetDlgItem(view, IDC_MARKERVIEW_LIST);
        ::SendMessageA(list, LB_SETSEL, FALSE, -1);
        for (int i : items)
            ::SendMessageA(list, LB_SETSEL, TRUE, i);
        ::SendMessageA(view, WM_COMMAND, MAKEWPARAM(IDC_MARKERVIEW_LIST, LBN_SELCHANGE),
                       reinterpret_cast<LPARAM>(list));
    }
    // Sends the notification a button would send, straight to the view. It is handled before Click
    // returns, and the button's enabled state plays no part.
    static void Click(HWND view, int id)
    {
        ::SendMessageA(view, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(view, id)));
    }
    static bool Enabled(HWND view, int id) { return ::IsWindowEnabled(::GetDlgItem(view, id)) != 0; }
    static int Count(HWND view)
    {
        return static_cast<int>(::SendDlgItemMessageA(view, IDC_MARKERVIEW_LIST, LB_GETCOUNT, 0, 0));
    }
    // "tick:locked:name" of every marker.
    std::string TickList() const
    {
        std::string text;
        for (int i = 0; i < Markers()->GetLength(); ++i)
        {
            const CMarker& m = Markers()->GetAt(i);
            // Asks the list for the tick time instead of printing the raw time, so a locked marker
            // reads in ticks too. A locked marker A at 480 followed by an unlocked B at 960 gives
            // "480:1:A 960:0:B".
            text += (i ? " " : "") + std::to_string(Markers()->GetTickTime(m)) + ":" +
                    std::to_string(m.GetIsLocked() ? 1 : 0) + ":" + m.GetName();
        }
        return text;
    }
    // A printer of 8.5 by 11 inches at 100 pixels an inch, on the screen's
    // context.
    struct Page
    {
        Page() : screen(::GetDC(nullptr)) { info = {screen, 850, 1100, 100, 100, 0, 0}; }
        // Gives back the DC taken in the constructor; info holds the same handle, so it is usable
        // just as long as the Page lives.
        ~Page() { ::ReleaseDC(nullptr, screen); }
        HDC screen;
        PrintInfo info;
    };
};

TEST_F(MarkerViewTest, AnEmptyListDisablesTheButtonsAndPrintsNoPage)
{
    HWND view = Open();
    ASSERT_NE(nullptr, view);
    EXPECT_EQ(0, Count(view));
    EXPECT_FALSE(Enabled(view, IDC_MARKERVIEW_DELETE));
    EXPECT_FALSE(Enabled(view, IDC_MARKERVIEW_CHANGE));
    EXPECT_FALSE(Enabled(view, IDC_MARKERVIEW_LOCKED));
    // With no marker selected the box is neither ticked nor clear but in its third state, the same
    // one a mixed selection shows.
    EXPECT_EQ(BST_INDETERMINATE, ::IsDlgButtonChecked(view, IDC_MARKERVIEW_LOCKED));
    Page page;
    // Beginning succeeds even without markers; the empty list shows when page 1 is prepared and
    // the callback answers 0.
    ASSERT_EQ(1, MarkerPrintCallback(PrintBegin, 0, page.screen, &page.info));
    EXPECT_EQ(0, MarkerPrintCallback(PrintPrepare, 1, page.screen, &page.info));
    MarkerPrintCallback(PrintEnd, 0, page.screen, &page.info);
    EXPECT_EQ(view, GetMarkerViewFactory().CreateOrActivate()->GetHwnd());
}

TEST_F(MarkerViewTest, AddAsksForTheMarkerAtNowAndTheListFollows)
{
    HWND view = Open();
    // The script fills in the name alone, so the 1920 in the result must come from the time the
    // dialog proposed.
    Song()->SetNow(1920);
    DialogScript script({{"Marker", [&](HWND dialog) {
                              ::SetDlgItemTextA(dialog, IDC_MARKER_NAME, "Verse");
                              DialogScript::Command(dialog, IDOK);
                          }}});
    Click(view, IDC_MARKERVIEW_ADD);
    EXPECT_EQ("1920:0:Verse", TickList());
    EXPECT_EQ(1, Count(view));
    EXPECT_EQ(1, GetUndoActionCount());
}

TEST_F(MarkerViewTest, ChangeAndTheEnterKeyEditTheSelectedMarker)
{
    Add(0, 0, "Intro");
    Add(960, 0, "Verse");
    HWND view = Open();
    Select(view, {1});
    EXPECT_TRUE(Enabled(view, IDC_MARKERVIEW_CHANGE));
    // One entry for each opening of the dialog: the first answers the Change button, the second
    // the Enter key. Both must be in place before the click, which is handled while it is being
    // sent.
    DialogScript script({{"Marker", [&](HWND dialog) {
                              ::SetDlgItemTextA(dialog, IDC_MARKER_NAME, "Chorus");
                              DialogScript::Command(dialog, IDOK);
                          }},
                         {"Marker", [&](HWND dialog) {
                              ::SetDlgItemTextA(dialog, IDC_MARKER_NAME, "Chorus 2");
                              DialogScript::Command(dialog, IDOK);
                          }}});
    Click(view, IDC_MARKERVIEW_CHANGE);
    EXPECT_EQ("0:0:Intro 960:0:Chorus", TickList());
    Select(view, {1});
    ::SendDlgItemMessageA(view, IDC_MARKERVIEW_LIST, WM_KEYDOWN, VK_RETURN, 0);
    Pump();
    EXPECT_EQ("0:0:Intro 960:0:Chorus 2", TickList());
    ASSERT_EQ(2, GetUndoActionCount());
    EXPECT_STREQ("Change Marker", GetUndoActionAt(1)->GetName());
}

TEST_F(MarkerViewTest, DeleteRemovesTheSelectionAsOneUndoStep)
{
    Add(0, 0, "A");
    Add(480, 0, "B");
    Add(960, 0, "C");
    HWND view = Open();
    // The two rows are not neighbours. Removing A moves C from index 2 to 1, so a deletion that
    // went on with the old indices would miss C.
    Select(view, {0, 2});
    Click(view, IDC_MARKERVIEW_DELETE);
    EXPECT_EQ("480:0:B", TickList());
    EXPECT_EQ(1, Count(view));
    ASSERT_EQ(1, GetUndoActionCount());
    EXPECT_STREQ("Delete Marker", GetUndoActionAt(0)->GetName());
    // A single undo brings back both markers in their old places, and the list box follows with
    // three rows again.
    ASSERT_TRUE(UndoOneStep());
    EXPECT_EQ("0:0:A 480:0:B 960:0:C", TickList());
    EXPECT_EQ(3, Count(view));
    // The Delete key with nothing selected does nothing.
    Select(view, {});
    ::SendDlgItemMessageA(view, IDC_MARKERVIEW_LIST, WM_KEYDOWN, VK_DELETE, 0);
    Pump();
    EXPECT_EQ("0:0:A 480:0:B 960:0:C", TickList());
}

TEST_F(MarkerViewTest, LockedLocksAMixedSelectionThenUnlocksItKeepingTheTicks)
{
    // Times on whole SMPTE frames (32 ticks at 120 BPM), so locking loses
    // nothing.
    Add(480, 1, "A");
    // The three times are 15, 30 and 60 frames of 32 ticks. A tick between two frames could not
    // come back unchanged from a marker that stores frames.
    Add(960, 0, "B");
    Add(1920, 0, "C");
    HWND view = Open();
    // A is locked and B is not, which makes the selection mixed. C stays unselected and must keep
    // its state throughout.
    Select(view, {0, 1});
    EXPECT_EQ(BST_INDETERMINATE, ::IsDlgButtonChecked(view, IDC_MARKERVIEW_LOCKED));
    Click(view, IDC_MARKERVIEW_LOCKED);
    // A click on a mixed selection locks all of it instead of flipping each marker, so A stays
    // locked.
    EXPECT_EQ("480:1:A 960:1:B 1920:0:C", TickList());
    // Locking changes the unit of the raw time from ticks to frames, while the tick time read
    // through the list is still 960.
    EXPECT_EQ(Tempos()->Tick2Frame(960), Markers()->GetAt(1).GetRawTime());
    EXPECT_EQ(1, GetUndoActionCount());
    Select(view, {0, 1});
    EXPECT_EQ(BST_CHECKED, ::IsDlgButtonChecked(view, IDC_MARKERVIEW_LOCKED));
    Click(view, IDC_MARKERVIEW_LOCKED);
    EXPECT_EQ("480:0:A 960:0:B 1920:0:C", TickList());
    EXPECT_EQ(960, Markers()->GetAt(1).GetRawTime());
    // Undoes the unlocking alone; the locking before it was a step of its own, so both markers are
    // locked again.
    ASSERT_TRUE(UndoOneStep());
    EXPECT_EQ("480:1:A 960:1:B 1920:0:C", TickList());
}

TEST_F(MarkerViewTest, SelectingTheLastMarkerSelectsUpToTheLastEvent)
{
    // The last event at 4800 lies well beyond the last marker at 960, so the end of the selection
    // shows which of the two was used.
    MakeTrack(0, {0, 4800});
    Add(0, 0, "A");
    Add(960, 0, "B");
    HWND view = Open();
    Select(view, {1});
    EXPECT_EQ(960, Song()->GetNow());
    EXPECT_EQ(960, GetAppSelection()->GetFrom());
    EXPECT_EQ(4800, GetAppSelection()->GetThru());
    Select(view, {0});
    EXPECT_EQ(0, GetAppSelection()->GetFrom());
    // A marker that has a successor selects up to the tick before it: 960 - 1 = 959.
    EXPECT_EQ(959, GetAppSelection()->GetThru());
}

TEST_F(MarkerViewTest, ALongListContinuesOnFurtherPages)
{
    // On a page 1100 pixels high, 150 rows would have little more than 7 pixels each, so the list
    // has to run on to another page. Each third marker is locked, which puts both kinds on paper.
    for (int i = 0; i < 150; ++i)
        Add(i * 480L, i % 3 == 0, ("Marker " + std::to_string(i)).c_str());
    HWND view = Open();
    Page page;
    ASSERT_EQ(1, MarkerPrintCallback(PrintBegin, 0, page.screen, &page.info));
    EXPECT_EQ(1, MarkerPrintCallback(PrintHasOptions, 0, page.screen, &page.info));
    // The callback gives no page count in advance, hence the loop below, which finds it by
    // preparing pages until one is refused.
    EXPECT_EQ(0, MarkerPrintCallback(PrintPageCount, 0, page.screen, &page.info));
    int pages = 0;
    // Pages count from 1, so the loop leaves the number of the last page in pages. The limit of 50
    // ends the loop if no page is ever refused, and the check after it then fails.
    while (pages < 50 && MarkerPrintCallback(PrintPrepare, pages + 1, page.screen, &page.info))
        ++pages;
    EXPECT_GE(pages, 2);
    EXPECT_LT(pages, 50);
    // Each page is drawn: the last one holds the last marker's row.
    HDC memory = ::CreateCompatibleDC(page.screen);
    // Made to match the screen DC, because a new memory DC holds a monochrome bitmap and would
    // yield another one.
    HBITMAP bitmap = ::CreateCompatibleBitmap(page.screen, 850, 1100);
    // The former bitmap is kept to be selected back, since a bitmap should not be deleted while a
    // DC still holds it.
    HGDIOBJ old = ::SelectObject(memory, bitmap);
    RECT all = {0, 0, 850, 1100};
    ::FillRect(memory, &all, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
    EXPECT_EQ(1, MarkerPrintCallback(PrintDraw, pages, memory, &page.info));
    EXPECT_EQ(0, MarkerPrintCallback(PrintDraw, pages + 1, memory, &page.info));
    ::SelectObject(memory, old);
    ::DeleteObject(bitmap);
    ::DeleteDC(memory);
    MarkerPrintCallback(PrintEnd, 0, page.screen, &page.info);
    // The frame is shown so that its child view is drawn at all.
    Select(view, {0, 1, 2});
    ::ShowWindow(m_frame, SW_SHOWNORMAL);
    ::UpdateWindow(m_frame);
    if (vlwtest::SaveWindowShot(view, L"marker-view").empty())
        GTEST_SKIP() << "no picture here (no display)";
}

TEST_F(MarkerViewTest, PrintsThePagesOnAFilePrinterThatPdftoppmReads)
{
    const std::string folder = hostshell::TestDriveUnixFolder();
    if (folder.empty())
        GTEST_SKIP() << "no test drive";
    for (int i = 0; i < 150; ++i)
        Add(i * 480L, i % 3 == 0, ("Marker " + std::to_string(i)).c_str());
    HWND view = Open();
    // The process id keeps the files and the printer of test runs going on at the same time apart.
    const std::string name = "marker-print-" + std::to_string(::GetCurrentProcessId());
    const std::string port = "T:\\" + name + ".ps";
    const std::string printer = "NxMarkers-" + std::to_string(::GetCurrentProcessId());
    printtest::ForgetOutput(port);
    ASSERT_TRUE(printtest::InstallPrinter(printer, port));
    // The script just confirms the print dialog, so the printer has to be chosen beforehand
    // through the remembered settings.
    RememberedPrinter().devNames = printtest::DevNamesFor(printer, port);
    DialogScript script({{"Print", [](HWND dialog) { DialogScript::Command(dialog, IDOK); }}});
    // The result is kept and checked after the printer has been removed. An assertion here would
    // leave the test at once and the printer installed.
    const int printed = GetAppView(view)->Print();
    FreePrinterSettings();
    // Leaves the job in the port's file, where pdftoppm reads it.
    const bool wrote = !printtest::ReadOutput(port).empty();
    printtest::RemovePrinter(printer);
    ::DeleteFileA((port + ".ppd").c_str());
    ASSERT_EQ(1, printed);
    ASSERT_TRUE(wrote) << "nothing printed";
    // The pages as pictures beside the window shots, and their count.
    const int status = hostshell::Run("ps2pdf " + name + ".ps " + name + ".pdf && mkdir -p shots && pdftoppm -r 40 -png " +
                                      name + ".pdf shots/marker-print && pdfinfo " + name +
                                      ".pdf | awk '/^Pages:/ {print $2}' > " + name + ".txt");
    // Read before the loop below deletes the file. The exit status is checked after that clean-up,
    // so a failed conversion leaves no job files behind.
    const std::string pages = hostshell::ReadText("T:\\" + name + ".txt");
    for (const char* extension : {".ps", ".pdf", ".txt"})
        ::DeleteFileA(("T:\\" + name + extension).c_str());
    ASSERT_EQ(0, status);
    // Empty text turns into 0 and fails here, so a missing page count cannot pass for a printed
    // job.
    EXPECT_GE(std::atoi(pages.c_str()), 2) << pages;
}

} // namespace

// A staff view printed on the tests' PostScript printer, whose port is a
// file: the callback's phases driven as the print manager drives them, page
// by page; and a staff view window printed through its Print command with
// the print settings of the registry and the INI file. The host step
// staff-print-pdf.sh reads the output back with ps2pdf, pdfinfo, pdftotext
// and pdftoppm; alone, the tests check that PostScript with the callback's
// page count came out and that the rastral size changes the pages.
#include <cstdlib>
#include <string>
#include <vector>
#include <fstream>
#include <sstream>

#include "seqeng/model/song/Seq.h"
#include "src32/wnx/shell/frame/FullFrame.h"
#include "src32/wnx/shell/print/PrintPreview.h"
#include "src32/wnx/shell/print/PrinterSettings.h"
#include "src32/wnx/shell/settings/RegKey.h"
#include "src32/wnx/shell/tests/print/TestPrinter.h"
#include "src32/wnx/shell/tests/ui/UiTestSupport.h"
#include "src32/wnx/views/staff/print/StaffPrintConfig.h"
#include "src32/wnx/views/staff/view/StaffViewSettings.h"
#include "src32/wnx/views/tests/staff/view/StaffViewWindow.h"
#include "src32/wnx/views/staff/print/StaffPrint.h"
#include "src32/wnx/views/tests/staff/StaffPicture.h"
#include "src32/wnx/views/tests/staff/engine/StaffEngineSong.h"

namespace
{
class StaffPrintJob : public StaffEngineSong
{
protected:
    void SetUp() override
    {
        StaffEngineSong::SetUp();
        ASSERT_TRUE(font.added());
        UsePPQ(480);
        char temp[MAX_PATH] = "";
        ::GetTempPathA(sizeof temp, temp);
        const char* out = std::getenv("VLW_PRINT_OUT");
        folder = out ? out : std::string(temp);
        if (!folder.empty() && folder.back() == '\\')
            folder.pop_back();
        printer = "StaffPrint-" + std::to_string(::GetCurrentProcessId());
        port = folder + "\\staff-print.ps";
        ::DeleteFileA(port.c_str());
        ASSERT_TRUE(printtest::InstallPrinter(printer, port)) << ::GetLastError();
        installed = true;
    }
    void TearDown() override
    {
        SetStaffPrintTarget(nullptr);
        DeleteStaffFonts(fonts);
        if (installed)
            printtest::RemovePrinter(printer);
        ::DeleteFileA((port + ".ppd").c_str());
        if (!std::getenv("VLW_PRINT_OUT"))
        {
            ::DeleteFileA(port.c_str());
            ::DeleteFileA((folder + "\\staff-print-pages.txt").c_str());
        }
        StaffEngineSong::TearDown();
    }

    NotationFontFile font;
    StaffFonts fonts;
    std::string folder, printer, port;
    bool installed = false;
};

TEST_F(StaffPrintJob, ATwoTrackSongPrintsAsPostScriptPages)
{
    ShowTrack(1, ClefTreble, 60);
    ShowTrack(2);
    Track(1)->SetName("Piano");
    Track(2)->SetName("Flute");
    for (int m = 1; m <= 48; ++m)
        for (int b = 1; b <= 4; ++b)
        {
            Note(1, Tick(m, b), 60 + (m + b) % 12, 480);
            Note(1, Tick(m, b), 45 + (m * b) % 12, 480);
            Note(2, Tick(m, b), 72 + b % 3, 240);
            Note(2, Tick(m, b, 240), 74 - b % 2, 240);
        }
    StaffPrintTarget target;
    target.view = &view;
    target.fonts = &fonts;
    target.title = "Harbour Lights";
    target.subtitle = "Staff print check";
    target.author = "A. Composer";
    std::vector<std::string> errors;
    target.showError = [&](const std::string& text) { errors.push_back(text); };
    SetStaffPrintTarget(&target);

    HDC dc = ::CreateDCA(nullptr, printer.c_str(), nullptr, nullptr);
    ASSERT_NE(nullptr, dc);
    PrintInfo info{};
    FillPrintInfo(dc, &info);
    ASSERT_EQ(1, StaffPrintCallback(PrintBegin, 0, dc, &info));
    const int pages = StaffPrintCallback(PrintPageCount, 0, dc, &info);
    EXPECT_GE(pages, 2);
    DOCINFOA doc{};
    doc.cbSize = sizeof doc;
    doc.lpszDocName = "Staff print check";
    doc.lpszOutput = port.c_str();
    ASSERT_GT(::StartDocA(dc, &doc), 0);
    for (int p = 1; StaffPrintCallback(PrintPrepare, p, dc, &info); ++p)
    {
        ASSERT_GT(::StartPage(dc), 0);
        EXPECT_EQ(1, StaffPrintCallback(PrintDraw, p, dc, &info)) << p;
        ASSERT_GT(::EndPage(dc), 0);
    }
    ::EndDoc(dc);
    EXPECT_EQ(1, StaffPrintCallback(PrintEnd, 0, dc, &info));
    ::DeleteDC(dc);
    EXPECT_TRUE(errors.empty());
    std::ofstream(folder + "\\staff-print-pages.txt") << pages << "\n";

    std::ifstream file(port, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    const std::string ps = text.str();
    ASSERT_EQ(0u, ps.rfind("%!PS", 0)) << "no PostScript in " << port;
    size_t count = 0;
    for (size_t at = ps.find("%%Page:"); at != std::string::npos; at = ps.find("%%Page:", at + 1))
        ++count;
    EXPECT_EQ(static_cast<size_t>(pages), count);
}
// A staff view window printed by its Print command: the print dialog's OK
// prints on the test's printer, whose port is a file of the run's print
// folder.
class StaffViewPrintJob : public StaffViewWindow
{
protected:
    void SetUp() override
    {
        StaffViewWindow::SetUp();
        char temp[MAX_PATH] = "";
        ::GetTempPathA(sizeof temp, temp);
        const char* out = std::getenv("VLW_PRINT_OUT");
        m_folder = out ? out : std::string(temp);
        if (!m_folder.empty() && m_folder.back() == '\\')
            m_folder.pop_back();
        m_printer = "StaffViewPrint-" + std::to_string(::GetCurrentProcessId());
        m_kept = StaffSettings;
        m_keptRastral = GetRastralSizePrint();
    }
    void TearDown() override
    {
        StaffSettings = m_kept;
        SetRastralSizePrint(m_keptRastral);
        FreePrinterSettings();
        if (m_installed)
            printtest::RemovePrinter(m_printer);
        for (const std::string& port : m_ports)
        {
            ::DeleteFileA((port + ".ppd").c_str());
            if (!std::getenv("VLW_PRINT_OUT"))
                ::DeleteFileA(port.c_str());
        }
        StaffViewWindow::TearDown();
    }
    // Prints the view into a file of that name in the print folder; the
    // PostScript written.
    std::string PrintInto(CStaffView* view, const std::string& name)
    {
        const std::string port = m_folder + "\\" + name;
        m_ports.push_back(port);
        if (m_installed)
            printtest::RemovePrinter(m_printer);
        printtest::ForgetOutput(port);
        m_installed = printtest::InstallPrinter(m_printer, port);
        if (!m_installed)
            return std::string();
        FreePrinterSettings();
        RememberedPrinter().devNames = printtest::DevNamesFor(m_printer, port);
        uitest::OnDialog([](HWND dialog) { uitest::Click(dialog, IDOK); });
        view->Print();
        return printtest::ReadOutput(port);
    }
    static int Pages(const std::string& ps)
    {
        int count = 0;
        for (size_t at = ps.find("%%Page:"); at != std::string::npos; at = ps.find("%%Page:", at + 1))
            ++count;
        return count;
    }
    // Two tracks of 24 measures: a piano part of chords, a flute of eighths.
    CStaffView* OpenSong()
    {
        CTrack* piano = MakeTrack(0, {});
        CTrack* flute = MakeTrack(1, {});
        piano->SetName("Piano");
        flute->SetName("Flute");
        CStream* chords = piano->GetStreams()->GetAt(0);
        CStream* tune = flute->GetStreams()->GetAt(0);
        for (int beat = 0; beat < 24 * 4; ++beat)
        {
            CEvent note(CEvent::Note);
            note.SetVel(90);
            note.SetDur(480);
            note.SetTime(480L * beat);
            for (int key : {48 + beat % 7, 64 + beat % 5})
            {
                note.SetKey(key);
                chords->Append(note);
            }
            note.SetDur(240);
            for (int half = 0; half < 2; ++half)
            {
                note.SetTime(480L * beat + 240 * half);
                note.SetKey(72 + (beat + half) % 6);
                tune->Append(note);
            }
        }
        *Song()->GetTitleString() = "Harbour Lights";
        *Song()->GetSubTitleString() = "Second verse";
        *Song()->GetAuthorString() = "A. Composer";
        collecting.tracks = {piano, flute};
        return Open();
    }

    std::string m_folder, m_printer;
    std::vector<std::string> m_ports;
    bool m_installed = false;
    StaffViewSettings m_kept;
    int m_keptRastral = 2;
};

TEST_F(StaffViewPrintJob, ThePrintCommandPrintsWithTheSettingsOfTheRegistryAndTheIniFile)
{
    // A notation size of the user's own on the screen.
    {
        CRegKey key("Staff View", CRegKey::Write, CRegKey::User);
        key.SetDword("PointSizeDisplay", 40);
    }
    CStaffView* view = OpenSong();
    ASSERT_NE(nullptr, view);
    const StaffGlyphMetrics screen = view->Layout().metrics;
    char title[128] = "";
    ::GetWindowTextA(view->GetHwnd(), title, sizeof title);
    std::ofstream(m_folder + "\\staff-view-title.txt") << title << "\n";
    // The product line and the window's title in the title block.
    StaffSettings.printProductLine = true;
    StaffSettings.printWindowText = true;
    s_boxes.clear();
    // The smallest rastral size, then the largest: the notation grows and
    // takes more pages.
    SetRastralSizePrint(8);
    const std::string small = PrintInto(view, "staff-view-print-small.ps");
    SetRastralSizePrint(0);
    const std::string large = PrintInto(view, "staff-view-print.ps");
    ASSERT_EQ(0u, small.find("%!PS")) << "nothing printed";
    ASSERT_EQ(0u, large.find("%!PS")) << "nothing printed";
    EXPECT_TRUE(s_boxes.empty()) << s_boxes.front().text;
    EXPECT_GT(Pages(large), Pages(small));
    std::ofstream(m_folder + "\\staff-view-print-pages.txt") << Pages(large) << "\n";
    // Back on the screen the view's notation has the user's size again.
    EXPECT_EQ(screen.staffSpace(), view->Layout().metrics.staffSpace());
    EXPECT_EQ(screen.headWidth(), view->Layout().metrics.headWidth());
}

// One track of 90 measures of quarter notes, but measure 80 holds
// thirty-second notes in pairs, each note with its accidental: at rastral
// size 0 they fit the paper's line only printed over each other. The print stops with
// "Measure 80 is too wide" after the pages before it; the preview names the
// measure when it counts its pages, while it shows page 1.
TEST_F(StaffViewPrintJob, AMeasureTooDenseForTheLineIsNamedByThePrintAndByThePreviewsCount)
{
    CTrack* track = MakeTrack(0, {});
    CStream* stream = track->GetStreams()->GetAt(0);
    CEvent note(CEvent::Note);
    note.SetVel(90);
    for (int measure = 1; measure <= 90; ++measure)
    {
        const long start = 1920L * (measure - 1);
        const bool dense = measure == 80;
        for (int i = 0; i < (dense ? 32 : 4); ++i)
        {
            note.SetTime(start + i * (dense ? 60 : 480));
            note.SetDur(dense ? 60 : 480);
            note.SetKey(dense ? (i % 2 ? 60 : 61) : 67);
            stream->Append(note);
            if (dense)
            {
                note.SetKey(i % 2 ? 62 : 63);
                stream->Append(note);
            }
        }
    }
    collecting.tracks = {track};
    CStaffView* view = Open();
    ASSERT_NE(nullptr, view);
    SetRastralSizePrint(0);
    const std::string tooWide = "Measure 80 is too wide";
    auto named = [&tooWide](const std::vector<Box>& boxes) {
        for (const Box& box : boxes)
            if (box.text.find(tooWide) != std::string::npos)
                return true;
        return false;
    };

    s_boxes.clear();
    const std::string printed = PrintInto(view, "staff-view-print-dense.ps");
    EXPECT_TRUE(named(s_boxes)) << (s_boxes.empty() ? "no box" : s_boxes.front().text);
    EXPECT_EQ(1u, s_boxes.size());
    ASSERT_EQ(0u, printed.find("%!PS")) << "the pages before measure 80 were not printed";
    EXPECT_GE(Pages(printed), 1);

    ASSERT_EQ(1, RegisterPreviewClasses());
    s_boxes.clear();
    std::vector<Box> atFirstSight;
    PreviewState shown = {};
    bool previewed = false;
    uitest::OnIdle([&] {
        atFirstSight = s_boxes;
        previewed = GetPreviewState(&shown);
        ::SendMessageA(FullFrameWindow(), WM_KEYDOWN, VK_ESCAPE, 1);
    });
    view->PrintPreview();
    ASSERT_TRUE(previewed);
    EXPECT_EQ(1, shown.page);
    EXPECT_TRUE(named(atFirstSight)) << (atFirstSight.empty() ? "no box" : atFirstSight.front().text);
    EXPECT_EQ(1u, s_boxes.size());
}

} // namespace

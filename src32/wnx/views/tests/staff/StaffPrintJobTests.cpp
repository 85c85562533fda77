// A staff view printed on the tests' PostScript printer, whose port is a
// file: the callback's phases driven as the print manager drives them, page
// by page. The host step staff-print-pdf.sh reads the output back with
// ps2pdf, pdfinfo and pdftotext; alone, the test checks that PostScript with
// the callback's page count came out.
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "src32/wnx/shell/tests/print/TestPrinter.h"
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
} // namespace

// A staff view printed on a PostScript printer of the bench's own, 300
// pages and more of a long score on four staves: each page's time (the
// print manager's prepare, the page's start, the drawing and its end, as
// a print job runs them), and the pages per second at page 10 (pages 1-10)
// beside those at page 300 (pages 291-300). A page whose cost grew with its
// number would show as a ratio well above 1; where the time of a page goes
// (its layout, its drawing, the driver) is printed for both. A first
// argument sets the number of pages.
#include <windows.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "bench/staff/StaffLongScore.h"
#include "src32/wnx/views/staff/print/StaffPrint.h"
#include "src32/wnx/shell/tests/print/TestPrinter.h"

namespace {

typedef std::chrono::steady_clock Clock;

std::string NotationFontPath()
{
    char path[MAX_PATH];
    const DWORD n = ::GetModuleFileNameA(nullptr, path, MAX_PATH);
    const std::string p(path, n);
    return p.substr(0, p.find_last_of('\\') + 1) + "VLWNOTE.TTR";
}

const int kStaves = 4;

// Where one page's time goes, in seconds.
struct PageTime
{
    double prepare = 0; // the callback's prepare: the page's layout
    double draw = 0;    // the callback's drawing
    double driver = 0;  // StartPage and EndPage: the driver's page
    double Total() const { return prepare + draw + driver; }
};

// Pages per second over pages from..to of the times.
double PagesPerSecond(const std::vector<PageTime>& times, int from, int to)
{
    double sum = 0;
    for (int page = from; page <= to; ++page)
        sum += times[page].Total();
    return sum > 0 ? (to - from + 1) / sum : 0.0;
}

// Milliseconds a page of pages from..to spends in each part.
void PrintParts(const char* label, const std::vector<PageTime>& times, int from, int to)
{
    PageTime sum;
    for (int page = from; page <= to; ++page)
    {
        sum.prepare += times[page].prepare;
        sum.draw += times[page].draw;
        sum.driver += times[page].driver;
    }
    const double n = to - from + 1;
    std::printf("  %s a page: layout %.1f ms, drawing %.1f ms, driver %.1f ms\n", label, sum.prepare * 1e3 / n,
                sum.draw * 1e3 / n, sum.driver * 1e3 / n);
}

double Since(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

} // namespace

int main(int argc, char** argv)
{
    const int wanted = argc > 1 ? std::max(20, std::atoi(argv[1])) : 300;
    if (::AddFontResourceExA(NotationFontPath().c_str(), FR_PRIVATE, nullptr) <= 0)
    {
        std::printf("VLWNOTE.TTR is not beside the program\n");
        return 1;
    }
    char temp[MAX_PATH] = "";
    ::GetTempPathA(MAX_PATH, temp);
    const std::string name = "NxBenchStaff-" + std::to_string(::GetCurrentProcessId());
    const std::string port = std::string(temp) + name + ".ps";
    if (!printtest::InstallPrinter(name, port))
    {
        std::printf("no printer could be installed (%lu)\n", ::GetLastError());
        return 1;
    }
    HDC dc = ::CreateDCA("winspool", name.c_str(), port.c_str(), nullptr);
    PrintInfo info = {};
    if (dc)
        FillPrintInfo(dc, &info);

    // A score long enough for the pages wanted: counted first (one pass of
    // the layout), made longer until it fills them.
    FixedWidths host;
    CSeq* song = nullptr;
    std::unique_ptr<StaffLayoutView> view;
    StaffFonts fonts;
    StaffPrintTarget target;
    int pages = 0;
    for (int measures = 16 * wanted; dc && pages < wanted + 5 && measures < 400 * wanted; measures *= 2)
    {
        if (song)
        {
            view->heap.FreeAll();
            CSeq::Destroy(song);
        }
        song = CSeq::Create();
        song->SetPPQ(480);
        FillLongScore(song, measures, kStaves);
        view.reset(new StaffLayoutView);
        SetUpLongScoreView(*view, song, &host, kStaves);
        target = StaffPrintTarget();
        target.view = view.get();
        target.fonts = &fonts;
        target.title = "Bench";
        SetStaffPrintTarget(&target);
        if (!StaffPrintCallback(PrintBegin, 0, dc, &info))
            break;
        pages = StaffPrintCallback(PrintPageCount, 0, dc, &info);
        StaffPrintCallback(PrintEnd, 0, dc, &info);
    }

    std::vector<PageTime> times(static_cast<size_t>(wanted) + 1);
    int printed = 0;
    DOCINFOA document = {};
    document.cbSize = sizeof document;
    document.lpszDocName = "bench";
    if (pages >= wanted && ::StartDocA(dc, &document) > 0 && StaffPrintCallback(PrintBegin, 0, dc, &info))
    {
        for (int page = 1; page <= wanted; ++page)
        {
            PageTime& time = times[page];
            Clock::time_point start = Clock::now();
            if (!StaffPrintCallback(PrintPrepare, page, dc, &info))
                break;
            time.prepare = Since(start);
            start = Clock::now();
            ::StartPage(dc);
            time.driver = Since(start);
            start = Clock::now();
            StaffPrintCallback(PrintDraw, page, dc, &info);
            time.draw = Since(start);
            start = Clock::now();
            ::EndPage(dc);
            time.driver += Since(start);
            printed = page;
        }
        StaffPrintCallback(PrintEnd, 0, dc, &info);
        ::EndDoc(dc);
    }
    SetStaffPrintTarget(nullptr);
    DeleteStaffFonts(fonts);
    if (dc)
        ::DeleteDC(dc);
    printtest::RemovePrinter(name);
    ::DeleteFileA((port + ".ppd").c_str());
    ::DeleteFileA(port.c_str());
    if (song)
    {
        view->heap.FreeAll();
        CSeq::Destroy(song);
    }
    ::RemoveFontResourceExA(NotationFontPath().c_str(), FR_PRIVATE, nullptr);
    if (printed < wanted)
    {
        std::printf("only %d of %d pages printed (%d counted)\n", printed, wanted, pages);
        return 1;
    }
    const double early = PagesPerSecond(times, 1, 10);
    const double late = PagesPerSecond(times, wanted - 9, wanted);
    std::printf("staff view on %d staves, %d pages printed of %d\n", kStaves, wanted, pages);
    std::printf("  at page 10 (pages 1-10):       %7.2f pages/s\n", early);
    std::printf("  at page %d (pages %d-%d): %7.2f pages/s\n", wanted, wanted - 9, wanted, late);
    std::printf("  ratio:                         %7.2f\n", late > 0 ? early / late : 0.0);
    PrintParts("pages 1-10:", times, 1, 10);
    char label[48];
    std::snprintf(label, sizeof label, "pages %d-%d:", wanted - 9, wanted);
    PrintParts(label, times, wanted - 9, wanted);
    return 0;
}

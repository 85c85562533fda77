// Printing the file information view's Comments, 300 pages of them, on a
// PostScript printer of the bench's own: the time of the last 10 pages
// beside the first 10. The view's callback lays its text out from page 1
// for every page it draws, so a page's cost grows with its number; the
// ratio says by how much.
#include <chrono>
#include <cstdio>
#include <string>

#include <windows.h>

#include "seqeng/model/song/Seq.h"
#include "src32/wnx/shell/fileinfo/FileInfoPrint.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"
#include "src32/wnx/shell/tests/print/TestPrinter.h"

namespace {

typedef std::chrono::steady_clock Clock;

const int kPages = 300;

std::string Comments()
{
    std::string text;
    char line[96];
    // About 55 lines fit a Letter page at 12 points: enough for kPages.
    for (int i = 1; i <= 60 * kPages; ++i)
    {
        std::snprintf(line, sizeof line, "Comment line %05d, long enough to show what a page holds.\r\n", i);
        text += line;
    }
    return text;
}

} // namespace

int main()
{
    char temp[MAX_PATH] = "";
    ::GetTempPathA(MAX_PATH, temp);
    const std::string name = "NxBench-" + std::to_string(::GetCurrentProcessId());
    const std::string port = std::string(temp) + name + ".ps";
    if (!printtest::InstallPrinter(name, port))
    {
        std::printf("no printer could be installed (%lu)\n", ::GetLastError());
        return 1;
    }
    CurrentSeq = CSeq::Create();
    *CurrentSeq->GetTitleString() = "Bench";
    *CurrentSeq->GetCommentsString() = Comments().c_str();

    HDC dc = ::CreateDCA("winspool", name.c_str(), port.c_str(), nullptr);
    DOCINFOA document = {};
    document.cbSize = sizeof document;
    document.lpszDocName = "bench";
    PrintInfo info = {};
    FillPrintInfo(dc, &info);
    double seconds[kPages + 1] = {};
    int printed = 0;
    if (dc && ::StartDocA(dc, &document) > 0 && FileInfoPrintCallback(PrintBegin, 0, dc, &info))
    {
        for (int page = 1; page <= kPages && FileInfoPrintCallback(PrintPrepare, page, dc, &info); ++page)
        {
            const Clock::time_point start = Clock::now();
            ::StartPage(dc);
            FileInfoPrintCallback(PrintDraw, page, dc, &info);
            ::EndPage(dc);
            seconds[page] = std::chrono::duration<double>(Clock::now() - start).count();
            printed = page;
        }
        FileInfoPrintCallback(PrintEnd, 0, dc, &info);
        ::EndDoc(dc);
    }
    if (dc)
        ::DeleteDC(dc);
    printtest::RemovePrinter(name);
    ::DeleteFileA((port + ".ppd").c_str());
    ::DeleteFileA(port.c_str());
    CSeq::Destroy(CurrentSeq);
    CurrentSeq = nullptr;
    if (printed < kPages)
    {
        std::printf("only %d of %d pages printed\n", printed, kPages);
        return 1;
    }
    double first = 0, last = 0;
    for (int page = 1; page <= 10; ++page)
        first += seconds[page];
    for (int page = kPages - 9; page <= kPages; ++page)
        last += seconds[page];
    std::printf("file information view, %d pages of Comments\n", kPages);
    std::printf("  pages 1-10:    %8.2f ms\n", first * 1e3);
    std::printf("  pages %d-%d: %8.2f ms\n", kPages - 9, kPages, last * 1e3);
    std::printf("  ratio:         %8.1f\n", first > 0 ? last / first : 0.0);
    return 0;
}

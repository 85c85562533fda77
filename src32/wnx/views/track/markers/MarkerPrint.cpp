/*
 * Prints the current song's markers by answering print codes: begin() prepares the font and page
 * state, preparing or drawing a page runs one common layout, and ending releases the font. The
 * layout keeps no position between calls, so it starts again at page 1 and walks the markers up to
 * the wanted page. Two counters remember how far it has got and where the list ends, which lets
 * repeated prepare requests be answered without a new layout. The marker view holds back its own
 * painting between begin and end.
 */
#include "src32/wnx/views/track/markers/MarkerPrint.h"

#include <commdlg.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "seqeng/model/maps/Marker.h"
#include "seqeng/model/maps/MarkerMap.h"
#include "seqeng/model/maps/MeterMap.h"
#include "seqeng/model/maps/TempoMap.h"
#include "seqeng/model/song/Seq.h"
#include "src32/wnx/shell/file/SongName.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"
#include "src32/wnx/shell/wndbase/DrawHelpers.h"
#include "src32/wnx/views/track/listpane/ListViewChildren.h"
#include "src32/wnx/views/track/markers/MarkerIds.h"
#include "src32/wnx/views/track/markers/MarkerView.h"
#include "util/window/MatchingFont.h"

namespace {

const int kMarkerPrintNoLastPage = 0x7FFF;
// Font dialog: screen and printer fonts, from the structure, ANSI only, no
// vector fonts or simulations, fixed pitch, as printed, existing, scalable.
const DWORD kFontDialogFlags = 0x3DC43;

LOGFONTA printFont;
bool printFontSet = false;
int printPoints = 10;
HFONT createdFont = nullptr;
// Highest page known to exist. markerPrintLastPage keeps its large starting value until a layout
// runs out of markers.
int markerPrintLaidOut = 0;
int markerPrintLastPage = kMarkerPrintNoLastPage;

HINSTANCE markerPrintResourceModule()
{
    return g_hInstance ? g_hInstance : ::GetModuleHandleA(nullptr);
}

int textWidth(HDC dc, const char* text)
{
    SIZE size = {};
    ::GetTextExtentPoint32A(dc, text, lstrlenA(text), &size);
    return size.cx;
}

// With draw false nothing happens, which lets the layout use the same calls for measuring and for
// drawing. A negative length means the whole string.
void put(HDC dc, bool draw, int x, int y, const char* text, int length = -1, UINT align = TA_LEFT)
{
    if (!draw)
        return;
    ::SetTextAlign(dc, align | TA_TOP);
    ::TextOutA(dc, x, y, text, length < 0 ? lstrlenA(text) : length);
    ::SetTextAlign(dc, TA_LEFT | TA_TOP);
}

void drawLock(HDC dc, int x, int y, int size)
{
    HBITMAP lock = ::LoadBitmapA(markerPrintResourceModule(), "Lock");
    if (!lock)
        return;
    BITMAP info = {};
    ::GetObjectA(lock, sizeof info, &info);
    HDC memory = ::CreateCompatibleDC(dc);
    HGDIOBJ old = ::SelectObject(memory, lock);
    ::StretchBlt(dc, x, y, size, size, memory, 0, 0, info.bmWidth, info.bmHeight, SRCCOPY);
    ::SelectObject(memory, old);
    ::DeleteDC(memory);
    ::DeleteObject(lock);
}

// Lays pages out from page 1 up to n, drawing page n on dc when draw is
// set; whether page n was reached.
int markerPrintLayOut(int n, bool draw, HDC dc, PrintInfo* info)
{
    CSeq* song = CurrentSeq;
    if (!song)
        return 0;
    HDC reference = info->hdc;
    HGDIOBJ oldReference = ::SelectObject(reference, createdFont);
    // Widths and heights come from the reference device while dc gets a font made to match it, so
    // a page breaks at the same rows whichever device it is drawn on.
    HFONT matching = CreateMatchingFont(reference, dc);
    if (!matching)
    {
        ::SelectObject(reference, oldReference);
        return 0;
    }
    HGDIOBJ oldFont = ::SelectObject(dc, matching);
    TEXTMETRICA metrics = {};
    ::GetTextMetricsA(reference, &metrics);
    const int w = std::max<int>(1, metrics.tmAveCharWidth);
    const int l = std::max<int>(1, metrics.tmHeight);
    const int margin = info->pixelsPerInchY / 2;
    const int bottom = info->pageHeight - margin;
    const int x0 = margin;
    // Columns are set in half character widths, multiplied before halving to lose less in
    // rounding. With w = 10 they start 135, 180 and 325 units right of x0, and the vertical rules
    // drawn below stand at 125, 170 and 315, one character width before the next column.
    const int x1 = x0 + 27 * w / 2;
    const int x2 = x1 + 9 * w / 2;
    const int x3 = x2 + 29 * w / 2;

    const CMarkerMap* map = song->GetMarkerMap();
    const int count = map->GetLength();
    int next = 0;
    int page = 0;
    for (int p = 1; next < count && p <= n; ++p)
    {
        page = p;
        const bool drawThis = draw && p == n;
        int y = margin;
        char title[600];
        std::snprintf(title, sizeof title, ListViewString(IDS_MARKERVIEW_PRINT_TITLE), GetSongDisplayTitle(), p);
        put(dc, drawThis, (info->pageWidth - textWidth(reference, title)) / 2, y, title);
        y += 3 * l / 2;
        put(dc, drawThis, x0, y, ListViewString(IDS_MARKERVIEW_HEAD_SMPTE));
        put(dc, drawThis, x1, y, ListViewString(IDS_MARKERVIEW_HEAD_LOCK));
        put(dc, drawThis, x2, y, ListViewString(IDS_MARKERVIEW_PRINT_MBT));
        put(dc, drawThis, x3, y, ListViewString(IDS_MARKERVIEW_HEAD_NAME));
        if (drawThis)
        {
            for (int x : {x0 + 25 * w / 2, x1 + 7 * w / 2, x2 + 27 * w / 2})
                DrawBlackRect(dc, x, y, x + 1, bottom);
            DrawBlackRect(dc, x0, y + l + 1, info->pageWidth - margin, y + l + 2);
        }
        y += 5 * l / 4;
        int rows = 0;
        // A page takes at least one row even if none fits, otherwise a very short page would leave
        // next where it was. At 300 units per inch, with pageHeight 3300 and l = 50, rows start at
        // y = 287 and must end by 3150, giving 57 rows.
        while (next < count && (rows == 0 || y + l <= bottom))
        {
            const CMarker& marker = map->GetAt(next);
            const long tick = map->GetTickTime(marker);
            if (drawThis)
            {
                char smpte[CTempoMap::HmsfTextSize];
                song->GetTempoMap()->Tick2HmsfStr(tick, smpte);
                put(dc, true, x0, y, smpte);
                if (marker.GetIsLocked())
                    drawLock(dc, x1 + w / 2, y + (l - w) / 2, w);
                char mbt[CMeterMap::MbtTextSize];
                song->GetMeterMap()->Tick2MbtStr(tick, mbt, TRUE);
                put(dc, true, x2 + 25 * w / 2, y, mbt, -1, TA_RIGHT);
                const char* name = marker.GetName() ? marker.GetName() : "";
                put(dc, true, x3, y, name, std::min(lstrlenA(name), 767));
            }
            y += l;
            ++rows;
            ++next;
        }
    }
    markerPrintLaidOut = std::max(markerPrintLaidOut, page);
    if (next >= count)
        markerPrintLastPage = page;
    ::SelectObject(dc, oldFont);
    ::SelectObject(reference, oldReference);
    ::DeleteObject(matching);
    // At 57 rows a page, 120 markers end on page 3, so a request for page 4 leaves page at 3 and
    // gives 0. An empty map never enters the loop, so page 1 is refused as well.
    return page == n && n > 0;
}

int begin(PrintInfo* info)
{
    if (!printFontSet)
    {
        std::memset(&printFont, 0, sizeof printFont);
        printFont.lfWeight = FW_NORMAL;
        printFont.lfPitchAndFamily = FIXED_PITCH | FF_MODERN;
        printFont.lfCharSet = ANSI_CHARSET;
        lstrcpynA(printFont.lfFaceName, ListViewString(IDS_MARKERVIEW_PRINT_FACE), LF_FACESIZE);
        printFontSet = true;
    }
    // The size is kept in points and converted for the job's resolution: 10 points at 300 per inch
    // gives -42. The minus sign makes Windows take it as character height, without internal
    // leading.
    printFont.lfHeight = -::MulDiv(printPoints, info->pixelsPerInchY, 72);
    if (createdFont)
        ::DeleteObject(createdFont);
    createdFont = ::CreateFontIndirectA(&printFont);
    if (!createdFont)
        return 0;
    // Page breaks depend on the font and the paper, so counts from an earlier job must not
    // survive.
    markerPrintLaidOut = 0;
    markerPrintLastPage = kMarkerPrintNoLastPage;
    SetMarkerViewPrinting(true);
    return 1;
}

int chooseFont(HDC screen, PrintInfo* info)
{
    const LONG oldHeight = printFont.lfHeight;
    // The dialog gets the height at screen resolution: -42 at 300 per inch becomes -13 at 96. On
    // OK the point size is kept, turned from tenths into whole points, and begin() works the
    // height out from it; on Cancel the old height goes back.
    printFont.lfHeight = ::MulDiv(printFont.lfHeight, ::GetDeviceCaps(screen, LOGPIXELSY), info->pixelsPerInchY);
    CHOOSEFONTA choose = {};
    choose.lStructSize = sizeof choose;
    choose.hwndOwner = ::GetActiveWindow();
    choose.hDC = info->hdc;
    choose.lpLogFont = &printFont;
    choose.Flags = kFontDialogFlags;
    const BOOL chosen = ::ChooseFontA(&choose);
    if (chosen)
        printPoints = std::max(1, choose.iPointSize / 10);
    else
        printFont.lfHeight = oldHeight;
    return chosen;
}

} // namespace

int MarkerPrintCallback(int code, int page, HDC hdc, PrintInfo* info)
{
    switch (code)
    {
    case PrintBegin: return begin(info);
    case PrintHasOptions: return 1;
    case PrintOptions: return chooseFont(hdc, info);
    case PrintPageCount: return 0;
    case PrintPrepare:
        if (page <= markerPrintLaidOut)
            return 1;
        if (page > markerPrintLastPage)
            return 0;
        return markerPrintLayOut(page, false, info->hdc, info);
    case PrintDraw: return markerPrintLayOut(page, true, hdc, info);
    case PrintEnd:
        if (createdFont)
            ::DeleteObject(createdFont);
        // Cleared so that the next begin() does not delete the same font twice.
        createdFont = nullptr;
        SetMarkerViewPrinting(false);
        return 1;
    default: return 0;
    }
}

// Printing an event list: a page header with the song's title and the page
// number, the column headers with rules, and one row per event with the
// same cell texts as the screen. One font, chosen in the preview's options,
// serves every event list for the program's run.
#include "src32/wnx/views/eventlist/EventView.h"

#include <commdlg.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "src32/wnx/shell/file/SongName.h"
#include "src32/wnx/shell/print/PrintCallback.h"
#include "src32/wnx/shell/print/PrintJob.h"
#include "src32/wnx/shell/print/PrintPreview.h"
#include "src32/wnx/shell/program/FrameHandles.h"
#include "src32/wnx/shell/wndbase/DrawHelpers.h"
#include "src32/wnx/views/eventlist/EventFieldText.h"
#include "src32/wnx/views/eventlist/EventListColumns.h"
#include "src32/wnx/views/eventlist/EventListIds.h"
#include "util/window/MatchingFont.h"

// The pane whose events are printed. The callback gets no view of its own and looks it up through
// this handle on every call, so it must be set before printing or previewing starts.
HWND EventListPrintSource = nullptr;

namespace {

LOGFONTA g_fontDescription;
// Lets Begin fill in the default font only once, so a choice made in Options lasts into later
// print jobs.
bool g_fontSetUp = false;
int g_pointSize = 10;
// Exists from Begin until PrintEnd; LayOut refuses to work without it.
HFONT g_font = nullptr;
// The highest page laid out so far in this job. Pages up to it are known to exist and need no
// second layout in PrintPrepare.
int g_pagesCounted = 0;
int g_lastPage = -1; // not yet known

const EventListColumn& PrintColumn(int k) { return EventListColumns[k]; }

// Positions are measured from the track column, which therefore starts at the margin; the mark
// column is not printed.
int ColumnX(int k, int cw, int margin) { return (PrintColumn(k).left - PrintColumn(kEventColumnTrack).left) * cw + margin; }

void TextAt(HDC dc, int x, int y, const char* text, UINT align)
{
    ::SetTextAlign(dc, align | TA_TOP);
    ::TextOutA(dc, x, y, text, static_cast<int>(std::strlen(text)));
}

// Lays out pages 1 .. wanted, drawing page wanted when draw is set;
// whether page wanted exists.
bool LayOut(CEventView* view, HDC dc, PrintInfo* info, int wanted, bool draw)
{
    if (!g_font)
        return false;
    // The font is selected into the reference DC only while a matching one is made for dc, which
    // may be a different device. All measures below come from the matched font.
    HGDIOBJ reference = ::SelectObject(info->hdc, g_font);
    HFONT font = CreateMatchingFont(info->hdc, dc);
    ::SelectObject(info->hdc, reference);
    if (!font)
        return false;
    HGDIOBJ old = ::SelectObject(dc, font);
    TEXTMETRICA metrics = {};
    ::GetTextMetricsA(dc, &metrics);
    const int h = std::max<int>(1, metrics.tmHeight);
    const int cw = std::max<int>(1, metrics.tmAveCharWidth);
    // Margins of half an inch: at 600 pixels per inch, 300 pixels.
    const int mx = info->pixelsPerInchX / 2, my = info->pixelsPerInchY / 2;
    const int width = info->pageWidth, height = info->pageHeight;
    const int length = view ? view->m_events.GetLength() : 0;
    char text[kEventFieldTextSize];

    int row = 0;
    int page = 1;
    bool exists = false;
    for (;; ++page)
    {
        // Where a page begins depends on the pages before it, so layout starts at page 1 every
        // time. Pages before the wanted one only advance row and y.
        const bool drawing = draw && page == wanted;
        int y = my;
        if (drawing)
        {
            ::SetBkMode(dc, TRANSPARENT);
            ::SetTextColor(dc, RGB(0, 0, 0));
            std::snprintf(text, sizeof text, EventListString(IDS_EV_PRINT_HEADER), GetSongDisplayTitle(), page);
            TextAt(dc, width / 2, y, text, TA_CENTER);
        }
        y += (3 * h) / 2;
        const int headerY = y;
        if (drawing)
        {
            for (int k = kEventColumnTrack; k <= kEventColumnValue1; ++k)
                TextAt(dc, ColumnX(k, cw, mx), y,
                       EventListString(k == kEventColumnMbt ? IDS_EV_PRINT_MBT : PrintColumn(k).headerId), TA_LEFT);
            for (int k = kEventColumnTrack; k <= kEventColumnKind; ++k)
            {
                const int x = ColumnX(k, cw, mx) + PrintColumn(k).width * cw + cw / 2;
                DrawBlackRect(dc, x, headerY, x, height - my);
            }
            DrawBlackRect(dc, mx, headerY + h, width - mx, headerY + h);
        }
        y += h + h / 4;
        while (row < length)
        {
            if (drawing)
            {
                CStream* stream = nullptr;
                int index = 0;
                view->m_events.GetAt(row, &stream, &index);
                const CEvent event = view->m_events.GetAt(row);
                CTrack* track = view->TrackOfStream(stream);
                for (int k = kEventColumnTrack; k < kEventColumnCount; ++k)
                {
                    int right = 1, clip = 0;
                    if (GetEventFieldText(track, event, k, text, sizeof text, &right, &clip) <= 0)
                        continue;
                    const int x = ColumnX(k, cw, mx);
                    if (right)
                        TextAt(dc, x + PrintColumn(k).width * cw, y, text, TA_RIGHT);
                    else
                        TextAt(dc, x, y, text, TA_LEFT);
                }
            }
            // Advancing before the space test means that every page takes at least one row, so the
            // page loop ends even on a very small page.
            ++row;
            // Tests whether the next row would still fit. With a height of 1000, a margin of 50
            // and 20-pixel lines the limit is 950: after a row at 910 another fits at 930, and
            // after that one the page is full.
            if (y + 2 * h > height - my)
                break;
            y += h;
        }
        if (page == wanted)
            exists = true;
        g_pagesCounted = std::max(g_pagesCounted, page);
        // Testing for the end right after the page avoids a blank page when the last row just
        // fits. An empty list still gets page 1 with its headers.
        if (row >= length)
        {
            g_lastPage = page;
            break;
        }
        if (page >= wanted)
            break;
    }
    ::SelectObject(dc, old);
    ::DeleteObject(font);
    return exists;
}

int Begin(PrintInfo* info)
{
    if (!g_fontSetUp)
    {
        std::memset(&g_fontDescription, 0, sizeof g_fontDescription);
        g_fontDescription.lfWeight = 400;
        g_fontDescription.lfPitchAndFamily = 0x31;
        // At most LF_FACESIZE - 1 characters are copied, and the memset above supplies the
        // terminating zero.
        std::strncpy(g_fontDescription.lfFaceName, EventListString(IDS_EV_PRINT_FONT), LF_FACESIZE - 1);
        g_pointSize = 10;
        g_fontSetUp = true;
    }
    // A negative lfHeight asks for character height without internal leading. 10 points at 600
    // pixels per inch is 83.3, so the value is -83.
    g_fontDescription.lfHeight = -static_cast<LONG>(std::lround(g_pointSize * info->pixelsPerInchY / 72.0));
    if (g_font)
        ::DeleteObject(g_font);
    g_font = ::CreateFontIndirectA(&g_fontDescription);
    if (!g_font)
        return 0;
    // The page counts belong to one font and page size, so each job starts without them.
    g_pagesCounted = 0;
    g_lastPage = -1;
    return 1;
}

int Options(PrintInfo* info)
{
    // The height is overwritten below so that the dialog opens at the current size, and it is put
    // back if the user cancels. A new choice takes effect when Begin next creates the font.
    const LONG savedHeight = g_fontDescription.lfHeight;
    CHOOSEFONTA choose = {};
    choose.lStructSize = sizeof choose;
    choose.hwndOwner = FrameWindow;
    choose.hDC = info->hdc;
    choose.lpLogFont = &g_fontDescription;
    choose.nFontType = PRINTER_FONTTYPE;
    choose.Flags = CF_SCREENFONTS | CF_PRINTERFONTS | CF_INITTOLOGFONTSTRUCT | CF_ANSIONLY | CF_NOVECTORFONTS |
                   CF_NOSIMULATIONS | CF_FIXEDPITCHONLY | CF_WYSIWYG | CF_FORCEFONTEXIST | CF_SCALABLEONLY;
    g_fontDescription.lfHeight = -static_cast<LONG>(std::lround(g_pointSize * info->pixelsPerInchY / 72.0));
    const BOOL ok = ::ChooseFontA(&choose);
    if (ok)
        g_pointSize = std::max(1, choose.iPointSize / 10);
    else
        g_fontDescription.lfHeight = savedHeight;
    return ok ? 1 : 0;
}

} // namespace

int EventListPrintCallback(int code, int page, HDC hdc, PrintInfo* info)
{
    CEventView* view = CEventView::FromPaneHandle(EventListPrintSource);
    switch (code)
    {
    case PrintBegin: return Begin(info);
    case PrintHasOptions: return 1;
    case PrintOptions: return Options(info);
    // The number of pages is not known in advance; PrintPrepare finds out page by page whether
    // there is another.
    case PrintPageCount: return 0;
    case PrintPrepare:
        if (page <= g_pagesCounted)
            return 1;
        // The end has been found, so later pages are refused without laying everything out again.
        if (g_lastPage > 0 && page > g_lastPage)
            return 0;
        return LayOut(view, hdc ? hdc : info->hdc, info, page, false) ? 1 : 0;
    case PrintDraw: return LayOut(view, hdc ? hdc : info->hdc, info, page, true) ? 1 : 0;
    case PrintEnd:
        if (g_font)
            ::DeleteObject(g_font);
        g_font = nullptr;
        return 1;
    default: return 0;
    }
}

int CEventView::Print()
{
    EventListPrinting = true;
    EventListPrintSource = m_hwndPane;
    PrintView(EventListPrintCallback);
    // Cleared before the pane is invalidated, or the repaint would be put off once more.
    EventListPrinting = false;
    if (m_bRepaintDue)
    {
        m_bRepaintDue = false;
        ::InvalidateRect(m_hwndPane, nullptr, TRUE);
    }
    return 1;
}

int CEventView::PrintPreview()
{
    // EventListPrinting is left alone here, so the pane goes on painting while the preview is
    // shown.
    EventListPrintSource = m_hwndPane;
    ::PrintPreview(EventListPrintCallback);
    return 1;
}

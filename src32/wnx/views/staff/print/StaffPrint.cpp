/*
 * Paginates a song's staves for a print job or preview and draws the pages asked for. The job's
 * phases arrive at one callback: beginning swaps the view's fonts, host and position for the
 * printer's, and ending puts the screen's back. Between them a page is laid out system by system
 * from its recorded first measure, so counting, preparing and drawing follow the same path and
 * differ in whether they put ink down. The view itself serves as the working layout and the
 * bookkeeping is global, so one job runs at a time.
 */
#include "src32/wnx/views/staff/print/StaffPrint.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "seqeng/model/maps/MeterMap.h"
#include "seqeng/model/song/Seq.h"
#include "src32/wnx/shell/print/PrintingDialog.h"
#include "src32/wnx/views/staff/StaffIds.h"
#include "src32/wnx/views/staff/engine/StaffLayout.h"
#include "src32/wnx/views/staff/engine/StaffSizing.h"
#include "src32/wnx/views/staff/print/StaffPrintConfig.h"
#include "src32/wnx/views/staff/render/StaffRenderer.h"

namespace
{
// Point sizes by rastral index; indices 2 and 3 both give 26.
const int RastralPoints[StaffRastralSizes] = {33, 29, 26, 26, 23, 22, 20, 18, 13};

// Measures lyric text on the printer while a job runs.
class PrinterTextHost : public IStaffLayoutHost
{
public:
    PrinterTextHost(HDC dc, const StaffFonts& fonts, IStaffLayoutHost* screen) : m_dc(dc), m_fonts(fonts), m_screen(screen) {}
    int LyricTextWidth(const char* text, int length) override
    {
        // Widths are taken with the job's lyric font on the job's context, so that the layout
        // reserves the room the text takes on paper.
        HGDIOBJ old = ::SelectObject(m_dc, m_fonts.lyric);
        SIZE s{};
        ::GetTextExtentPoint32A(m_dc, text, length, &s);
        ::SelectObject(m_dc, old);
        return s.cx;
    }
    void ShowErrorId(int id) override
    {
        if (m_screen)
            m_screen->ShowErrorId(id);
    }
    void CloseView() override
    {
        if (m_screen)
            m_screen->CloseView();
    }
    // Without a screen host the view counts as not closing.
    bool IsClosing() override { return m_screen && m_screen->IsClosing(); }

private:
    HDC m_dc;
    const StaffFonts& m_fonts;
    IStaffLayoutHost* m_screen;
};

// The first measure of a page, and the last measure to print once known
// (0xFFFF before).
struct StaffPrintPageStart
{
    int first;
    int last;
};

// The callback's phases are separate calls, so what one leaves for the next is kept here.
struct PrintState
{
    StaffPrintTarget* target = nullptr;
    // Non-null from BeginStaffPrint to EndStaffPrint; the page phases return 0 while it is null.
    PrintInfo* printInfo = nullptr;
    bool busy = false;
    bool repaintPending = false;
    int savedTopStaff = 0;
    bool savedLineStart = false;
    long savedFirstTime = 0;
    IStaffLayoutHost* savedHost = nullptr;
    PrinterTextHost* printerHost = nullptr;
    int lastReportedPage = -1;
    int fontDpi = 0;
    HFONT titleFont = nullptr;
    HFONT bodyFont = nullptr;
    // Highest page laid out without failure; PrintPrepare answers at once for pages up to it.
    int pagesLaidOut = 0;
    // 0x7FFF means not known yet; it is replaced once a layout reaches the song's last measure.
    int pageCount = 0x7FFF;
    // Where each page laid out so far begins (pageStarts[n] for page n + 1),
    // so that a page is laid out from its own first measure, never again
    // from page 1: a page then costs the same whatever its number.
    std::vector<StaffPrintPageStart> pageStarts;
} g;

std::string LoadText(int id)
{
    char text[512] = "";
    ::LoadStringA(::GetModuleHandleA(nullptr), static_cast<UINT>(id), text, sizeof text);
    return text;
}

HFONT PrintTextFont(int dpi, int points, int weight)
{
    LOGFONTA lf{};
    // A negative height asks for the character height without internal leading: 24 points at 600
    // dpi give -200.
    lf.lfHeight = -::MulDiv(points, dpi, 72);
    lf.lfWeight = weight;
    lf.lfCharSet = ANSI_CHARSET;
    lf.lfOutPrecision = OUT_TT_ONLY_PRECIS;
    lf.lfPitchAndFamily = VARIABLE_PITCH | FF_ROMAN;
    std::strcpy(lf.lfFaceName, "Times New Roman");
    return ::CreateFontIndirectA(&lf);
}

int SlotWidth(const MeasureRecord& m)
{
    // wholeWidth is the width of 32 units, and adding 16 rounds the division: 3 beats of 8 units
    // at 100 give 2416 >> 5 = 75.
    return (m.beats * m.unitsPerBeat * m.wholeWidth + 16) >> 5;
}

void DeleteTitleFonts()
{
    for (HFONT* f : {&g.titleFont, &g.bodyFont})
        if (*f)
        {
            ::DeleteObject(*f);
            *f = nullptr;
        }
}

// Undoes BeginStaffPrint, also when that stopped halfway for lack of fonts. The view gets its own
// host back before the printer's is deleted, or it would be left pointing at a freed object.
void EndStaffPrint(HDC)
{
    StaffPrintTarget* t = g.target;
    g.printInfo = nullptr;
    if (t && t->view)
    {
        StaffLayoutView& view = *t->view;
        view.topStaff = g.savedTopStaff;
        view.lineStart = g.savedLineStart;
        view.firstTime = g.savedFirstTime;
        view.host = g.savedHost;
    }
    delete g.printerHost;
    g.printerHost = nullptr;
    if (t && t->fonts && t->view)
    {
        // The record was filled with fonts for the job's device, so it is refilled for the screen
        // at the display size.
        DeleteStaffFonts(*t->fonts);
        HDC screen = ::GetDC(nullptr);
        CreateStaffFonts(*t->fonts, t->view->metrics, screen, t->displayPointSize);
        ::ReleaseDC(nullptr, screen);
    }
    g.busy = false;
    if (t && t->view && t->view->song)
    {
        // The view's page still holds the last system laid out for the job. It is laid out again
        // from the restored time, which needs the screen's host and fonts to be back already.
        const int measure = t->view->song->GetMeterMap()->Tick2Meas(t->view->firstTime);
        LayoutStaffPage(*t->view, -1, measure, 0x3FFFFFFF);
    }
    g.repaintPending = false;
}

bool BeginStaffPrint(HDC dc, PrintInfo* info)
{
    StaffPrintTarget* t = g.target;
    if (!t || !t->view || !t->fonts)
        return false;
    StaffLayoutView& view = *t->view;
    g.busy = true;
    g.printInfo = info;
    // Everything the job overwrites is saved before the first step that can fail, so that
    // EndStaffPrint can restore it on either path.
    g.savedTopStaff = view.topStaff;
    g.savedLineStart = view.lineStart;
    g.savedFirstTime = view.firstTime;
    g.savedHost = view.host;
    view.topStaff = 0;
    view.lineStart = true;
    DeleteStaffFonts(*t->fonts);
    if (!CreateStaffFonts(*t->fonts, view.metrics, dc, RastralPointSize(t->rastralSize)))
    {
        EndStaffPrint(dc);
        return false;
    }
    g.printerHost = new PrinterTextHost(dc, *t->fonts, g.savedHost);
    view.host = g.printerHost;
    g.lastReportedPage = -1;
    return true;
}

// The shares of spare height one system takes: 4 a track (2 above, 2 below), 2 more between the
// staves of a split track, and 2 for the system, whose outer gaps count 3 instead of 2.
// LayoutPrintPage hands out the same shares, so the two must change together.
int TotalUnits(const StaffLayoutView& view)
{
    int units = 2;
    for (int e = 0; e < view.page.trackCount; ++e)
        units += view.page.tracks[e].splitKey ? 6 : 4;
    return units;
}

void ReportFit(int page, const std::string& text)
{
    // A page may be laid out several times in a job; the same page does not repeat its message
    // while it is the last one reported.
    if (g.lastReportedPage == page)
        return;
    g.lastReportedPage = page;
    if (g.target && g.target->showError)
        g.target->showError(text);
}

// Whether the laid-out line's first measure, too wide for the line, can be
// squeezed to fit it alone: what stands in front of its notes (clefs, key
// and meter) leaves room for them, and squeezed as JustifyLine will squeeze
// it, its heads and accidentals do not run into each other.
bool SqueezableAlone(const StaffLayoutView& view, int width)
{
    const MeasureRecord& m = view.page.measures[1];
    const int notes = SlotWidth(m);
    // The distance from the line's start to the first note area, taken by clefs, key and meter;
    // squeezing does not shrink it.
    const int fixed = m.x - view.originX;
    const int available = width - fixed;
    if (notes <= 0 || available < 4 * view.headWidth())
        return false;
    // The scale JustifyLine would apply: a wholeWidth of 400 with notes 1200 wide and 900
    // available becomes 300, which must not fall below the tightest width.
    return ::MulDiv(m.wholeWidth, available, notes) >= TightestWholeWidth(view, m);
}

// Lays out (and with draw, draws) the systems of one page; counting says
// that the job is counting its pages.
int LayoutPrintPage(HDC dc, bool draw, bool counting, int page, int* first, int* last, int x, int* y, int W, int B)
{
    StaffLayoutView& view = *g.target->view;
    StaffPage& p = view.page;
    if (p.staffCount <= 0)
        return 0;
    const int y0 = *y;
    const int firstAtStart = *first;
    const int lastAtStart = *last;
    int spare = 0;
    int units = TotalUnits(view);
    int systems = 0;
    // Drawing takes two passes: pass 0 only measures, to learn the number of systems and the
    // height left over, and pass 1 draws with that height spread. Without drawing, the single pass
    // measures. Both start from the same first and last measure, which the loop advances.
    for (int pass = draw ? 0 : 1; pass < 2; ++pass)
    {
        const bool drawing = draw && pass == 1;
        int s = 0;
        int yy = y0;
        *first = firstAtStart;
        *last = lastAtStart;
        bool full = false;
        int h = 0;
        // The spare room is spread over the whole page: the offset runs on
        // from system to system.
        int a = 0;
        for (;;)
        {
            view.firstTime = view.song->GetMeterMap()->Mbt2Tick(*first, 1, 0);
            view.lineStart = true;
            if (LayoutStaffPage(view, -1, *first, W) == StaffLayoutNothing)
                return 0;
            // The measure that did not fit is dropped: the next line begins
            // with it. A measure wider than the line on its own is kept,
            // alone, and squeezed to the width, so that no measure is lost;
            // one that would have to be squeezed until its notes overlap is
            // too wide.
            const bool squeezed = p.lastSlot == 1 && SqueezableAlone(view, W);
            p.lastSlot = squeezed ? 1 : p.lastSlot - 1;
            const StaffRecord& lastStaff = p.staves[p.staffCount - 1];
            // A one-line percussion staff has no height below its top line; the others span four
            // spaces.
            const int lines = lastStaff.clef == ClefPercussionOneLine ? 0 : 4 * view.staffSpace();
            h = lastStaff.topLineY + lines + lastStaff.spaceBelow;
            // A system that would not fit even at the top of the page's music area can never be
            // placed, so this is a failure. One that merely does not fit below the systems before
            // it ends the page further down.
            if (p.lastSlot <= 0 || y0 + h > B)
            {
                // Counting the pages says why the count ends here (the
                // preview counts on a context of its own), and so do printing
                // and drawing a page; preparing a page on another context
                // stays silent.
                if (g.printInfo && (drawing || counting || dc == g.printInfo->hdc))
                {
                    char text[512];
                    if (p.lastSlot <= 0)
                        std::snprintf(text, sizeof text, LoadText(IDS_STAFF_MEASURE_TOO_WIDE).c_str(),
                                      static_cast<unsigned>(*first));
                    else
                        std::snprintf(text, sizeof text, LoadText(IDS_STAFF_TOO_MANY_STAVES).c_str(), p.staffCount);
                    ReportFit(page, text);
                }
                return 0;
            }
            // The first measure has not been advanced yet, so the next page begins with this same
            // system.
            if (yy + h > B)
            {
                full = true;
                break;
            }
            if (*last == 0xFFFF)
                *last = LastMeasureToPrint(view);
            bool lastLine = false;
            // Measures past the end are cut from the line: with first 9, last 11 and four measures
            // laid out, three are kept. JustifyLine then stretches those to the full width.
            if (*last != 0xFFFF && p.lastSlot >= *last - *first + 1)
            {
                p.lastSlot = *last - *first + 1;
                lastLine = true;
            }
            if (drawing)
            {
                const int keptOriginX = view.originX;
                JustifyLine(view, W);
                // Each staff moves down by the running sum of shares. The gap between two systems
                // gets 3 from the one above and 3 from the one below; nothing goes above the first
                // system or below the last.
                if (spare)
                {
                    for (int e = 0; e < p.trackCount; ++e)
                    {
                        const StaffTrackEntry& entry = p.tracks[e];
                        const int before = e > 0 ? 2 : (s > 0 ? 3 : 0);
                        a += ::MulDiv(before, spare, units);
                        p.staves[entry.firstStaff].topLineY += a;
                        if (entry.splitKey)
                        {
                            a += ::MulDiv(2, spare, units);
                            p.staves[entry.firstStaff + 1].topLineY += a;
                        }
                        const bool lastTrack = e == p.trackCount - 1;
                        const int after = !lastTrack ? 2 : (s < systems - 1 ? 3 : 0);
                        a += ::MulDiv(after, spare, units);
                    }
                }
                POINT org;
                ::GetWindowOrgEx(dc, &org);
                // The view's origin is moved so that the system lands at x, yy, and moved back
                // after drawing. lineX keeps the unshifted value, taken before the move.
                const int dx = x - org.x, dy = yy - org.y;
                view.originX -= dx;
                view.originY -= dy;
                StaffRenderOptions options;
                options.firstMeasure = *first;
                options.lineX = keptOriginX;
                options.lineWidth = W;
                options.finalBar = lastLine;
                options.leadingHyphen = g.target->leadingHyphen;
                options.beamRests = g.target->beamRests;
                DrawStaffPage(dc, view, *g.target->fonts, options);
                view.originX += dx;
                view.originY += dy;
                ::SetWindowOrgEx(dc, org.x, org.y, nullptr);
                // A page of many systems keeps the program answering while
                // a job prints; a Cancel ends the page here.
                if (!PumpPrintJobMessages())
                    return 0;
            }
            ++s;
            *first += p.lastSlot;
            yy += h;
            if (lastLine)
                break;
        }
        if (!drawing)
            systems = s;
        if (!drawing)
        {
            *y = yy;
            if (draw)
            {
                spare = B - yy;
                // The 6 removed are the unused outer shares of the first and last system. Two
                // systems of one unsplit track give 6 * 2 - 6 = 6, which is the 3 + 3 between
                // them.
                units = TotalUnits(view) * systems - 6;
                const bool endPage = *last != 0xFFFF && *last < *first;
                // A single system of one unsplit track has no gap to widen, so units is 0 and
                // cannot serve as a divisor. The song's closing page keeps its natural spacing
                // when another system as tall as its last would still fit.
                if (units <= 0 || (endPage && !full && spare >= h))
                    spare = 0;
            }
        }
        else
            *y = yy;
    }
    return 1;
}

// Lays out pages up to N (drawing page N with draw), from the last page
// before it whose start is known; the last page processed.
int Paginate(HDC dc, int phase, int N, bool* failed)
{
    PrintInfo* info = g.printInfo;
    const int dpi = info->pixelsPerInchY;
    HGDIOBJ oldFont = ::SelectObject(dc, g.bodyFont);
    // The first page starts at measure 1 with the end still unknown; 0xFFFF also keeps the loop's
    // last >= first true until the end is found.
    if (g.pageStarts.empty())
        g.pageStarts.push_back({1, 0xFFFF});
    // Starts at page N if its beginning is recorded, else at the furthest recorded page: with 4
    // starts known, a request for page 7 lays out pages 4 to 7.
    int P = std::max(1, std::min(N, static_cast<int>(g.pageStarts.size())));
    int first = g.pageStarts[P - 1].first, last = g.pageStarts[P - 1].last;
    int processed = P - 1;
    *failed = false;
    for (; P <= N && last >= first; ++P)
    {
        // Pages laid out on the way to page N keep the program answering
        // while a job prints (and stop when it is cancelled).
        if (P < N && !PumpPrintJobMessages())
        {
            *failed = true;
            break;
        }
        // Margins are half an inch at the sides and bottom and a quarter inch at the top, all from
        // the vertical resolution: at 600 dpi, 300 and 150 pixels.
        const int x = dpi / 2;
        int y = dpi / 4;
        const int width = info->pageWidth - 2 * (dpi / 2);
        const int bottom = info->pageHeight - dpi / 2;
        const bool draw = P == N && phase == PrintDraw;
        if (phase == PrintPageCount && g.target->showProgress)
            g.target->showProgress(P);
        char number[16];
        std::snprintf(number, sizeof number, "%d", P);
        // Odd pages carry the number at the right, even ones at the left. The title lines move y
        // even when they are not drawn, so that a page breaks at the same measure whether it is
        // counted or drawn.
        DrawTitleLine(dc, g.bodyFont, draw, P % 2 ? x : x, &y, info->pageWidth, dpi / 2, number, P % 2 ? 2 : 0);
        y += dpi / 16;
        if (P == 1)
        {
            const StaffPrintTarget& t = *g.target;
            if (DrawTitleLine(dc, g.titleFont, draw, x, &y, info->pageWidth, dpi / 2, t.title, 1))
                y += dpi / 8;
            if (DrawTitleLine(dc, g.bodyFont, draw, x, &y, info->pageWidth, dpi / 2, t.subtitle, 1))
                y += dpi / 8;
            int any = 0;
            any += DrawTitleLine(dc, g.bodyFont, draw, x, &y, info->pageWidth, dpi / 2, t.author, 2);
            any += DrawTitleLine(dc, g.bodyFont, draw, x, &y, info->pageWidth, dpi / 2, t.copyright, 2);
            any += DrawTitleLine(dc, g.bodyFont, draw, x, &y, info->pageWidth, dpi / 2, t.productLine, 2);
            any += DrawTitleLine(dc, g.bodyFont, draw, x, &y, info->pageWidth, dpi / 2, t.windowText.substr(0, 79), 2);
            // One gap follows the whole block, if at least one of its lines had text.
            if (any)
                y += dpi / 8;
            if (DrawTitleLine(dc, g.bodyFont, draw, x, &y, info->pageWidth, dpi / 2, t.instructions, 0))
                y += dpi / 8;
        }
        if (!LayoutPrintPage(dc, draw, phase == PrintPageCount, P, &first, &last, x, &y, width, bottom))
        {
            *failed = true;
            break;
        }
        processed = P;
        // Only the furthest known page adds an entry; laying out an earlier page again must not,
        // or the index would no longer match the page number.
        if (static_cast<int>(g.pageStarts.size()) == P)
            g.pageStarts.push_back({first, last});
    }
    g.pagesLaidOut = std::max(g.pagesLaidOut, processed);
    // The first measure has passed the last one, so the page just processed closes the song. A
    // later request beyond it finds the same state in the recorded start, skips the loop and
    // returns the true last page.
    if (!*failed && last != 0xFFFF && last < first)
        g.pageCount = processed;
    ::SelectObject(dc, oldFont);
    // On failure the number of the page that failed is returned, not the last good one.
    return *failed ? P : processed;
}
} // namespace

int RastralPointSize(int index)
{
    // An index out of range is clamped to the nearest end of the table, so -1 gives 33.
    return RastralPoints[std::min(StaffRastralSizes - 1, std::max(0, index))];
}

void SetStaffPrintTarget(StaffPrintTarget* target)
{
    g.target = target;
}

bool StaffPrintBusy()
{
    return g.busy;
}

void RequestStaffRepaintAfterPrint()
{
    g.repaintPending = true;
}

void HoldStaffViews(bool hold)
{
    // The hold uses the same flag as a print job, so StaffPrintBusy answers true for either.
    g.busy = hold;
    if (!hold)
        g.repaintPending = false;
}

int DrawTitleLine(HDC dc, HFONT font, bool draw, int x, int* y, int pageWidth, int rightMargin, const std::string& text,
                  int alignment)
{
    // Empty text takes no height, and the 0 returned lets the caller leave out the gap after it.
    if (text.empty())
        return 0;
    HGDIOBJ old = font ? ::SelectObject(dc, font) : nullptr;
    SIZE s{};
    ::GetTextExtentPoint32A(dc, text.c_str(), static_cast<int>(text.size()), &s);
    if (draw)
    {
        // Alignment 0 starts at x, 1 centres on the full page width and 2 ends at the right
        // margin: text 700 wide on a page of 5000 with a margin of 300 starts at 2150 or 4000 for
        // the last two.
        const int left = alignment == 0 ? x : alignment == 1 ? (pageWidth - s.cx) / 2 : pageWidth - rightMargin - s.cx;
        const UINT align = ::SetTextAlign(dc, TA_LEFT | TA_TOP);
        ::TextOutA(dc, left, *y, text.c_str(), static_cast<int>(text.size()));
        ::SetTextAlign(dc, align);
    }
    *y += s.cy;
    if (old)
        ::SelectObject(dc, old);
    return static_cast<int>(text.size());
}

// Stretches or squeezes the line's measures to end at the given width by scaling only their note
// areas. Note widths of 400 and 600 behind 200 of fixed matter, on a line of 1400, leave 1200
// available: they become 480 and 720, the second measure moves right by 80 and the slot after it
// by 200.
void JustifyLine(StaffLayoutView& view, int width)
{
    StaffPage& p = view.page;
    // The slot after the last measure is moved too, so its index must stay inside the array.
    const int last = std::min(p.lastSlot, static_cast<int>(StaffMeasureSlots) - 2);
    if (last < 1)
        return;
    long long total = 0;
    for (int i = 1; i <= last; ++i)
        total += SlotWidth(p.measures[i]);
    // What remains of the line's length without its note areas: clefs, keys and meters, which keep
    // their width.
    const int fixed = static_cast<int>(p.measures[last].x + SlotWidth(p.measures[last]) - view.originX - total);
    const int available = width - fixed;
    if (total <= 0 || available <= 0)
        return;
    int shift = 0;
    for (int i = 1; i <= last; ++i)
    {
        MeasureRecord& m = p.measures[i];
        m.x += shift;
        const int before = SlotWidth(m);
        m.wholeWidth = ::MulDiv(m.wholeWidth, available, static_cast<int>(total));
        // The shift adds up the rounded widths really reached, so rounding opens no gap between
        // neighbouring measures.
        shift += SlotWidth(m) - before;
    }
    p.measures[last + 1].x += shift;
}

int LastMeasureToPrint(const StaffLayoutView& view)
{
    const CSeq* song = view.song;
    const int f = song->GetMeterMap()->Tick2Meas(view.firstTime);
    // The last event's start is moved on a little before it is turned into a measure, so one just
    // short of a bar line counts for the next measure: ppq 120 and resolution 2 add 15 ticks.
    const int e = song->GetMeterMap()->Tick2Meas(song->GetLastEventStartTime() + (view.ppq >> (view.resolution + 1)));
    // Slot of the ending measure on this line. When a tie carried the song past the measure of its
    // last event onto a new line, the difference is below 1, and the line's first measure is
    // tested instead.
    int i = std::max(e - f + 1, 1);
    while (i <= view.page.lastSlot)
    {
        bool tied = false;
        for (int st = 0; st < view.page.staffCount && !tied; ++st)
            for (const VoiceRecord* v = view.page.measures[i].voices[st]; v && !tied; v = v->next)
            {
                // Only a voice's last slot can tie over the bar line, so the list is walked to its
                // end. A tie there pushes the end one measure further: with f 9 and i 3 the answer
                // is 11, or 12 if slot 3 ties out and slot 4 does not.
                const SlotRecord* s = v->slots;
                while (s && s->next)
                    s = s->next;
                tied = s && SlotHasTieOut(s);
            }
        if (!tied)
            return f + i - 1;
        ++i;
    }
    // The song does not end on this line; the caller asks again with the next one.
    return 0xFFFF;
}

int StaffPrintCallback(int phase, int page, HDC dc, PrintInfo* info)
{
    switch (phase)
    {
    case PrintBegin:
    {
        if (!info || !g.target || !g.target->view || !g.target->view->song)
            return 0;
        const int dpi = info->pixelsPerInchY;
        DeleteTitleFonts();
        g.titleFont = PrintTextFont(dpi, 24, 600);
        if (!g.titleFont)
            return 0;
        g.bodyFont = PrintTextFont(dpi, 10, 400);
        if (!g.bodyFont)
        {
            DeleteTitleFonts();
            return 0;
        }
        g.fontDpi = dpi;
        // BeginStaffPrint cleans up after itself when it fails, so only the title fonts are left
        // to delete here.
        if (!BeginStaffPrint(info->hdc, info))
        {
            DeleteTitleFonts();
            return 0;
        }
        g.pagesLaidOut = 0;
        g.pageCount = 0x7FFF;
        g.pageStarts.clear();
        return 1;
    }
    case PrintHasOptions:
        return 1;
    case PrintOptions:
    {
        if (!g.target)
            return 0;
        const int changed = DoStaffPrintConfig(g.target->window);
        // The new size takes effect at the next PrintBegin, where the staff fonts are created from
        // it.
        if (changed)
            g.target->rastralSize = GetRastralSizePrint();
        return changed;
    }
    case PrintPageCount:
    {
        // A view closed while its pages print leaves nothing to lay out.
        if (!g.printInfo || !g.target || !g.target->view)
            return 0;
        // Once the end has been reached by any phase, the count is known and no page is laid out
        // again.
        if (g.pageCount < 0x7FFF)
            return g.pageCount;
        bool failed = false;
        const int p = Paginate(dc ? dc : g.printInfo->hdc, PrintPageCount, 0x7FFF, &failed);
        // After a failure the count ends with the page that failed, and g.pageCount stays unknown.
        return failed ? p : g.pageCount;
    }
    case PrintPrepare:
    case PrintDraw:
    {
        if (!g.printInfo || !g.target || !g.target->view)
            return 0;
        // Preparing needs only the knowledge that the page can be laid out; drawing always does
        // the layout again, since the view holds one system at a time.
        if (phase == PrintPrepare && page <= g.pagesLaidOut)
            return 1;
        if (page > g.pageCount)
            return 0;
        bool failed = false;
        const int p = Paginate(dc ? dc : g.printInfo->hdc, phase, page, &failed);
        // A smaller number means that the song ended before the requested page.
        return !failed && p == page;
    }
    case PrintEnd:
        DeleteTitleFonts();
        // After a PrintBegin that failed there is nothing to restore, and the view is left as it
        // is.
        if (g.printInfo || g.busy)
            EndStaffPrint(dc);
        return 1;
    default:
        return 0;
    }
}

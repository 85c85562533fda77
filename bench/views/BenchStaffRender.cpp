// A laid-out staff page of 16 staves drawn into a bitmap, beside TextOut of
// the same number of glyphs of the notation font in one run; the handling of
// one Now hint during playback on that page (the Now line moved, the live
// recording display asked, the colours that change redrawn from the
// resting and lit pictures of the page, as the view does) beside drawing
// the XOR Now line alone, and the making of those pictures after a layout;
// then printing's pagination of longer and longer scores, its time against
// the page count.
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "bench/BenchTiming.h"
#include "seqeng/model/events/Event.h"
#include "seqeng/model/song/Seq.h"
#include "seqeng/model/streams/Stream.h"
#include "seqeng/model/tracks/Track.h"
#include "src32/wnx/views/staff/engine/StaffLayout.h"
#include "src32/wnx/views/staff/print/StaffPrint.h"
#include "seqeng/model/maps/MeterMap.h"
#include "src32/wnx/views/staff/engine/StaffPositions.h"
#include "src32/wnx/views/staff/render/StaffHighlightCache.h"
#include "src32/wnx/views/staff/render/StaffHighlightRedraw.h"
#include "src32/wnx/views/staff/render/StaffNowLine.h"
#include "src32/wnx/views/staff/render/StaffRenderer.h"
#include "src32/wnx/views/staff/view/StaffLiveRecording.h"

namespace
{
const int Staves = 16;

// Stands in for the view that the layout normally reports to. Lyric width is a flat 6 units a
// character, so 5 characters take 30, and errors and requests to close are ignored.
class BitmapHost : public IStaffLayoutHost
{
public:
    int LyricTextWidth(const char*, int length) override { return 6 * length; }
    void ShowErrorId(int) override {}
    void CloseView() override {}
};

void Fill(CSeq* song, int measures)
{
    const int ppq = song->GetPPQ();
    // One round of ten lengths adds up to six quarters, a measure and a half of 4/4. The divisions
    // by 4 and 3 are exact at 480 ticks a quarter, so no rounding drift builds up.
    const long lengths[] = {ppq, ppq / 2, ppq / 2, ppq / 4, ppq / 4, ppq / 2, ppq * 2, ppq / 3, ppq / 3, ppq / 3};
    for (int t = 0; t < Staves; ++t)
    {
        CTrack* track = CTrack::Create(song, t);
        CStream* s = CStream::Create(track, measures * 8, CStream::RecordInTrack);
        long time = 0;
        // Each staff enters the pattern at its own number, so neighbouring staves have different
        // rhythms. The test looks at a note's start, so the last note may sound past the final
        // measure.
        for (int i = t; time < static_cast<long>(measures) * 4 * ppq; ++i)
        {
            CEvent note(CEvent::Note);
            note.SetTime(time);
            note.SetKey(48 + (i * 7 + t) % 36);
            note.SetVel(80);
            note.SetDur(static_cast<uint16_t>(lengths[i % 10]));
            // Inserting at the current length adds the note at the end, which keeps time order
            // because the time only grows.
            s->InsertAt(s->GetLength(), note);
            time += lengths[i % 10];
        }
    }
}

void ShowAll(StaffLayoutView& view, CSeq* song, IStaffLayoutHost* host)
{
    view.song = song;
    view.ppq = song->GetPPQ();
    view.host = host;
    // Gives each track a staff of its own. Staves 3, 7, 11 and 15 get the bass clef and the others
    // the treble clef.
    for (int t = 0; t < Staves; ++t)
    {
        view.page.tracks[t] = {t, t, 0};
        view.page.staves[t].clef = t % 4 == 3 ? ClefBass : ClefTreble;
        // Uses the clef's numeric value as an offset, so renumbering the clef constants would move
        // the top lines.
        view.page.staves[t].topLineStep = 35 + view.page.staves[t].clef;
    }
    view.page.trackCount = view.page.staffCount = Staves;
}

std::string FontPath()
{
    char path[MAX_PATH];
    const DWORD n = ::GetModuleFileNameA(nullptr, path, MAX_PATH);
    const std::string p(path, n);
    // Keeps the program's folder with its backslash. If there were no backslash, npos + 1 wraps to
    // 0 and the bare file name is left.
    return p.substr(0, p.find_last_of('\\') + 1) + "VLWNOTE.TTR";
}
} // namespace

int main()
{
    // The return value is the number of fonts added, so 0 means failure. The font is private to
    // this process, and its removal at the end has to use the same path and flag.
    if (::AddFontResourceExA(FontPath().c_str(), FR_PRIVATE, nullptr) <= 0)
    {
        std::printf("VLWNOTE.TTR is not beside the program\n");
        return 1;
    }
    BitmapHost host;
    CSeq* song = CSeq::Create();
    song->SetPPQ(480);
    Fill(song, 40);
    StaffLayoutView view;
    ShowAll(view, song, &host);

    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = 1900;
    // A negative height makes a top-down bitmap, with row 0 at the top.
    bi.bmiHeader.biHeight = -2400;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 24;
    HDC dc = ::CreateCompatibleDC(nullptr);
    void* bits = nullptr;
    // The bitmap stays selected until the end. GDI will not delete a bitmap that is selected into
    // a device context, so the context has to be deleted first.
    HBITMAP bitmap = ::CreateDIBSection(dc, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    ::SelectObject(dc, bitmap);
    StaffFonts fonts;
    CreateStaffFonts(fonts, view.metrics, dc, 22);
    // The width 1850 is repeated in the line width and the pane width below; the three have to
    // agree for drawing and time positions to fit the layout.
    LayoutStaffPage(view, -1, 1, 1850);
    // Counts what the page holds so that the TextOut loop draws as many. A slot with three notes
    // counts four, one with none counts one. Measures are numbered from 1, and lastSlot is
    // included.
    int glyphs = 0;
    for (int s = 1; s <= view.page.lastSlot; ++s)
        for (int st = 0; st < Staves; ++st)
            for (const VoiceRecord* v = view.page.measures[s].voices[st]; v; v = v->next)
                for (const SlotRecord* c = v->slots; c; c = c->next)
                {
                    ++glyphs; // a rest or a stem's flag
                    for (const NoteRecord* n = c->notes; n; n = n->next)
                        ++glyphs;
                }
    StaffRenderOptions options;
    options.lineX = view.originX;
    options.lineWidth = 1850;
    // GdiFlush makes GDI finish its batched calls before the clock stops. The clearing to white is
    // in both timings, so it does not favour either.
    const double pageMs = TimeMs([&] {
        ::PatBlt(dc, 0, 0, 1900, 2400, WHITENESS);
        DrawStaffPage(dc, view, fonts, options);
        ::GdiFlush();
    });
    ::SelectObject(dc, fonts.notation);
    ::SetTextAlign(dc, TA_BASELINE);
    ::SetBkMode(dc, TRANSPARENT);
    const double textMs = TimeMs([&] {
        ::PatBlt(dc, 0, 0, 1900, 2400, WHITENESS);
        // Spreads the glyphs over the page, 48 to a row and 30 pixels between rows, wrapping
        // within the bitmap. Glyph 100 lands at x = 120, y = 100.
        for (int i = 0; i < glyphs; ++i)
            ::TextOutA(dc, 20 + (i * 37) % 1800, 40 + (i / 48) * 30 % 2300, "q", 1);
        ::GdiFlush();
    });
    std::printf("staff page of %d measures on %d staves (%d glyphs) drawn into a bitmap: %.2f ms\n",
                view.page.lastSlot, Staves, glyphs, pageMs);
    std::printf("TextOut of %d notation glyphs: %.2f ms\n", glyphs, textMs);
    std::printf("ratio page / glyphs: %.1f\n", textMs > 0 ? pageMs / textMs : 0.0);

    // Playback over the page: each Now hint moves the line by a 32nd note.
    {
        StaffHighlightState playing;
        playing.playing = true;
        playing.ppq = view.ppq;
        playing.resolution = view.resolution;
        const long pageStart = song->GetMeterMap()->Mbt2Tick(1, 1, 0);
        // The round ends where the last laid-out measure begins, so the times used stay inside the
        // page.
        const long pageEnd = song->GetMeterMap()->Mbt2Tick(view.page.lastSlot, 1, 0);
        const long step = view.ppq / 8;
        playing.nowTime = pageStart;
        StaffHighlightCache pictures;
        StaffRenderOptions live = options;
        // The options keep pointers to the state and the pictures, so both must outlive them, and
        // a new nowTime set in the state is seen by the next redraw without copying.
        live.highlight = &playing;
        live.cache = &pictures;
        live.frame = {0, 0, 1900, 2400};
        live.screen = true;
        live.paneWidth = 1850;
        ::PatBlt(dc, 0, 0, 1900, 2400, WHITENESS);
        // The redraws below change parts of a page already on the bitmap, so the whole page is
        // drawn once first.
        DrawStaffPage(dc, view, fonts, live);
        ::SetWindowOrgEx(dc, view.originX, view.originY, nullptr);
        StaffLiveRecording recording;
        long now = pageStart;
        // Does one Now hint: moves the line, redraws the colours that change between the old and
        // the new time, then asks the recording display. Past the page's end it starts over, so
        // next can be smaller than now.
        auto hint = [&] {
            long next = now + step;
            if (next >= pageEnd)
                next = pageStart;
            const int x = TimeToStaffX(view, next, live.paneWidth);
            // Several hints can fall on the same pixel column, and then the line stays untouched.
            if (x != view.nowLineX)
            {
                // Inverting the same pixels twice restores them, so the first call erases the old
                // line and the second draws the new one. This works as long as nowLineX is where
                // the line was last drawn.
                InvertStaffNowLine(dc, view.nowLineX, view.originY, view.originY + 2400);
                InvertStaffNowLine(dc, x, view.originY, view.originY + 2400);
                view.nowLineX = x;
            }
            std::vector<RECT> painted;
            // Set before the redraw, because the redraw reads the state through the live options.
            playing.nowTime = next;
            RedrawStaffHighlights(dc, view, fonts, live, now, next, false, false, &painted);
            // No notes are ever put into this recording, so the time shows what asking costs
            // during plain playback.
            DrawRecordingNotes(dc, view, fonts, recording, nullptr, now, next, live.paneWidth, RGB(255, 0, 0),
                               &painted);
            ::GdiFlush();
            now = next;
        };
        // The first hints make the pictures of the page and the scratch
        // bitmap: once round the page before the clock starts.
        for (long t = pageStart; t < pageEnd; t += step)
            hint();
        const double hintS = SecondsPerCall(hint);
        const int x = view.nowLineX;
        // One inversion a call, where a hint that moves the line needs two.
        const double lineS = SecondsPerCall([&] {
            InvertStaffNowLine(dc, x, view.originY, view.originY + 2400);
            ::GdiFlush();
        });
        ::SetWindowOrgEx(dc, 0, 0, nullptr);
        std::printf("one Now hint during playback on the full page: %.1f us\n", hintS * 1e6);
        std::printf("the XOR Now line alone: %.1f us\n", lineS * 1e6);
        std::printf("ratio hint / line: %.1f\n", lineS > 0 ? hintS / lineS : 0.0);
        // The whole bitmap in the view's coordinates, so it is shifted by the view's origin.
        const RECT page = {view.originX, view.originY, view.originX + 1900, view.originY + 2400};
        const double picturesMs = TimeMs([&] {
            // The hints have already made the pictures, so they are thrown away first; otherwise
            // Prepare might have nothing left to do.
            pictures.Invalidate();
            pictures.Prepare(dc, view, fonts, live, page);
            ::GdiFlush();
        });
        std::printf("the resting and lit pictures made again after a layout: %.2f ms\n", picturesMs);
    }

    // Pagination (the print callback's page count) of longer scores on a
    // letter page at 150 dpi.
    BITMAPINFO pi = bi;
    // At 150 dots an inch, 1275 by 1650 is 8.5 by 11 inches. The print information below repeats
    // these numbers and has to match.
    pi.bmiHeader.biWidth = 1275;
    pi.bmiHeader.biHeight = -1650;
    HDC page = ::CreateCompatibleDC(nullptr);
    HBITMAP pageBitmap = ::CreateDIBSection(page, &pi, DIB_RGB_COLORS, &bits, nullptr, 0);
    ::SelectObject(page, pageBitmap);
    // The length doubles each time, so a steady time per page means that pagination grows in
    // proportion to the score.
    for (int measures : {25, 50, 100, 200})
    {
        CSeq* score = CSeq::Create();
        score->SetPPQ(480);
        Fill(score, measures);
        StaffLayoutView printed;
        ShowAll(printed, score, &host);
        StaffFonts printFonts;
        StaffPrintTarget target;
        // The target holds addresses of variables local to this round, so it must be unset before
        // they go out of scope.
        target.view = &printed;
        target.fonts = &printFonts;
        target.rastralSize = 7;
        target.title = "Bench";
        SetStaffPrintTarget(&target);
        PrintInfo info{page, 1275, 1650, 150, 150, 0, 0};
        int pages = 0;
        // The three calls form one print job in the order begin, count, end, and all of them are
        // in the time. The page count is the middle call's return value.
        const double ms = TimeMs([&] {
            StaffPrintCallback(PrintBegin, 0, page, &info);
            pages = StaffPrintCallback(PrintPageCount, 0, page, &info);
            StaffPrintCallback(PrintEnd, 0, page, &info);
        });
        std::printf("pagination of %d measures on %d staves: %d pages in %.1f ms (%.2f ms a page)\n", measures,
                    Staves, pages, ms, pages ? ms / pages : 0.0);
        // Unset before the fonts, the layout and the score it leads to are freed.
        SetStaffPrintTarget(nullptr);
        DeleteStaffFonts(printFonts);
        printed.heap.FreeAll();
        CSeq::Destroy(score);
    }
    ::DeleteDC(page);
    ::DeleteObject(pageBitmap);
    DeleteStaffFonts(fonts);
    ::DeleteDC(dc);
    ::DeleteObject(bitmap);
    // The page's measure, voice, slot and note records are released together here, before the song
    // they were laid out from.
    view.heap.FreeAll();
    CSeq::Destroy(song);
    ::RemoveFontResourceExA(FontPath().c_str(), FR_PRIVATE, nullptr);
    return 0;
}

// Drawing part of the page: a paint clipped to a rectangle draws there what
// a paint of the whole page draws; moving the Now line and redrawing only
// what changed colour gives the picture a full paint at the new time gives;
// marks take the playback colours like notes.
#include <string>

#include "seqeng/model/events/Event.h"
#include "src32/wnx/views/staff/engine/StaffPositions.h"
#include "src32/wnx/views/staff/render/StaffHighlightCache.h"
#include "src32/wnx/views/staff/render/StaffHighlightRedraw.h"
#include "src32/wnx/views/staff/render/StaffMarks.h"
#include "src32/wnx/views/staff/render/StaffNowLine.h"
#include "src32/wnx/views/staff/render/StaffRenderer.h"
#include "src32/wnx/views/tests/staff/StaffDrawingSong.h"

namespace
{
const int Width = 1200, Height = 420;

class StaffRedraw : public StaffDrawingSong
{
protected:
    StaffRedraw() : StaffDrawingSong(Width, Height), other(Width, Height) {}

    // Notes with ties over the bar lines, lyrics with a hyphen and an
    // extender, chords, an expression, a hairpin and pedal marks.
    void MakeSong()
    {
        view.settings.showPedalEvents = true;
        view.settings.showChordGrids = true;
        ShowTrack(1);
        Hallelujah(1);
        Note(1, Tick(2, 1), 67, 480);
        Note(1, Tick(2, 3), 72, 960 + 480); // tied into measure 3
        Note(1, Tick(3, 2), 60, 240);
        Note(1, Tick(3, 2, 240), 62, 240);
        Note(1, Tick(4, 1), 65, 1920);
        CEvent chord(CEvent::Chord, "C#m7");
        chord.SetTime(Tick(2));
        AddEvent(1, chord);
        CEvent chord2(CEvent::Chord, "F");
        chord2.SetTime(Tick(3));
        AddEvent(1, chord2);
        Text(1, CEvent::Expression, Tick(1), "mf");
        Text(1, CEvent::Expression, Tick(3), "f");
        Hairpin(1, Tick(2), 2 * 480, true);
        for (int m = 1; m <= 4; ++m)
            Pedal(1, Tick(m), Tick(m, 4));
        ASSERT_EQ(StaffLayoutWholePage, Layout(1, Width - 20));
    }
    StaffRenderOptions Options(const StaffHighlightState* h) const
    {
        StaffRenderOptions options;
        options.lineX = view.originX;
        options.lineWidth = Width - 4;
        options.highlight = h;
        options.frame = {0, 0, Width, Height};
        options.screen = true;
        options.paneWidth = Width;
        return options;
    }
    StaffHighlightState Playing(long now) const
    {
        StaffHighlightState h;
        h.playing = true;
        h.nowTime = now;
        h.ppq = view.ppq;
        h.resolution = view.resolution;
        return h;
    }
    static void Paint(StaffPicture& p, StaffLayoutView& v, const StaffFonts& f, const StaffRenderOptions& o,
                      const RECT* clip = nullptr)
    {
        ::PatBlt(p.dc(), 0, 0, Width, Height, WHITENESS);
        if (clip)
            ::IntersectClipRect(p.dc(), clip->left, clip->top, clip->right, clip->bottom);
        DrawStaffPage(p.dc(), v, f, o);
        ::SelectClipRgn(p.dc(), nullptr);
    }
    // Pixels of the rectangle that differ between the two pictures.
    int Differences(const RECT& r) const
    {
        int n = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                n += picture.Pixel(x, y) != other.Pixel(x, y);
        return n;
    }
    int PixelsOf(COLORREF colour) const
    {
        int n = 0;
        for (int y = 0; y < Height; ++y)
            for (int x = 0; x < Width; ++x)
                n += picture.Pixel(x, y) == colour;
        return n;
    }

    StaffPicture other;
};

TEST_F(StaffRedraw, APaintOfPartOfThePaneDrawsWhatAFullPaintDrawsThere)
{
    MakeSong();
    const StaffHighlightState h = Playing(Tick(2, 3) + 10);
    const StaffRenderOptions options = Options(&h);
    Paint(picture, view, fonts, options);
    const int fullInk = picture.InkCount();
    ASSERT_GT(fullInk, 1000);
    const int m2 = view.page.measures[2].x, m3 = view.page.measures[3].x;
    const RECT clips[] = {
        {0, 0, Width, Height},             // all of it
        {m2 - 5, 0, m2 + 40, Height},      // a bar line and the notes after it
        {m3 - 30, 0, m3 + 30, Height},     // the end of a tie
        {100, 150, 700, 260},              // staff and lyrics, cut on all sides
        {Width - 90, 0, Width, Height},    // the right edge
        {0, 0, 60, Height},                // the clefs only
    };
    for (const RECT& clip : clips)
    {
        Paint(other, view, fonts, options, &clip);
        EXPECT_EQ(0, Differences(clip)) << clip.left << "," << clip.top << " " << clip.right << "," << clip.bottom;
    }
    picture.Save(L"staff-redraw-full");
    other.Save(L"staff-redraw-clipped");
}

TEST_F(StaffRedraw, MovingTheNowRedrawsWhatAFullPaintAtTheNewTimeShows)
{
    MakeSong();
    // Drawn again, and copied from the resting and lit pictures of the page
    // as the view does.
    for (const bool copy : {false, true})
    {
        SCOPED_TRACE(copy ? "copied from the pictures" : "drawn again");
        StaffHighlightCache pictures;
        struct Move
        {
            long from, to;
        };
        const Move moves[] = {
            {Tick(1, 1) + 5, Tick(1, 2) + 5},   // one note and its syllable to the next
            {Tick(1, 4) + 5, Tick(2, 3) + 5},   // over a bar line onto a tied note and a hairpin
            {Tick(2, 3) + 5, Tick(3, 2) + 250}, // into the sixteenths and the next chord
            {Tick(3, 4), Tick(1, 1) + 5},       // back to the start
        };
        for (const Move& move : moves)
        {
            StaffHighlightState before = Playing(move.from);
            Paint(picture, view, fonts, Options(&before));
            // What the Now hint does on the page: the line moves, then the
            // colours that change between the two times are drawn again.
            StaffHighlightState after = Playing(move.to);
            StaffRenderOptions options = Options(&after);
            if (copy)
                options.cache = &pictures;
            const int x = TimeToStaffX(view, move.to, Width);
            ASSERT_NE(StaffNowLineNone, x);
            ::SetWindowOrgEx(picture.dc(), view.originX, view.originY, nullptr);
            InvertStaffNowLine(picture.dc(), view.nowLineX, view.originY, view.originY + Height);
            InvertStaffNowLine(picture.dc(), x, view.originY, view.originY + Height);
            view.nowLineX = x;
            RedrawStaffHighlights(picture.dc(), view, fonts, options, move.from, move.to, false, false);
            ::SetWindowOrgEx(picture.dc(), 0, 0, nullptr);

            Paint(other, view, fonts, options);
            // Every pixel, the smoothed edges of the glyphs that changed colour
            // included.
            EXPECT_EQ(0, Differences({0, 0, Width, Height})) << move.from << " -> " << move.to;
            EXPECT_GT(PixelsOf(after.soundingColour), 20) << move.to;
        }
        picture.Save(copy ? L"staff-redraw-moved-copied" : L"staff-redraw-moved");
        other.Save(L"staff-redraw-moved-full");
    }

    // Playback stops: every colour goes back to black, the Now line stays.
    StaffHighlightState stopped = Playing(Tick(1, 1) + 5);
    stopped.playing = false;
    const StaffRenderOptions options = Options(&stopped);
    ::SetWindowOrgEx(picture.dc(), view.originX, view.originY, nullptr);
    RedrawStaffHighlights(picture.dc(), view, fonts, options, stopped.nowTime, 0x7FFFFFFF, true, false);
    ::SetWindowOrgEx(picture.dc(), 0, 0, nullptr);
    Paint(other, view, fonts, options);
    EXPECT_EQ(0, Differences({0, 0, Width, Height}));
    EXPECT_EQ(0, PixelsOf(stopped.soundingColour));
}

TEST_F(StaffRedraw, MarksTakeThePlaybackColourUntilTheNextOfTheirKind)
{
    MakeSong();
    // In measure 4 the pedal went down on beat 1 and comes up on beat 4:
    // on beat 2 its mark is lit.
    const StaffHighlightState h = Playing(Tick(4, 2));
    Paint(picture, view, fonts, Options(&h));
    const StaffRecord& staff = view.page.staves[0];
    const int x4 = MarkX(view, view.page.measures[4], 0);
    int lit = 0;
    for (int y = staff.lowerMarkY - view.originY; y < Height; ++y)
        for (int x = x4 - 40 - view.originX; x < x4 + 40 - view.originX; ++x)
            lit += picture.Pixel(x, y) == h.soundingColour;
    EXPECT_GT(lit, 5) << "the pedal mark of measure 4 is lit";
    // Stopped: nothing is lit.
    StaffHighlightState stopped = h;
    stopped.playing = false;
    Paint(picture, view, fonts, Options(&stopped));
    EXPECT_EQ(0, PixelsOf(h.soundingColour));
}
} // namespace

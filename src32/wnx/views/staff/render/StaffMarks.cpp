/*
 * Draws the marks above and below the staves: lyrics with their hyphens and extender lines, chord
 * symbols, expressions with hairpins, and pedal signs. The four pass-level routines work alike:
 * for each staff they build a MarkTimeline, walk the page's measure slots in order, and draw a
 * mark if the pass is full or its colour differs between the pass's two times. MarkColours keeps
 * the DC's pen, brush and text colour in step, and ChangedBand reports the touched strip before
 * drawing. Slot 0 lies before the first drawn measure: lyrics and expressions read it for what
 * carries over, and a hairpin found there is still drawn.
 */
#include "src32/wnx/views/staff/render/StaffMarks.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "seqeng/model/events/Event.h"
#include "seqeng/model/maps/MeterMap.h"
#include "seqeng/model/song/Seq.h"
#include "seqeng/model/streams/Stream.h"
#include "src32/wnx/shell/ui/ColorTable.h"
#include "src32/wnx/shell/wndbase/DrawHelpers.h"
#include "src32/wnx/views/staff/engine/StaffLayout.h"

namespace
{
// Gives null when the mark has no stream or its index lies outside the stream's present length, so
// callers must test the result before using it. The caller does not own the event.
const CEvent* StaffMarksMarkEvent(const MarkRecord* mark)
{
    if (!mark->stream || mark->index < 0 || mark->index >= mark->stream->GetLength())
        return nullptr;
    long time = 0;
    return &mark->stream->GetRefAt(mark->index, &time);
}

// Makes no checks of its own: call it only for a mark for which StaffMarksMarkEvent has just
// returned an event.
long MarkTime(const MarkRecord* mark)
{
    long time = 0;
    mark->stream->GetRefAt(mark->index, &time);
    return time;
}

// The first line of a text without one trailing "-", at most 31 characters;
// whether it had the hyphen.
std::string FirstLine(const char* text, bool* hyphen)
{
    *hyphen = false;
    if (!text)
        return {};
    // Stops at the first CR or LF, or at the terminator when there is neither. "la-" followed by a
    // second line gives n = 3, then "la" with the hyphen flag set.
    size_t n = std::strcspn(text, "\r\n");
    if (n > 0 && text[n - 1] == '-')
    {
        // The hyphen is taken off before the cut to 31 characters, so a longer syllable still
        // reports that it continues. A text of just "-" comes back empty, and the drawing loops
        // skip it without changing what they carry.
        --n;
        *hyphen = true;
    }
    return std::string(text, std::min<size_t>(n, 31));
}

// Measures in whatever font is selected in the DC, so the caller must have selected the font it
// will draw with.
int TextWidth(HDC dc, const std::string& s)
{
    SIZE size{};
    ::GetTextExtentPoint32A(dc, s.c_str(), static_cast<int>(s.size()), &size);
    return size.cx;
}

// Where a line carried over from before this measure starts again. The slot's minimum width is
// taken back from m.x; when the flags show neither a key count nor a drawn meter, the start moves
// one head width to the right.
int LeadIn(const StaffLayoutView& view, const MeasureRecord& m)
{
    const bool plain = !(m.measureFlags & (MeasureKeyCountMask | MeasureMeterDrawn));
    return m.x - m.minSlotWidth + (plain ? view.headWidth() : 0);
}

// Units are thirty-seconds of a whole note, so the width is units times wholeWidth over 32,
// rounded. With 24 units (three quarters) and wholeWidth 200: (4800 + 16) >> 5 = 150.
int SlotEnd(const MeasureRecord& m)
{
    return m.x + ((m.Units() * m.wholeWidth + 16) >> 5);
}

// The height belongs to the font rather than to the letter measured, so "M" serves for any text.
// The previous font is put back before returning.
int TextCellHeight(HDC dc, HFONT font)
{
    HGDIOBJ old = ::SelectObject(dc, font);
    SIZE s{};
    ::GetTextExtentPoint32A(dc, "M", 1, &s);
    ::SelectObject(dc, old);
    return s.cy;
}

// A thin rectangle in black, or in a highlight colour.
void InkRect(HDC dc, int left, int top, int right, int bottom, COLORREF colour)
{
    // Zero stands for black throughout this code, and means that no highlight applies.
    if (!colour)
    {
        DrawBlackRect(dc, left, top, right, bottom);
        return;
    }
    const RECT r = NormalBlackRect(left, top, right, bottom);
    HBRUSH brush = ::CreateSolidBrush(colour);
    ::FillRect(dc, &r, brush);
    ::DeleteObject(brush);
}

// The pen, brush and text colour of the marks being drawn; black uses the
// stock objects, another colour objects made when it is first used.
class MarkColours
{
public:
    // Takes over the DC's pen, brush and text colour for as long as the object lives, starting
    // from black. The DC must outlive it.
    explicit MarkColours(HDC dc) : m_dc(dc)
    {
        m_oldPen = ::SelectObject(dc, ::GetStockObject(BLACK_PEN));
        m_oldBrush = ::SelectObject(dc, ::GetStockObject(BLACK_BRUSH));
        m_oldText = ::SetTextColor(dc, 0);
    }
    // The caller's objects are selected back first, because a GDI pen or brush must not be deleted
    // while it is selected in a DC.
    ~MarkColours()
    {
        ::SelectObject(m_dc, m_oldPen);
        ::SelectObject(m_dc, m_oldBrush);
        ::SetTextColor(m_dc, m_oldText);
        release();
    }
    MarkColours(const MarkColours&) = delete;
    MarkColours& operator=(const MarkColours&) = delete;

    // Makes colour current for text, lines and fills together. Repeated calls with the same colour
    // create no new GDI objects.
    void Use(COLORREF colour)
    {
        ::SetTextColor(m_dc, colour);
        if (colour == m_current)
            return;
        m_current = colour;
        HPEN pen = colour ? ::CreatePen(PS_SOLID, 1, colour) : nullptr;
        HBRUSH brush = colour ? ::CreateSolidBrush(colour) : nullptr;
        ::SelectObject(m_dc, pen ? static_cast<HGDIOBJ>(pen) : ::GetStockObject(BLACK_PEN));
        ::SelectObject(m_dc, brush ? static_cast<HGDIOBJ>(brush) : ::GetStockObject(BLACK_BRUSH));
        // The old pen and brush go only now, after the new ones or the stock ones have replaced
        // them in the DC. If creating a pen or brush failed, the stock black one was selected and
        // a null is stored, which release() passes over.
        release();
        m_pen = pen;
        m_brush = brush;
    }

private:
    // Deletes the objects made by Use(); the stock objects are never held in these two members.
    // Neither object may still be selected in the DC when this runs.
    void release()
    {
        if (m_pen)
            ::DeleteObject(m_pen);
        if (m_brush)
            ::DeleteObject(m_brush);
        m_pen = nullptr;
        m_brush = nullptr;
    }
    HDC m_dc;
    HGDIOBJ m_oldPen, m_oldBrush;
    COLORREF m_oldText;
    // Matches the black stock objects selected by the constructor, so a first Use(0) has nothing
    // to replace.
    COLORREF m_current = 0;
    HPEN m_pen = nullptr;
    HBRUSH m_brush = nullptr;
};

// The marks of one kind on a staff in page order, so that each knows when
// its highlight ends: at the next mark of its kind.
class MarkTimeline
{
public:
    // One element's colour at the pass's old time and at its new time. Drawing uses fresh; old
    // serves only to tell whether a repaint is needed.
    struct Colours
    {
        COLORREF old, fresh;
        bool changed() const { return old != fresh; }
    };

    // Collects the staff's marks that pass isKind from slot 0 to the last slot, leaving out those
    // whose event can no longer be found. The time is stored with each, so that an end can be read
    // from the following item without going back to the stream.
    template <class Kind> MarkTimeline(const StaffLayoutView& view, int staff, Kind isKind)
    {
        for (int j = 0; j <= view.page.lastSlot && j < StaffMeasureSlots; ++j)
            for (const MarkRecord* mark = view.page.measures[j].marks[staff]; mark; mark = mark->next)
                if (const CEvent* ev = StaffMarksMarkEvent(mark))
                    if (isKind(*ev))
                        m_items.push_back({mark->stream, mark->index, MarkTime(mark)});
    }
    // When a highlight carried in from before the page ends: at the first mark of this kind on the
    // page. With no such mark it gets the largest 32-bit time, so the highlight has no end here.
    long FirstTime() const { return m_items.empty() ? 0x7FFFFFFF : m_items.front().time; }

    // The colours of a mark of the timeline at the pass's two times.
    Colours ColoursOf(const StaffMarkPass& pass, const MarkRecord* mark)
    {
        if (!pass.highlight)
            return {0, 0};
        return ColoursOf(pass, mark->stream, mark->index, endOf(mark->stream, mark->index));
    }
    // The colours of an element that lasts until end.
    static Colours ColoursOf(const StaffMarkPass& pass, CStream* stream, int index, long end)
    {
        if (!pass.highlight || !stream || index < 0 || index >= stream->GetLength())
            return {0, 0};
        long start = 0;
        stream->GetRefAt(index, &start);
        const StaffHighlightState& h = *pass.highlight;
        // A full pass skips working out the old colour, since callers test pass.full before they
        // ask changed(). Code that relies on changed() alone would miss marks in a full pass.
        return {pass.full ? 0 : EventHiliteColor(h, stream, index, start, false, 0, end, pass.oldTime),
                EventHiliteColor(h, stream, index, start, false, 0, end, pass.newTime)};
    }

private:
    struct Item
    {
        CStream* stream;
        int index;
        long time;
    };
    // Finds the item by stream and index and returns the time of the one after it; the last item,
    // or one not found, gets the largest 32-bit time. The search starts at the cursor and wraps
    // round, so marks asked for out of order are still found, just more slowly.
    long endOf(CStream* stream, int index)
    {
        // Marks are asked for in page order: look on from the last one found.
        for (size_t n = 0; n < m_items.size(); ++n)
        {
            const size_t i = (m_cursor + n) % m_items.size();
            if (m_items[i].stream == stream && m_items[i].index == index)
            {
                m_cursor = i;
                return i + 1 < m_items.size() ? m_items[i + 1].time : 0x7FFFFFFF;
            }
        }
        return 0x7FFFFFFF;
    }
    std::vector<Item> m_items;
    size_t m_cursor = 0;
};

// The band of a staff that a pass redraws: added once to the pass's list of
// changed areas when the first mark in it changes colour.
class ChangedBand
{
public:
    // The band is widened by two staff spaces above and below the given top and bottom, to leave
    // room for what reaches past them.
    ChangedBand(const StaffLayoutView& view, const StaffMarkPass& pass, int top, int bottom)
        : m_changed(pass.changed), m_top(top - 2 * view.staffSpace()), m_bottom(bottom + 2 * view.staffSpace())
    {
    }
    // Call before drawing, as often as needed: one rectangle at most is added per band. Left and
    // right are fixed far out, so the band spans the page's width rather than the one mark that
    // changed. A pass without a list is accepted.
    void Mark()
    {
        if (m_changed && !m_marked)
            m_changed->push_back({-30000, m_top, 30000, m_bottom});
        m_marked = true;
    }

private:
    std::vector<RECT>* m_changed;
    int m_top, m_bottom;
    bool m_marked = false;
};

// Calls f with a staff number. A track entry with a split key owns two staves in a row, firstStaff
// and firstStaff + 1; other entries own one.
template <class F> void ForEachStaff(const StaffLayoutView& view, F f)
{
    for (int e = 0; e < view.page.trackCount; ++e)
    {
        const StaffTrackEntry& entry = view.page.tracks[e];
        for (int j = 0; j < (entry.splitKey ? 2 : 1); ++j)
            f(entry.firstStaff + j);
    }
}
} // namespace

// Turns a tick offset within a measure into the x of the middle of a note head there, rounding to
// nearest. With ppq 480, wholeWidth 200 and offset 960 (a half note): (192000 + 960) / 1920 = 100
// to the right of m.x, plus half a head. The product is formed in 64 bits so that long offsets in
// wide measures do not overflow.
int MarkX(const StaffLayoutView& view, const MeasureRecord& m, int offset)
{
    const long long ppq4 = 4LL * view.ppq;
    return m.x + view.headWidth() / 2 + static_cast<int>((static_cast<long long>(offset) * m.wholeWidth + 2LL * view.ppq) / ppq4);
}

// Spreads hyphens five head widths apart and centres the row between x1 and x2. With hw 8, x1 100
// and x2 230, the step is 40 and n is 3; the first falls at 100 + (51 >> 1) = 125, the last at
// 205, leaving 25 at both ends. A gap shorter than a step, or even a negative one, still gets one
// hyphen at its middle.
void DrawHyphens(HDC dc, int hw, int x1, int x2, int y)
{
    const int step = 5 * hw;
    if (step <= 0)
        return;
    const int n = std::max(1, (x2 - x1) / step);
    const UINT align = ::SetTextAlign(dc, TA_CENTER | TA_TOP);
    int x = x1 + ((x2 - x1 - step * (n - 1) + 1) >> 1);
    for (int i = 0; i < n; ++i, x += step)
        ::TextOutA(dc, x, y, "-", 1);
    ::SetTextAlign(dc, align);
}

// The x of the furthest note in the slot that starts before offset, taken over the staff's voices,
// or 0 when there is none. An offset of 0xFFFF means no limit, so the slot's last note counts.
// Callers rely on the 0, which makes DrawExtender draw nothing.
int ExtenderEndX(const StaffLayoutView& view, int slot, int staff, int offset)
{
    if (slot < 0 || slot >= StaffMeasureSlots)
        return 0;
    const MeasureRecord& m = view.page.measures[slot];
    const int R = view.resolution, ppq = view.ppq;
    int best = 0;
    for (const VoiceRecord* v = m.voices[staff]; v; v = v->next)
    {
        // Position in the measure in ninety-sixths of a whole note, a unit that the different
        // grids share. It advances over slots without notes too, so rests keep the later notes in
        // place.
        int p96 = 0;
        for (const SlotRecord* c = v->slots; c; c = c->next)
        {
            const int g = c->grid ? c->grid : 32;
            const int p = p96 / (96 / g);
            if (c->notes)
            {
                if (offset != 0xFFFF)
                {
                    // The offset is rounded to the view's resolution R and then expressed in the
                    // slot's own grid, so that it compares with p. With ppq 192, R 3 and offset
                    // 192 (a quarter): grid 32 gives 204 / 24 = 8, shifted by 0, so 8 of 32; grid
                    // 24 gives 5376 / 1536 = 3, shifted by 1, so 6 of 24. Both are a quarter.
                    int limit;
                    if (g == 32)
                        limit = ((offset + (ppq >> (R + 1))) / std::max(1, ppq >> R)) << (3 - R);
                    else
                        limit = (((ppq << (5 - R)) + offset * g) / std::max(1, ppq << (6 - R))) << (4 - R);
                    // Positions only grow along a voice, so nothing later in it can qualify; the
                    // other voices are still searched.
                    if (p >= limit)
                        break;
                }
                best = std::max(best, SlotPositionX(m, p, g));
            }
            p96 += c->length * (96 / g);
        }
    }
    return best;
}

// Starts about an eighth of a head width after the syllable. The test comes before hw is added to
// the right end: a line appears only if the last note starts beyond the syllable, and it then runs
// one head width past that note's x.
void DrawExtender(HDC dc, int hw, int x1, int x2, int y, COLORREF colour)
{
    x1 += (hw + 4) >> 3;
    if (x1 < x2)
        InkRect(dc, x1, y, x2 + hw, y + 1, colour);
}

// A syllable owns the hyphens or extender that follow it, so these are drawn when the next
// syllable, a measure's end or the page's end is reached, in the colour of the syllable that began
// them. The state before slot 0 comes from the staff record.
void DrawLyrics(HDC dc, StaffLayoutView& view, const StaffInk& ink, bool leadingHyphen, const StaffMarkPass& pass)
{
    if (!ink.fonts.lyric || !pass.Runs())
        return;
    HGDIOBJ oldFont = ::SelectObject(dc, ink.fonts.lyric);
    const UINT oldAlign = ::SetTextAlign(dc, TA_CENTER | TA_TOP);
    const int cy = TextCellHeight(dc, ink.fonts.lyric);
    const int hw = ink.headWidth();
    MarkColours colours(dc);
    ForEachStaff(view, [&](int st) {
        StaffRecord& staff = view.page.staves[st];
        MarkTimeline lyrics(view, st, [](const CEvent& ev) { return ev.GetType() == CEvent::Lyric; });
        ChangedBand band(view, pass, staff.lowerMarkY, staff.lowerMarkY + 2 * cy);
        bool hasPrev = staff.lyricIndex != -1;
        bool hyphen = staff.lyricHyphen != 0;
        // The carried syllable's colour decides whether its continuation is redrawn.
        MarkTimeline::Colours prev{0, 0};
        // In a partial pass the continuation is redrawn only if its own syllable changed colour,
        // whatever happens to the syllable that ends it.
        bool prevDrawn = pass.full;
        if (hasPrev && staff.lyricStream)
        {
            // The carried syllable has no mark on this page, so its highlight is taken to last
            // until the first lyric found here.
            prev = lyrics.ColoursOf(pass, staff.lyricStream, staff.lyricIndex, lyrics.FirstTime());
            prevDrawn = pass.full || prev.changed();
        }
        int prevX = 0;
        const int y = staff.lowerMarkY;
        // The extender sits three quarters of the way down the text cell: with cy 20, (60 + 2) >>
        // 2 = 15 below the top.
        const int extY = y + ((3 * cy + 2) >> 2);
        for (int j = 0; j <= view.page.lastSlot && j < StaffMeasureSlots; ++j)
        {
            const MeasureRecord& m = view.page.measures[j];
            // The carried syllable has no right edge on this page, so its line starts at the
            // lead-in of the first drawn measure. This replaces any position left by slot 0.
            if (j == 1 && leadingHyphen)
                prevX = LeadIn(view, m);
            for (const MarkRecord* mark = m.marks[st]; mark; mark = mark->next)
            {
                const CEvent* ev = StaffMarksMarkEvent(mark);
                if (!ev || ev->GetType() != CEvent::Lyric)
                    continue;
                bool endsInHyphen = false;
                const std::string text = FirstLine(ev->GetText(), &endsInHyphen);
                if (text.empty())
                    continue;
                const int x = MarkX(view, m, mark->offset);
                const int w = TextWidth(dc, text);
                const MarkTimeline::Colours now = lyrics.ColoursOf(pass, mark);
                const bool drawn = pass.full || now.changed();
                // Closes the previous syllable's line before the state below moves on. Hyphens run
                // to the left edge of the new text, x - w / 2, while an extender stops at the last
                // note before the new syllable.
                if (j > 0 && prevDrawn)
                {
                    band.Mark();
                    colours.Use(prev.fresh);
                    if (hyphen)
                        DrawHyphens(dc, hw, prevX, x - w / 2, y);
                    else if (hasPrev)
                        DrawExtender(dc, hw, prevX, ExtenderEndX(view, j, st, mark->offset), extY, prev.fresh);
                }
                if (j > 0 && drawn)
                {
                    band.Mark();
                    colours.Use(now.fresh);
                    // Equal padding on both sides leaves the centred text in place. The width w is
                    // measured without it, so the hyphen and extender ends refer to the bare
                    // syllable.
                    const std::string shown = " " + text + " ";
                    ::TextOutA(dc, x, y, shown.c_str(), static_cast<int>(shown.size()));
                }
                // The state moves on for syllables that are not drawn as well, including those in
                // slot 0; otherwise the next continuation would start at the wrong place or take
                // the wrong colour.
                hasPrev = true;
                hyphen = endsInHyphen;
                prevX = x + (w + 1) / 2;
                prev = now;
                prevDrawn = drawn;
            }
            // An extender that is still open is drawn up to this measure's last note, and again
            // from the same start in later measures, so it grows along the line until a syllable
            // ends it. A measure without notes adds nothing, and prevX of 0 means that no start is
            // known yet.
            if (j > 0 && prevDrawn && !hyphen && hasPrev && prevX)
            {
                band.Mark();
                colours.Use(prev.fresh);
                DrawExtender(dc, hw, prevX, ExtenderEndX(view, j, st, 0xFFFF), extY, prev.fresh);
            }
        }
        const int last = view.page.lastSlot;
        // A word still open at the page's end gets its hyphens up to the end of the last measure.
        if (last >= 1 && prevDrawn && hyphen && hasPrev)
        {
            band.Mark();
            colours.Use(prev.fresh);
            DrawHyphens(dc, hw, prevX, SlotEnd(view.page.measures[last]), y);
        }
    });
    colours.Use(0);
    ::SetTextAlign(dc, oldAlign);
    ::SelectObject(dc, oldFont);
}

// How many frets the grid is shifted down the neck. Only strings with a finger of 1 or more and a
// fret of 0 or more count. While the highest is below 5 the grid starts at the nut and the result
// is 0; otherwise the lowest fretted position fills the first row. Frets 5 7 7 6 5 5 give low 5,
// high 7 and base 4.
int ChordGridBaseFret(const CEvent& chord)
{
    const int n = chord.GetGridStringCount();
    int low = 0, high = -1;
    for (int i = 0; i < n; ++i)
    {
        if (chord.GetFinger(i) < 1)
            continue;
        const int fret = chord.GetFret(i);
        if (fret < 0)
            continue;
        if (high < 0 || fret < low)
            low = fret;
        high = std::max(high, fret);
    }
    return high < 5 ? 0 : low - 1;
}

// Draws the text before any "[", without spaces at either end, so "Bb7 [x]" shows as Bb7. Each
// lower-case b and each # is drawn raised from a notation font. The caller must have set bottom
// and centre alignment: a plain name uses it directly, while a name with accidentals is centred by
// hand.
void DrawChordName(HDC dc, int x, int y, const char* text)
{
    if (!text)
        return;
    while (*text == ' ')
        ++text;
    size_t n = std::strcspn(text, "[");
    while (n > 0 && text[n - 1] == ' ')
        --n;
    if (!n)
        return;
    const std::string name(text, n);
    if (name.find_first_of("b#") == std::string::npos)
    {
        ::TextOutA(dc, x, y, name.c_str(), static_cast<int>(n));
        return;
    }
    // With TA_UPDATECP, TextOut ignores its coordinates and continues from the current position,
    // which lets runs in two fonts follow one another.
    const UINT oldAlign = ::SetTextAlign(dc, TA_BOTTOM | TA_UPDATECP);
    SIZE m{};
    ::GetTextExtentPoint32A(dc, "M", 1, &m);
    HFONT notation = CreateNotationFont(-::MulDiv(m.cy, 44, 29));
    if (!notation)
    {
        ::SetTextAlign(dc, oldAlign);
        return;
    }
    HGDIOBJ textFont = ::GetCurrentObject(dc, OBJ_FONT);
    ::SelectObject(dc, notation);
    SIZE sb{}, ss{};
    ::GetTextExtentPoint32A(dc, "b", 1, &sb);
    ::GetTextExtentPoint32A(dc, "#", 1, &ss);
    ::SelectObject(dc, textFont);
    const int gap = ::MulDiv(ss.cx, 1, 4);
    const int riseFlat = ::MulDiv(sb.cx, 14, 10), riseSharp = ::MulDiv(ss.cx, 16, 10);
    // The first walk only measures. It must add up the same advances as the drawing walk below,
    // with a gap on either side of an accidental, or the name would be off centre.
    int total = 0;
    size_t i = 0;
    while (i < n)
    {
        if (name[i] == 'b' || name[i] == '#')
        {
            total += 2 * gap + (name[i] == 'b' ? sb.cx : ss.cx);
            ++i;
            continue;
        }
        const size_t run = name.find_first_of("b#", i) == std::string::npos ? n - i : name.find_first_of("b#", i) - i;
        SIZE s{};
        ::GetTextExtentPoint32A(dc, name.c_str() + i, static_cast<int>(run), &s);
        total += s.cx;
        i += run;
    }
    ::MoveToEx(dc, x - total / 2, y, nullptr);
    i = 0;
    while (i < n)
    {
        if (name[i] == 'b' || name[i] == '#')
        {
            // The accidental is placed by its baseline, raised by a share of its own width.
            // Afterwards the position drops by the same amount, so the next text run is back on
            // the line of the name.
            const int rise = name[i] == 'b' ? riseFlat : riseSharp;
            ::SelectObject(dc, notation);
            ::SetTextAlign(dc, TA_BASELINE | TA_UPDATECP);
            POINT p;
            ::GetCurrentPositionEx(dc, &p);
            ::MoveToEx(dc, p.x + gap, p.y - rise, nullptr);
            ::TextOutA(dc, 0, 0, &name[i], 1);
            ::GetCurrentPositionEx(dc, &p);
            ::MoveToEx(dc, p.x + gap, p.y + rise, nullptr);
            ::SelectObject(dc, textFont);
            ::SetTextAlign(dc, TA_BOTTOM | TA_UPDATECP);
            ++i;
            continue;
        }
        const size_t next = name.find_first_of("b#", i);
        const size_t run = next == std::string::npos ? n - i : next - i;
        ::TextOutA(dc, 0, 0, name.c_str() + i, static_cast<int>(run));
        i += run;
    }
    ::SelectObject(dc, textFont);
    ::DeleteObject(notation);
    ::SetTextAlign(dc, oldAlign);
}

// Draws the grid centred on x with its bottom at y; s is the distance between strings and f
// between frets. Without strings or with grids off, the name alone is drawn at y. Colour reaches
// only the lines drawn with InkRect: dots, circles and text use the DC's pen, brush and text
// colour, so the caller must have set those to match. When highlights is given, it needs one entry
// per string.
void DrawChordSymbol(HDC dc, const CEvent& chord, int x, int y, int s, int f, bool showGrid, COLORREF colour,
                     const bool* highlights)
{
    const int n = chord.GetGridStringCount();
    if (!n || !showGrid)
    {
        DrawChordName(dc, x, y, chord.GetText());
        return;
    }
    // Four fret rows, and one string gap fewer than there are strings: with 6 strings, s 9 and f
    // 13 the grid is 45 wide and 52 high.
    const int W = s * (n - 1), H = 4 * f;
    const int rd = ::MulDiv(s, 3, 8), ro = ::MulDiv(s, 5, 16), gap = ::MulDiv(f, 3, 4);
    const int left = x - W / 2, right = left + W, top = y - H;
    // Sounding strings, and their marks, in the colour of a note that is on.
    const COLORREF lit = highlights ? GetElementColor(15) : 0;
    HPEN litPen = highlights ? ::CreatePen(PS_SOLID, 1, lit) : nullptr;
    HBRUSH litBrush = highlights ? ::CreateSolidBrush(lit) : nullptr;
    // If the lit pen or brush could not be made, the string falls back to the normal colour.
    const auto isLit = [&](int i) { return highlights && highlights[i] && litPen && litBrush; };
    for (int i = 0; i < n; ++i)
        InkRect(dc, left + i * s, top, left + i * s, y + 1, isLit(i) ? lit : colour);
    for (int k = 0; k <= 4; ++k)
        InkRect(dc, left, top + k * f, right + 1, top + k * f + 1, colour);
    const int base = ChordGridBaseFret(chord);
    int lastFret = -1, lastCy = 0;
    for (int i = 0; i < n; ++i)
    {
        const int r = chord.GetFret(i), g = chord.GetFinger(i);
        const int sx = left + i * s + 1;
        // Holds the caller's pen and brush while a lit string is drawn. They go back before the
        // next string, and so before the lit objects are deleted after the loop.
        HGDIOBJ unlitPen = nullptr, unlitBrush = nullptr;
        if (isLit(i))
        {
            unlitPen = ::SelectObject(dc, litPen);
            unlitBrush = ::SelectObject(dc, litBrush);
        }
        // Above the grid, finger -1 puts a cross and finger 0 an open circle; a finger of 1 or
        // more puts a dot on the string. A negative fret draws none of these.
        if (g == -1 && r >= 0)
        {
            ::MoveToEx(dc, sx - ro, top - 2 * ro, nullptr);
            ::LineTo(dc, sx + ro, top);
            ::MoveToEx(dc, sx + ro - 1, top - 2 * ro, nullptr);
            ::LineTo(dc, sx - ro - 1, top);
        }
        else if (g == 0 && r >= 0)
        {
            HGDIOBJ old = ::SelectObject(dc, ::GetStockObject(HOLLOW_BRUSH));
            ::Ellipse(dc, sx - ro, top - 2 * ro, sx + ro, top);
            ::SelectObject(dc, old);
        }
        else if (g >= 1 && r >= 0)
        {
            // The middle of the fret's row, counted from the base: fret 5 with base 4 gives row 0,
            // so cy is top + f / 2 + 1.
            const int cy = f * (r - base - 1) + f / 2 + top + 1;
            ::Ellipse(dc, sx - rd, cy - rd, sx + rd + 1, cy + rd + 1);
            lastFret = r;
            lastCy = cy;
        }
        if (unlitPen)
        {
            ::SelectObject(dc, unlitPen);
            ::SelectObject(dc, unlitBrush);
        }
    }
    if (litPen)
        ::DeleteObject(litPen);
    if (litBrush)
        ::DeleteObject(litBrush);
    // A shifted grid needs a fret number. It names the fret of the last fingered string and stands
    // level with that string's dot, so it is right for that row even when it is not the first.
    if (base && lastFret >= 0)
    {
        char label[16];
        std::snprintf(label, sizeof label, "%d fr.", lastFret);
        SIZE ls{};
        ::GetTextExtentPoint32A(dc, label, static_cast<int>(std::strlen(label)), &ls);
        const UINT align = ::SetTextAlign(dc, TA_BOTTOM | TA_LEFT);
        ::TextOutA(dc, right + s, lastCy + ls.cy / 2, label, static_cast<int>(std::strlen(label)));
        ::SetTextAlign(dc, align);
    }
    // A finger that holds more than one string gets an arc from its first string to its last.
    // Drawn counterclockwise from the right end to the left, the arc is the upper half of the
    // ellipse and passes over the dots.
    for (int k = 1; k <= 5; ++k)
    {
        int a = -1, b = -1;
        for (int i = 0; i < n; ++i)
            if (chord.GetFinger(i) == k && chord.GetFret(i) >= 0)
            {
                if (a < 0)
                    a = i;
                b = i;
            }
        if (a < 0 || a == b)
            continue;
        const int ya = f / 2 + f * (chord.GetFret(a) - base - 1) + top;
        const int yb = f / 2 + f * (chord.GetFret(b) - base - 1) + top + 1;
        HGDIOBJ old = ::SelectObject(dc, ::GetStockObject(HOLLOW_BRUSH));
        ::SetArcDirection(dc, AD_COUNTERCLOCKWISE);
        ::Arc(dc, left + a * s, ya - f, left + b * s + 1, yb + f, left + b * s + 1, yb, left + a * s, ya);
        ::SelectObject(dc, old);
    }
    // The name's bottom sits three quarters of a fret above the grid, over the crosses and
    // circles. With s 9 and f 13 those reach 6 above the grid and the name starts at 10.
    DrawChordName(dc, x, top - gap, chord.GetText());
}

// Slot 0 is in the timeline but is not drawn. Use() comes before DrawChordSymbol because that
// routine draws its dots and text with whatever the DC holds.
void DrawChordSymbols(HDC dc, StaffLayoutView& view, const StaffInk& ink, const StaffMarkPass& pass)
{
    if (!ink.fonts.lyric || !pass.Runs())
        return;
    HGDIOBJ oldFont = ::SelectObject(dc, ink.fonts.lyric);
    const UINT oldAlign = ::SetTextAlign(dc, TA_BOTTOM | TA_CENTER);
    const int space = ink.staffSpace();
    const int s = ::MulDiv(ink.headWidth(), 9, 16), f = ::MulDiv(space, 13, 16);
    MarkColours colours(dc);
    ForEachStaff(view, [&](int st) {
        const int y = view.page.staves[st].upperMarkY - space;
        MarkTimeline chords(view, st, [](const CEvent& ev) { return ev.GetType() == CEvent::Chord; });
        ChangedBand band(view, pass, y - 8 * space + 1, y + 8 * space);
        for (int j = 1; j <= view.page.lastSlot && j < StaffMeasureSlots; ++j)
        {
            const MeasureRecord& m = view.page.measures[j];
            for (const MarkRecord* mark = m.marks[st]; mark; mark = mark->next)
            {
                const CEvent* ev = StaffMarksMarkEvent(mark);
                if (!ev || ev->GetType() != CEvent::Chord)
                    continue;
                const MarkTimeline::Colours c = chords.ColoursOf(pass, mark);
                if (!pass.full && !c.changed())
                    continue;
                band.Mark();
                colours.Use(c.fresh);
                DrawChordSymbol(dc, *ev, MarkX(view, m, mark->offset), y, s, f, view.settings.showChordGrids, c.fresh);
            }
        }
    });
    colours.Use(0);
    ::SetTextAlign(dc, oldAlign);
    ::SelectObject(dc, oldFont);
}

// Draws expression texts, the dashes after a text that ends in "-", and hairpins. firstMeasure is
// the number of the measure in slot 1 and turns a hairpin's end into a slot. Text is drawn from
// the current position so that fonts can change within a word.
void DrawExpressions(HDC dc, StaffLayoutView& view, const StaffInk& ink, int firstMeasure, const StaffMarkPass& pass)
{
    if (!ink.fonts.expression || !pass.Runs())
        return;
    HGDIOBJ oldFont = ::SelectObject(dc, ink.fonts.expression);
    const UINT oldAlign = ::SetTextAlign(dc, TA_LEFT | TA_TOP | TA_UPDATECP);
    const int cyE = TextCellHeight(dc, ink.fonts.expression);
    const int hw = ink.headWidth(), space = ink.staffSpace();
    const int last = view.page.lastSlot;
    MarkColours colours(dc);
    ForEachStaff(view, [&](int st) {
        const StaffRecord& staff = view.page.staves[st];
        const int y = staff.lowerMarkY + 2 * space;
        MarkTimeline expressions(view, st, [](const CEvent& ev) { return ev.GetType() == CEvent::Expression; });
        ChangedBand band(view, pass, y, y + 2 * cyE);
        bool dashes = staff.exprDashes != 0;
        MarkTimeline::Colours prev{0, 0};
        bool prevDrawn = pass.full;
        if (staff.exprIndex != -1 && staff.exprStream)
        {
            prev = MarkTimeline::ColoursOf(pass, staff.exprStream, staff.exprIndex, expressions.FirstTime());
            prevDrawn = pass.full || prev.changed();
        }
        int prevX = 0;
        for (int j = 0; j <= last && j < StaffMeasureSlots; ++j)
        {
            const MeasureRecord& m = view.page.measures[j];
            if (j == 1)
                prevX = LeadIn(view, m);
            for (const MarkRecord* mark = m.marks[st]; mark; mark = mark->next)
            {
                const CEvent* ev = StaffMarksMarkEvent(mark);
                if (!ev || (ev->GetType() != CEvent::Expression && ev->GetType() != CEvent::Hairpin))
                    continue;
                const bool hairpin = ev->GetType() == CEvent::Hairpin;
                bool endsInDash = false;
                // The "<" is never drawn: it gives a hairpin a width and keeps it from being
                // skipped as an empty text.
                const std::string text = hairpin ? std::string("<") : FirstLine(ev->GetText(), &endsInDash);
                if (text.empty())
                    continue;
                const int x = MarkX(view, m, mark->offset);
                const int w = TextWidth(dc, text);
                // Dashes belong to the text before them, so they take its colour and stop at the
                // left edge of whatever follows, a hairpin included.
                if (dashes && j > 0 && prevDrawn)
                {
                    band.Mark();
                    colours.Use(prev.fresh);
                    ::SetTextAlign(dc, TA_LEFT | TA_TOP);
                    DrawHyphens(dc, hw, prevX, x - w / 2, y);
                    ::SetTextAlign(dc, TA_LEFT | TA_TOP | TA_UPDATECP);
                }
                // A hairpin's highlight lasts for its own duration; a text's lasts until the next
                // expression text, and a hairpin in between does not end it.
                const MarkTimeline::Colours now =
                    hairpin ? MarkTimeline::ColoursOf(pass, mark->stream, mark->index, MarkTime(mark) + ev->GetDur())
                            : expressions.ColoursOf(pass, mark);
                const bool drawn = pass.full || now.changed();
                if (drawn && (hairpin || j > 0))
                {
                    band.Mark();
                    colours.Use(now.fresh);
                }
                if (drawn && hairpin)
                {
                    // A hairpin in slot 0 began before the page, so it starts two head widths left
                    // of the first drawn measure.
                    const int x1 = j == 0 ? (last >= 1 ? view.page.measures[1].x - 2 * hw : x) : x - hw / 2;
                    const int ym = y + cyE / 2;
                    const int o = ::MulDiv(space, 5, 8);
                    const long end = MarkTime(mark) + ev->GetDur();
                    int measure = 1, beat = 1, tick = 0;
                    view.song->GetMeterMap()->Tick2Mbt(end, &measure, &beat, &tick);
                    // The slot in which the hairpin ends. Below 1 it was over before the page and
                    // nothing is drawn; above last it runs off the page and stops just short of
                    // the last measure's end.
                    const int k = measure - firstMeasure + 1;
                    if (k >= 1)
                    {
                        int x2;
                        const bool leaves = k > last;
                        if (leaves)
                            x2 = SlotEnd(view.page.measures[last]) - hw / 4;
                        else
                        {
                            const MeasureRecord& mk = view.page.measures[k];
                            // Ticks from the measure's start to the hairpin's end. Beats count
                            // from 1 and unitsPerBeat is in thirty-seconds, 8 to a quarter: beat 3
                            // with 8 units, ppq 480 and tick 0 gives 2 * 8 * 480 / 8 = 960. At
                            // wholeWidth 200 that is 100 across.
                            const long long T = static_cast<long long>(beat - 1) * mk.unitsPerBeat * view.ppq / 8 + tick;
                            x2 = hw + mk.x + static_cast<int>((mk.wholeWidth * T + 2LL * view.ppq) / (4LL * view.ppq));
                        }
                        const int small = ::MulDiv(space, 2, 8);
                        int from, to;
                        if (ev->GetIsCrescendo())
                        {
                            // A wedge cut by the page edge does not close to a point there. With a
                            // staff space of 16, small is 4 and o is 10: a crescendo carried in
                            // opens from 4 to 10 either side of the middle line, and a diminuendo
                            // that leaves narrows from 10 to 4.
                            from = j == 0 ? small : 0;
                            to = o;
                        }
                        else
                        {
                            from = o;
                            to = leaves ? small : 0;
                        }
                        ::MoveToEx(dc, x1, ym - from, nullptr);
                        ::SetTextAlign(dc, TA_LEFT | TA_TOP);
                        ::LineTo(dc, x2, ym - to);
                        ::MoveToEx(dc, x1, ym + from, nullptr);
                        ::LineTo(dc, x2, ym + to);
                        ::SetTextAlign(dc, TA_LEFT | TA_TOP | TA_UPDATECP);
                    }
                }
                else if (drawn && j > 0)
                {
                    const std::string first(1, text[0]);
                    ::MoveToEx(dc, x - hw / 2 - TextWidth(dc, first) / 2, y, nullptr);
                    // Text made up of just these characters counts as a dynamic. Its runs of f, p
                    // and spaces use the dynamics font and the other letters the expression font,
                    // so "mf" is drawn as two runs and "sfz" as three.
                    const bool dynamics = (" " + text).find_first_not_of("fpmsz() ") == std::string::npos;
                    if (dynamics && ink.fonts.dynamics)
                    {
                        size_t i = 0;
                        while (i < text.size())
                        {
                            const bool bold = text[i] == 'f' || text[i] == 'p' || text[i] == ' ';
                            size_t e = i;
                            while (e < text.size() && (text[e] == 'f' || text[e] == 'p' || text[e] == ' ') == bold)
                                ++e;
                            ::SelectObject(dc, bold ? ink.fonts.dynamics : ink.fonts.expression);
                            ::TextOutA(dc, 0, 0, text.c_str() + i, static_cast<int>(e - i));
                            i = e;
                        }
                        ::SelectObject(dc, ink.fonts.expression);
                    }
                    else
                        ::TextOutA(dc, 0, 0, text.c_str(), static_cast<int>(text.size()));
                }
                // Kept up to date for marks that were not drawn too, as the next dashes depend on
                // it. A hairpin leaves dashes off.
                dashes = endsInDash;
                prevX = x + (w + 1) / 2;
                prev = now;
                prevDrawn = drawn;
            }
        }
        if (dashes && last >= 1 && prevDrawn)
        {
            band.Mark();
            colours.Use(prev.fresh);
            ::SetTextAlign(dc, TA_LEFT | TA_TOP);
            DrawHyphens(dc, hw, prevX, SlotEnd(view.page.measures[last]), y);
            ::SetTextAlign(dc, TA_LEFT | TA_TOP | TA_UPDATECP);
        }
    });
    ::SetTextAlign(dc, oldAlign);
    ::SelectObject(dc, oldFont);
}

// Draws a sign for controller 64, the MIDI sustain pedal; slot 0 is not drawn. The signs stand on
// a common baseline, one pedal glyph height below the top of the band.
void DrawPedalMarks(HDC dc, StaffLayoutView& view, const StaffInk& ink, const StaffMarkPass& pass)
{
    if (!ink.fonts.notation || !pass.Runs())
        return;
    HGDIOBJ oldFont = ::SelectObject(dc, ink.fonts.notation);
    const UINT oldAlign = ::SetTextAlign(dc, TA_BASELINE | TA_CENTER);
    MarkColours colours(dc);
    ForEachStaff(view, [&](int st) {
        const int top = view.page.staves[st].lowerMarkY + ink.staffSpace() / 2;
        const int y = top + ink.g.pedal.height;
        MarkTimeline pedals(view, st, [](const CEvent& ev) { return ev.GetType() == CEvent::Control; });
        ChangedBand band(view, pass, top, y + 1);
        for (int j = 1; j <= view.page.lastSlot && j < StaffMeasureSlots; ++j)
        {
            const MeasureRecord& m = view.page.measures[j];
            for (const MarkRecord* mark = m.marks[st]; mark; mark = mark->next)
            {
                const CEvent* ev = StaffMarksMarkEvent(mark);
                if (!ev || ev->GetType() != CEvent::Control || ev->GetCtrlNum() != 64)
                    continue;
                const MarkTimeline::Colours c = pedals.ColoursOf(pass, mark);
                if (!pass.full && !c.changed())
                    continue;
                band.Mark();
                colours.Use(c.fresh);
                // MIDI treats values of 64 and above as pedal down, so those get the "P" glyph of
                // the notation font and lower values the "*" for the release.
                const char glyph = ev->GetCtrlVal() < 64 ? '*' : 'P';
                ::TextOutA(dc, MarkX(view, m, mark->offset), y, &glyph, 1);
            }
        }
    });
    colours.Use(0);
    ::SetTextAlign(dc, oldAlign);
    ::SelectObject(dc, oldFont);
}

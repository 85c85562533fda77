/*
 * Draws the events of a growing take on top of a page that is already laid out. Each pass copies
 * the events from firstOpen on, draws the pedal marks and held notes among them, and moves
 * firstOpen past those that are final. StaffLiveRecording carries the position from pass to pass,
 * so earlier drawing is repeated only where the page was painted over. Finished notes are not
 * drawn here: they make the pass return 1, which asks the caller for a new layout.
 */
#include "src32/wnx/views/staff/view/StaffLiveRecording.h"

#include <vector>

#include "seqeng/model/events/Event.h"
#include "seqeng/model/song/Seq.h"
#include "seqeng/model/song/SeqDicts.h"
#include "seqeng/model/streams/Stream.h"
#include "seqeng/model/tracks/Track.h"
#include "src32/wnx/shell/values/PitchNames.h"
#include "src32/wnx/views/staff/engine/StaffPercussion.h"
#include "src32/wnx/views/staff/engine/StaffPositions.h"
#include "src32/wnx/views/staff/glyphs/StaffNoteDrawing.h"
#include "src32/wnx/views/staff/render/StaffMarks.h"
#include "src32/wnx/views/staff/render/StaffNowLine.h"

namespace
{
const long StillHeld = 0xFFFF; // the length of a note whose key is still down

// The event is held by value, so it can be used after the take's lock is released.
struct TakeEvent
{
    CEvent event;
    long time;
};

bool IsPedal(const CEvent& ev)
{
    return ev.GetType() == CEvent::Control && ev.GetCtrlNum() == 64;
}

// Copies of the take's events from first on, read under the take's lock up
// to the count taken under it; *count gets that count.
std::vector<TakeEvent> ReadTake(const CStream& take, int first, int* count)
{
    // The lock is held for the copying alone; drawing works from the copies and does not hold up
    // the thread that appends.
    std::vector<TakeEvent> events;
    CStreamReadLock hold(take);
    const int n = take.GetLength();
    *count = n;
    // The test also keeps a first beyond the end from turning into a huge unsigned size.
    if (first < n)
        events.reserve(static_cast<size_t>(n - first));
    for (int i = first; i < n; ++i)
    {
        long time = 0;
        const CEvent& ev = take.GetRefAt(i, &time);
        events.push_back({ev, time});
    }
    return events;
}

// Draws with the Now line taken away where it crosses [left, right).
template <class Draw> void AroundNowLine(HDC dc, const StaffLayoutView& view, int left, int right, int top, int bottom,
                                         Draw draw)
{
    // The range is half open: a line exactly at right does not count as crossing.
    const bool crosses = view.nowLineX != StaffNowLineNone && view.nowLineX >= left && view.nowLineX < right;
    if (crosses)
        InvertStaffNowLine(dc, view.nowLineX, top, bottom);
    // Inverting the line before and after drawing keeps it a clean inversion of what lies beneath;
    // drawing straight over it would leave remnants when the line is next inverted away.
    draw();
    if (crosses)
        InvertStaffNowLine(dc, view.nowLineX, top, bottom);
}

// Draws an element: a new one whole, one drawn by an earlier pass again only
// inside the areas painted over since (page coordinates), which do not
// overlap, so that nothing is drawn twice over itself.
template <class Draw> void DrawNewOrPaintedOver(HDC dc, bool isNew, const std::vector<RECT>* painted, Draw draw)
{
    if (isNew)
    {
        draw();
        return;
    }
    if (!painted)
        return;
    for (const RECT& area : *painted)
    {
        // Clipping can only be narrowed, so the state is restored after each area; otherwise the
        // second area, which does not overlap the first, would clip everything away.
        const int saved = ::SaveDC(dc);
        ::IntersectClipRect(dc, area.left, area.top, area.right, area.bottom);
        draw();
        ::RestoreDC(dc, saved);
    }
}
} // namespace

int DrawRecordingNotes(HDC dc, StaffLayoutView& view, const StaffFonts& fonts, StaffLiveRecording& live,
                       CStream* take, long oldNow, long newNow, int paneWidth, COLORREF onColour,
                       const std::vector<RECT>* painted)
{
    const int entryIndex = TrackEntryOfStream(view, take);
    // Forgetting the stream here makes the next take start from its first event.
    if (!take || entryIndex < 0)
    {
        live.Reset(nullptr);
        return 0;
    }
    if (take != live.stream)
        live.Reset(take);
    int n = 0;
    const int first = live.firstOpen;
    // Leaves before drawn is updated, so events that arrived meanwhile still count as new in the
    // next pass.
    if (oldNow >= newNow)
        return 0;
    const std::vector<TakeEvent> events = ReadTake(*take, first, &n);
    if (first >= n)
        return 0;

    const StaffTrackEntry& entry = view.page.tracks[entryIndex];
    // A split track has two staves; pedal marks go below the lower one.
    const int lastStaff = entry.firstStaff + (entry.splitKey ? 1 : 0);
    const bool pedals = view.settings.showPedalEvents;
    // Index of the newest pedal event, searched from the end; -1 when there is none or pedal
    // events are hidden.
    int livePedal = -1;
    if (pedals)
        for (int i = n - 1; i >= first && livePedal < 0; --i)
            if (IsPedal(events[static_cast<size_t>(i - first)].event))
                livePedal = i;

    StaffInk ink{view.metrics, fonts};
    const int hw = ink.headWidth(), space = ink.staffSpace();
    const int saved = ::SaveDC(dc);
    ::SetBkMode(dc, TRANSPARENT);
    int result = 0;
    int finished = 0;
    for (int i = first; i < n; ++i)
    {
        const CEvent& ev = events[static_cast<size_t>(i - first)].event;
        // events starts at index first, hence the offset; i itself is the index in the take.
        const long time = events[static_cast<size_t>(i - first)].time;
        // Events before firstOpen are final: it moves past each event at the
        // front that can no longer change.
        const bool atFront = i == live.firstOpen;
        if (IsPedal(ev) && pedals)
        {
            // The newest pedal mark counts as new in every pass, so it is drawn whole each time,
            // in the "on" colour.
            const bool isNew = i >= live.drawn || i == livePedal;
            if (isNew || painted)
            {
                int slot = 0, ticks = 0;
                if (TimeToStaffX(view, time, paneWidth, &slot, &ticks) != StaffXNotVisible && slot >= 1)
                {
                    const MeasureRecord& m = view.page.measures[slot];
                    const int x = MarkX(view, m, ticks);
                    const StaffRecord& staff = view.page.staves[lastStaff];
                    const int top = staff.lowerMarkY + space / 2;
                    const int y = top + ink.g.pedal.height;
                    const char glyph = ev.GetCtrlVal() >= 64 ? 'P' : '*';
                    DrawNewOrPaintedOver(dc, isNew, painted, [&] {
                        AroundNowLine(dc, view, x - ink.g.pedal.width, x + ink.g.pedal.width, top, y + 1, [&] {
                            HGDIOBJ oldFont = ::SelectObject(dc, fonts.notation);
                            const UINT align = ::SetTextAlign(dc, TA_BASELINE | TA_CENTER);
                            ::SetTextColor(dc, i == livePedal ? onColour : 0);
                            ::TextOutA(dc, x, y, &glyph, 1);
                            ::SetTextAlign(dc, align);
                            ::SelectObject(dc, oldFont);
                        });
                    });
                }
            }
            // The newest pedal event holds firstOpen back, so it is read again next pass; once a
            // later one arrives it can be passed.
            if (atFront && i != livePedal)
                ++live.firstOpen;
            continue;
        }
        if (ev.GetType() == CEvent::Note && ev.GetDur() == StillHeld)
        {
            // A held note never moves firstOpen, whichever way this branch ends, because its
            // length is still to come.
            const bool isNew = i >= live.drawn;
            if (!isNew && !painted)
                continue;
            int slot = 0, ticks = 0;
            const int x = TimeToStaffX(view, time, paneWidth, &slot, &ticks);
            if (x == StaffXNotVisible || slot < 1)
                continue;
            // With a split key of 60, key 59 goes to the second staff and key 60 to the first.
            const int staffIndex = (entry.splitKey && ev.GetKey() < entry.splitKey) ? entry.firstStaff + 1 : entry.firstStaff;
            const StaffRecord& staff = view.page.staves[staffIndex];
            NoteRecord note{};
            note.stream = take;
            note.index = i;
            int word;
            if (IsPercussionClef(staff.clef))
            {
                // On a percussion staff the position comes from the display note, with no key
                // signature or spelling applied.
                CTrack* track = take->GetParentTrack();
                word = NoteToStaffPitch(PercDisplayNote(track, ev.GetKey(), &note), 0, 0);
            }
            else
                word = NoteToStaffPitch(ev.GetKey(), view.page.measures[slot].keys[staffIndex].key,
                                        ev.GetEnharmonicSpelling());
            if (word < 0)
                continue;
            // The low byte is the staff step and the next byte the accidental; a negative word has
            // no position and was skipped above.
            note.step = word & 0xFF;
            note.accidental = static_cast<uint8_t>((word >> 8) & 0xFF);
            // Centres the head on the note's time.
            const int headX = x - hw / 2;
            const int top = StepY(staff, note.step, space) - 4 * space;
            DrawNewOrPaintedOver(dc, isNew, painted, [&] {
                // The range is wider than the head, two widths to the left and three from its left
                // edge to the right, to take in what is drawn beside it.
                AroundNowLine(dc, view, headX - 2 * hw, headX + 3 * hw, top, top + 5 * space, [&] {
                    // The real length is unknown, so the note takes the shortest value of the
                    // display resolution: 8 for a quarter, 1 for a thirty-second.
                    DrawStaffNote(dc, ink, staff, note, 8 >> view.resolution, headX, headX, 0, onColour, true, true,
                                  false);
                });
            });
            continue;
        }
        if (ev.GetType() == CEvent::Note)
        {
            // firstOpen stops at the first event that may still change. For finished, held,
            // finished it ends at the held note, and the last note goes into the count instead.
            if (atFront)
            {
                ++live.firstOpen;
                result = 1;
            }
            else
                ++finished;
            continue;
        }
        // Other events cannot change, nor do pedal events matter while they are hidden.
        if (atFront)
            ++live.firstOpen;
    }
    ::RestoreDC(dc, saved);
    // Compared with the last pass, so a finished note waiting behind a held one asks for a layout
    // once, not on every pass.
    if (finished != live.openCount)
        result = 1;
    live.openCount = finished;
    // Counts events skipped as not visible too; later passes treat them as already drawn.
    live.drawn = n;
    return result;
}

/*
 * Selects staff events with the mouse and moves, copies or deletes them. A press on a note or mark
 * enters Pressed, which 300 ms or 3 pixels of movement turn into Dragging; a press elsewhere
 * starts Banding. The m_start fields hold the place of the press, the m_cur fields the latest
 * accepted one, and m_extent the bounds of the dragged selection. OnMouseUp carries out the band
 * selection or the drop, and also ends a cancelled drag. Heights are compared as levels: 0 to 127
 * for notes, 128 and up for chords, negative for the lanes below the staff.
 */
#include <algorithm>
#include <climits>
#include <cstdlib>

#include "seqeng/model/maps/MeterMap.h"
#include "seqeng/model/song/Seq.h"
#include "seqeng/model/song/SeqDicts.h"
#include "seqeng/model/streams/Stream.h"
#include "seqeng/model/tracks/Track.h"
#include "src32/wnx/edit/appselection/AppSelection.h"
#include "src32/wnx/edit/clipboard/CmdCutOrDelete.h"
#include "src32/wnx/edit/clipboard/CmdDragDrop.h"
#include "src32/wnx/edit/selection/TrkEvtSelection.h"
#include "src32/wnx/shell/values/PitchNames.h"
#include "src32/wnx/views/staff/engine/StaffPercussion.h"
#include "src32/wnx/views/staff/engine/StaffPositions.h"
#include "src32/wnx/views/staff/view/StaffTimeScroll.h"
#include "src32/wnx/views/staff/view/StaffView.h"
#include "src32/wnx/views/staff/view/tools/StaffTools.h"

namespace
{

// Limits beyond the levels of events: LevelBelow as a top level, or LevelAbove as a bottom level,
// shuts out the whole of that staff.
const int LevelAbove = INT_MAX;
const int LevelBelow = INT_MIN;
const int StaffToolSelectDragDelayMs = 300;

bool isElementKind(int kind)
{
    return kind == HitNote || kind == HitLyric || kind == HitChord || kind == HitExpression || kind == HitHairpin ||
           kind == HitPedal;
}

bool isSelected(CTrkEvtSelection* selection, CStream* stream, int index)
{
    return selection && stream && selection->IsEventSelected(stream, index, 0, nullptr, nullptr);
}

// The vertical order of an event on its staff: chords on top, then the note
// keys, then lyrics, pedal marks, expressions and hairpins. On a percussion
// staff (drums given) a note stands at its display note.
int eventLevel(const StaffLayoutView& view, const CEvent& e, bool* shown, const CTrack* drums = nullptr)
{
    *shown = true;
    switch (e.GetType())
    {
    case CEvent::Note: return drums ? PercDisplayNote(drums, e.GetKey() & 0x7F, nullptr) : e.GetKey();
    case CEvent::Lyric: return -1;
    case CEvent::Expression:
    case CEvent::Hairpin: return -3;
    case CEvent::Chord: return e.GetGridStringCount() && view.settings.showChordGrids ? 129 : 128;
    case CEvent::Control:
        // A pedal event hidden by the setting still has a level, but shown turns false and
        // selectBand passes over it.
        if (e.GetCtrlNum() == 64)
        {
            *shown = view.settings.showPedalEvents;
            return -2;
        }
        return -1;
    default: *shown = false; return -1;
    }
}

// The staff of the entry an event is drawn on.
int eventStaff(const StaffTrackEntry& entry, const CEvent& e)
{
    // An entry with a split key has two staves. With splitKey 60, key 59 goes to firstStaff + 1
    // and key 60 to firstStaff; pedal events go to the lower staff, other marks to the upper one.
    if (!entry.splitKey)
        return entry.firstStaff;
    if (e.GetType() == CEvent::Note && e.GetKey() < entry.splitKey)
        return entry.firstStaff + 1;
    if (e.GetType() == CEvent::Control && e.GetCtrlNum() == 64)
        return entry.firstStaff + 1;
    return entry.firstStaff;
}

void screenPoint(HWND pane, int x, int y)
{
    POINT p = {x, y};
    ::ClientToScreen(pane, &p);
    ::SetCursorPos(p.x, p.y);
}

// The page y a level is measured from on a staff: the lower mark line for
// the lanes below it, the upper one for chords, the top line for keys.
int levelBaseY(const StaffLayoutView& layout, int staff, int level)
{
    if (staff < 0 || staff >= layout.page.staffCount)
        return 0;
    const StaffRecord& s = layout.page.staves[staff];
    return level < 0 ? s.lowerMarkY : level >= 128 ? s.upperMarkY : s.topLineY;
}

// The measure slot of a time on the page as it is laid out now (below 1:
// before the page, above lastSlot: after it).
int slotOfTime(const StaffLayoutView& layout, long time)
{
    int slot = 0;
    TimeToStaffX(layout, time, 0, &slot);
    return slot;
}

bool isDrumStaff(const StaffLayoutView& layout, int staff)
{
    return staff >= 0 && staff < layout.page.staffCount && IsPercussionClef(layout.page.staves[staff].clef);
}

// The display note of a position's step on a percussion staff: the level
// of the line or space, whichever bound key the hit chose.
int drumLevelOfStep(int step)
{
    // The clamp keeps the result a note level, so that it cannot be taken for a chord or a lane.
    return std::clamp(StaffPitchToNote(step | 0x8000, 0, nullptr), 0, 127);
}

} // namespace

void CStaffToolSelect::OnMouseDown(HWND pane, int doubleClick, int x, int y, UINT keys)
{
    CStaffView* view = StaffViewOfPane(pane);
    if (doubleClick || !view || m_state != Idle)
        return;
    CTrkEvtSelection* selection = GetAppSelection();
    if (!selection)
        return;
    m_chromatic = false;
    const StaffLayoutView& layout = view->Layout();
    StaffHit hit;
    const int kind = view->HitTest(x, y, true, false, false, hit);
    const bool extend = (keys & (MK_CONTROL | MK_SHIFT)) != 0;
    bool changed = false;
    m_pressX = x;
    m_pressY = y;
    if (isElementKind(kind))
    {
        bool shown = true;
        // On a percussion staff the level is the display note while m_startKey keeps the event's
        // own key. The two can differ, and dragTo follows both.
        m_startLevel = eventLevel(layout, hit.event, &shown, isDrumStaff(layout, hit.staff) ? hit.track : nullptr);
        m_startKey = m_curKey = hit.event.GetKey() & 0x7F;
        screenPoint(pane, hit.pointX, hit.pointY);
        // Kept for OnMouseUp: a Ctrl click deselects only what was selected before the press,
        // otherwise the click that selects an element would undo itself.
        m_wasSelected = isSelected(selection, hit.note.stream, hit.note.index);
        // A press on an element already selected leaves the selection alone, so that a group can
        // be dragged by one of its members.
        if (!m_wasSelected)
        {
            if (!extend)
                selection->SelectNone();
            selection->SelectEvent(hit.note.stream, hit.note.index);
            changed = true;
        }
        m_state = Pressed;
        ::SetTimer(pane, StaffDragTimer, StaffToolSelectDragDelayMs, nullptr);
        ::SetCapture(pane);
        m_pressKind = kind;
        m_grabbed = hit;
        m_startTime = m_curTime = hit.event.GetTime();
        m_startEntry = m_curEntry = hit.trackEntry;
        m_startStaff = m_curStaff = hit.staff;
        m_curLevel = m_startLevel;
        m_startStep = m_curStep = hit.note.step;
    }
    else
    {
        m_state = Banding;
        ::SetCapture(pane);
        const int px = x + layout.originX, py = y + layout.originY;
        m_band = {px, py, px, py};
        m_startTime = m_curTime = hit.event.GetTime();
        m_startStaff = m_curStaff = hit.staff;
        m_startLevel = m_curLevel = levelAt(view, hit.staff, py, hit);
        // The anchor is kept relative to its measure and its staff, because page coordinates
        // change when the view scrolls. With the measure at 200 and the press at 250 the offset is
        // 50; if the measure later lies at 80, bandAnchor gives 130.
        const int slot = slotOfTime(layout, m_startTime);
        m_anchorDx = slot >= 1 && slot <= layout.page.lastSlot ? px - layout.page.measures[slot].x : 0;
        m_anchorDy = py - levelBaseY(layout, m_startStaff, m_startLevel);
        m_bandShown = false;
        // The old selection goes at the press, not at the release, so cancelling the band does not
        // bring it back.
        if (!extend && selection->HasEvents())
        {
            selection->SelectNone();
            changed = true;
        }
        drawRect(pane, view, m_band, true);
        m_bandShown = true;
    }
    if (changed)
    {
        ::InvalidateRect(pane, nullptr, FALSE);
        ::InvalidateRect(view->Ruler(), nullptr, TRUE);
        NotifySelectionChanged(view->GetHwnd());
    }
}

// Turns a page height into a level. Here -1 stands for all the lanes below the lower mark line and
// 128 for everything above the upper one; selectBand divides them further by distance. Between the
// lines the result is the key, or the display note on a percussion staff. The staff must be a
// valid index on the page.
int CStaffToolSelect::levelAt(CStaffView* view, int staff, int pageY, const StaffHit& hit) const
{
    const StaffRecord& s = view->Layout().page.staves[staff];
    if (pageY > s.lowerMarkY)
        return -1;
    if (pageY < s.upperMarkY)
        return 128;
    return isDrumStaff(view->Layout(), staff) ? drumLevelOfStep(hit.note.step) : hit.event.GetKey();
}

// A Windows timer repeats until it is killed, so it is stopped first and acts once. It brings no
// key flags, so Ctrl is read from the keyboard, where a negative state means the key is down.
void CStaffToolSelect::OnToolTimer(HWND pane, UINT_PTR id)
{
    ::KillTimer(pane, id);
    if (id != StaffDragTimer || m_state != Pressed)
        return;
    beginDrag(pane, StaffViewOfPane(pane), ::GetKeyState(VK_CONTROL) < 0 ? MK_CONTROL : 0);
}

void CStaffToolSelect::beginDrag(HWND pane, CStaffView* view, UINT keys)
{
    ::KillTimer(pane, StaffDragTimer);
    if (!view || m_state != Pressed)
        return;
    m_state = Dragging;
    ::SetCursor(::LoadCursorA(::GetModuleHandleA(nullptr), (keys & MK_CONTROL) ? "DRAGCOPY" : "DRAGMOVE"));
    // The bounds have to be ready before dragTo runs, as it shifts them with each accepted move.
    computeExtent(view);
    // Here -1 means not measured yet; the first dragTo works out the offset.
    m_timeOffset = -1;
    m_dropOk = true;
    m_outlineShown = false;
    AdoptGrabbedValues(view, m_pressKind, m_grabbed);
}

// Gathers the bounds of the selected events on the page's tracks. Minimums start high and maximums
// low, so the first event replaces both. Marks count for time and entry only, notes also for key
// and level. Without notes maxKey stays below minKey, which dragTo takes as having no keys to
// check.
void CStaffToolSelect::computeExtent(CStaffView* view)
{
    Extent e = {LONG_MAX, 0, 32767, -32768, INT_MAX, INT_MIN, INT_MAX, INT_MIN};
    CTrkEvtSelection* selection = GetAppSelection();
    const StaffLayoutView& layout = view->Layout();
    CSeq* song = layout.song;
    for (int entry = 0; selection && song && entry < layout.page.trackCount; ++entry)
    {
        CTrack* track = nullptr;
        if (!song->GetTracks()->Lookup(layout.page.tracks[entry].track, &track) || !track)
            continue;
        const StaffTrackEntry& shown = layout.page.tracks[entry];
        CStreamPtrArray* streams = track->GetStreams();
        for (int s = 0; s < streams->GetCount(); ++s)
        {
            CStream* stream = streams->GetAt(s);
            if (!selection->IsStreamSelected(stream))
                continue;
            for (int i = 0; i < stream->GetLength(); ++i)
            {
                if (!isSelected(selection, stream, i))
                    continue;
                const CEvent ev = stream->GetAt(i);
                const long t = ev.GetTime();
                e.minTime = std::min(e.minTime, t);
                // Only a hairpin counts up to its end; a long note adds just its start time.
                e.maxEnd = std::max(e.maxEnd, ev.GetType() == CEvent::Hairpin ? t + ev.GetDur() : t);
                e.minEntry = std::min(e.minEntry, entry);
                e.maxEntry = std::max(e.maxEntry, entry);
                if (ev.GetType() == CEvent::Note)
                {
                    e.minKey = std::min(e.minKey, ev.GetKey());
                    e.maxKey = std::max(e.maxKey, ev.GetKey());
                    bool drawn = true;
                    const int level = eventLevel(layout, ev, &drawn,
                                                 isDrumStaff(layout, eventStaff(shown, ev)) ? track : nullptr);
                    e.minLevel = std::min(e.minLevel, level);
                    e.maxLevel = std::max(e.maxLevel, level);
                }
            }
        }
    }
    // If no selected event was found on these tracks, the bounds fall back to the grabbed event's
    // time and entry.
    if (e.minEntry > e.maxEntry)
        e = {m_startTime, m_startTime, m_startEntry, m_startEntry, INT_MAX, INT_MIN, INT_MAX, INT_MIN};
    m_extent = e;
}

// Works out the outline in page coordinates from m_extent. When the selection holds notes, their
// levels set the height even if marks are selected too. Without notes maxLevel is still INT_MIN,
// and the box spans the entries with their lanes.
RECT CStaffToolSelect::outlineRect(HWND pane, CStaffView* view) const
{
    const StaffLayoutView& layout = view->Layout();
    RECT client = {};
    ::GetClientRect(pane, &client);
    const int hw = layout.headWidth(), sp = layout.staffSpace();
    RECT r;
    r.left = StaffXOfTime(layout, m_extent.minTime, client.right) - hw;
    r.right = StaffXOfTime(layout, m_extent.maxEnd, client.right) + hw;
    const int firstEntry = std::clamp(m_extent.minEntry, 0, std::max(0, layout.page.trackCount - 1));
    const int lastEntry = std::clamp(m_extent.maxEntry, 0, std::max(0, layout.page.trackCount - 1));
    const StaffTrackEntry& top = layout.page.tracks[firstEntry];
    const StaffTrackEntry& bottom = layout.page.tracks[lastEntry];
    const int bottomStaff = bottom.firstStaff + (bottom.splitKey ? 1 : 0);
    if (m_extent.maxLevel >= 0 && m_extent.maxLevel <= 127)
    {
        // The keys, not the levels, choose the staff of a split entry: with splitKey 60, a maxKey
        // of 55 puts the top on the lower staff, and a minKey of 62 puts the bottom on the upper
        // one.
        const int topStaff = top.splitKey && m_extent.maxKey < top.splitKey ? top.firstStaff + 1 : top.firstStaff;
        const int lowStaff = bottom.splitKey && m_extent.minKey >= bottom.splitKey ? bottom.firstStaff : bottomStaff;
        const int topStep = NoteToStaffPitch(m_extent.maxLevel, 0, 0) & 0xFF;
        const int lowStep = NoteToStaffPitch(std::clamp(m_extent.minLevel, 0, 127), 0, 0) & 0xFF;
        r.top = StaffStepY(layout.page.staves[topStaff], topStep + 2, sp);
        r.bottom = StaffStepY(layout.page.staves[lowStaff], lowStep - 2, sp);
    }
    else
    {
        r.top = layout.page.staves[top.firstStaff].upperMarkY - 3 * sp;
        r.bottom = layout.page.staves[bottomStaff].lowerMarkY + 5 * sp;
    }
    return r;
}

// Inverts the border of a rectangle in page coordinates, so a second call with the same rectangle
// and origin removes it. m_bandShown and m_outlineShown record whether one is on the pane; a call
// out of step with them would leave a stray border.
void CStaffToolSelect::drawRect(HWND pane, CStaffView* view, const RECT& page, bool band) const
{
    HDC dc = ::GetDC(pane);
    if (!dc)
        return;
    const StaffLayoutView& layout = view->Layout();
    ::SetWindowOrgEx(dc, layout.originX, layout.originY, nullptr);
    const int rop = ::SetROP2(dc, R2_NOT);
    HPEN pen = ::CreatePen(band ? PS_DOT : PS_SOLID, band ? 1 : 3, RGB(0, 0, 0));
    HGDIOBJ oldPen = ::SelectObject(dc, pen);
    // The null brush leaves the interior untouched. Rectangle excludes its right and bottom edges,
    // hence the 1 added once the corners are in order.
    HGDIOBJ oldBrush = ::SelectObject(dc, ::GetStockObject(NULL_BRUSH));
    ::Rectangle(dc, std::min(page.left, page.right), std::min(page.top, page.bottom),
                std::max(page.left, page.right) + 1, std::max(page.top, page.bottom) + 1);
    ::SelectObject(dc, oldBrush);
    ::SelectObject(dc, oldPen);
    ::DeleteObject(pen);
    ::SetROP2(dc, rop);
    ::ReleaseDC(pane, dc);
}

void CStaffToolSelect::OnMouseMove(HWND pane, int x, int y, UINT keys)
{
    CStaffView* view = StaffViewOfPane(pane);
    if (!view)
        return;
    if (m_state == Idle || ::GetCapture() != pane)
    {
        SetCursor();
        StaffHit hit;
        const int kind = view->HitTest(x, y, true, m_chromatic, false, hit);
        view->ShowPosition(hit, kind == HitNote || kind == HitTiedNote || kind == HitStaff);
        return;
    }
    // Past the threshold the state is Dragging, and this same move goes on to dragTo below.
    if (m_state == Pressed)
    {
        if (std::abs(x - m_pressX) >= 3 || std::abs(y - m_pressY) >= 3)
            beginDrag(pane, view, keys);
        else
            return;
    }
    const bool scrolled = scrollPastEdge(pane, view, x, y);
    const StaffLayoutView& layout = view->Layout();
    if (m_state == Banding)
    {
        StaffHit hit;
        view->HitTest(x, y, false, m_chromatic, false, hit);
        view->ShowPosition(hit, true);
        // The old band is removed while m_band still holds the corners it was drawn with.
        if (m_bandShown)
            drawRect(pane, view, m_band, true);
        const POINT anchor = bandAnchor(pane, view);
        m_band.left = anchor.x;
        m_band.top = anchor.y;
        m_band.right = x + layout.originX;
        m_band.bottom = y + layout.originY;
        m_curTime = hit.event.GetTime();
        m_curStaff = hit.staff;
        m_curLevel = levelAt(view, hit.staff, m_band.bottom, hit);
        drawRect(pane, view, m_band, true);
        m_bandShown = true;
    }
    else if (m_state == Dragging)
        dragTo(pane, view, x, y, keys);
    if (scrolled)
        KeepStaffEdgeScrolling(pane);
}

// Scrolls in time first and then by rows, and returns whether either moved the view. y is passed
// by reference so that the caller's hit test uses the corrected point.
bool CStaffToolSelect::scrollPastEdge(HWND pane, CStaffView* view, int& x, int& y)
{
    const StaffLayoutView& layout = view->Layout();
    const HWND window = view->GetHwnd();
    // The page laid out anew may move the staff under the pointer: the
    // pointer follows the level it is on.
    const int before = levelBaseY(layout, m_curStaff, m_curLevel) - layout.originY;
    int moved = ScrollStaffPastEdge(window, pane, StaffEdgeTime, x, y);
    if (moved)
    {
        // If the level's base line was at 100 and now lies at 112, the shift is 12, and both y and
        // the real pointer move down by 12.
        const int shift = levelBaseY(layout, m_curStaff, m_curLevel) - layout.originY - before;
        if (shift)
        {
            y += shift;
            POINT p = {};
            ::GetCursorPos(&p);
            ::SetCursorPos(p.x, p.y + shift);
        }
    }
    moved |= ScrollStaffPastEdge(window, pane, StaffEdgeRows, x, y);
    if (!moved)
        return false;
    // The pane was painted anew: the band or outline is no longer there.
    m_outlineShown = false;
    m_bandShown = false;
    StaffHit at;
    at.event.SetTime(StaffTimeAtX(layout, view->HitQuery(x, 0, false, false, m_state == Dragging && view->SnapOn())));
    view->ShowPosition(at, false);
    return true;
}

// Finds the fixed corner of the band on the page as it is now. Once its measure has scrolled away,
// the corner lies at the left or right edge of the pane, so the band still reaches that far.
POINT CStaffToolSelect::bandAnchor(HWND pane, CStaffView* view) const
{
    const StaffLayoutView& layout = view->Layout();
    RECT client = {};
    ::GetClientRect(pane, &client);
    const int slot = slotOfTime(layout, m_startTime);
    POINT anchor;
    if (slot < 1)
        anchor.x = layout.originX - 1;
    else if (slot > layout.page.lastSlot)
        anchor.x = layout.originX + client.right;
    else
        anchor.x = layout.page.measures[slot].x + m_anchorDx;
    anchor.y = m_anchorDy + levelBaseY(layout, m_startStaff, m_startLevel);
    return anchor;
}

// Shifts the bounds by the difference from the last accepted place, not from the start of the
// drag. A refused place leaves m_extent and the m_cur fields alone, so the outline stays where it
// last fitted while the cursor shows NODROP, and the next difference is still right.
void CStaffToolSelect::dragTo(HWND pane, CStaffView* view, int x, int y, UINT keys)
{
    const StaffLayoutView& layout = view->Layout();
    const bool note = m_startLevel >= 0 && m_startLevel <= 127;
    const bool snap = view->Entry().snapOn;
    StaffHit hit;
    const int kind = view->HitTest(x, y, false, m_chromatic, snap, hit);
    // With snap on, an event off the grid keeps its distance from it. If the event is at 970 and
    // its point snaps to 960, the offset is 10; over a hit at 1920 it goes to 1930, a move of 960.
    if (m_timeOffset == -1)
    {
        m_timeOffset = 0;
        if (snap)
        {
            StaffHitQuery q = view->HitQuery(m_grabbed.pointX, 0, false, false, true);
            m_timeOffset = m_grabbed.event.GetTime() - StaffTimeAtX(layout, q);
        }
    }
    // A mark keeps its level in a drag, so a bad pitch does not refuse it; a note needs a proper
    // staff hit.
    const bool target = kind == HitStaff || (kind == HitBadPitch && !note);
    bool ok = target;
    if (target)
    {
        const long time = hit.event.GetTime() + m_timeOffset;
        // On a percussion staff a note's level is its line's display note;
        // its key is the bound key the hit chose there.
        const bool drums = isDrumStaff(layout, hit.staff);
        const int level = !note ? m_startLevel : drums ? drumLevelOfStep(hit.note.step) : hit.event.GetKey();
        const int key = note ? hit.event.GetKey() & 0x7F : m_curKey;
        const long dt = time - m_curTime;
        const int de = hit.trackEntry - m_curEntry;
        const int dk = note ? key - m_curKey : 0;
        const int dl = note ? level - m_curLevel : 0;
        const bool hasKeys = m_extent.maxKey >= m_extent.minKey;
        // The whole selection must fit, not just the grabbed event. With keys 60 to 72 a rise of
        // 56 would give 128, past 127, and is refused. Times may not fall below 0 and entries may
        // not leave the page.
        if (m_extent.minTime + dt < 0 || m_extent.minEntry + de < 0 ||
            m_extent.maxEntry + de > layout.page.trackCount - 1 ||
            (hasKeys && (m_extent.minKey + dk < 0 || m_extent.maxKey + dk > 127)))
            ok = false;
        else
        {
            m_extent.minTime += dt;
            m_extent.maxEnd += dt;
            m_extent.minEntry += de;
            m_extent.maxEntry += de;
            if (hasKeys)
            {
                m_extent.minKey += dk;
                m_extent.maxKey += dk;
                m_extent.minLevel += dl;
                m_extent.maxLevel += dl;
            }
            m_curTime = time;
            m_curEntry = hit.trackEntry;
            m_curStaff = hit.staff;
            m_curLevel = level;
            m_curKey = key;
            m_curStep = hit.note.step;
            if (m_outlineShown && (dt || de || dk || dl))
            {
                drawRect(pane, view, m_outline, false);
                m_outlineShown = false;
            }
        }
    }
    m_dropOk = ok;
    const char* cursor = !ok ? "NODROP" : (keys & MK_CONTROL) ? "DRAGCOPY" : "DRAGMOVE";
    ::SetCursor(::LoadCursorA(::GetModuleHandleA(nullptr), cursor));
    view->ShowPosition(hit, note && ok);
    if (!m_outlineShown)
    {
        m_outline = outlineRect(pane, view);
        drawRect(pane, view, m_outline, false);
        m_outlineShown = true;
    }
}

// Changes the cursor when Ctrl goes down or up while the mouse rests. Whether the drop copies is
// decided by the keys given to OnMouseUp.
void CStaffToolSelect::OnControlKey(CStaffView*, bool down)
{
    if (m_state != Dragging)
        return;
    ::SetCursor(::LoadCursorA(::GetModuleHandleA(nullptr), !m_dropOk ? "NODROP" : down ? "DRAGCOPY" : "DRAGMOVE"));
    RefreshCursor();
}

// Selects the events between the two corners of the band. Time and height are put in order
// separately, because the band can be drawn in any direction; staff and level are swapped along
// with y, so that they still belong to the same corner.
void CStaffToolSelect::selectBand(CStaffView* view, UINT keys)
{
    CTrkEvtSelection* selection = GetAppSelection();
    const StaffLayoutView& layout = view->Layout();
    CSeq* song = layout.song;
    if (!selection || !song)
        return;
    const int sp = layout.staffSpace();
    long start = m_startTime, end = m_curTime;
    if (end < start)
        std::swap(start, end);
    int topY = m_band.top, bottomY = m_band.bottom;
    int topStaff = m_startStaff, bottomStaff = m_curStaff;
    int topLevel = m_startLevel, bottomLevel = m_curLevel;
    if (bottomY < topY)
    {
        std::swap(topY, bottomY);
        std::swap(topStaff, bottomStaff);
        std::swap(topLevel, bottomLevel);
    }
    // Which marks the corners take in: the chord and lane levels by how far
    // into the lanes they reach.
    const StaffRecord& ts = layout.page.staves[topStaff];
    // The top level is the highest one taken on its staff. With sp 8 and lowerMarkY 300, a lane
    // edge down to 308 takes all the lanes, down to 324 only expressions and hairpins, and further
    // down nothing. Chords with grids, level 129, need an edge at least 6 spaces above the upper
    // mark line.
    if (topLevel >= 128)
        topLevel = topY <= ts.upperMarkY - 6 * sp ? 129 : 128;
    else if (topLevel == -1)
        topLevel = topY <= ts.lowerMarkY + sp ? -1 : topY <= ts.lowerMarkY + 3 * sp ? -3 : LevelBelow;
    const StaffRecord& bs = layout.page.staves[bottomStaff];
    // The bottom level is the lowest one taken on its staff. With sp 8 and lowerMarkY 300, a lane
    // edge from 332 on reaches level -3, from 320 on level -2, and above that only -1. An edge
    // more than one and a half spaces above the upper mark line takes nothing, not even chords.
    if (bottomLevel >= 128)
        bottomLevel = bottomY < bs.upperMarkY - sp - sp / 2 ? LevelAbove : 128;
    else if (bottomLevel == -1)
        bottomLevel = bottomY >= bs.lowerMarkY + 4 * sp ? -3 : bottomY >= bs.lowerMarkY + sp / 2 + 2 * sp ? -2 : -1;
    // A band from a bar line takes that bar's first notes, one to the next
    // bar line does not.
    const int u = layout.ppq >> (layout.resolution + 1);
    const CMeterMap* meters = song->GetMeterMap();
    auto onBar = [&](long t) {
        int m = 1, b = 1, k = 0;
        meters->Tick2Mbt(t, &m, &b, &k);
        return b == 1 && k == 0;
    };
    // With ppq 960 and resolution 2, u is 120. At a bar line of 7680 a band starting there begins
    // at 7560 and one ending there stops at 7559, so two bands that meet at the line share no
    // note.
    if (onBar(start))
        start -= u;
    if (onBar(end))
        end -= u + 1;
    const bool ctrl = (keys & MK_CONTROL) != 0;
    for (int e = 0; e < layout.page.trackCount; ++e)
    {
        const StaffTrackEntry& entry = layout.page.tracks[e];
        CTrack* track = nullptr;
        if (!song->GetTracks()->Lookup(entry.track, &track) || !track)
            continue;
        CStreamPtrArray* streams = track->GetStreams();
        for (int s = 0; s < streams->GetCount(); ++s)
        {
            CStream* stream = streams->GetAt(s);
            // A start on the song's first bar line has become negative, so the search begins at 0.
            // The break below relies on the stream being in time order.
            for (int i = std::max(0, stream->IndexForTimeGE(std::max(0L, start))); i < stream->GetLength(); ++i)
            {
                const CEvent ev = stream->GetAt(i);
                if (ev.GetTime() > end)
                    break;
                bool shown = true;
                const int staff = eventStaff(entry, ev);
                const int level = eventLevel(layout, ev, &shown, isDrumStaff(layout, staff) ? track : nullptr);
                if (!shown)
                    continue;
                // A hairpin has to end within the band, while a note is taken by its start,
                // however long it lasts.
                const long evEnd = ev.GetType() == CEvent::Hairpin ? ev.GetTime() + ev.GetDur() : ev.GetTime();
                // Staff numbers grow down the page and levels grow upwards. The level limits apply
                // only on the corner staves; on a staff between them any level passes.
                const bool below = staff > topStaff || (staff == topStaff && level <= topLevel);
                const bool above = staff < bottomStaff || (staff == bottomStaff && level >= bottomLevel);
                if (!below || !above || evEnd > end || ev.GetTime() < start)
                    continue;
                // Ctrl toggles the events in the band; without it, those already selected stay
                // selected.
                if (isSelected(selection, stream, i))
                {
                    if (ctrl)
                        selection->DeselectEvent(stream, i);
                }
                else
                    selection->SelectEvent(stream, i);
            }
        }
    }
}

// Ends a press, a band or a drag. keys holds either mouse flags or one of the codes
// StaffCancelDrag and StaffDeleteDrag, so the codes are compared as whole values and Ctrl is
// looked for only when neither is given.
void CStaffToolSelect::OnMouseUp(HWND pane, int, int, UINT keys)
{
    CStaffView* view = StaffViewOfPane(pane);
    const int state = m_state;
    if (state == Idle || !view)
    {
        m_state = Idle;
        return;
    }
    // Set before the work below, so that a call arriving meanwhile finds nothing left to finish.
    m_state = Idle;
    const bool code = keys == StaffCancelDrag || keys == StaffDeleteDrag;
    const bool ctrl = !code && (keys & MK_CONTROL) != 0;
    CTrkEvtSelection* selection = GetAppSelection();
    bool changed = false;
    if (state == Banding)
    {
        if (m_bandShown)
            drawRect(pane, view, m_band, true);
        m_bandShown = false;
        if (!code)
        {
            selectBand(view, keys);
            changed = true;
        }
    }
    else if (state == Pressed)
    {
        // The button came up without a drag. A plain click on a selected element changes nothing;
        // only Ctrl takes that element out.
        if (ctrl && m_wasSelected && selection)
        {
            selection->DeselectEvent(m_grabbed.note.stream, m_grabbed.note.index);
            changed = true;
        }
    }
    else if (state == Dragging)
    {
        if (m_outlineShown)
            drawRect(pane, view, m_outline, false);
        m_outlineShown = false;
        if (m_dropOk && keys != StaffCancelDrag && selection)
        {
            // The delete code removes the selection instead of dropping it, but not while Ctrl is
            // down.
            if (keys != StaffDeleteDrag)
            {
                const bool note = m_startLevel >= 0 && m_startLevel <= 127;
                const long dt = m_curTime - m_startTime;
                const int de = m_curEntry - m_startEntry;
                // A drum note lands on the key bound where it is dropped:
                // steps of a percussion staff are lines, not pitches.
                const StaffLayoutView& layout = view->Layout();
                const bool drums = note && (isDrumStaff(layout, m_startStaff) || isDrumStaff(layout, m_curStaff));
                const bool chromatic = m_chromatic || drums;
                // Marks have no pitch change. For notes it is a difference of keys on a percussion
                // staff, of levels when chromatic, and otherwise of staff steps: from key 60 to
                // key 64 the chromatic value is 4. DragDropChromatic goes along with the first two
                // and is left out for steps.
                const int pitch = !note         ? 0
                                  : drums       ? m_curKey - m_startKey
                                  : m_chromatic ? m_curLevel - m_startLevel
                                                : m_curStep - m_startStep;
                // A drag brought back to its start drops nothing, even with Ctrl held.
                if (dt || de || pitch)
                    DragDropSelection(selection, view->EditTracks(), dt, de, pitch,
                                      (ctrl ? DragDropCopy : 0) | (chromatic ? DragDropChromatic : 0));
            }
            else if (::GetKeyState(VK_CONTROL) >= 0)
                DeleteSelectionNow(selection);
        }
    }
    if (changed)
    {
        ::InvalidateRect(pane, nullptr, FALSE);
        ::InvalidateRect(view->Ruler(), nullptr, TRUE);
        NotifySelectionChanged(view->GetHwnd());
    }
    if (state == Pressed)
        ::KillTimer(pane, StaffDragTimer);
    m_chromatic = false;
    if (::GetCapture() == pane)
        ::ReleaseCapture();
    SetCursor();
}

void CStaffToolSelect::OnCancelMode(HWND pane)
{
    // The cancel code takes the band or outline off the pane without selecting, moving or copying.
    OnMouseUp(pane, 0, 0, StaffCancelDrag);
}

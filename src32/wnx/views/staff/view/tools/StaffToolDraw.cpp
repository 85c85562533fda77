/*
 * Places new notation elements and moves existing ones with the mouse. A press decides between the
 * two: m_press holds the grabbed element for a move and stays empty for a copy or a new one. While
 * the pane has the mouse capture, moves hit-test the pointer and redraw a ghost, a sounding note
 * or an inverted rectangle, and the release erases it before drop changes the song. An element
 * picked up also sets the shared templates and entry settings, which shape what is placed next. A
 * ghost must be erased with the rectangle it was drawn in.
 */
#include <algorithm>

#include "seqeng/model/streams/Stream.h"
#include "seqeng/model/tracks/Track.h"
#include "src32/wnx/edit/actions/EventActions.h"
#include "src32/wnx/edit/appselection/AppSelection.h"
#include "src32/wnx/edit/selection/TrkEvtSelection.h"
#include "src32/wnx/shell/errors/ErrorBox.h"
#include "src32/wnx/shell/ui/ColorTable.h"
#include "src32/wnx/views/staff/StaffIds.h"
#include "src32/wnx/views/staff/engine/StaffLayout.h"
#include "src32/wnx/views/staff/glyphs/StaffNoteDrawing.h"
#include "src32/wnx/views/staff/render/StaffNowLine.h"
#include "src32/wnx/views/staff/view/StaffNoteEntry.h"
#include "src32/wnx/views/staff/view/StaffTimeScroll.h"
#include "src32/wnx/views/staff/view/StaffToolBar.h"
#include "src32/wnx/views/staff/view/StaffView.h"
#include "src32/wnx/views/staff/view/tools/StaffEventTemplates.h"
#include "src32/wnx/views/staff/view/tools/StaffExpressionEntry.h"
#include "src32/wnx/views/staff/view/tools/StaffLyricEntry.h"
#include "src32/wnx/views/staff/view/tools/StaffTools.h"

namespace
{

enum
{
    kColorNoteThatIsOn = 15, // colour element "Note that is on"
};

bool isLaneElement(int kind)
{
    return kind == HitLyric || kind == HitChord || kind == HitExpression || kind == HitHairpin || kind == HitPedal;
}

bool isPlace(int kind)
{
    return kind == HitStaff || kind == HitLyricSpot || kind == HitChordSpot || kind == HitExpressionSpot ||
           kind == HitHairpinSpot || kind == HitPedalSpot;
}

// Give it only kinds that isLaneElement accepts, for anything else comes out as the pedal button.
int buttonOfElement(int kind)
{
    switch (kind)
    {
    case HitLyric: return SvLyricButton;
    case HitChord: return SvChordButton;
    case HitExpression: return SvExpressionButton;
    case HitHairpin: return SvHairpinButton;
    default: return SvPedalButton;
    }
}

void showCursor(const char* name)
{
    ::SetCursor(::LoadCursorA(::GetModuleHandleA(nullptr), name));
}

void pointerTo(HWND pane, int x, int y)
{
    POINT p = {x, y};
    ::ClientToScreen(pane, &p);
    ::SetCursorPos(p.x, p.y);
}

// A pedal event's value: the controller's, or the 14-bit data of an RPN or
// NRPN change (GetCtrlVal reads either).
int pedalValue(const CEvent& e)
{
    return e.GetCtrlVal();
}

bool toolDrawFailed(CStaffView* view)
{
    ErrorBoxId(StaffOutOfMemoryStringId);
    view->CloseView();
    return false;
}

CStream* streamNear(CTrack* track, long time)
{
    if (!track)
        return nullptr;
    CStream* stream = track->FindStreamNearTime(time);
    return stream ? stream : CStream::Create(track, 1, CStream::RecordInTrack);
}

} // namespace

CStaffToolDraw::~CStaffToolDraw()
{
    // The view replaces or deletes the tool mid-drag: the ghost note stops.
    m_audition.StopAll();
    if (m_saveUnder)
        ::DeleteObject(m_saveUnder);
}

void CStaffToolDraw::OnMouseDown(HWND pane, int doubleClick, int x, int y, UINT keys)
{
    CStaffView* view = StaffViewOfPane(pane);
    // A press while the pane already holds the capture would restart a drag in progress, so it is
    // ignored.
    if (doubleClick || !view || ::GetCapture() == pane)
        return;
    m_chromatic = false;
    StaffEntrySettings& entry = view->Entry();
    StaffHit hit;
    const int kind = view->HitTest(x, y, true, false, entry.snapOn, hit);
    const bool copy = (keys & MK_CONTROL) != 0;
    m_press = StaffHit{};
    m_press.event = CEvent();
    if (kind == HitNote || isLaneElement(kind))
    {
        // Puts the pointer on the element's own point, so that a press off its centre does not
        // shift it on the first move.
        pointerTo(pane, hit.pointX, hit.pointY);
        if (kind != HitNote)
        {
            const CEvent& e = hit.event;
            if (kind == HitChord)
                ChordTemplate() = e;
            else if (kind == HitHairpin)
                HairpinTemplate() = e;
            else if (kind == HitPedal)
            {
                PickedPedal() = e;
                // A value under 64 is a released pedal: it is kept as the picked event but does
                // not become the template, which stays a press.
                if (pedalValue(e) >= 64)
                    PedalTemplate() = e;
                entry.noteChannel = e.GetMidiChan();
            }
            entry.drawKind = buttonOfElement(kind);
        }
        // With Ctrl the press stays empty, so the release inserts a copy and leaves the original
        // alone.
        if (copy)
            showCursor("DRAGCOPY");
        else
        {
            showCursor("DRAGMOVE");
            m_press = hit;
            if (kind == HitNote)
            {
                entry.hiliteStream = hit.note.stream;
                entry.hiliteIndex = hit.note.index;
                // The note turns grey now, before the ghost saves what lies
                // under it.
                ::InvalidateRect(pane, nullptr, FALSE);
                ::UpdateWindow(pane);
            }
        }
        AdoptGrabbedValues(view, kind, hit);
        // Until the drag moves, a release counts as a click, and OnMouseMove asks for a larger
        // shift in time before it redraws.
        m_moved = false;
    }
    else if (kind == HitTiedNote)
    {
        ErrorBoxId(IDS_STAFF_TIED_HEAD);
        return;
    }
    else if (isPlace(kind))
    {
        // An empty spot in the pedal lane forgets the picked event, so the drop uses the
        // template's value and adds a release.
        if (kind == HitPedalSpot)
            PickedPedal() = CEvent();
        showCursor("DRAGCOPY");
        m_moved = true;
    }
    else
    {
        ::MessageBeep(0);
        return;
    }
    ::SetCapture(pane);
    m_active = true;
    m_ghost.event = CEvent();
    drawGhost(pane, view, hit);
}

// The result is in page coordinates, and its shape depends on the entry's draw kind rather than on
// the hit's. The hit must name a staff of the page.
RECT CStaffToolDraw::ghostRect(CStaffView* view, const StaffHit& hit) const
{
    const StaffLayoutView& layout = view->Layout();
    const int w = layout.headWidth(), sp = layout.staffSpace();
    const int x = hit.pointX + layout.originX;
    const StaffRecord& staff = layout.page.staves[hit.staff];
    switch (view->Entry().drawKind)
    {
    case SvLyricButton: return {x - 2 * w, staff.lowerMarkY, x + 2 * w, staff.lowerMarkY + 2 * sp};
    case SvChordButton:
    {
        // A chord drawn with its grid needs six staff spaces, a name alone two: with a space of 8
        // that is 48 or 16 high.
        const int k = ChordTemplate().GetGridStringCount() && layout.settings.showChordGrids ? 6 : 2;
        return {x - 2 * w, staff.upperMarkY - sp - k * sp, x + 2 * w, staff.upperMarkY - sp};
    }
    case SvExpressionButton: return {x - w, staff.lowerMarkY + 2 * sp, x + 2 * w, staff.lowerMarkY + 5 * sp};
    case SvHairpinButton:
    {
        // The right edge is where the hairpin's length ends; the max keeps the rectangle from
        // turning inside out when that comes out left of x.
        const int right = StaffXOfTime(layout, hit.event.GetTime() + HairpinTemplate().GetDur(), 1 << 20);
        return {x - w / 2, staff.lowerMarkY + 2 * sp, std::max(x, right), staff.lowerMarkY + 4 * sp};
    }
    case SvPedalButton:
        return {x - w, staff.lowerMarkY + sp / 2, x + w, staff.lowerMarkY + sp / 2 + 3 * sp};
    default:
    {
        // A note: a strip five heads wide, centred on the head, from the
        // pane's top to its bottom.
        RECT client = {};
        ::GetClientRect(view->Pane(), &client);
        const int left = x - w / 2 - 2 * w;
        return {left, layout.originY, left + 5 * w, layout.originY + client.bottom};
    }
    }
}

// Keeps the pixels under the strip in m_saveUnder, then draws the note straight on the pane.
// m_ghostRect must be set before, and an earlier m_saveUnder already released.
void CStaffToolDraw::drawNoteGhost(HWND pane, CStaffView* view, const StaffHit& hit)
{
    StaffLayoutView& layout = view->Layout();
    HDC dc = ::GetDC(pane);
    if (!dc)
        return;
    ::SetWindowOrgEx(dc, layout.originX, layout.originY, nullptr);
    const RECT& r = m_ghostRect;
    const int width = r.right - r.left, height = r.bottom - r.top;
    // The Now line is drawn by inversion, so it has to be taken out before the copy is made, or
    // the saved strip would bring it back at an old place.
    const bool lineInStrip = layout.nowLineX >= r.left && layout.nowLineX < r.right;
    // The Now line out of the strip, the strip saved as the page shows it.
    if (lineInStrip)
        InvertStaffNowLine(dc, layout.nowLineX, r.top, r.bottom);
    if (HDC memory = ::CreateCompatibleDC(dc))
    {
        m_saveUnder = ::CreateCompatibleBitmap(dc, width, height);
        if (m_saveUnder)
        {
            HGDIOBJ old = ::SelectObject(memory, m_saveUnder);
            ::BitBlt(memory, 0, 0, width, height, dc, r.left, r.top, SRCCOPY);
            ::SelectObject(memory, old);
        }
        ::DeleteDC(memory);
    }
    // The note head where it would go, in the playing colour, with an
    // upward stem and, for a length longer than its written value, a tie.
    const StaffEntrySettings& entry = view->Entry();
    const StaffGlyphMetrics& g = layout.metrics;
    const int headLength = hit.slot.length;
    // Lengths are in thirty-seconds: 8 takes the filled head, 16 and a dotted half of 24 the half
    // head, 32 the whole head. Each has its own width, which centres it on the hit point.
    const int headWidth = headLength < 16 ? g.headWidth() : headLength < 32 ? g.halfHead.width : g.wholeHead.width;
    const int x = hit.pointX + layout.originX - headWidth / 2;
    NoteRecord note = hit.note;
    const StaffInk ink{layout.metrics, view->Fonts()};
    if (hit.staff >= 0 && hit.staff < layout.page.staffCount)
        DrawStaffNote(dc, ink, layout.page.staves[hit.staff], note, entry.noteLength, x, x, 0,
                      GetElementColor(kColorNoteThatIsOn), true, true, entry.noteTied);
    if (lineInStrip)
        InvertStaffNowLine(dc, layout.nowLineX, r.top, r.bottom);
    ::ReleaseDC(pane, dc);
}

// Does nothing without a saved strip, which is how eraseGhost can call it for a rectangle ghost
// too.
void CStaffToolDraw::eraseNoteGhost(HWND pane, CStaffView* view)
{
    if (!m_saveUnder)
        return;
    const StaffLayoutView& layout = view->Layout();
    if (HDC dc = ::GetDC(pane))
    {
        ::SetWindowOrgEx(dc, layout.originX, layout.originY, nullptr);
        const RECT& r = m_ghostRect;
        // Tested afresh, since the line may have moved into or out of the strip after the ghost
        // was drawn.
        const bool lineInStrip = layout.nowLineX >= r.left && layout.nowLineX < r.right;
        if (lineInStrip)
            InvertStaffNowLine(dc, layout.nowLineX, r.top, r.bottom);
        if (HDC memory = ::CreateCompatibleDC(dc))
        {
            HGDIOBJ old = ::SelectObject(memory, m_saveUnder);
            ::BitBlt(dc, r.left, r.top, r.right - r.left, r.bottom - r.top, memory, 0, 0, SRCCOPY);
            ::SelectObject(memory, old);
            ::DeleteDC(memory);
        }
        if (lineInStrip)
            InvertStaffNowLine(dc, layout.nowLineX, r.top, r.bottom);
        ::ReleaseDC(pane, dc);
    }
    ::DeleteObject(m_saveUnder);
    m_saveUnder = nullptr;
}

// Inverts the outline of m_ghostRect: the first call shows it, the next one over the same pixels
// removes it, so the calls must come in pairs.
void CStaffToolDraw::xorGhostRect(HWND pane, CStaffView* view) const
{
    if (HDC dc = ::GetDC(pane))
    {
        const StaffLayoutView& layout = view->Layout();
        ::SetWindowOrgEx(dc, layout.originX, layout.originY, nullptr);
        const int rop = ::SetROP2(dc, R2_NOT);
        HPEN pen = ::CreatePen(PS_SOLID, 3, RGB(0, 0, 0));
        HGDIOBJ oldPen = ::SelectObject(dc, pen);
        HGDIOBJ oldBrush = ::SelectObject(dc, ::GetStockObject(NULL_BRUSH));
        ::Rectangle(dc, m_ghostRect.left, m_ghostRect.top, m_ghostRect.right, m_ghostRect.bottom);
        ::SelectObject(dc, oldBrush);
        ::SelectObject(dc, oldPen);
        ::DeleteObject(pen);
        ::SetROP2(dc, rop);
        ::ReleaseDC(pane, dc);
    }
}

void CStaffToolDraw::drawGhost(HWND pane, CStaffView* view, const StaffHit& hit)
{
    // Comes first, because it still needs the old m_ghostRect.
    eraseGhost(pane, view);
    if (hit.event.GetType() == CEvent::None)
        return;
    m_ghostRect = ghostRect(view, hit);
    // The ghost note sounds on the hit track with the view's channel and
    // velocity until the ghost goes.
    const bool noteGhost = view->Entry().drawKind >= SvWholeButton;
    if (noteGhost && hit.event.GetType() == CEvent::Note)
    {
        CEvent note = hit.event;
        note.SetMidiChan(view->Entry().noteChannel);
        note.SetVel(view->Entry().noteVelocity & 0x7F);
        m_audition.Start(hit.track, note);
    }
    // Remembered for the erase, which has to undo the kind that was drawn even if the draw kind
    // has changed since.
    m_ghostIsNote = noteGhost;
    if (noteGhost)
        drawNoteGhost(pane, view, hit);
    else
        xorGhostRect(pane, view);
    // Set last: from here the ghost counts as shown, and OnMouseMove compares the next hit with
    // it.
    m_ghost = hit;
}

void CStaffToolDraw::eraseGhost(HWND pane, CStaffView* view)
{
    m_audition.StopAll();
    if (view)
        eraseNoteGhost(pane, view);
    else if (m_saveUnder)
    {
        ::DeleteObject(m_saveUnder);
        m_saveUnder = nullptr;
    }
    if (m_ghost.event.GetType() == CEvent::None)
        return;
    m_ghost.event = CEvent();
    if (view && !m_ghostIsNote)
        xorGhostRect(pane, view);
}

void CStaffToolDraw::OnMouseMove(HWND pane, int x, int y, UINT)
{
    CStaffView* view = StaffViewOfPane(pane);
    if (!view)
        return;
    StaffEntrySettings& entry = view->Entry();
    const StaffLayoutView& layout = view->Layout();
    // No drag in progress: the pointer's shape shows what a press here would do, and no ghost is
    // drawn.
    if (!m_active || ::GetCapture() != pane)
    {
        StaffHit hit;
        const int kind = view->HitTest(x, y, true, m_chromatic, entry.snapOn, hit);
        if (kind == HitNote || isLaneElement(kind))
            ::SetCursor(::LoadCursor(nullptr, IDC_ARROW));
        else if (isPlace(kind))
            SetCursor();
        else
            showCursor("NODROP");
        view->ShowPosition(hit, kind == HitNote || kind == HitTiedNote || kind == HitStaff);
        return;
    }
    RECT client = {};
    ::GetClientRect(pane, &client);
    const bool outsideInTime = x < 0 || x >= client.right;
    if (outsideInTime || y < 0 || y >= client.bottom)
    {
        showCursor("NODROP");
        eraseGhost(pane, view);
        m_moved = true;
        // Past the left or right edge the view moves a beat, else past the
        // top or bottom a staff, and goes on while the button is held.
        const int axes = outsideInTime ? StaffEdgeTime : StaffEdgeRows;
        ScrollStaffPastEdge(view->GetHwnd(), pane, axes, x, y);
        StaffHit at;
        at.event.SetTime(StaffTimeAtX(layout, view->HitQuery(x, 0, false, false, entry.snapOn)));
        view->ShowPosition(at, false);
        if (HWND field = ::GetDlgItem(view->GetHwnd(), SvPositionField))
            ::UpdateWindow(field);
        KeepStaffEdgeScrolling(pane);
        return;
    }
    StaffHit hit;
    const int kind = view->HitTest(x, y, false, m_chromatic, entry.snapOn, hit);
    // Everything except an empty spot refuses the drop; the ghost goes, and comes back on the next
    // good spot.
    if (!isPlace(kind))
    {
        if (kind == HitBadPitch)
            view->ShowPosition(hit, false);
        showCursor("NODROP");
        eraseGhost(pane, view);
        m_moved = true;
        return;
    }
    showCursor(grabbing() ? "DRAGMOVE" : "DRAGCOPY");
    const bool noteMode = entry.drawKind >= SvWholeButton;
    if (GhostShown())
    {
        bool differs;
        // Lane elements have no pitch, so only a change of staff or time moves them. A note is
        // first compared by staff and step, and once moved by key.
        if (!noteMode)
            differs = hit.staff != m_ghost.staff;
        else if (m_moved)
            differs = (hit.event.GetKey() & 0x7F) != (m_ghost.event.GetKey() & 0x7F);
        else
            differs = hit.staff != m_ghost.staff || hit.note.step != m_ghost.note.step;
        if (!differs)
        {
            // Before the first real move the time must shift by more than half a step of the
            // resolution from the press: with a ppq of 480 and a resolution of 2, by more than 60
            // ticks. This lets a note off the grid be clicked without being pulled onto it.
            if (m_moved)
                differs = static_cast<uint16_t>(hit.event.GetTime()) != static_cast<uint16_t>(m_ghost.event.GetTime());
            else
                differs = std::abs(hit.event.GetTime() - m_press.event.GetTime()) >
                          (layout.ppq >> (layout.resolution + 1));
        }
        if (!differs)
            return;
    }
    drawGhost(pane, view, hit);
    view->ShowPosition(hit, noteMode);
    m_moved = true;
}

void CStaffToolDraw::RetrackMouse(HWND pane, CStaffView* view)
{
    if (view && ::GetCapture() == view->Pane())
    {
        m_moved = true;
        // A time the pointer is unlikely to hit makes OnMouseMove see a difference, so the ghost
        // is drawn again even when pointer and key are the same as before.
        m_ghost.event.SetTime(0xFFFFFF);
    }
    CStaffTool::RetrackMouse(pane, view);
}

void CStaffToolDraw::OnMouseUp(HWND pane, int x, int y, UINT keys)
{
    if (!m_active)
        return;
    // Cleared before the capture is released, so that a call made from within the release returns
    // at once.
    m_active = false;
    CStaffView* view = StaffViewOfPane(pane);
    if (::GetCapture() == pane)
        ::ReleaseCapture();
    eraseGhost(pane, view);
    if (!view)
        return;
    // Before the drop, so a page laid out by the edit no longer draws the note grey.
    view->Entry().hiliteStream = nullptr;
    view->Entry().hiliteIndex = -1;
    drop(pane, view, x, y, keys);
    // The grabbed note's heads return to their colours (a change relays
    // the page out anyway).
    ::InvalidateRect(pane, nullptr, FALSE);
    m_press.event = CEvent();
}

void CStaffToolDraw::OnCancelMode(HWND pane)
{
    // The coordinates are not used: the drop returns on this key value before it looks at them.
    OnMouseUp(pane, 0, 0, StaffCancelDrag);
}

void CStaffToolDraw::drop(HWND pane, CStaffView* view, int x, int y, UINT keys)
{
    if (keys == StaffCancelDrag)
        return;
    if (keys == StaffDeleteDrag)
    {
        // Only a grabbed element is removed; a copy or a new one is just given up.
        if (grabbing() && !CRemoveEvent::DoAndRecord(m_press.note.stream, m_press.note.index, nullptr))
            toolDrawFailed(view);
        return;
    }
    StaffEntrySettings& entry = view->Entry();
    StaffHit hit;
    const int kind = view->HitTest(x, y, false, m_chromatic, entry.snapOn, hit);
    const long time = hit.event.GetTime();
    CEvent ev;
    // The place decides the type of the event. A move later starts again from the grabbed event
    // and reads only the type and key of ev.
    switch (kind)
    {
    case HitStaff:
        ev = CEvent(CEvent::Note);
        ev.SetTime(time);
        ev.SetMidiChan(entry.noteChannel);
        ev.SetKey(hit.event.GetKey());
        ev.SetVel(entry.noteVelocity & 0x7F);
        ev.SetDur(static_cast<uint16_t>(entry.noteTicks));
        break;
    case HitLyricSpot:
        if (grabbing() && m_press.event.GetType() == CEvent::Lyric)
            ev = CEvent(CEvent::Lyric, m_press.event.GetText());
        else
            ev = CEvent(CEvent::Lyric, "");
        ev.SetTime(time);
        break;
    case HitChordSpot:
        ev = ChordTemplate();
        ev.SetTime(time);
        break;
    case HitExpressionSpot:
        ev = CEvent(CEvent::Expression,
                    grabbing() && m_press.event.GetType() == CEvent::Expression ? m_press.event.GetText() : "");
        ev.SetTime(time);
        break;
    case HitHairpinSpot:
        ev = HairpinTemplate();
        ev.SetTime(time);
        break;
    case HitPedalSpot:
        ev = PedalTemplate();
        ev.SetTime(time);
        ev.SetMidiChan(entry.noteChannel);
        // Copies the value of the pedal event picked up last, so a picked release is placed as a
        // release.
        if (PickedPedal().GetType() != CEvent::None)
            ev.SetCtrlVal(PickedPedal().GetCtrlVal());
        break;
    default: return;
    }
    pointerTo(pane, hit.pointX, hit.pointY);
    if (grabbing())
    {
        const bool changed = hit.staff != m_press.staff || time != m_press.event.GetTime() ||
                             (ev.GetType() == CEvent::Note &&
                              (ev.GetKey() & 0x7F) != (m_press.event.GetKey() & 0x7F));
        // A drag that came back to its starting staff, time and key counts as a click, so no edit
        // is recorded for it.
        if (!m_moved || !changed)
        {
            // A click on a lyric or an expression types into it.
            if (m_press.event.GetType() == CEvent::Lyric)
                EditLyric(pane, view, m_press, true);
            else if (m_press.event.GetType() == CEvent::Expression)
                EditExpressionText(pane, view, m_press, true);
            return;
        }
        // The moved element keeps what it had; only its time, track and key
        // change.
        CEvent moved = m_press.event;
        moved.SetTime(time);
        if (moved.GetType() == CEvent::Note)
            moved.SetKey(ev.GetKey());
        CTrkEvtSelection* selection = GetAppSelection();
        // Asked before the change, while the old stream and index still name the element.
        const bool wasSelected =
            selection && selection->IsEventSelected(m_press.note.stream, m_press.note.index, 0, nullptr, nullptr);
        CStream* destination = streamNear(hit.track, time);
        int newIndex = -1;
        if (!destination || !CModifyEvent::DoAndRecord(m_press.note.stream, m_press.note.index, destination, moved,
                                                       nullptr, 0, &newIndex))
        {
            toolDrawFailed(view);
            return;
        }
        if (wasSelected && newIndex >= 0 && !selection->IsEventSelected(destination, newIndex, 0, nullptr, nullptr))
        {
            selection->SelectEvent(destination, newIndex);
            NotifySelectionChanged(view->GetHwnd());
        }
        return;
    }
    // Lyrics are typed in place under their note.
    if (ev.GetType() == CEvent::Lyric)
    {
        EditLyric(pane, view, hit, false);
        return;
    }
    // So are expressions, in a box under the expression lane.
    if (ev.GetType() == CEvent::Expression)
    {
        EditExpressionText(pane, view, hit, false);
        return;
    }
    insertNew(view, kind, hit, ev);
}

// Inserts the event and, for a triplet note or a fresh pedal press, the events that belong with
// it. The index is looked up again for each insertion, because the one before can shift it.
bool CStaffToolDraw::insertNew(CStaffView* view, int, const StaffHit& hit, const CEvent& ev)
{
    const StaffEntrySettings& entry = view->Entry();
    const int ppq = view->Layout().ppq;
    const long time = ev.GetTime();
    CStream* stream = streamNear(hit.track, time);
    if (!stream || !CInsertEvent::DoAndRecord(stream, stream->IndexForTimeGE(time), ev, nullptr))
        return toolDrawFailed(view);
    if (ev.GetType() == CEvent::Note && entry.Triplet() && entry.noteLength > 0)
    {
        // A note on the start of a pair of its units begins a triplet
        // group: two more notes follow a third of the pair apart.
        const int r = std::clamp(view->Layout().resolution, 0, 3);
        // The place in the measure, rounded to the resolution and given in thirty-seconds. With a
        // ppq of 480 and a resolution of 2, tick 960 gives (60 + 960) / 120 = 8, shifted left by
        // one to 16.
        const int o = hit.tickInMeasure;
        const int p = ((((ppq >> (r + 1)) + o) / std::max(1, ppq >> r)) << (3 - r)) & 0xFF;
        const int u = entry.noteLength;
        // For eighths, u is 4 and the mask 7: 16 passes, while tick 1200 gives 20 and stays a
        // single note.
        if ((p & (2 * u - 1)) == 0)
        {
            // With the same numbers (480 / 12) * 4 = 160, so a note at 960 is followed by notes at
            // 1120 and 1280, which together fill one quarter.
            const long step = static_cast<uint16_t>((ppq / 12) * u);
            for (int i = 1; i <= 2; ++i)
            {
                CEvent next = ev;
                next.SetTime(time + i * step);
                if (!CInsertEvent::DoAndRecord(stream, stream->IndexForTimeGE(next.GetTime()), next, nullptr))
                    return toolDrawFailed(view);
            }
        }
    }
    // A picked pedal event is placed alone, since it may itself be a press or a release.
    if (ev.GetType() == CEvent::Control && PickedPedal().GetType() == CEvent::None)
    {
        // A pedal press comes with its release two quarters later.
        CEvent release = ev;
        release.SetCtrlVal(0);
        // At a ppq of 480, a press at 960 gets its release at 1920.
        release.SetTime(time + 2L * ppq);
        if (!CInsertEvent::DoAndRecord(stream, stream->IndexForTimeGE(release.GetTime()), release, nullptr))
            return toolDrawFailed(view);
    }
    return true;
}

// The staff view's side of its mouse tools: which tool is current, the
// hit-test question the tools ask, the position field, and the pane's
// mouse messages handed to the tool.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <exception>

#include "seqeng/model/maps/MeterMap.h"
#include "seqeng/model/song/Seq.h"
#include "seqeng/model/tracks/Track.h"
#include "src32/wnx/shell/errors/ErrorBox.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"
#include "src32/wnx/shell/values/PitchNames.h"
#include "src32/wnx/views/staff/StaffIds.h"
#include "src32/wnx/views/staff/dialogs/StaffEventDialogs.h"
#include "src32/wnx/views/staff/engine/StaffLayout.h"
#include "src32/wnx/views/staff/view/StaffToolBar.h"
#include "src32/wnx/views/staff/view/StaffView.h"
#include "src32/wnx/views/staff/view/tools/StaffEventTemplates.h"
#include "src32/wnx/views/staff/view/tools/StaffTools.h"

namespace
{

// Cursors are loaded from the program's own module; before g_hInstance is set, the module of the
// running process is used.
HINSTANCE staffViewToolsStaffResources()
{
    return g_hInstance ? g_hInstance : ::GetModuleHandleA(nullptr);
}

} // namespace

CStaffView* StaffViewOfPane(HWND pane)
{
    return pane ? StaffViewOf(::GetParent(pane)) : nullptr;
}

// The old tool ends its drag before it is replaced, since the mouse-up or cancel has to reach the
// object that began it. A kind with no case of its own becomes the Draw tool, and kind is changed
// with it so that m_toolId matches the tool really in use.
void CStaffView::SetTool(StaffToolKind kind)
{
    EndPaneCapture(StaffCancelDrag);
    CStaffTool* tool = nullptr;
    const HINSTANCE module = staffViewToolsStaffResources();
    switch (kind)
    {
    case StaffToolSelect: tool = new CStaffToolSelect(::LoadCursor(nullptr, IDC_ARROW)); break;
    case StaffToolErase: tool = new CStaffToolErase(::LoadCursorA(module, "ERASER")); break;
    case StaffToolScrub: tool = new CStaffToolScrub(::LoadCursorA(module, "SCRUB")); break;
    case StaffToolDraw:
    default:
        kind = StaffToolDraw;
        tool = new CStaffToolDraw(::LoadCursorA(module, "PENCIL"));
        break;
    }
    // The new tool already exists here, so if making it throws, m_tool still points to the old
    // one. The cursor is refreshed last because it depends on the new tool.
    delete m_tool;
    m_tool = tool;
    m_toolId = kind;
    CTool::RefreshCursor();
}

// A drag that still holds the mouse is ended by a made-up mouse-up at the pointer's present place,
// turned into pane coordinates. The keys argument lets the caller mark it, as SetTool does with
// StaffCancelDrag.
void CStaffView::EndPaneCapture(UINT keys)
{
    if (m_tool && m_paneWnd && ::GetCapture() == m_paneWnd)
    {
        POINT p = {};
        ::GetCursorPos(&p);
        ::ScreenToClient(m_paneWnd, &p);
        m_tool->OnMouseUp(m_paneWnd, p.x, p.y, keys);
    }
    // A drag that lost the capture already still ends (it may sound notes).
    else if (m_tool && m_paneWnd)
        m_tool->OnCancelMode(m_paneWnd);
}

// The grid is held twice, for note entry and for the layout, and must be changed through here to
// keep the two equal.
void CStaffView::SetNoteGrid(int grid)
{
    m_entry.noteGrid = grid;
    m_layout.noteGrid = grid;
}

int CStaffView::FirstMeasure() const
{
    return m_layout.song ? std::max(1, m_layout.song->GetMeterMap()->Tick2Meas(m_layout.firstTime)) : 1;
}

StaffHitQuery CStaffView::HitQuery(int x, int y, bool findElements, bool chromatic, bool snap) const
{
    StaffHitQuery q;
    q.x = x;
    q.y = y;
    RECT client = {};
    if (m_paneWnd)
        ::GetClientRect(m_paneWnd, &client);
    q.paneWidth = client.right;
    q.paneHeight = client.bottom;
    q.firstMeasure = FirstMeasure();
    // The kind to insert is passed on only for the Draw tool; with another tool the hit test is
    // told that nothing will be inserted.
    q.insertKind = m_tool && m_tool->IsDrawTool() ? m_entry.drawKind : InsertNothing;
    q.findElements = findElements;
    q.chromatic = chromatic;
    q.snap = snap;
    q.snapTicks = static_cast<int>(m_entry.snapGrid.grid);
    q.snapEnabled = m_entry.snapGrid.on;
    return q;
}

StaffHitKind CStaffView::HitTest(int x, int y, bool findElements, bool chromatic, bool snap, StaffHit& hit) const
{
    const StaffHitKind kind = HitTestStaff(m_layout, HitQuery(x, y, findElements, chromatic, snap), hit);
    // The hit test may move the point to another height for percussion. The real pointer is then
    // moved to that height, so that what the user sees agrees with the hit.
    if (hit.percussionNudged && m_paneWnd)
    {
        POINT p = {x, hit.pointY};
        ::ClientToScreen(m_paneWnd, &p);
        ::SetCursorPos(p.x, p.y);
    }
    return kind;
}

void CStaffView::ShowPosition(const StaffHit& hit, bool withKey)
{
    HWND field = m_hwnd ? ::GetDlgItem(m_hwnd, SvPositionField) : nullptr;
    if (!field || !m_layout.song)
        return;
    int measure = 1, beat = 1, tick = 0;
    m_layout.song->GetMeterMap()->Tick2Mbt(hit.event.GetTime(), &measure, &beat, &tick);
    char text[64];
    if (withKey)
    {
        char name[16] = "";
        NoteName(hit.event.GetKey(), 0, name, 0);
        std::snprintf(text, sizeof text, "%d:%02d:%03d  %s (%d)", measure, beat, tick, name, hit.event.GetKey());
    }
    else
        std::snprintf(text, sizeof text, "%d:%02d:%03d", measure, beat, tick);
    char shown[64] = "";
    ::GetWindowTextA(field, shown, sizeof shown);
    // The field is written only when its text differs, which spares a repaint on mouse moves
    // within the same position.
    if (std::strcmp(shown, text) != 0)
        ::SetWindowTextA(field, text);
}

void CStaffView::OnPaneRightButton(HWND pane, int x, int y)
{
    // Painting places the lanes of the page the hit test reads.
    ::UpdateWindow(pane);
    StaffHit hit;
    const StaffHitKind kind = HitTest(x, y, true, false, m_entry.snapOn, hit);
    switch (kind)
    {
    case HitTiedNote: ErrorBoxId(IDS_STAFF_TIED_HEAD); return;
    case HitNote:
    case HitLyric:
    case HitChord:
    case HitExpression:
    case HitHairpin:
    case HitPedal: break;
    default: ::MessageBeep(0); return;
    }
    int keySignature = 0;
    // The measure and staff index arrays of the page, so both are checked first. Outside them, or
    // for anything but a note, the dialog gets key signature 0.
    if (kind == HitNote && hit.measure >= 0 && hit.measure < StaffMeasureSlots && hit.staff >= 0 &&
        hit.staff < m_layout.page.staffCount)
        keySignature = m_layout.page.measures[hit.measure].keys[hit.staff].key;
    CEvent edited;
    if (EditStaffEvent(this, pane, hit.track, hit.note.stream, hit.note.index, keySignature, &edited) !=
        StaffEventChanged)
        return;
    // The chord, hairpin and sustain-pedal dialogs also set what the Draw
    // tool inserts next.
    if (kind == HitChord)
        ChordTemplate() = edited;
    else if (kind == HitHairpin)
        HairpinTemplate() = edited;
    else if (kind == HitPedal && edited.GetCtrlVal() >= 64)
    {
        // Reached only for a pedal value of 64 or more, which MIDI reads as pedal down, so editing
        // a release does not change what Draw inserts.
        PedalTemplate() = edited;
        if (edited.HasMidiChan())
            m_entry.noteChannel = edited.GetMidiChan();
    }
}

LRESULT CStaffView::OnPaneMouse(HWND pane, UINT message, WPARAM wParam, LPARAM lParam)
{
    CStaffTool* tool = m_tool;
    if (!tool)
        return ::DefWindowProcA(pane, message, wParam, lParam);
    // The cast to short keeps the sign: during a drag the captured mouse can be left of or above
    // the pane, where 0xFFFB must read as -5 and not 65531.
    const int x = static_cast<short>(LOWORD(lParam));
    const int y = static_cast<short>(HIWORD(lParam));
    const UINT keys = static_cast<UINT>(wParam);
    // No exception may leave the window procedure.
    try
    {
        switch (message)
        {
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
            // Painting places the lanes of the page the hit test reads: a
            // press that comes before the paint of a new layout waits for it.
            ::UpdateWindow(pane);
            // The second press of a double click needs no focus change, as the first press has
            // already set it.
            if (message == WM_LBUTTONDOWN)
                ::SetFocus(m_hwnd);
            tool->OnMouseDown(pane, message == WM_LBUTTONDBLCLK, x, y, keys);
            return 0;
        case WM_MOUSEMOVE: tool->OnMouseMove(pane, x, y, keys); return 0;
        case WM_LBUTTONUP: tool->OnMouseUp(pane, x, y, keys); return 0;
        case WM_CANCELMODE: tool->OnCancelMode(pane); return 0;
        case WM_CAPTURECHANGED:
            // Another window took the mouse: a drag in progress ends as
            // cancelled, so that no note it sounds keeps sounding.
            if (reinterpret_cast<HWND>(lParam) != pane)
                tool->OnCancelMode(pane);
            return 0;
        case WM_TIMER: tool->OnToolTimer(pane, static_cast<UINT_PTR>(wParam)); return 0;
        case WM_RBUTTONDOWN:
            // With the left button held and the mouse captured here, a right click belongs to the
            // running drag. Otherwise the event dialogs open only when no window of this thread
            // has the capture.
            if (::GetCapture() == pane && (keys & MK_LBUTTON))
            {
                tool->OnRightClickWhileDragging(pane, x, y);
                return 0;
            }
            if (!::GetCapture())
                OnPaneRightButton(pane, x, y);
            return 0;
        default: break;
        }
    }
    catch (const std::exception&)
    {
        // The mouse is let go before the error box opens, so the box can be used. Releasing it
        // sends WM_CAPTURECHANGED back through this method, which cancels the tool's drag. The
        // view is closed last, once the message has been shown.
        if (::GetCapture() == pane)
            ::ReleaseCapture();
        ShowErrorId(StaffOutOfMemoryStringId);
        CloseView();
        return 0;
    }
    return ::DefWindowProcA(pane, message, wParam, lParam);
}

// The piano-roll view's frame: construction of the view object and its
// children, layout, the buttons and combo boxes, the keys, the update
// hints, scrolling, zoom and the saved record.
#include <algorithm>
#include <cstdio>

#include "seqeng/model/maps/MeterMap.h"
#include "seqeng/model/song/Seq.h"
#include "seqeng/model/streams/Stream.h"
#include "seqeng/model/tracks/Track.h"
#include "src32/wnx/edit/appselection/AppSelection.h"
#include "src32/wnx/edit/clipboard/CmdCutOrDelete.h"
#include "src32/wnx/edit/selection/TrkEvtSelection.h"
#include "src32/wnx/edit/tracks/CurrentTrack.h"
#include "src32/wnx/shell/clipboard/TrackHelpers.h"
#include "src32/wnx/shell/hints/UpdateHints.h"
#include "src32/wnx/shell/menuhelp/HelpTopics.h"
#include "src32/wnx/shell/menuhelp/MenuText.h"
#include "src32/wnx/shell/program/DisplayObjects.h"
#include "src32/wnx/shell/program/FrameHandles.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"
#include "src32/wnx/shell/settings/IniSettings.h"
#include "src32/wnx/shell/settings/StartSettings.h"
#include "src32/wnx/shell/ui/ControlClasses.h"
#include "src32/wnx/shell/ui/SnapToDialog.h"
#include "src32/wnx/shell/ui/TrackDialogs.h"
#include "src32/wnx/shell/views/AppViews.h"
#include "src32/wnx/shell/wndbase/Mnemonics.h"
#include "src32/wnx/views/pianoroll/NotePanes.h"
#include "src32/wnx/views/pianoroll/NoteTools.h"
#include "src32/wnx/views/pianoroll/NoteView.h"
#include "src32/wnx/views/pianoroll/NoteViewIds.h"
#include "src32/wnx/views/pianoroll/NoteViewRecord.h"
#include "util/files/File.h"
#include "util/module/MulDiv32.h"
#include "util/strings/ResourceStrings.h"

// Placeholder sizes until the factory's Init measures the scroll bars and the button bitmap.
// OnSize uses them for the buttons and for the thickness of the scroll bars alike.
int CNoteView::s_cxButton = 16;
int CNoteView::s_cyButton = 16;
HBRUSH CNoteView::s_keyboardBrush = nullptr;

namespace {

const UINT kNoteViewFrameViewCommand = 303;

// What the "ChkBit" snap box tells besides a click.
const int kChkBitDoubleClicked = 5;
const int kChkBitRightClicked = 8;

// Gives an empty string in place of null for a missing resource, so the result can go straight
// into window creation and the tool tips.
const char* resourceString(int id)
{
    const char* text = LoadStringPtr(NoteViewResources(), id);
    return text ? text : "";
}

struct ButtonRow
{
    int id;
    // For the owner-drawn buttons this caption is also the source of the bitmap name, which
    // WM_DRAWITEM reads back from the window; the two small-magnifier buttons can therefore share
    // one text.
    int textId;
    int tipId;
};
// The ids decide how Create builds each row: those below NvToolSelect become owner-drawn push
// buttons, the rest "ChkBit" buttons that can stay pressed.
const ButtonRow kButtons[] = {
    {NvZoomOutKeys, IDS_NV_BUTTON_SMALL_MAGNIFIER, IDS_NV_TIP_ZOOM_OUT_KEYS},
    {NvZoomInKeys, IDS_NV_BUTTON_BIG_MAGNIFIER, IDS_NV_TIP_ZOOM_IN_KEYS},
    {NvZoomOutTime, IDS_NV_BUTTON_SMALL_MAGNIFIER, IDS_NV_TIP_ZOOM_OUT_TIME},
    {NvZoomInTime, IDS_NV_BUTTON_BIG_MAGNIFIER, IDS_NV_TIP_ZOOM_IN_TIME},
    {NvPickTrack, IDS_NV_BUTTON_PICK_TRACK, IDS_NV_TIP_PICK_TRACK},
    {NvToolSelect, IDS_NV_BUTTON_SELECT, IDS_NV_TIP_SELECT},
    {NvToolDraw, IDS_NV_BUTTON_DRAW, IDS_NV_TIP_DRAW},
    {NvToolErase, IDS_NV_BUTTON_ERASE, IDS_NV_TIP_ERASE},
    {NvToolScrub, IDS_NV_BUTTON_SCRUB, IDS_NV_TIP_SCRUB},
    {NvToolLine, IDS_NV_BUTTON_LINE, IDS_NV_TIP_LINE},
};

// The six kinds of data the controller pane shows.
const char* const kCtrlKindNames[] = {"Velocity", "Wheel", "Aftertouch", "Controller", "RPN", "NRPN"};

// How many quarter notes before the left edge the panes look for notes
// that reach into view, by processor when the INI file does not say.
int defaultScanBack()
{
    SYSTEM_INFO info = {};
    ::GetSystemInfo(&info);
    // A larger value finds longer notes that began before the left edge, at the cost of walking
    // more events on each paint, so the older processors get less. Whatever is neither a 386 nor a
    // 486 gets 256.
    if (info.dwProcessorType == 386)
        return 32;
    if (info.dwProcessorType == 486)
        return 128;
    return 256;
}

} // namespace

// Tries the window itself, then its direct parent, which covers the panes because Create makes
// them children of the view window. A window nested deeper, such as the edit field inside a combo
// box, gives null.
CNoteView* GetNoteViewFromWindow(HWND window)
{
    if (auto* view = dynamic_cast<CNoteView*>(CBaseWindow::FromHandle(window)))
        return view;
    return dynamic_cast<CNoteView*>(CBaseWindow::FromHandle(::GetParent(window)));
}

// Sets up the state that does not depend on child windows; Create makes those afterwards. Without
// a song the time base is 480 and the view starts at time 0, otherwise at the current time of the
// song.
CNoteView::CNoteView(HWND window, CTrack* track) : m_pTrack(track)
{
    const int songPpq = CurrentSeq ? CurrentSeq->GetPPQ() : 480;
    m_snap.ppq = songPpq;
    m_snap.grid = songPpq;
    m_snap.on = songPpq >= 2;
    Attach(window);
    m_nTrack = track ? track->GetTrackNumber() : 0;
    m_tickLeft = m_tickNow = CurrentSeq ? CurrentSeq->GetNow() : 0;
    m_nPPQ = songPpq;
    m_nScanBack = GetIniInt("Piano-roll view", "ScanBack", defaultScanBack());
    // A negative setting would move the start of the search to the right of the left edge and lose
    // notes that reach into view.
    if (m_nScanBack < 0)
        m_nScanBack = 0;
    UpdateNoteNames(m_tickNow, true);
    // Drum mode is known only after UpdateNoteNames, so this has to follow it. At 480 ticks per
    // quarter a new drum note lasts 60 ticks and a melodic one 480.
    m_wDefDuration = static_cast<uint16_t>(m_bDrumMode ? m_nPPQ / 8 : m_nPPQ);
    // The starting grid is a sixteenth: 480 / 4 = 120 ticks. A time base below 8 would leave a
    // grid under 2 ticks, where snapping has no effect, so it starts switched off.
    m_snap.grid = m_nPPQ / 4;
    m_snap.on = m_snap.grid >= 2;
    SetControllerKind(0);
    m_nCtrlChannel = track && track->GetChan() >= 0 ? track->GetChan() : 0;
    const HINSTANCE module = NoteViewResources();
    m_hcurMarkerDrag = ::LoadCursorA(module, "MARKERDRAG");
    m_hcurMarkerCopy = ::LoadCursorA(module, "MARKERCOPY");
    m_hcurTabletop = ::LoadCursorA(module, "TABLETOP");
    m_hcurMarkerMove = ::LoadCursorA(module, "MARKERMOVE");
    SetViewTitle(m_hWnd, GetCommandMenuTitle(kNoteViewFrameViewCommand), m_nTrack);
}

CNoteView::~CNoteView()
{
    // No note may be left sounding by a view that goes away mid-gesture.
    m_keyAudition.Stop();
    // Saved from this destructor, while the window is still attached and the members are intact.
    // In a base class destructor a virtual call would no longer reach this class's overrides.
    SaveViewData();
    // The cursors are shared resources of the module; the tools are ours.
    delete m_pNoteTool;
    delete m_pValueTool;
    m_pNoteTool = nullptr;
    m_pValueTool = nullptr;
    Detach();
    m_toolTip.Destroy();
}

// Children are made with no size or position; OnSize places them. The id travels in the menu
// argument, which is where Windows expects it for a child window.
HWND CNoteView::createChild(const char* cls, const char* text, DWORD style, int id)
{
    return ::CreateWindowExA(0, cls, text, WS_CHILD | WS_VISIBLE | style, 0, 0, 0, 0, m_hWnd,
                             reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), NoteViewResources(), nullptr);
}

// The first tools are the Draw pair, matching the button checked further down; the two must agree
// because CurrentToolButton and the saved record go by the button. On failure the method just
// returns, and the caller deletes the view, which frees the tools, while the children made so far
// go with their parent window.
bool CNoteView::Create()
{
    const HINSTANCE module = NoteViewResources();
    m_pNoteTool = new CNoteToolDraw(::LoadCursorA(module, "PENCIL"));
    m_pValueTool = new CValueToolDraw(::LoadCursorA(module, "PENCIL"));
    m_toolTip.Create(m_hWnd, module, Settings.toolTips);
    m_hwndSizeBox = createChild("SCROLLBAR", "", SBS_SIZEBOX, NvSizeBox);
    m_hwndKeyScroll = createChild("SCROLLBAR", "", SBS_VERT, NvKeyScroll);
    m_hwndCtrlScroll = createChild("SCROLLBAR", "", SBS_VERT, NvCtrlScroll);
    m_hwndTimeScroll = createChild("SCROLLBAR", "", SBS_HORZ, NvTimeScroll);
    m_hwndRuler = createChild("NV.3", "", 0, NvRuler);
    m_hwndKeys = createChild("NV.4", "", WS_BORDER, NvKeys);
    m_hwndNotes = createChild("NV.2", "", WS_BORDER, NvNotes);
    m_hwndSplitter = createChild("NV.5", "", 0, NvSplitter);
    m_hwndCtrl = createChild("NV.6", "", WS_BORDER, NvCtrl);
    m_hwndScale = createChild("NV.7", "", WS_BORDER, NvScale);
    if (!m_hwndSizeBox || !m_hwndKeyScroll || !m_hwndCtrlScroll || !m_hwndTimeScroll || !m_hwndRuler ||
        !m_hwndKeys || !m_hwndNotes || !m_hwndSplitter || !m_hwndCtrl || !m_hwndScale)
        return false;
    for (const ButtonRow& b : kButtons)
    {
        const bool tool = b.id >= NvToolSelect;
        HWND button = tool ? createChild("ChkBit", resourceString(b.textId), 0, b.id)
                           : createChild("BUTTON", resourceString(b.textId), BS_OWNERDRAW, b.id);
        if (!button)
            return false;
        m_toolTip.Add(button, resourceString(b.tipId));
    }
    ::SendDlgItemMessageA(m_hWnd, NvToolDraw, BM_SETCHECK, BST_CHECKED, 0);
    HWND snap = createChild("ChkBit", resourceString(IDS_NV_SNAP_TEXT), BS_CHECKBOX, NvSnapBox);
    if (!snap)
        return false;
    ::SendMessageA(snap, WM_SETFONT, reinterpret_cast<WPARAM>(UiFont), 0);
    m_toolTip.Add(snap, resourceString(IDS_NV_TIP_SNAP));
    ::SendMessageA(snap, BM_SETCHECK, m_snap.IsSnapping() ? BST_CHECKED : BST_UNCHECKED, 0);
    m_hwndKindCombo = createChild("COMBOBOX", "", CBS_DROPDOWNLIST | WS_VSCROLL, NvKindCombo);
    m_hwndNumberCombo = createChild("COMBOBOX", "", CBS_DROPDOWN | CBS_AUTOHSCROLL | WS_VSCROLL, NvNumberCombo);
    m_hwndChannelCombo = createChild("COMBOBOX", "", CBS_DROPDOWNLIST, NvChannelCombo);
    if (!m_hwndKindCombo || !m_hwndNumberCombo || !m_hwndChannelCombo)
        return false;
    // Combo boxes take their font before their contents are added and shown.
    for (HWND combo : {m_hwndKindCombo, m_hwndNumberCombo, m_hwndChannelCombo})
        ::SendMessageA(combo, WM_SETFONT, reinterpret_cast<WPARAM>(UiFont), 0);
    for (const char* name : kCtrlKindNames)
        ::SendMessageA(m_hwndKindCombo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
    ::SendMessageA(m_hwndKindCombo, CB_SETCURSEL, m_nCtrlKind, 0);
    FillNumberCombo();
    SubclassControllerNumberEdit();
    // The list reads 1 to 16 but the channels count from 0, so the index of an entry is its
    // channel: entry "10" is index 9. That lets m_nCtrlChannel be used as the selection without
    // conversion.
    for (int c = 1; c <= 16; ++c)
    {
        char text[16];
        std::snprintf(text, sizeof text, "%d", c);
        ::SendMessageA(m_hwndChannelCombo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
    }
    ::SendMessageA(m_hwndChannelCombo, CB_SETCURSEL, m_nCtrlChannel, 0);
    return true;
}

// The selection belongs to the application, not to this view, so Delete here acts on what another
// view may have selected, and HINT_SELECTION is what keeps the panes in step with it.
CTrkEvtSelection* CNoteView::GetSelection()
{
    return GetAppSelection();
}

// The flag is ignored because the view shows a single track. The result is 1 even when nothing was
// added, so callers have to look at the count of the set.
int CNoteView::CollectTracks(int, CSet<CTrack*>* tracks)
{
    if (m_pTrack)
        tracks->Include(m_pTrack);
    return 1;
}

// Packs the scroll and zoom state into a value that the coordinate functions work on. It is a
// copy: scrolling and zooming change it and must write the results back to the members. Time base
// and line height get fallbacks so that later divisions and row heights have a positive number to
// work with.
NoteGeometry CNoteView::Geometry() const
{
    NoteGeometry g;
    g.tickLeft = m_tickLeft;
    g.ppq = m_nPPQ > 0 ? m_nPPQ : 480;
    g.zoomTime = m_nZoomTime;
    g.zoomKeys = m_nZoomKeys;
    g.topKey = m_nTopKey;
    g.lineHeight = std::max(LineHeight, 8);
    return g;
}

// The client width, so the pane's border is not counted; 0 before the pane exists.
int CNoteView::NotePaneWidth() const
{
    RECT r = {};
    if (m_hwndNotes)
        ::GetClientRect(m_hwndNotes, &r);
    return r.right;
}

int CNoteView::NotePaneHeight() const
{
    RECT r = {};
    if (m_hwndNotes)
        ::GetClientRect(m_hwndNotes, &r);
    return r.bottom;
}

long CNoteView::TickRight() const
{
    return XToTick(NotePaneWidth());
}

// Where painting starts to look for notes, so that one begun earlier but still sounding at the
// left edge is found. With 480 ticks per quarter and 256 quarters it lies 122880 ticks back: a
// left edge at 200000 gives 77120, one at 100000 gives 0.
long CNoteView::ScanBackStart() const
{
    const long start = m_tickLeft - static_cast<long>(m_nPPQ) * m_nScanBack;
    return start < 0 ? 0 : start;
}

long CNoteView::DisplayLength(unsigned duration) const
{
    return DisplayDuration(m_nPPQ, m_bDrumMode != 0, duration);
}

// Panes not made yet are skipped, so callers need not check. This only marks the areas; the
// painting comes with the next WM_PAINT, and repeated calls before then merge into one.
void CNoteView::invalidatePanes(std::initializer_list<HWND> panes, bool erase)
{
    for (HWND pane : panes)
        if (pane)
            ::InvalidateRect(pane, nullptr, erase);
}

void CNoteView::redrawView()
{
    ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

// Lays out the children from the character size and the button size. From the top come the ruler
// with the tool buttons at its left, the keyboard and notes, the splitter, the value scale and
// controller pane, and a bottom row of controls. A minimised window keeps its old layout. The
// scroll bars come last because they depend on the new pane heights.
void CNoteView::OnSize(int sizeType, int cx, int cy)
{
    if (sizeType == SIZE_MINIMIZED)
        return;
    const int W = std::max(AveCharWidth, 1), H = std::max(LineHeight, 8);
    const int BW = s_cxButton, BH = s_cyButton;
    int c = 0;
    if (m_nCtrlPaneHeight >= 1)
    {
        // The stored height is a client height, so the two border lines are added. The pane gives
        // way when the window is low: with a line height of 16 and buttons of 19, a window 400
        // high has room for 320 and grants the wanted 134, while one 150 high grants just 70. The
        // stored height is not changed, so the pane grows back with the window.
        const int wanted = m_nCtrlPaneHeight + 2 * ::GetSystemMetrics(SM_CYBORDER);
        const int room = cy - H * 7 / 2 - BH - H / 3;
        c = room > wanted ? wanted : room;
        if (c < 0)
            c = 0;
    }
    const int keysLeft = W * 12;
    const int paneTop = H * 7 / 2;
    // What the other rows leave over. In the 400-pixel example this is 400 - 56 - 5 - 19 - 134 =
    // 186, which puts the splitter at 242, the controller pane at 247 and the bottom row at 381,
    // without gaps. The terms must stay the same as in the positions below.
    const int paneHeight = cy - H * 7 / 2 - H / 3 - BH - c;
    // Three buttons fill the width of the keyboard: at 8 pixels a character they stand at 0, 32
    // and 64, and the note pane begins at 96.
    const int button = W * 12 / 3;
    struct Place
    {
        HWND window;
        int x, y, w, h;
    };
    auto item = [this](int id) { return ::GetDlgItem(m_hWnd, id); };
    // The heights given to the combo boxes include their drop-down lists, which is why they exceed
    // the row. The key scroll bar stops three button heights short, leaving room for the two key
    // zoom buttons directly above the splitter.
    const Place places[] = {
        {m_hwndRuler, keysLeft, 0, cx - keysLeft - BW, paneTop},
        {m_hwndKeyScroll, cx - BW, 0, BW, cy - H / 3 - c - BH * 3},
        {item(NvToolSelect), 0, 0, button, H * 7 / 4},
        {item(NvToolDraw), button, 0, button, H * 7 / 4},
        {item(NvToolErase), W * 24 / 3, 0, button, H * 7 / 4},
        {item(NvToolScrub), 0, H * 7 / 4, button, H * 7 / 4},
        {item(NvToolLine), button, H * 7 / 4, button, H * 7 / 4},
        {item(NvSnapBox), W * 24 / 3, H * 7 / 4, button, H * 7 / 4},
        {item(NvZoomOutKeys), cx - BW, cy - H / 3 - c - BH * 3, BW, BH},
        {item(NvZoomInKeys), cx - BW, cy - H / 3 - c - BH * 2, BW, BH},
        {m_hwndKeys, 0, paneTop, keysLeft, paneHeight},
        {m_hwndNotes, keysLeft, paneTop, cx - keysLeft - BW, paneHeight},
        {m_hwndSplitter, 0, cy - H / 3 - BH - c, cx, H / 3},
        {m_hwndScale, 0, cy - BH - c, keysLeft, c},
        {m_hwndCtrl, keysLeft, cy - BH - c, cx - keysLeft - BW, c},
        {m_hwndCtrlScroll, cx - BW, cy - c - BH, BW, c},
        {m_hwndKindCombo, 0, cy - BH, W * 12, H * 12},
        {m_hwndNumberCombo, W * 12, cy - BH, W * 25, H * 12},
        {m_hwndChannelCombo, W * 37, cy - BH, W * 13, H * 18},
        {m_hwndTimeScroll, W * 50, cy - BH, cx - BW * 4 - W * 50, BH},
        {item(NvZoomOutTime), cx - BW * 4, cy - BH, BW, BH},
        {item(NvZoomInTime), cx - BW * 3, cy - BH, BW, BH},
        {item(NvPickTrack), cx - BW * 2, cy - BH, BW, BH},
        {m_hwndSizeBox, cx - BW, cy - BH, BW, BH},
    };
    // Moving the children in one batch avoids showing half-finished layouts. DeferWindowPos may
    // return a new handle, or null on failure, so its result has to replace the old one and is
    // tested before each use. Negative sizes from a small window become 0.
    HDWP batch = ::BeginDeferWindowPos(static_cast<int>(sizeof places / sizeof places[0]));
    for (const Place& p : places)
        if (p.window && batch)
            batch = ::DeferWindowPos(batch, p.window, nullptr, p.x, p.y, std::max(p.w, 0), std::max(p.h, 0),
                                     SWP_NOZORDER | SWP_NOACTIVATE);
    if (batch)
        ::EndDeferWindowPos(batch);
    if (m_hwndSizeBox)
    {
        // A maximised window cannot be resized by its corner, so the size box is hidden and
        // disabled.
        const bool maximised = sizeType == SIZE_MAXIMIZED;
        ::ShowWindow(m_hwndSizeBox, maximised ? SW_HIDE : SW_SHOWNA);
        ::EnableWindow(m_hwndSizeBox, !maximised);
    }
    UpdateVertScrollBar();
    UpdateValueScrollBar();
    UpdateHorzScrollBar(m_tickLeft);
}

// The range is worked out from the start of the track's last event as well as from the given tick
// and the meter map. It has to be refreshed after a scroll and after a new layout. The range is
// set without a redraw, since setting the position draws the bar once for both.
void CNoteView::UpdateHorzScrollBar(long tick)
{
    if (!m_hwndTimeScroll || !CurrentSeq)
        return;
    long last = 0;
    if (m_pTrack)
        last = m_pTrack->GetLastEventStartTime();
    const NoteTimeBar bar = NoteTimeBarFor(tick, last, *CurrentSeq->GetMeterMap());
    ::SetScrollRange(m_hwndTimeScroll, SB_CTL, bar.first, bar.last, FALSE);
    ::SetScrollPos(m_hwndTimeScroll, SB_CTL, bar.position, TRUE);
}

void CNoteView::UpdateVertScrollBar()
{
    if (!m_hwndKeyScroll)
        return;
    const NoteKeyBar bar = NoteKeyBarFor(Geometry(), NotePaneHeight());
    ::SetScrollRange(m_hwndKeyScroll, SB_CTL, 0, bar.rangeEnd, FALSE);
    ::SetScrollPos(m_hwndKeyScroll, SB_CTL, bar.position, TRUE);
    ::EnableScrollBar(m_hwndKeyScroll, SB_CTL, bar.enabled ? ESB_ENABLE_BOTH : ESB_DISABLE_BOTH);
}

// NoteHScroll works on a copy of the geometry and reports whether the left edge moved; a scroll
// that changes nothing touches neither the panes nor the bar.
int CNoteView::OnHScroll(int code, int position)
{
    if (!CurrentSeq)
        return 0;
    NoteGeometry g = Geometry();
    const NoteScroll scroll = NoteHScroll(g, code, position, NotePaneWidth(), *CurrentSeq->GetMeterMap());
    if (!scroll.moved)
        return 0;
    m_tickLeft = g.tickLeft;
    // A line step is short, so the pixels already drawn are shifted and just the uncovered strip
    // is repainted. Pages and thumb positions repaint the panes in full. The ruler is redrawn
    // whole in both cases.
    if (code == SB_LINELEFT || code == SB_LINERIGHT)
    {
        for (HWND pane : {m_hwndNotes, m_hwndCtrl})
            if (pane)
                ::UpdateWindow(pane);
        for (HWND pane : {m_hwndNotes, m_hwndCtrl})
            if (pane)
            {
                ::ScrollWindowEx(pane, scroll.scrollPixels, 0, nullptr, nullptr, nullptr, nullptr, SW_INVALIDATE);
                ::UpdateWindow(pane);
            }
        invalidatePanes({m_hwndRuler});
    }
    else
    {
        invalidatePanes({m_hwndRuler, m_hwndNotes, m_hwndCtrl});
    }
    UpdateHorzScrollBar(m_tickLeft);
    return 1;
}

// The vertical counterpart of OnHScroll, moving the note pane and the keyboard together so that
// rows and keys stay aligned. The ruler and the controller pane do not depend on the top key and
// are left alone.
int CNoteView::ScrollKeys(int code, int position)
{
    NoteGeometry g = Geometry();
    const NoteScroll scroll = NoteKeyScroll(g, code, position, NotePaneHeight());
    if (!scroll.moved)
        return 0;
    m_nTopKey = g.topKey;
    if (code == SB_LINEUP || code == SB_LINEDOWN)
    {
        for (HWND pane : {m_hwndNotes, m_hwndKeys})
            if (pane)
                ::UpdateWindow(pane);
        for (HWND pane : {m_hwndNotes, m_hwndKeys})
            if (pane)
                ::ScrollWindowEx(pane, 0, scroll.scrollPixels, nullptr, nullptr, nullptr, nullptr, SW_INVALIDATE);
        // After a step up the top two line heights of the keyboard are redrawn completely, not
        // just what the shift uncovered: 32 pixels at a line height of 16.
        if (code == SB_LINEUP && m_hwndKeys)
        {
            RECT strip = {0, 0, 0, std::max(LineHeight, 8) * 2};
            RECT client;
            ::GetClientRect(m_hwndKeys, &client);
            strip.right = client.right;
            ::InvalidateRect(m_hwndKeys, &strip, TRUE);
        }
        for (HWND pane : {m_hwndNotes, m_hwndKeys})
            if (pane)
                ::UpdateWindow(pane);
    }
    else
    {
        invalidatePanes({m_hwndKeys, m_hwndNotes});
    }
    UpdateVertScrollBar();
    return 1;
}

// Looks at the notes of the whole track, not just those in view, with the length they are
// displayed with. It sets the top key alone; the zoom must already be final, and the caller
// updates the scroll bar and redraws.
void CNoteView::FitKeysToNotes()
{
    std::vector<NoteSpan> notes;
    if (m_pTrack)
        for (int s = 0; s < m_pTrack->GetStreams()->GetCount(); ++s)
        {
            CStream* stream = m_pTrack->GetStreams()->GetAt(s);
            for (int i = 0; i < stream->GetLength(); ++i)
            {
                const CEvent e = stream->GetAt(i);
                if (e.GetType() == CEvent::Note)
                    notes.push_back({e.GetKey(), e.GetTime(), DisplayLength(e.GetDur())});
            }
        }
    m_nTopKey = FitTopKeyToNotes(Geometry(), NotePaneHeight(), notes);
}

// An unknown number returns 0 and leaves the view on its old track. Drum mode has to be derived
// before the default duration that depends on it. Left edge, zoom and controller channel are kept,
// and redrawing is up to the caller.
int CNoteView::SetTrack(int number)
{
    CTrack* track = LookupTrack(CurrentSeq, number);
    if (!track)
        return 0;
    m_pTrack = track;
    m_nTrack = number;
    UpdateNoteNames(m_tickNow, true);
    m_nPPQ = CurrentSeq->GetPPQ();
    m_wDefDuration = static_cast<uint16_t>(m_bDrumMode ? m_nPPQ / 8 : m_nPPQ);
    SetViewTitle(m_hWnd, GetCommandMenuTitle(kNoteViewFrameViewCommand), m_nTrack);
    return 1;
}

// A kind outside 0 to 5 falls back to velocity; this also catches the -1 that a combo box without
// a selection returns. The top value is reset to the maximum of the new kind, so the value scroll
// bar needs an update afterwards.
void CNoteView::SetControllerKind(int kind)
{
    if (kind < 0 || kind > 5)
        kind = 0;
    m_nCtrlKind = kind;
    // Wheel, RPN and NRPN values are 14-bit; the others 7-bit.
    const bool wide = kind == 1 || kind == 4 || kind == 5;
    m_nCtrlScale = wide ? 128 : 1;
    m_nCtrlTopValue = wide ? 16383 : 127;
}

// Asks the buttons and not the tool objects, because those do not tell the pairs apart: Draw and
// Line use the same note tool, Draw and Scrub the same value tool.
int CNoteView::CurrentToolButton() const
{
    for (int id = NvToolSelect; id <= NvToolLine; ++id)
        if (::SendDlgItemMessageA(m_hWnd, id, BM_GETCHECK, 0, 0) == BST_CHECKED)
            return id;
    return -1;
}

// The new pair is complete before the old one is deleted, and an unknown id returns before
// anything has changed, so both tool pointers stay usable. The check marks are then set so that
// exactly one of the five buttons is on.
bool CNoteView::SelectToolPair(int id)
{
    const HINSTANCE module = NoteViewResources();
    const HCURSOR arrow = ::LoadCursor(nullptr, IDC_ARROW);
    const HCURSOR pencil = ::LoadCursorA(module, "PENCIL");
    CNoteTool* note = nullptr;
    CValueTool* value = nullptr;
    switch (id)
    {
    case NvToolSelect:
        note = new CNoteToolSelect(arrow, ::LoadCursorA(module, "DRAGMOVE"), ::LoadCursorA(module, "DRAGCOPY"));
        value = new CValueToolSelect(arrow, ::LoadCursorA(module, "DRAGMOVE"), ::LoadCursorA(module, "DRAGCOPY"));
        break;
    case NvToolDraw:
        note = new CNoteToolDraw(pencil);
        value = new CValueToolDraw(pencil);
        break;
    case NvToolErase:
        note = new CNoteToolErase(::LoadCursorA(module, "ERASER"));
        value = new CValueToolErase(::LoadCursorA(module, "ERASER"));
        break;
    case NvToolScrub:
        note = new CNoteToolScrub(::LoadCursorA(module, "SCRUB"));
        // Scrub has no value tool of its own and pairs with the drawing one; likewise Line changes
        // just the controller pane and keeps drawing notes.
        value = new CValueToolDraw(pencil);
        break;
    case NvToolLine:
        note = new CNoteToolDraw(pencil);
        value = new CValueToolLine(::LoadCursor(nullptr, IDC_CROSS));
        break;
    default: return false;
    }
    CTool::RefreshCursor();
    delete m_pNoteTool;
    delete m_pValueTool;
    m_pNoteTool = note;
    m_pValueTool = value;
    for (int button = NvToolSelect; button <= NvToolLine; ++button)
        ::SendDlgItemMessageA(m_hWnd, button, BM_SETCHECK, button == id ? BST_CHECKED : BST_UNCHECKED, 0);
    return true;
}

void CNoteView::OnCommand(int id, HWND, int notification)
{
    // Windows reports the second of two quick clicks as a double click. Counting it as a click
    // makes two fast presses of a zoom button zoom twice.
    const bool click = notification == BN_CLICKED || notification == BN_DOUBLECLICKED;
    if (id >= NvZoomOutKeys && id <= NvZoomInTime && click)
    {
        NoteGeometry g = Geometry();
        const bool shift = ::GetKeyState(VK_SHIFT) < 0;
        // The geometry is a copy, so nothing reaches the view unless the zoom really changed. The
        // top key is taken over too, because a new row height may have moved it.
        if (NoteZoom(g, id, shift, NotePaneHeight()))
        {
            m_nZoomKeys = g.zoomKeys;
            m_nTopKey = g.topKey;
            m_nZoomTime = g.zoomTime;
            // Key zoom leaves the time axis as it was, so the controller pane is redrawn for time
            // zoom alone.
            if (id <= NvZoomInKeys)
            {
                invalidatePanes({m_hwndNotes, m_hwndKeys, m_hwndRuler});
                UpdateVertScrollBar();
            }
            else
            {
                invalidatePanes({m_hwndNotes, m_hwndKeys, m_hwndRuler, m_hwndCtrl});
            }
        }
        ::SetFocus(m_hWnd);
        return;
    }
    if (id == NvPickTrack && click)
    {
        int number = m_nTrack;
        bool created = false;
        // The tests run in order and stop at the first that fails: a cancelled dialog or the same
        // number neither creates a track nor redraws, and the view changes only after the track is
        // known to exist.
        if (DoTrackNumberDialog(&number, m_hWnd) == IDOK && number != m_nTrack &&
            EnsureTrack(number, true, &created) && SetTrack(number))
            invalidatePanes({m_hwndNotes, m_hwndKeys, m_hwndRuler, m_hwndCtrl});
        ::SetFocus(m_hWnd);
        return;
    }
    if (id >= NvToolSelect && id <= NvToolLine && click)
    {
        SelectToolPair(id);
        ::SetFocus(m_hWnd);
        return;
    }
    if (id == NvSnapBox)
    {
        HWND box = ::GetDlgItem(m_hWnd, NvSnapBox);
        if (notification == kChkBitDoubleClicked || notification == kChkBitRightClicked)
        {
            // A double or right click sets the grid: snapping goes on for
            // the dialog and stays on when it is confirmed.
            m_snap.on = true;
            SetHelpContext(kNoteViewFrameViewCommand);
            if (DoSnapToDialog(m_snap, m_hWnd))
                ::SendMessageA(box, BM_SETCHECK, BST_CHECKED, 0);
            // When the dialog was cancelled the check mark was not touched here, so reading it
            // back undoes the temporary switch-on above.
            m_snap.on = ::SendMessageA(box, BM_GETCHECK, 0, 0) == BST_CHECKED;
        }
        else if (notification == BN_CLICKED)
        {
            m_snap.on = !m_snap.on;
            ::SendMessageA(box, BM_SETCHECK, m_snap.on ? BST_CHECKED : BST_UNCHECKED, 0);
        }
        ::SetFocus(m_hWnd);
        return;
    }
    if (id == NvKindCombo && notification == CBN_SELCHANGE)
    {
        // The old number has no meaning under the new kind, so it goes back to 0 before the number
        // box is filled. Programmatic selection in a combo box sends no CBN_SELCHANGE, so
        // refilling does not lead back here.
        SetControllerKind(static_cast<int>(::SendMessageA(m_hwndKindCombo, CB_GETCURSEL, 0, 0)));
        m_nCtrlNumber = 0;
        FillNumberCombo();
        UpdateValueScrollBar();
        invalidatePanes({m_hwndRuler, m_hwndCtrl, m_hwndScale});
    }
    else if (id == NvChannelCombo && notification == CBN_SELCHANGE)
    {
        // The list index is the channel counted from 0. The number box is filled again because the
        // names it offers may depend on the channel.
        m_nCtrlChannel = static_cast<int>(::SendMessageA(m_hwndChannelCombo, CB_GETCURSEL, 0, 0));
        invalidatePanes({m_hwndCtrl, m_hwndScale});
        FillNumberCombo();
    }
    else if (id == NvNumberCombo && notification == CBN_SELCHANGE)
    {
        OnNumberComboSelected();
    }
    // Once a list closes the focus returns to the view, so that arrow keys scroll again instead of
    // changing the combo box.
    if ((id == NvKindCombo || id == NvNumberCombo || id == NvChannelCombo) && notification == CBN_CLOSEUP)
        ::SetFocus(m_hWnd);
}

void CNoteView::OnKey(int key, int down)
{
    // Ctrl is passed on for press and release alike, since a tool may have to react to both during
    // a drag. Other keys act on the press alone.
    if (key == VK_CONTROL)
    {
        if (m_pNoteTool)
            m_pNoteTool->OnModifierKey(down);
        return;
    }
    if (!down)
        return;
    const HWND capture = ::GetCapture();
    switch (key)
    {
    case VK_ESCAPE:
    case VK_DELETE:
    {
        // The window holding the mouse decides what happens. A gesture in the notes or the ruler
        // is ended through its button-up path, with a code in place of the key flags. Without a
        // capture Delete removes the selection and Escape does nothing; with the capture elsewhere
        // both are swallowed.
        const UINT code = key == VK_ESCAPE ? kNoteGestureCancel : kNoteGestureDelete;
        if (capture && capture == m_hwndNotes)
            m_pNoteTool->OnMouseUp(m_hwndNotes, 0, 0, code);
        else if (capture && capture == m_hwndRuler)
            ::SendMessageA(m_hwndRuler, WM_LBUTTONUP, code, 0);
        else if (!capture && key == VK_DELETE)
            DeleteSelectionNow(GetSelection());
        return;
    }
    case VK_PRIOR:
    case VK_NEXT:
    case VK_END:
    case VK_HOME:
    case VK_UP:
    case VK_DOWN:
    {
        // Scrolling during a drag would shift the contents under a gesture begun at the old
        // position, so the key is refused with a beep.
        if (capture)
        {
            ::MessageBeep(0);
            return;
        }
        const int code = key == VK_PRIOR  ? SB_PAGEUP
                         : key == VK_NEXT ? SB_PAGEDOWN
                         : key == VK_END  ? SB_BOTTOM
                         : key == VK_HOME ? SB_TOP
                         : key == VK_UP   ? SB_LINEUP
                                          : SB_LINEDOWN;
        ScrollKeys(code, 0);
        return;
    }
    case VK_LEFT:
    case VK_RIGHT:
        if (capture)
        {
            ::MessageBeep(0);
            return;
        }
        OnHScroll(key == VK_LEFT ? SB_LINELEFT : SB_LINERIGHT, 0);
        return;
    default:
        if (!capture)
            DispatchMnemonic(m_hWnd, key);
        return;
    }
}

// Turns the program's change messages into the smallest redraw that suffices. For most track hints
// the data is a track number, with -1 for all tracks; some codes carry a time, two packed time
// bases or a stream pointer instead, and must not be tested with thisTrack.
void CNoteView::OnUpdateHint(unsigned code, LPARAM data)
{
    const bool thisTrack = data == -1 || data == m_nTrack;
    switch (code)
    {
    // These changes show nowhere in the panes. They are listed so that they do not reach the
    // default case, which redraws the whole view.
    case HINT_TEMPO:
    case HINT_TRACK_PROPS:
    case HINT_TRACK_VOLPAN:
    case HINT_TRACK_KEY: break;
    case HINT_INSTRUMENTS: RefreshNoteNames(m_tickNow, false); break;
    case HINT_TRACK_NAME:
        if (thisTrack)
            SetViewTitle(m_hWnd, GetCommandMenuTitle(kNoteViewFrameViewCommand), m_nTrack);
        break;
    case HINT_TRACK_PORT:
    case HINT_TRACK_BANK:
    case HINT_TRACK_PATCH:
        if (thisTrack)
            RefreshNoteNames(m_tickNow, true);
        break;
    case HINT_SELECTION: invalidatePanes({m_hwndRuler, m_hwndNotes, m_hwndCtrl}); break;
    case HINT_NOW: OnNowChanged(static_cast<long>(data)); break;
    case HINT_TRACK_EVENTS:
        if (thisTrack)
        {
            invalidatePanes({m_hwndNotes, m_hwndCtrl});
            RefreshNoteNames(m_tickNow, true);
        }
        break;
    case HINT_TIMEBASE:
    {
        // A hint naming 0 for either time base cannot rescale anything.
        const int oldPpq = LOWORD(data);
        const int newPpq = HIWORD(data);
        if (oldPpq == 0 || newPpq == 0)
            break;
        m_nPPQ = newPpq;
        // Positions keep their musical place: going from 480 to 960 ticks per quarter, tick 1920
        // becomes 3840. The new time base is stored first, because the names and panes refreshed
        // below are worked out with it.
        m_tickLeft = MulDiv32(m_tickLeft, newPpq, oldPpq);
        m_tickNow = MulDiv32(m_tickNow, newPpq, oldPpq);
        m_snap.RescaleGrid(oldPpq, newPpq);
        RefreshNoteNames(m_tickNow, true);
        invalidatePanes({m_hwndNotes, m_hwndCtrl, m_hwndRuler});
        break;
    }
    case HINT_STREAM_REMOVING:
    {
        auto* stream = reinterpret_cast<CStream*>(data);
        if (stream && m_pTrack && stream->GetParentTrack() == m_pTrack)
            invalidatePanes({m_hwndNotes, m_hwndCtrl});
        break;
    }
    // Destroying the window brings WM_DESTROY to NoteViewWndProc before the call returns, and that
    // deletes this object. No member may be used afterwards, here or in the song-closed case.
    case HINT_TRACK_REMOVED:
        if (thisTrack && MdiClientWindow)
            ::SendMessageA(MdiClientWindow, WM_MDIDESTROY, reinterpret_cast<WPARAM>(m_hWnd), 0);
        else if (thisTrack)
            ::DestroyWindow(m_hWnd);
        break;
    case HINT_TRACKS_INSERTED:
    case HINT_TRACKS_RENUMBERED:
        // The view holds on to its track by pointer, so after other tracks were inserted or moved
        // it is the stored number that has to be read again, for the title and for matching later
        // hints.
        if (m_pTrack)
            m_nTrack = m_pTrack->GetTrackNumber();
        SetViewTitle(m_hWnd, GetCommandMenuTitle(kNoteViewFrameViewCommand), m_nTrack);
        break;
    case HINT_SONG_CLOSED:
        // Stopped while the object still exists, before the destroy call below deletes it.
        m_keyAudition.Stop();
        if (MdiClientWindow)
            ::SendMessageA(MdiClientWindow, WM_MDIDESTROY, reinterpret_cast<WPARAM>(m_hWnd), 0);
        else
            ::DestroyWindow(m_hWnd);
        break;
    // A hint this view does not know might concern something it shows, so everything is redrawn.
    default: redrawView(); break;
    }
}

// Writes the record as one block and succeeds only when it was written completely. Its size is
// part of the format, as LoadState refuses a block of another length.
int CNoteView::SaveState(CFile* file)
{
    NoteViewRecord record = {};
    // GetWindowPlacement needs the length filled in beforehand.
    record.placement.length = sizeof record.placement;
    ::GetWindowPlacement(m_hWnd, &record.placement);
    record.track = m_nTrack;
    record.ctrlPaneHeight = m_nCtrlPaneHeight;
    record.topKey = m_nTopKey;
    record.zoomTime = m_nZoomTime;
    record.zoomKeys = m_nZoomKeys;
    record.ctrlScale = m_nCtrlScale;
    record.snapEnabled = m_snap.on ? 1 : 0;
    record.snapGrid = static_cast<int32_t>(m_snap.grid);
    // The grid is stored in ticks, which say nothing without their time base: 120 ticks are a
    // sixteenth at 480 per quarter but an eighth at 240.
    record.snapPpq = CurrentSeq ? CurrentSeq->GetPPQ() : m_nPPQ;
    record.ctrlKind = m_nCtrlKind;
    record.ctrlNumber = m_nCtrlNumber;
    record.ctrlChannel = m_nCtrlChannel;
    record.toolId = CurrentToolButton();
    return file->Write(&record, sizeof record) == static_cast<long>(sizeof record);
}

// A wrong length or a short read returns 0 before the view has been touched. The values are put
// through SanitizeNoteViewRecord before applyRecord uses them.
int CNoteView::LoadState(CFile* file, const GUID*, long length, int fromLayout)
{
    NoteViewRecord record = {};
    if (length != static_cast<long>(sizeof record) ||
        file->Read(&record, sizeof record) != static_cast<long>(sizeof record))
        return 0;
    SanitizeNoteViewRecord(record);
    applyRecord(record, fromLayout);
    return 1;
}

void CNoteView::applyRecord(const NoteViewRecord& record, int fromLayout)
{
    // A layout takes the current track and fits the keys to its notes, and the track and top key
    // of the record go unused. A number that SetTrack does not find leaves the view on the track
    // it already had.
    SetTrack(fromLayout ? GetCurrentTrackNumber() : record.track);
    // The zoom comes before the keys are fitted, because the row height decides how many of them
    // the pane can show.
    m_nZoomTime = record.zoomTime;
    m_nZoomKeys = record.zoomKeys;
    if (fromLayout)
        FitKeysToNotes();
    else
        m_nTopKey = record.topKey;
    const int songPpq = CurrentSeq ? CurrentSeq->GetPPQ() : m_nPPQ;
    // The grid is converted using the time base of the present song, which may not be the one it
    // was saved under.
    m_snap.grid = SnapGridFromRecord(record, songPpq);
    m_snap.ppq = songPpq;
    m_snap.on = record.snapEnabled != 0;
    ::SendDlgItemMessageA(m_hWnd, NvSnapBox, BM_SETCHECK, m_snap.on ? BST_CHECKED : BST_UNCHECKED, 0);
    // Kind and number must both be in place before the number box is filled and its text shown.
    SetControllerKind(record.ctrlKind);
    m_nCtrlNumber = record.ctrlNumber;
    if (m_hwndKindCombo)
        ::SendMessageA(m_hwndKindCombo, CB_SETCURSEL, m_nCtrlKind, 0);
    FillNumberCombo();
    if (m_hwndChannelCombo)
        ::SendMessageA(m_hwndChannelCombo, CB_SETCURSEL, m_nCtrlChannel, 0);
    RestorePlacement(&record.placement);
    m_nCtrlPaneHeight = record.ctrlPaneHeight;
    RECT client = {};
    ::GetClientRect(m_hWnd, &client);
    // Called directly, because restoring the placement sends no WM_SIZE when the size stays the
    // same, and one that was sent came before the new controller pane height was stored.
    OnSize(ActiveChildIsMaximised() ? SIZE_MAXIMIZED : SIZE_RESTORED, client.right, client.bottom);
    // Only a tool button may be pressed by a record: other ids would zoom.
    if (record.toolId >= NvToolSelect && record.toolId <= NvToolLine && ::GetDlgItem(m_hWnd, record.toolId))
        OnCommand(record.toolId, nullptr, BN_CLICKED);
}

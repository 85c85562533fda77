// The track view's frame "TV.1": construction and destruction of the view,
// the children's layout, zoom, the splitter "TV.3", the frame's commands
// and context menus, and the current track.
#include "src32/wnx/views/track/TrackInputRouting.h"
#include "src32/wnx/views/track/TrackView.h"

#include <shellapi.h>

#include <algorithm>
#include <new>
#include <string>

#include "seqeng/model/song/Seq.h"
#include "seqeng/model/tracks/Track.h"
#include "src32/wnx/edit/appselection/AppSelection.h"
#include "src32/wnx/edit/selection/TrkEvtSelection.h"
#include "src32/wnx/shell/hints/UpdateHints.h"
#include "src32/wnx/shell/layouts/WindowData.h"
#include "src32/wnx/shell/menuhelp/MenuHelpLine.h"
#include "src32/wnx/shell/menuhelp/MenuState.h"
#include "src32/wnx/shell/program/DisplayObjects.h"
#include "src32/wnx/shell/program/FrameHandles.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"
#include "src32/wnx/shell/settings/StartSettings.h"
#include "src32/wnx/shell/transport/Recording.h"
#include "src32/wnx/shell/transport/TransportCommands.h"
#include "src32/wnx/shell/ui/ShellHooks.h"
#include "src32/wnx/shell/ui/SnapToDialog.h"
#include "src32/wnx/shell/views/AppViews.h"
#include "src32/wnx/shell/views/WavePictureHooks.h"
#include "src32/wnx/views/track/TrackViewFactory.h"
#include "src32/wnx/views/track/TrackViewIds.h"
#include "util/window/BitmapButton.h"
#include "util/window/ToolTip.h"

const char kTrackViewClass[] = "TV.1";
const char kTrackListClass[] = "TV.2";
const char kTrackSplitterClass[] = "TV.3";
const char kTrackClipsClass[] = "TV.4";

// Set only after the constructor has returned, and cleared by the destructor. While the
// constructor creates the panes it is still null, so FromPaneHandle answers null to the messages
// they receive then.
CTrackView* TheTrackView = nullptr;

namespace {

const char* const kCursorNames[10] = {"TABLETOP", "MARKERDRAG", "MARKERCOPY", "MARKERMOVE", "SIZEBARH",
                                      "SPINCTRL_DRAG", "DRAGMOVE", "DRAGCOPY", "MOVECLIP", "NODROP"};

// What the hooks of the rest of the program answered before the view
// took them over.
int (*s_oldCurrentTrackNumber)() = nullptr;
void (*s_oldSetCurrentTrackNumber)(int) = nullptr;

void SetCurrentTrackFromLayout(int number)
{
    SetTrackViewCurrentTrack(number);
}

SIZE BitmapSize(HBITMAP bitmap)
{
    BITMAP info = {};
    if (bitmap)
        ::GetObjectA(bitmap, sizeof info, &info);
    return {info.bmWidth, info.bmHeight};
}

void ClearTrackViewPicturesOfTheView()
{
    if (TheTrackView)
    {
        TheTrackView->m_pictures.Clear();
        if (TheTrackView->m_hwndClips)
            ::InvalidateRect(TheTrackView->m_hwndClips, nullptr, TRUE);
    }
}

bool TrackViewFrameShiftHeld()
{
    return ::GetKeyState(VK_SHIFT) < 0;
}

} // namespace

// Never answers 0, because the layout and the splitter divide by it. The 6 serves as long as
// neither source has a width.
int TrackUnitX()
{
    const int unit = AveCharWidth > 0 ? AveCharWidth : ShellAveCharWidth();
    return unit > 0 ? unit : 6;
}

int TrackUnitY()
{
    const int unit = AveCharWidth > 0 ? LineHeight : ShellLineHeight();
    return unit < 8 ? 8 : unit;
}

// Runs inside the frame's WM_CREATE. The defaults come before LoadSettings, and CreateChildren
// after it, since the snap box takes its check from m_snap. No pane has a size yet; that comes
// with a later WM_SIZE, which finds the view through GWLP_USERDATA.
CTrackView::CTrackView(HWND frame) : m_hwnd(frame)
{
    ::SetWindowLongPtrA(frame, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    TrackViewWindow = frame;
    DefaultTrackColumns(m_aColumns);
    m_nScanBack = 128;

    m_hCheckBitmap = ::LoadBitmapA(nullptr, MAKEINTRESOURCEA(32760)); // OBM_CHECK
    m_sizeCheck = BitmapSize(m_hCheckBitmap);
    m_hMidiBitmap = ::LoadBitmapA(g_hInstance, "DSTMIDI1");
    m_sizeMidi = BitmapSize(m_hMidiBitmap);
    m_hAudioBitmap = ::LoadBitmapA(g_hInstance, "DSTAUD1");
    m_sizeAudio = BitmapSize(m_hAudioBitmap);

    MakeRowFont();

    m_nPPQ = CurrentSeq ? CurrentSeq->GetPPQ() : 120;
    m_tLeft = m_tNow = CurrentSeq ? CurrentSeq->GetNow() : 0;
    m_yRows = 2 * TrackUnitY();
    m_snap.grid = 4L * m_nPPQ;
    m_snap.ppq = m_nPPQ;
    m_snap.on = true;
    m_cxSplitBar = TrackUnitX();
    LoadSettings();

    CreateChildren();

    for (int i = 0; i < 10; ++i)
        m_cursors[i] = ::LoadCursorA(g_hInstance, kCursorNames[i]);
    m_pictures.Init(::GetSystemMetrics(SM_CXSCREEN));
    static const WORD pattern[8] = {0xCC, 0x33, 0xCC, 0x33, 0xCC, 0x33, 0xCC, 0x33};
    m_hPatternBitmap = ::CreateBitmap(8, 8, 1, 1, pattern);
    m_hPatternBrush = ::CreatePatternBrush(m_hPatternBitmap);

    // The previous current-track hooks are kept for the destructor to put back. The other two are
    // simply cleared there.
    s_oldCurrentTrackNumber = CurrentTrackNumber;
    CurrentTrackNumber = TrackViewCurrentTrack;
    s_oldSetCurrentTrackNumber = SetCurrentTrackNumber;
    SetCurrentTrackNumber = SetCurrentTrackFromLayout;
    SelectAllSongTracks = SelectAllTrackViewTracks;
    ClearTrackViewPictures = ClearTrackViewPicturesOfTheView;
}

// Settings are saved while the members still hold their values, and the hooks are taken down
// before the caches are freed, so the rest of the program cannot reach a half-destroyed view
// through them.
CTrackView::~CTrackView()
{
    SaveSettings();
    CurrentTrackNumber = s_oldCurrentTrackNumber;
    SetCurrentTrackNumber = s_oldSetCurrentTrackNumber;
    SelectAllSongTracks = nullptr;
    ClearTrackViewPictures = nullptr;
    m_pending.Free();
    m_pictures.Free();
    delete m_pToolTip;
    for (HBITMAP bitmap : {m_hCheckBitmap, m_hMidiBitmap, m_hAudioBitmap, m_hPatternBitmap, m_hColumnImage,
                           m_hColumnUnder})
        if (bitmap)
            ::DeleteObject(bitmap);
    if (m_hPatternBrush)
        ::DeleteObject(m_hPatternBrush);
    if (m_bOwnFont && m_hFont)
        ::DeleteObject(m_hFont);
    // Cursors loaded from resources are shared and never destroyed.
    ::SetWindowLongPtrA(m_hwnd, GWLP_USERDATA, 0);
    if (TrackViewWindow == m_hwnd)
        TrackViewWindow = nullptr;
    if (TheTrackView == this)
        TheTrackView = nullptr;
}

CAppViewFactory* CTrackView::GetFactory()
{
    return &GetTrackViewFactory();
}

CTrkEvtSelection* CTrackView::GetSelection()
{
    return GetAppSelection();
}

CTrackView* CTrackView::FromPaneHandle(HWND window)
{
    // Looks at the window and its direct parent only: a pane fails the test on the first pass, and
    // its parent, the frame, matches on the second. Anything nested deeper gives null.
    for (HWND w = window; w; w = ::GetParent(w))
    {
        if (w == TrackViewWindow && TheTrackView && TheTrackView->m_hwnd == w)
            return TheTrackView;
        if (w != window)
            break;
    }
    return nullptr;
}

// The children start with no size or position; LayoutPanes gives them both. The tooltip object has
// to exist before the buttons, which are added to it as they are made.
void CTrackView::CreateChildren()
{
    const HINSTANCE instance = g_hInstance;
    m_pToolTip = new CToolTip;
    m_pToolTip->Create(m_hwnd, instance, Settings.toolTips);
    auto make = [&](const char* cls, const char* text, DWORD style, int id) {
        return ::CreateWindowExA(0, cls, text, WS_CHILD | WS_VISIBLE | style, 0, 0, 0, 0, m_hwnd,
                                 reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance, nullptr);
    };
    m_hwndSizeGrip = make("SCROLLBAR", "", SBS_SIZEGRIP | SBS_SIZEBOXBOTTOMRIGHTALIGN, kChildSizeGrip);
    m_hwndTrackList = make(kTrackListClass, "", WS_HSCROLL, kChildTrackList);
    m_hwndSplitter = make(kTrackSplitterClass, "", WS_BORDER, kChildSplitter);
    m_hwndTimeScroll = make("SCROLLBAR", "", SBS_HORZ, kChildTimeScroll);
    m_hwndTrackScroll = make("SCROLLBAR", "", SBS_VERT, kChildTrackScroll);
    m_hwndClips = make(kTrackClipsClass, "", 0, kChildClips);
    if (m_hwndClips)
    {
        // The pane's own WM_CREATE comes before the view is reachable.
        m_pending.SetPane(m_hwndClips);
        ::DragAcceptFiles(m_hwndClips, TRUE);
    }
    const int tips[4] = {IDS_TV_TIP_ZOOM_IN_TIME, IDS_TV_TIP_ZOOM_OUT_TIME, IDS_TV_TIP_ZOOM_IN_VERT,
                         IDS_TV_TIP_ZOOM_OUT_VERT};
    // The ids run on from kChildZoomInTime, so i picks the matching id, tip and m_hwndZoom slot: 0
    // and 1 zoom time in and out, 2 and 3 rows in and out.
    for (int i = 0; i < 4; ++i)
    {
        m_hwndZoom[i] = make("BUTTON", "", BS_OWNERDRAW, kChildZoomInTime + i);
        m_pToolTip->Add(m_hwndZoom[i], tips[i]);
    }
    const std::string snapText = LoadProgramString(IDS_TV_SNAP_TEXT);
    m_hwndSnap = make("ChkBit", snapText.c_str(), WS_TABSTOP, kChildSnap);
    if (m_hwndSnap)
    {
        ::SendMessageA(m_hwndSnap, WM_SETFONT, reinterpret_cast<WPARAM>(UiFont ? UiFont : ShellUiFont()), 0);
        ::SendMessageA(m_hwndSnap, BM_SETCHECK, m_snap.on ? BST_CHECKED : BST_UNCHECKED, 0);
        m_pToolTip->Add(m_hwndSnap, IDS_TV_TIP_SNAP);
    }
}

// Places the children, stores the clips pane's size for the zoom and scroll code, and then sets
// the three scroll bars. A minimised frame is skipped, so the last real layout stays.
void CTrackView::LayoutPanes(int sizeType, int width, int height)
{
    if (sizeType == SIZE_MINIMIZED)
        return;
    const int U = TrackUnitX();
    const int cxB = TrackViewButtonWidth > 0 ? TrackViewButtonWidth : ::GetSystemMetrics(SM_CXVSCROLL);
    const int cyB = TrackViewButtonHeight > 0 ? TrackViewButtonHeight : ::GetSystemMetrics(SM_CYHSCROLL);
    // The list gets whole units and gives way when the frame is narrow, without changing
    // m_nSplitCols. For width 800, cxB 20, U 8 and a split bar of 8, a split of 40 units is under
    // the limit of 96: xClips is 328 and cwClips 452.
    const int listUnits = std::max(0, std::min(m_nSplitCols, (width - cxB - m_cxSplitBar) / U));
    const int xClips = listUnits * U + m_cxSplitBar;
    const int cwClips = std::max(0, width - xClips - cxB);

    // DeferWindowPos may return a new handle, so place stores it each time. After a failure it is
    // null: the remaining calls do nothing and EndDeferWindowPos is left out, as Windows requires.
    HDWP batch = ::BeginDeferWindowPos(12);
    auto place = [&](HWND window, int x, int y, int w, int h, UINT flags = SWP_NOZORDER | SWP_NOACTIVATE) {
        if (window && batch)
            batch = ::DeferWindowPos(batch, window, nullptr, x, y, std::max(0, w), std::max(0, h), flags);
    };
    place(m_hwndTrackList, 0, 0, listUnits * U, height);
    place(m_hwndSplitter, listUnits * U, 0, m_cxSplitBar, height);
    place(m_hwndClips, xClips, 0, cwClips, height - cyB);
    // Three button widths stay free at the right for the snap box and the two time zoom buttons.
    place(m_hwndTimeScroll, xClips, height - cyB, std::max(0, cwClips - 3 * cxB), cyB);
    place(m_hwndSnap, width - 4 * cxB, height - cyB, cxB, cyB);
    place(m_hwndZoom[1], width - 3 * cxB, height - cyB, cxB, cyB);
    place(m_hwndZoom[0], width - 2 * cxB, height - cyB, cxB, cyB);
    const UINT gripShow = sizeType == SIZE_MAXIMIZED ? SWP_HIDEWINDOW : SWP_SHOWWINDOW;
    place(m_hwndSizeGrip, width - cxB, height - cyB, cxB, cyB, SWP_NOZORDER | SWP_NOACTIVATE | gripShow);
    place(m_hwndTrackScroll, width - cxB, 0, cxB, height - 3 * cyB);
    place(m_hwndZoom[3], width - cxB, height - 3 * cyB, cxB, cyB);
    place(m_hwndZoom[2], width - cxB, height - 2 * cyB, cxB, cyB);
    if (batch)
        ::EndDeferWindowPos(batch);
    if (m_hwndSizeGrip)
        ::EnableWindow(m_hwndSizeGrip, sizeType != SIZE_MAXIMIZED);
    m_cxClips = cwClips;
    m_cyClips = std::max(0, height - cyB);

    // Column scrolling of the track list.
    const int tableWidth = TrackTableWidth(m_aColumns);
    SCROLLINFO info = {};
    info.cbSize = sizeof info;
    info.fMask = SIF_RANGE | SIF_POS;
    if (listUnits == tableWidth)
    {
        if (m_nFirstCol != 0)
        {
            m_nFirstCol = 0;
            ::InvalidateRect(m_hwndTrackList, nullptr, TRUE);
        }
        info.nMin = info.nMax = info.nPos = 0;
    }
    else
    {
        const int last = LastUsefulFirstColumn(m_aColumns, m_nSplitCols);
        if (m_nFirstCol > last)
        {
            m_nFirstCol = last;
            ::InvalidateRect(m_hwndTrackList, nullptr, TRUE);
        }
        info.nMin = 0;
        info.nMax = last;
        info.nPos = m_nFirstCol;
    }
    if (m_hwndTrackList)
        ::SetScrollInfo(m_hwndTrackList, SB_HORZ, &info, TRUE);
    UpdateTrackScrollBar();
    UpdateTimeScrollBar();
}

void CTrackView::Relayout()
{
    RECT client = {};
    ::GetClientRect(m_hwnd, &client);
    BOOL maximised = FALSE;
    if (MdiClientWindow)
        ::SendMessageA(MdiClientWindow, WM_MDIGETACTIVE, 0, reinterpret_cast<LPARAM>(&maximised));
    LayoutPanes(maximised ? SIZE_MAXIMIZED : SIZE_RESTORED, client.right, client.bottom);
}

int CTrackView::RowHeight() const
{
    return m_nZoomRows * TrackUnitY();
}

int CTrackView::RowTop(int track) const
{
    // With top track 10, m_yRows 32 and rows of 32 pixels, track 12 starts at 96. A track above
    // the top one gives a value below m_yRows, possibly negative; InvalidateTrackRow tests for
    // that case first.
    return (track - m_nTopTrack) * RowHeight() + m_yRows;
}

void CTrackView::UpdateTrackScrollBar()
{
    if (!m_hwndTrackScroll)
        return;
    RECT client = {};
    ::GetClientRect(m_hwnd, &client);
    SCROLLINFO info = {};
    info.cbSize = sizeof info;
    info.fMask = SIF_RANGE | SIF_POS;
    info.nMin = 0;
    // Rows are counted over the frame's full height: 400 pixels at 32 per row make 12, so the last
    // top track is 245. A frame taller than all rows gives 0.
    info.nMax = std::max<int>(0, 257 - client.bottom / std::max(1, RowHeight()));
    info.nPos = m_nTopTrack;
    ::SetScrollInfo(m_hwndTrackScroll, SB_CTL, &info, TRUE);
}

// Keeps the now time at the same pixel when it is in view; otherwise the left edge stays and only
// the scale changes. m_nZoomTime counts pixels per quarter note.
void CTrackView::SetTimeZoom(int zoom)
{
    const long visibleTicks = static_cast<long>(m_cxClips) * m_nPPQ / std::max(1, m_nZoomTime);
    if (m_tNow >= m_tLeft && m_tNow <= m_tLeft + visibleTicks)
    {
        // With m_tLeft 0, now 960, m_nPPQ 120 and a zoom from 10 to 20, pixel is 80 and left 480,
        // and (960 - 480) * 20 / 120 is 80 again. The products use long long because long has 32
        // bits on Windows.
        const long long pixel = static_cast<long long>(m_tNow - m_tLeft) * m_nZoomTime / std::max(1, m_nPPQ);
        const long long left = m_tNow - pixel * m_nPPQ / std::max(1, zoom);
        m_nZoomTime = zoom;
        // Zooming out near the start can ask for a negative left time, which is held at 0; the now
        // time then moves on screen.
        m_tLeft = static_cast<long>(std::max(0LL, left));
        UpdateTimeScrollBar();
    }
    else
        m_nZoomTime = zoom;
    if (m_hwndClips)
        ::InvalidateRect(m_hwndClips, nullptr, TRUE);
}

void CTrackView::SetRowZoom(int zoom)
{
    m_nZoomRows = zoom;
    ::InvalidateRect(m_hwndTrackList, nullptr, TRUE);
    ::InvalidateRect(m_hwndClips, nullptr, TRUE);
    UpdateTrackScrollBar();
}

// Handles the commands of the frame's controls and menus, then returns the focus to the track list
// so that keys go there and not to the clicked button.
void CTrackView::OnFrameCommand(int id, int code, HWND control)
{
    const bool shift = TrackViewFrameShiftHeld();
    switch (id)
    {
    case kChildZoomInTime:
    case kChildZoomOutTime:
    {
        const bool in = id == kChildZoomInTime;
        // Time zoom runs from 1 to 20. At the limit the click only beeps; otherwise it goes one
        // step, or with Shift straight to the limit. Row zoom below works the same way from 1 to
        // 32.
        if (m_nZoomTime == (in ? 20 : 1))
            ::MessageBeep(static_cast<UINT>(-1));
        else
            SetTimeZoom(shift ? (in ? 20 : 1) : m_nZoomTime + (in ? 1 : -1));
        break;
    }
    case kChildZoomInRows:
    case kChildZoomOutRows:
    {
        const bool in = id == kChildZoomInRows;
        if (m_nZoomRows == (in ? 32 : 1))
            ::MessageBeep(static_cast<UINT>(-1));
        else
            SetRowZoom(shift ? (in ? 32 : 1) : m_nZoomRows + (in ? 1 : -1));
        break;
    }
    case kChildSnap:
        if (code == 5 || code == 8)
        {
            // After the dialog the check box has the last word: an accepted dialog checks it, a
            // cancelled one leaves it, so reading it back undoes this assignment if snap was off
            // before.
            m_snap.on = true;
            if (DoSnapToDialog(m_snap, m_hwnd))
                ::SendMessageA(m_hwndSnap, BM_SETCHECK, BST_CHECKED, 0);
            m_snap.on = ::SendMessageA(m_hwndSnap, BM_GETCHECK, 0, 0) != 0;
        }
        else
        {
            m_snap.on = !m_snap.on;
            ::SendMessageA(m_hwndSnap, BM_SETCHECK, m_snap.on ? BST_CHECKED : BST_UNCHECKED, 0);
        }
        break;
    case CMD_TV_TRACK_PROPERTIES:
    {
        int created = 0;
        if (EnsureCurrentTrack(m_nCurTrack, &created))
            RunTrackParamsDialog(COL_SOURCE);
        break;
    }
    case CMD_TV_INSERT_TRACK: InsertTrack(); break;
    case CMD_TV_DELETE_TRACK: DeleteTrack(); break;
    case CMD_TV_VIEW_OPTIONS: DoOptionsDialog(); break;
    default:
        if (FrameWindow)
            ::SendMessageA(FrameWindow, WM_COMMAND, MAKEWPARAM(id, code), reinterpret_cast<LPARAM>(control));
        return;
    }
    if (m_hwndTrackList)
        ::SetFocus(m_hwndTrackList);
}

void CTrackView::ShowContextMenu(const char* menuName, POINT screen)
{
    HMENU menu = ::LoadMenuA(g_hInstance, menuName);
    if (!menu)
        return;
    // A menu resource loads as a menu bar, so its first submenu is the popup to show. A choice
    // arrives at m_hwnd as WM_COMMAND and so reaches OnFrameCommand; destroying the menu also
    // destroys the submenu.
    HMENU popup = ::GetSubMenu(menu, 0);
    if (popup)
    {
        EnableMenuCommands(popup);
        ::TrackPopupMenu(popup, TPM_LEFTALIGN | TPM_RIGHTBUTTON, screen.x, screen.y, 0, m_hwnd, nullptr);
    }
    ::DestroyMenu(menu);
}

// Moves the current track and repaints both rows. The record track follows even when the number
// has no track, while the MIDI echo track changes only for an existing one. The former number is
// returned.
int CTrackView::SetCurrentTrack(int track)
{
    const int old = m_nCurTrack;
    InvalidateTrackRow(m_hwndTrackList, old);
    m_nCurTrack = track;
    InvalidateTrackRow(m_hwndTrackList, track);
    if (CurrentSeq)
    {
        CTrack* current = nullptr;
        if (CurrentSeq->GetTracks()->Lookup(track, &current))
            SetMidiEchoTrack(current);
    }
    SetRecordTrack(track);
    return old;
}

// Does more than repaint: a number without a track is also deselected and has its audio input
// routing updated. That happens before the pane and visibility tests, so it takes effect for a
// null pane or a scrolled-out row too.
void CTrackView::InvalidateTrackRow(HWND pane, int track)
{
    if (CurrentSeq)
    {
        CTrack* existing = nullptr;
        if (!CurrentSeq->GetTracks()->Lookup(track, &existing))
        {
            if (CTrkEvtSelection* selection = FindAppSelection())
                selection->SelectTrack(track, 0);
            // Audio inputs record only into tracks that exist.
            if (track >= 0 && track <= 255)
                RouteInputToTrack(track, -1);
        }
    }
    if (!pane || track < m_nTopTrack)
        return;
    RECT client = {};
    ::GetClientRect(pane, &client);
    RECT row = {0, RowTop(track), client.right, RowTop(track) + RowHeight() + 1};
    if (row.top < client.bottom)
        ::InvalidateRect(pane, &row, TRUE);
}

// Shows the drag as an inverted bar while the button is down; the panes move only on release.
// m_xSplitDrag holds the proposed position in units, and -1 when no drag runs.
void CTrackView::OnSplitterMessage(HWND splitter, UINT message, WPARAM, LPARAM lParam)
{
    const int U = TrackUnitX();
    const int table = TrackTableWidth(m_aColumns);
    // DSTINVERT undoes itself, so each bar drawn has to be matched by a second call with the same
    // units before m_xSplitDrag changes.
    auto feedback = [&](int units) {
        RECT client = {};
        ::GetClientRect(m_hwnd, &client);
        HDC dc = ::GetDC(m_hwnd);
        ::PatBlt(dc, units * U, 0, m_cxSplitBar, client.bottom, DSTINVERT);
        ::ReleaseDC(m_hwnd, dc);
    };
    // The coordinates are relative to the splitter, which stays put during the drag, and the cast
    // to short keeps leftward moves negative. With U 8 and a split of 40 units, dx -20 gives 40 -
    // 2 = 38.
    auto target = [&](LPARAM l) {
        const int dx = static_cast<short>(LOWORD(l));
        return std::max(0, std::min(table, m_nSplitCols + dx / U));
    };
    switch (message)
    {
    case WM_LBUTTONDOWN:
        ::SetCapture(splitter);
        m_xSplitDrag = target(lParam);
        feedback(m_xSplitDrag);
        break;
    case WM_MOUSEMOVE:
        if (m_xSplitDrag >= 0 && ::GetCapture() == splitter)
        {
            feedback(m_xSplitDrag);
            m_xSplitDrag = target(lParam);
            feedback(m_xSplitDrag);
        }
        break;
    case WM_LBUTTONUP:
        if (m_xSplitDrag >= 0)
        {
            // The bar is erased before Relayout moves the panes, and the drag is marked ended
            // before ReleaseCapture lets other messages in.
            feedback(m_xSplitDrag);
            m_xSplitDrag = -1;
            m_nSplitCols = target(lParam);
            ::ReleaseCapture();
            Relayout();
            ::InvalidateRect(splitter, nullptr, TRUE);
        }
        break;
    case WM_CANCELMODE:
        if (m_xSplitDrag >= 0)
        {
            feedback(m_xSplitDrag);
            m_xSplitDrag = -1;
            ::ReleaseCapture();
        }
        break;
    case WM_LBUTTONDBLCLK:
        // Toggles between the full table and the split before it: with a table of 60 units, a
        // split of 40 becomes 60, and 40 is saved for the next double click.
        if (m_nSplitCols == table)
            m_nSplitCols = m_nSplitColsSaved;
        else
        {
            m_nSplitColsSaved = m_nSplitCols;
            m_nSplitCols = table;
        }
        Relayout();
        break;
    default: break;
    }
}

int TrackViewCurrentTrack()
{
    return TheTrackView ? TheTrackView->m_nCurTrack : 0;
}

int SetTrackViewCurrentTrack(int number)
{
    return TheTrackView ? TheTrackView->SetCurrentTrack(number) : 0;
}

LRESULT TrackSplitterMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    CTrackView* view = CTrackView::FromPaneHandle(window);
    if (message == WM_PAINT)
    {
        PAINTSTRUCT ps;
        HDC dc = ::BeginPaint(window, &ps);
        RECT client = {};
        ::GetClientRect(window, &client);
        RECT bar = client;
        bar.bottom = std::max(0L, client.bottom - ::GetSystemMetrics(SM_CYHSCROLL));
        ::DrawEdge(dc, &bar, EDGE_RAISED, BF_RECT | BF_MIDDLE);
        RECT corner = {client.left, bar.bottom, client.right, client.bottom};
        ::FillRect(dc, &corner, static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
        ::EndPaint(window, &ps);
        return 0;
    }
    if (view)
        view->OnSplitterMessage(window, message, wParam, lParam);
    return ::DefWindowProcA(window, message, wParam, lParam);
}

// The view is tied to the window's life: WM_CREATE makes it, WM_DESTROY deletes it, and view is
// null before and after, so the cases that use it test it or pass the null on.
LRESULT TrackViewFrameMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* view = reinterpret_cast<CTrackView*>(::GetWindowLongPtrA(window, GWLP_USERDATA));
    switch (message)
    {
    case WM_CREATE:
        // A result of -1 makes the window creation fail, so a second view cannot come about. The
        // failed window's view pointer is null, so its WM_DESTROY deletes nothing.
        if (TheTrackView)
            return -1;
        view = new (std::nothrow) CTrackView(window);
        if (!view)
            return -1;
        TheTrackView = view;
        break;
    case WM_DESTROY:
        if (view)
        {
            // The view data has to be saved while the view and its child windows still exist;
            // Windows destroys the children after this message.
            view->SaveViewData();
            delete view;
        }
        break;
    case WM_SIZE:
        if (view)
            view->LayoutPanes(static_cast<int>(wParam), LOWORD(lParam), HIWORD(lParam));
        break;
    case WM_SETFOCUS:
        if (view && view->m_hwndTrackList)
            ::SetFocus(view->m_hwndTrackList);
        break;
    // Closing only minimises the frame; returning 0 keeps the default handling from destroying it.
    case WM_CLOSE:
        ::ShowWindow(window, SW_MINIMIZE);
        return 0;
    case WM_SYSCOLORCHANGE:
    case WM_UPDATEHINT:
        if (view)
        {
            ::SendMessageA(view->m_hwndTrackList, message, wParam, lParam);
            ::SendMessageA(view->m_hwndClips, message, wParam, lParam);
        }
        return 0;
    case WM_DRAWITEM:
    {
        const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        if (item && item->CtlID >= kChildZoomInTime && item->CtlID <= kChildZoomOutRows)
        {
            const bool big = item->CtlID == kChildZoomInTime || item->CtlID == kChildZoomInRows;
            DrawBitmapButton(g_hInstance, big ? "BIGMAG" : "SMLMAG", item);
            return TRUE;
        }
        break;
    }
    case WM_COMMAND:
        if (view)
        {
            view->OnFrameCommand(LOWORD(wParam), HIWORD(wParam), reinterpret_cast<HWND>(lParam));
            return 0;
        }
        break;
    case WM_HSCROLL:
        if (view && reinterpret_cast<HWND>(lParam) == view->m_hwndTimeScroll)
            view->ScrollTime(LOWORD(wParam), static_cast<short>(HIWORD(wParam)));
        return 0;
    case WM_VSCROLL:
        if (view && reinterpret_cast<HWND>(lParam) == view->m_hwndTrackScroll)
            view->ScrollTracks(LOWORD(wParam), static_cast<short>(HIWORD(wParam)));
        return 0;
    case WM_MENUSELECT:
    {
        const UINT flags = HIWORD(wParam);
        // Flags of 0xFFFF with no menu handle mean that the menu was closed. Separators, popups
        // and system menu entries carry no command of the program and pass 0.
        if (flags == 0xFFFF && !lParam)
            ShowCommandStatusText(-1);
        else if (flags & (MF_SYSMENU | MF_SEPARATOR | MF_BITMAP | MF_POPUP))
            ShowCommandStatusText(0);
        else
            ShowCommandStatusText(LOWORD(wParam));
        return 0;
    }
    case WM_GETAPPVIEW:
        // Cast to the base class first, because the receiver gets the pointer as a bare number and
        // a cast from there would not adjust it.
        return reinterpret_cast<LRESULT>(static_cast<CAppView*>(view));
    default:
        break;
    }
    return DefViewWindowProc(window, message, wParam, lParam);
}

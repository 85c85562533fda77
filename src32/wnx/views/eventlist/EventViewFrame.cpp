// The event list view's frame: creating the view on the tracks that the
// active view names, its children and their layout, Pick Tracks, the stored
// state record and the update hints.
#include "src32/wnx/views/eventlist/EventView.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "seqeng/model/song/Seq.h"
#include "seqeng/model/streams/Stream.h"
#include "seqeng/model/tracks/Track.h"
#include "src32/wnx/edit/appselection/AppSelection.h"
#include "src32/wnx/shell/clipboard/TrackHelpers.h"
#include "src32/wnx/shell/errors/GuardedWindowProc.h"
#include "src32/wnx/shell/hints/UpdateHints.h"
#include "src32/wnx/shell/menuhelp/HelpTopics.h"
#include "src32/wnx/shell/menuhelp/MenuText.h"
#include "src32/wnx/shell/program/FrameHandles.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"
#include "src32/wnx/shell/settings/StartSettings.h"
#include "src32/wnx/shell/ui/ControlClasses.h"
#include "src32/wnx/shell/ui/ShellHooks.h"
#include "src32/wnx/shell/ui/TrackDialogs.h"
#include "src32/wnx/shell/views/AppViews.h"
#include "src32/wnx/shell/wndbase/ViewHelpers.h"
#include "src32/wnx/views/eventlist/EventFieldText.h"
#include "src32/wnx/views/eventlist/EventListColumns.h"
#include "src32/wnx/views/eventlist/EventListIds.h"
#include "src32/wnx/views/eventlist/EventViewFactory.h"
#include "util/files/File.h"
#include "util/window/BitmapButton.h"

// Runs the window that holds an event list: FrameMessage creates a CEventView on WM_CREATE and
// deletes it on WM_DESTROY, so the view lives exactly as long as its window handle. Scroll, hint
// and color messages that reach the frame are passed on to the pane, and PaneMessage finds the
// same view through the pane's parent. The track dictionary m_tracks feeds the merged list
// m_events, so code that changes the dictionary must rebuild the list before rows are read again.
// The factory's Init has to run before the first layout, because it sets the bar sizes.
const char kEventViewClass[] = "EV.1";
const char kEventPaneClass[] = "EV.2";

// Fallback sizes until Init replaces them with the system metrics, or with the size of the
// button's bitmap when that is larger.
int EventViewBarWidth = 16;
int EventViewBarHeight = 16;

namespace {

static_assert(sizeof(WINDOWPLACEMENT) == 44, "the stored record starts with a 44-byte window placement");
// The 44 bytes of the placement plus a 4-byte track count; the track numbers follow at 4 bytes
// each. LoadState rejects a record whose length does not agree with this.
const long kRecordHead = 48;

HINSTANCE resourceModule()
{
    return g_hInstance ? g_hInstance : ::GetModuleHandleA(nullptr);
}

// The name of the Pick Tracks bitmap: its caption without the mnemonic.
std::string PickBitmapName()
{
    char name[64] = "";
    // The bitmap resource is looked up by the button's caption, so a change to that string also
    // changes which bitmap Init measures and WM_DRAWITEM draws.
    StripMnemonicPairs(EventListString(IDS_EV_PICK_BUTTON), name, sizeof name);
    return name;
}

// The tracks the active view works on, else the track view's.
int CollectViewTracks(int kind, CSet<CTrack*>* tracks)
{
    CAppView* active = GetActiveAppView();
    if (active && active->CollectTracks(kind, tracks))
        return 1;
    CAppView* trackView = GetTrackAppView();
    // The track view is skipped when it is also the active view, as it has already been asked and
    // gave no tracks.
    return trackView && trackView != active && trackView->CollectTracks(kind, tracks) ? 1 : 0;
}

// Null when no song is open or when the lookup leaves the pointer unset; callers test the result
// before adding it to a view.
CTrack* SongTrack(int number)
{
    CTrack* track = nullptr;
    if (CurrentSeq)
        CurrentSeq->GetTracks()->Lookup(number, &track);
    return track;
}

long Now()
{
    return CurrentSeq ? CurrentSeq->GetNow() : 0;
}

LRESULT FrameMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    CEventView* view = CEventView::FromPaneHandle(window);
    switch (message)
    {
    case WM_CREATE:
    {
        CSet<CTrack*> tracks;
        // With no tracks to show, -1 makes the window creation fail before a view exists, so there
        // is nothing to delete on that path.
        if (!CollectViewTracks(1, &tracks))
            return -1;
        // The view is not held in a variable that outlives this call: its constructor attaches it
        // to the window, and later messages find it again through FromPaneHandle.
        view = new CEventView(window, tracks);
        view->SetTitle();
        view->CreateChildren();
        break;
    }
    case WM_DESTROY:
        delete view;
        break;
    case WM_SIZE:
        if (view)
            view->Layout(static_cast<int>(wParam), LOWORD(lParam), HIWORD(lParam));
        break;
    case WM_SETFOCUS:
        // The frame never keeps the keyboard; handing the focus to the pane is what makes the
        // list's keys work after the window is activated or the button is used.
        if (view && view->m_hwndPane)
            ::SetFocus(view->m_hwndPane);
        break;
    case WM_SYSCOLORCHANGE:
    case WM_UPDATEHINT:
        if (view && view->m_hwndPane)
            ::SendMessageA(view->m_hwndPane, message, wParam, lParam);
        return 0;
    case WM_DRAWITEM:
        if (wParam == kEventChildPick)
        {
            DrawBitmapButton(resourceModule(), PickBitmapName().c_str(),
                             reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
            return TRUE;
        }
        break;
    case WM_COMMAND:
        if (view)
        {
            const int code = HIWORD(wParam);
            if (LOWORD(wParam) == kEventChildPick && (code == BN_CLICKED || code == BN_DOUBLECLICKED))
                view->PickTracks();
            // Setting the focus to the frame leads through WM_SETFOCUS to the pane, so the
            // keyboard returns to the list after the button was used.
            if (code == 0 || code == 5 || code == 8)
                ::SetFocus(window);
        }
        return 0;
    case WM_HSCROLL:
    case WM_VSCROLL:
        // Scroll bar controls notify their parent, not the pane they stand beside. The message
        // goes on with a zero lParam, so the pane sees it as if from a scroll bar of its own.
        if (view && lParam &&
            (reinterpret_cast<HWND>(lParam) == view->m_hwndHScroll ||
             reinterpret_cast<HWND>(lParam) == view->m_hwndVScroll))
            return ::SendMessageA(view->m_hwndPane, message, wParam, 0);
        break;
    // The cast to CAppView must come before the conversion to an integer: CEventView has two
    // bases, and the address of its CAppView part need not be that of the whole object. A null
    // view stays null.
    case WM_GETAPPVIEW: return reinterpret_cast<LRESULT>(static_cast<CAppView*>(view));
    default: break;
    }
    return DefViewWindowProc(window, message, wParam, lParam);
}

LRESULT PaneMessage(HWND pane, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The pane has no window object of its own, so this lookup succeeds through the parent. It
    // already works while the pane is being created, at a time when m_hwndPane is still null.
    if (CEventView* view = CEventView::FromPaneHandle(pane))
        return view->OnPaneMessage(pane, message, wParam, lParam);
    return ::DefWindowProcA(pane, message, wParam, lParam);
}

int RegisterOneClass(const char* name, WNDPROC procedure, UINT style, HICON icon, HBRUSH background)
{
    return RegisterViewClass(name, procedure, style, ::LoadCursor(nullptr, IDC_ARROW), background, icon);
}

} // namespace

// The returned pointer stays valid for the rest of the run: entries are never erased or changed,
// and a map does not move its elements when others are added.
const char* EventListString(unsigned id)
{
    // The string table's texts, kept for the program's run.
    static std::map<unsigned, std::string> cache;
    auto found = cache.find(id);
    if (found == cache.end())
        found = cache.emplace(id, LoadProgramString(id)).first;
    return found->second.c_str();
}

void EventListBeep()
{
    ::MessageBeep(static_cast<UINT>(-1));
}

// The factory.

void CEventViewFactory::GetClassGuid(GUID* guid)
{
    *guid = {0x14646781, 0xF781, 0x11CF, {0xB2, 0xA5, 0x00, 0xAA, 0x00, 0x61, 0xEA, 0x5D}};
}

// No track set is passed along; the new frame collects its tracks itself while it handles
// WM_CREATE.
CAppView* CEventViewFactory::CreateOrActivate()
{
    return CreateViewWindow(kEventViewClass, "", 0, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, 0);
}

int CEventViewFactory::RegisterClasses()
{
    // The pane's class asks for double-click messages, which Windows sends only to classes with
    // CS_DBLCLKS. It also has no background brush, so the default erase leaves its area untouched
    // and the pane has to paint all of it.
    return RegisterOneClass(kEventViewClass, GuardedWindowProc<FrameMessage>, 0,
                            ::LoadIconA(resourceModule(), "EvtView"),
                            reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1)) &&
           RegisterOneClass(kEventPaneClass, GuardedWindowProc<PaneMessage>, CS_DBLCLKS, nullptr, nullptr);
}

int CEventViewFactory::Init()
{
    InitEventListColumns();
    SetEventTextSource(&EventListString);
    EventViewBarWidth = ::GetSystemMetrics(SM_CXVSCROLL);
    EventViewBarHeight = ::GetSystemMetrics(SM_CYHSCROLL);
    if (HBITMAP bitmap = ::LoadBitmapA(resourceModule(), PickBitmapName().c_str()))
    {
        BITMAP info = {};
        ::GetObjectA(bitmap, sizeof info, &info);
        // The bars are widened to hold the button, which shares their column, with 3 pixels to
        // spare. For example, a system width of 17 and a bitmap 20 wide give 23. Without the
        // bitmap the plain system sizes remain.
        EventViewBarWidth = std::max<int>(EventViewBarWidth, info.bmWidth) + 3;
        EventViewBarHeight = std::max<int>(EventViewBarHeight, info.bmHeight) + 3;
        ::DeleteObject(bitmap);
    }
    return 1;
}

CEventViewFactory& GetEventViewFactory()
{
    static CEventViewFactory factory;
    return factory;
}

// The view.

CEventView::CEventView(HWND frame, const CSet<CTrack*>& tracks) : m_tracks(), m_events(m_tracks)
{
    Attach(frame);
    for (int i = 0; i < tracks.GetCount(); ++i)
        if (CTrack* track = tracks.GetAt(i))
            m_tracks.Add(track->GetTrackNumber(), track);
    // m_events was constructed on m_tracks while that was still empty, so it needs a rebuild once
    // the tracks are in. The cursor then starts on the first event at or after the current time,
    // which is also the top row.
    m_events.Rebuild(Now());
    m_nTopRow = m_nCurRow = m_events.IndexForTimeGE(Now());
}

CEventView::~CEventView()
{
    SaveViewData();
    Detach();
    m_toolTip.Destroy();
}

CAppViewFactory* CEventView::GetFactory()
{
    return &GetEventViewFactory();
}

CTrkEvtSelection* CEventView::GetSelection()
{
    return GetAppSelection();
}

// Tries the window itself, then its parent, so both the frame and the pane lead to the view. A
// dynamic_cast of null is null, so a window without an object simply falls through to the next
// step.
CEventView* CEventView::FromPaneHandle(HWND window)
{
    CEventView* view = dynamic_cast<CEventView*>(CBaseWindow::FromHandle(window));
    if (!view && window)
        view = dynamic_cast<CEventView*>(CBaseWindow::FromHandle(::GetParent(window)));
    return view;
}

// A nonzero kind asks for every track of the view, zero for the one the cursor is on. On the end
// row, which has no event, the first track stands in for it.
int CEventView::CollectTracks(int kind, CSet<CTrack*>* tracks)
{
    if (kind)
    {
        for (int i = 0; i < m_tracks.GetCount(); ++i)
            tracks->Include(m_tracks.GetAt(i));
        return 1;
    }
    CTrack* track = m_nCurRow < m_events.GetLength() ? RowTrack(m_nCurRow) : FirstTrack();
    // A view whose tracks were all removed names none.
    if (!track)
        return 0;
    tracks->Include(track);
    return 1;
}

CTrack* CEventView::FirstTrack()
{
    return m_tracks.GetCount() ? m_tracks.GetAt(0) : nullptr;
}

CTrack* CEventView::TrackOfStream(const CStream* stream)
{
    return stream ? stream->GetParentTrack() : nullptr;
}

CTrack* CEventView::RowTrack(int row)
{
    if (row < 0 || row >= m_events.GetLength())
        return nullptr;
    CStream* stream = nullptr;
    int index = 0;
    m_events.GetAt(row, &stream, &index);
    return TrackOfStream(stream);
}

void CEventView::SetTitle()
{
    const char* name = GetCommandMenuTitle(kEventViewType);
    // Only a view on a single track names it in the title; -1 stands for none or several.
    const int track = m_tracks.GetCount() == 1 ? m_tracks.GetAt(0)->GetTrackNumber() : -1;
    SetViewTitle(m_hWnd, name && *name ? name : "Event List", track);
}

void CEventView::CreateChildren()
{
    const HINSTANCE module = resourceModule();
    m_toolTip.Create(m_hWnd, module, Settings.toolTips);
    // Children are created with zero size; Layout gives them their places when the frame receives
    // WM_SIZE.
    auto child = [&](const char* cls, const char* text, DWORD style, int id) {
        return ::CreateWindowExA(0, cls, text, WS_CHILD | WS_VISIBLE | style, 0, 0, 0, 0, m_hWnd,
                                 reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), module, nullptr);
    };
    m_hwndSizeBox = child("SCROLLBAR", "", SBS_SIZEBOX | SBS_SIZEBOXBOTTOMRIGHTALIGN, kEventChildSizeBox);
    m_hwndVScroll = child("SCROLLBAR", "", SBS_VERT, kEventChildVScroll);
    m_hwndHScroll = child("SCROLLBAR", "", SBS_HORZ, kEventChildHScroll);
    m_hwndPick = child("BUTTON", EventListString(IDS_EV_PICK_BUTTON), BS_OWNERDRAW, kEventChildPick);
    if (m_hwndPick)
        m_toolTip.Add(m_hwndPick, EventListString(IDS_EV_PICK_TIP));
    // The pane comes last because Layout takes a non-null m_hwndPane as the sign that the children
    // have been created.
    m_hwndPane = child(kEventPaneClass, "", WS_CLIPSIBLINGS, kEventChildPane);
}

// The right column holds the vertical bar, the button and the size box from top to bottom. With a
// height of 300 and bars 16 high, the bar takes 268 pixels, the button starts at 268 and the size
// box at 284.
void CEventView::Layout(int sizeType, int width, int height)
{
    if (sizeType == SIZE_MINIMIZED || !m_hwndPane)
        return;
    const int cw = std::max(1, ShellAveCharWidth());
    const int bx = EventViewBarWidth, by = EventViewBarHeight;
    const int right8 = EventListRightEdge();
    // Compared in whole characters. With a right edge of 80, bars 16 wide and 8-pixel characters,
    // 82 must be less than width / 8, so the columns fit from 664 pixels on. The pane then also
    // takes the strip of the horizontal bar.
    const bool fits = right8 + bx / cw < width / cw;
    ::MoveWindow(m_hwndPane, 0, 0, width - bx, fits ? height : height - by, TRUE);
    ::MoveWindow(m_hwndVScroll, width - bx, 0, bx, height - 2 * by, TRUE);
    ::MoveWindow(m_hwndPick, width - bx, height - 2 * by, bx, by, TRUE);
    ::MoveWindow(m_hwndHScroll, 0, height - by, width - bx, by, TRUE);
    ::MoveWindow(m_hwndSizeBox, width - bx, height - by, bx, by, TRUE);
    ::ShowWindow(m_hwndSizeBox, sizeType == SIZE_MAXIMIZED ? SW_HIDE : SW_SHOW);
    if (fits)
    {
        // A pane that was scrolled sideways must return to the first column, since the bar that
        // could bring it back is about to be hidden.
        if (m_nFirstCol != 0)
        {
            m_nFirstCol = 0;
            ::InvalidateRect(m_hwndPane, nullptr, TRUE);
        }
        ::SetScrollRange(m_hwndHScroll, SB_CTL, 0, 0, FALSE);
        ::SetScrollPos(m_hwndHScroll, SB_CTL, 0, FALSE);
        ::ShowWindow(m_hwndHScroll, SW_HIDE);
    }
    else
    {
        ::ShowWindow(m_hwndHScroll, SW_SHOW);
        ::SetScrollRange(m_hwndHScroll, SB_CTL, 0, kEventColumnValue3, FALSE);
        ::SetScrollPos(m_hwndHScroll, SB_CTL, m_nFirstCol, TRUE);
    }
    UpdateVScrollBar();
}

void CEventView::AddTrack(int number, CTrack* track)
{
    m_tracks.Add(number, track);
}

void CEventView::PickTracks()
{
    CSet<int> numbers;
    for (int i = 0; i < m_tracks.GetCount(); ++i)
    {
        int number = 0;
        // Takes the number the track is filed under in the dictionary, which is the one the song's
        // lookups use.
        m_tracks.GetAt(i, &number, nullptr);
        numbers.Include(number);
    }
    const unsigned long previousHelp = SetHelpContext(kEventViewType);
    const INT_PTR ok = DoTrackSetDialog(&numbers, m_hWnd);
    // The help context is restored before the result is looked at, so a cancelled dialog leaves it
    // as it was too. Up to this point the view's own tracks are unchanged.
    SetHelpContext(previousHelp);
    if (!ok)
        return;
    m_tracks.RemoveAll();
    bool created = false;
    for (int i = 0; i < numbers.GetCount(); ++i)
    {
        const int number = numbers.GetAt(i);
        // Each chosen number is looked up in the song only after EnsureTrack succeeded; a number
        // that fails either step is left out of the view.
        if (EnsureTrack(number, true, &created))
            if (CTrack* track = SongTrack(number))
                m_tracks.Add(number, track);
    }
    m_events.Rebuild(Now());
    ::InvalidateRect(m_hwndPane, nullptr, TRUE);
    SetTitle();
    // The cursor keeps its row number, which becomes the top row.
    ScrollRows(SB_THUMBPOSITION, m_nCurRow, true);
}

// Writes the record that LoadState reads: placement, count, then the track numbers, each as a
// 32-bit value whatever the size of int. A failed write answers 0 and leaves what was already
// written in the file.
int CEventView::SaveState(CFile* file)
{
    WINDOWPLACEMENT placement = {};
    // GetWindowPlacement requires the length field to be filled in before the call.
    placement.length = sizeof placement;
    ::GetWindowPlacement(m_hWnd, &placement);
    if (file->Write(&placement, sizeof placement) != static_cast<long>(sizeof placement))
        return 0;
    const int32_t count = m_tracks.GetCount();
    if (file->Write(&count, sizeof count) != static_cast<long>(sizeof count))
        return 0;
    for (int i = 0; i < count; ++i)
    {
        int number = 0;
        m_tracks.GetAt(i, &number, nullptr);
        const int32_t stored = number;
        if (file->Write(&stored, sizeof stored) != static_cast<long>(sizeof stored))
            return 0;
    }
    return 1;
}

int CEventView::LoadState(CFile* file, const GUID*, long length, int fromLayout)
{
    unsigned char head[kRecordHead];
    if (file->Read(head, kRecordHead) != kRecordHead)
        return 0;
    WINDOWPLACEMENT placement = {};
    std::memcpy(&placement, head, sizeof placement);
    int32_t count = 0;
    std::memcpy(&count, head + sizeof placement, sizeof count);
    // The count is checked against the record's length before it drives the loop: 3 tracks need
    // exactly 48 + 12 = 60 bytes. The sum is done in 64 bits so that a huge count cannot wrap
    // round to a matching length.
    if (count < 0 || static_cast<long long>(length) != kRecordHead + 4LL * count)
        return 0;
    int result = 1;
    if (count > 0)
    {
        // For a layout the view keeps the tracks it was created on. The stored numbers are still
        // read, which leaves the file position at the end of the record.
        if (!fromLayout)
            m_tracks.RemoveAll();
        for (int i = 0; i < count; ++i)
        {
            int32_t number = 0;
            if (file->Read(&number, sizeof number) != static_cast<long>(sizeof number))
            {
                // A short read does not return at once: the window is still placed and the list
                // rebuilt on the tracks found so far, and only then is the failure answered.
                result = 0;
                break;
            }
            if (!fromLayout)
                if (CTrack* track = SongTrack(number))
                    m_tracks.Add(number, track);
        }
    }
    RestorePlacement(&placement);
    m_events.Rebuild(Now());
    m_nTopRow = m_nCurRow = m_events.IndexForTimeGE(Now());
    m_nCurCol = 1;
    m_nFirstCol = 0;
    if (m_hwndPane)
        ::InvalidateRect(m_hwndPane, nullptr, TRUE);
    SetTitle();
    if (!result)
        return 0;
    const int row = m_nCurRow;
    ScrollRows(SB_THUMBPOSITION, row, false);
    return 1;
}

// Leaves the cursor and top row alone, unlike Rebuild, which limits both to the new length. It
// suits edits after which the cursor row is still valid.
void CEventView::RebuildAt(long time)
{
    m_events.Rebuild(time);
}

void CEventView::Rebuild()
{
    m_events.Rebuild(0);
    const int length = m_events.GetLength();
    // A row equal to the length is allowed, as that is the end row below the last event. If the
    // list shrinks from 12 events to 9, a cursor on row 11 moves to row 9.
    m_nTopRow = std::min(m_nTopRow, length);
    m_nCurRow = std::min(m_nCurRow, length);
    if (m_hwndPane)
        ::InvalidateRect(m_hwndPane, nullptr, TRUE);
}

void CEventView::FollowRenumbering()
{
    // The view holds its tracks by the numbers they had when they were
    // added; a renumbered track keeps its place in the list under its new
    // number, so that the later hints, the track column and the stored
    // record all name it as the song does.
    std::vector<CTrack*> tracks;
    // The tracks are gathered first because old and new numbers can overlap: when tracks 3 and 4
    // become 4 and 5, refiling them one by one would meet the old entry for 4.
    for (int i = 0; i < m_tracks.GetCount(); ++i)
        if (CTrack* track = m_tracks.GetAt(i))
            tracks.push_back(track);
    m_tracks.RemoveAll();
    for (CTrack* track : tracks)
        if (SongTrack(track->GetTrackNumber()) == track)
            m_tracks.Add(track->GetTrackNumber(), track);
    Rebuild();
    SetTitle();
}

// Destroying the window sends WM_DESTROY, which deletes this view before the call returns, so no
// member may be touched after Close.
void CEventView::Close()
{
    if (MdiClientWindow)
        ::SendMessageA(MdiClientWindow, WM_MDIDESTROY, reinterpret_cast<WPARAM>(m_hWnd), 0);
    else
        ::DestroyWindow(m_hWnd);
}

void CEventView::OnHint(unsigned code, LPARAM value)
{
    // A track number of -1 in a hint addresses every track, so it concerns any view.
    auto ours = [this](LPARAM number) {
        return number == -1 || m_tracks.Lookup(static_cast<int>(number), nullptr);
    };
    auto ownsTrack = [this](const CTrack* track) {
        for (int i = 0; i < m_tracks.GetCount(); ++i)
            if (m_tracks.GetAt(i) == track)
                return true;
        return false;
    };
    switch (code)
    {
    case HINT_TEMPO:
    {
        RECT area = {};
        ::GetClientRect(m_hwndPane, &area);
        const int c = ShellAveCharWidth();
        const int offset = Offset();
        // Only the SMPTE column depends on the tempo, so only that strip is repainted, from below
        // the heading line down. With a left edge of 20, an offset of 5 and 8-pixel characters it
        // starts at pixel 120.
        area.left = (EventListColumns[kEventColumnSmpte].left - offset) * c;
        area.right = area.left + (EventListColumns[kEventColumnSmpte].width + 1) * c;
        area.top = ShellLineHeight();
        ::InvalidateRect(m_hwndPane, &area, TRUE);
        break;
    }
    case HINT_METER:
    case HINT_KEY: ::InvalidateRect(m_hwndPane, nullptr, TRUE); break;
    case HINT_INSTRUMENTS:
    case HINT_TRACK_PORT:
    case HINT_TRACK_BANK:
    case HINT_TRACK_PATCH:
    case HINT_TRACK_KEY:
        if (ours(value))
            ::InvalidateRect(m_hwndPane, nullptr, TRUE);
        break;
    case HINT_TRACK_NAME:
        if (ours(value))
            SetTitle();
        break;
    case HINT_TRACK_PROPS:
    case HINT_TRACK_VOLPAN: break;
    case HINT_TRACKS_INSERTED:
    case HINT_TRACKS_RENUMBERED: FollowRenumbering(); break;
    case HINT_NOW: FollowNow(static_cast<long>(value)); break;
    case HINT_TRACK_EVENTS:
        if (ours(value))
            Rebuild();
        break;
    case HINT_STREAM_REMOVING:
    {
        const auto* stream = reinterpret_cast<const CStream*>(value);
        CTrack* track = TrackOfStream(stream);
        if (!track || !ownsTrack(track))
            break;
        // The stream is still counted at this point, so more than one means the track keeps
        // others. The rebuild is posted rather than run here, so it is handled after the current
        // message, not in the middle of the removal. A track losing its last stream closes the
        // view.
        if (track->GetStreams()->GetCount() > 1)
            ::PostMessageA(m_hwndPane, WM_UPDATEHINT, HINT_TRACK_EVENTS, track->GetTrackNumber());
        else
            Close();
        break;
    }
    case HINT_TRACK_REMOVED:
        if (m_tracks.Lookup(static_cast<int>(value), nullptr))
            Close();
        break;
    case HINT_SONG_CLOSED: Close(); break;
    // A hint that is not listed above is taken as a possible change to the events, and the whole
    // list is rebuilt.
    default: Rebuild(); break;
    }
}

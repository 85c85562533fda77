/*
 * Runs a panel window from creation to deletion. The frame's WM_CREATE makes a view, which builds
 * its buttons, its client window and the widgets for the collected tracks; later frame messages go
 * to that view, and WM_DESTROY detaches it and hands it to DisposePanel. The scroll origin is the
 * one link between panel and client coordinates, shared by drawing, invalidation and the scroll
 * bars. Hints about the song rebuild the track streams and bring the widgets up to date. Once a
 * view is marked as being destroyed, its window accessors report no window, so late calls draw
 * nothing.
 */
#include "src32/wnx/panels/view/PanelView.h"

#include <algorithm>
#include <commctrl.h>

#include "seqeng/model/song/Seq.h"
#include "seqeng/model/song/SeqDicts.h"
#include "seqeng/model/streams/MultiStream.h"
#include "seqeng/model/tracks/Track.h"
#include "src32/wnx/edit/appselection/AppSelection.h"
#include "src32/wnx/panels/PanelIds.h"
#include "src32/wnx/panels/draw/WidgetPaint.h"
#include "src32/wnx/panels/expr/PanelExpressionError.h"
#include "src32/wnx/panels/input/PanelMidiInput.h"
#include "src32/wnx/panels/model/PanelDisposal.h"
#include "src32/wnx/panels/model/PanelRect.h"
#include "src32/wnx/panels/records/PanelRecord.h"
#include "src32/wnx/panels/recording/WidgetRecording.h"
#include "src32/wnx/panels/view/AutoTrackPanel.h"
#include "src32/wnx/panels/view/ExpressionErrorBox.h"
#include "src32/wnx/panels/view/PanelViewFactory.h"
#include "src32/wnx/panels/widgets/Cluster.h"
#include "src32/wnx/panels/widgets/Widget.h"
#include "src32/wnx/shell/file/SongName.h"
#include "src32/wnx/shell/program/FrameServices.h"
#include "src32/wnx/shell/hints/UpdateHints.h"
#include "src32/wnx/shell/layouts/LayoutFiles.h"
#include "src32/wnx/shell/layouts/WindowData.h"
#include "src32/wnx/shell/program/DisplayObjects.h"
#include "src32/wnx/shell/program/FrameHandles.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"
#include "src32/wnx/shell/settings/RegKey.h"
#include "src32/wnx/shell/transport/TransportCommands.h"
#include "util/window/BitmapButton.h"
#include <cstring>
#include "src32/wnx/shell/views/AppViews.h"
#include "src32/wnx/shell/views/ViewLoadProblem.h"
#include "util/strings/ResourceStrings.h"

// Set when a panel's frame is activated and cleared when that panel is deactivated or goes away,
// so it may be null.
CPanelView* ActivePanelView = nullptr;

// Without a song the position is 0, so callers need no test of their own.
long CurrentNowForPanels()
{
    return CurrentSeq ? CurrentSeq->GetNow() : 0;
}
const char kPanelFrameClass[] = "PV.1";
const char kPanelClientClass[] = "PV.2";

// The function's static is built on first use, so it does not depend on the order in which globals
// are initialised. Views add themselves in the constructor and leave in LeaveWindow or the
// destructor.
std::set<CPanelView*>& PanelViews()
{
    static std::set<CPanelView*> views;
    return views;
}

namespace {

const char kRegistryKey[] = "Panel View";

HINSTANCE resourceModule()
{
    return g_hInstance ? g_hInstance : ::GetModuleHandleA(nullptr);
}

// Empty counts as missing, so a label or tip does not turn up blank because of the resources.
const char* resourceString(int id, const char* fallback)
{
    const char* text = LoadStringPtr(resourceModule(), id);
    return text && *text ? text : fallback;
}

int baseCharWidth()
{
    return AveCharWidth > 0 ? AveCharWidth : 7;
}

int baseLineHeight()
{
    return LineHeight > 0 ? LineHeight : 16;
}

// The font is borrowed, either the shared UI font or a stock object, so users of it must not
// delete it.
HFONT baseFont()
{
    return UiFont ? UiFont : static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
}


// The tracks a new panel is made for: the active view's, else the track
// view's current and selected tracks.
int collectViewTracks(CSet<CTrack*>* tracks)
{
    // The active view decides when it yields at least one track. The track view is asked next,
    // unless it is the active view and has just been asked.
    CAppView* active = GetActiveAppView();
    if (active && active->CollectTracks(1, tracks) && tracks->GetCount() > 0)
        return tracks->GetCount();
    if (CAppView* trackView = GetTrackAppView())
        if (trackView != active)
            trackView->CollectTracks(1, tracks);
    return tracks->GetCount();
}

// The narrowest frame that shows its whole title: the frame's borders, the
// caption's icon and three buttons (each a caption button wide), the title
// in the caption font, and the gaps beside the text and the close button
// (a caption's height between them). A panel of one narrow column would
// otherwise cut its title.
int panelFrameWidthForTitle(HWND frame)
{
    // A missing title or failed metrics gives 0, which lets the callers' std::max keep the width
    // they worked out from the widgets.
    char title[128] = "";
    const int length = ::GetWindowTextA(frame, title, sizeof title);
    NONCLIENTMETRICSA metrics = {};
    metrics.cbSize = sizeof metrics;
    if (length <= 0 || !::SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0))
        return 0;
    HFONT font = ::CreateFontIndirectA(&metrics.lfCaptionFont);
    HDC dc = ::GetDC(frame);
    // If the font could not be made, the text is measured in the context's current font. The old
    // font is selected back before the new one is deleted, as a selected font must not be.
    HGDIOBJ old = font ? ::SelectObject(dc, font) : nullptr;
    SIZE text = {};
    ::GetTextExtentPoint32A(dc, title, length, &text);
    if (old)
        ::SelectObject(dc, old);
    ::ReleaseDC(frame, dc);
    if (font)
        ::DeleteObject(font);
    RECT window = {}, client = {};
    ::GetWindowRect(frame, &window);
    ::GetClientRect(frame, &client);
    // A client rectangle starts at 0, so its right edge is its width. With borders of 16, caption
    // buttons of 36, a text of 40 and a caption height of 22 the result is 16 + 144 + 40 + 22 =
    // 222.
    const int borders = (window.right - window.left) - client.right;
    return borders + 4 * metrics.iCaptionWidth + text.cx + metrics.iCaptionHeight;
}

} // namespace

// Creates no window: that is left to CreateWindows, which can report failure.
CPanelView::CPanelView(HWND frame) : m_frame(frame)
{
    SetUpdateMode(1);
    SetLive(1);
    RebuildTrackStreams();
    PanelViews().insert(this);
}

// Serves both a view that failed in creation and one that already left its window, so the removals
// here may find nothing to do. The action set is copied for the loop, so changes to it during a
// call cannot upset the iteration, and the actions are forgotten before ClearPanel removes
// widgets.
CPanelView::~CPanelView()
{
    PanelViews().erase(this);
    if (ActivePanelView == this)
        ActivePanelView = nullptr;
    // Every action goes with the view, the root's too (which outlives this
    // destructor): the recording forgets them all now.
    for (CAction* action : std::set<CAction*>(GetActions()))
        ForgetWidgetTakeAction(action);
    ClearPanel();
    if (m_tips)
        ::DestroyWindow(m_tips);
    Detach();
}

// Cuts the view off from its window and song while the object itself lives on until it is disposed
// of. After this GetFrameWindow returns null, so whatever needs the frame has to run earlier.
void CPanelView::LeaveWindow()
{
    // The shell closes all views by destroying the live ones until none is
    // left: a view waiting to be deleted is no longer one of them.
    LiveViews.Remove(static_cast<CAppView*>(this));
    PanelViews().erase(this);
    if (ActivePanelView == this)
        ActivePanelView = nullptr;
    // The song's streams may go with the song right after.
    m_playback.Rebuild(nullptr);
    m_destroying = true;
    Detach();
}

CPanelView* CPanelView::FromWindow(HWND window)
{
    // Climbs from a window to its parents until one belongs to a panel view. It stops at a window
    // without WS_CHILD, since for such a window GetParent may return its owner instead of a
    // parent.
    for (HWND w = window; w; w = ::GetParent(w))
    {
        if (auto* view = dynamic_cast<CPanelView*>(CBaseWindow::FromHandle(w)))
            return view;
        if (!(::GetWindowLongA(w, GWL_STYLE) & WS_CHILD))
            break;
    }
    return nullptr;
}

// Returns 0 as soon as a needed step fails, and PanelFrameMessage then deletes the view. The font
// must be measured before AutoTrackPanel runs, because the column layout uses the character
// height.
int CPanelView::CreateWindows()
{
    Attach(m_frame);
    HDC dc = ::GetDC(m_frame);
    HPALETTE oldPalette = HalftonePalette ? ::SelectPalette(dc, HalftonePalette, TRUE) : nullptr;
    HGDIOBJ oldFont = ::SelectObject(dc, baseFont());
    SIZE m = {};
    // If the measurement fails, the two sizes keep the values they had.
    if (::GetTextExtentPoint32A(dc, "M", 1, &m))
    {
        m_charWidth = m.cx;
        m_charHeight = m.cy;
    }
    ::SelectObject(dc, oldFont);
    if (oldPalette)
        ::SelectPalette(dc, oldPalette, TRUE);
    ::ReleaseDC(m_frame, dc);
    // Values and labels get a line of the base font each.
    SetTextHeights(m_charHeight, m_charHeight);

    // Tips are optional: without this window the buttons still work, and the loop below skips
    // registering them.
    m_tips = ::CreateWindowExA(0, TOOLTIPS_CLASSA, nullptr, TTS_ALWAYSTIP, CW_USEDEFAULT, CW_USEDEFAULT,
                               CW_USEDEFAULT, CW_USEDEFAULT, m_frame, nullptr, resourceModule(), nullptr);
    struct Tool
    {
        const char* className;
        const char* text;
        DWORD style;
        int id;
        int tip;
        const char* tipText;
    };
    // The order matters: the code below sets the check marks through m_buttons[1] for recording
    // and m_buttons[2] for updating.
    const Tool tools[3] = {
        {"BUTTON", "PANEL_SNAPSHOT", BS_OWNERDRAW, kPanelSnapshotButton, IDS_PANEL_TIP_SNAPSHOT, "Snapshot"},
        {"ChkBit", "PANEL_RECORD", 0, kPanelRecordButton, IDS_PANEL_TIP_RECORD,
         "Record widget movements as events in tracks"},
        {"ChkBit", "PANEL_UPDATE", 0, kPanelUpdateButton, IDS_PANEL_TIP_UPDATE,
         "Update widget values to follow events in tracks and MIDI input"},
    };
    // With the default metrics each button is 28 wide and 24 high, standing at x = 0, 28 and 56.
    // From y = 2 they end at 26, within the 32 pixels that onSize keeps above the client.
    const int width = 4 * baseCharWidth();
    const int height = 3 * baseLineHeight() / 2;
    for (int i = 0; i < 3; ++i)
    {
        m_buttons[i] = ::CreateWindowExA(0, tools[i].className, tools[i].text, WS_CHILD | WS_VISIBLE | tools[i].style,
                                         i * width, 2, width, height, m_frame,
                                         reinterpret_cast<HMENU>(static_cast<INT_PTR>(tools[i].id)), resourceModule(),
                                         nullptr);
        if (!m_buttons[i])
            return 0;
        ::SendMessageA(m_buttons[i], WM_SETFONT, reinterpret_cast<WPARAM>(baseFont()), 0);
        if (m_tips)
        {
            TOOLINFOA info = {};
            info.cbSize = sizeof info;
            // TTF_IDISHWND makes uId a window handle, and TTF_SUBCLASS lets the tip window watch
            // the button's mouse messages itself, so nothing has to be relayed.
            info.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
            info.hwnd = m_frame;
            info.uId = reinterpret_cast<UINT_PTR>(m_buttons[i]);
            info.lpszText = const_cast<char*>(resourceString(tools[i].tip, tools[i].tipText));
            ::SendMessageA(m_tips, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&info));
        }
    }
    // With nothing stored, recording starts off and updating starts on.
    CRegKey key(kRegistryKey, CRegKey::Read, CRegKey::User);
    m_recordMode = static_cast<int>(key.GetDword("RecordMode", 0));
    SetUpdateMode(static_cast<int>(key.GetDword("UpdateMode", 1)));
    ::SendMessageA(m_buttons[1], BM_SETCHECK, m_recordMode ? BST_CHECKED : BST_UNCHECKED, 0);
    ::SendMessageA(m_buttons[2], BM_SETCHECK, GetUpdateMode() ? BST_CHECKED : BST_UNCHECKED, 0);

    // The size is provisional; onSize moves the client below the buttons and fits it to the frame.
    m_client = ::CreateWindowExA(0, kPanelClientClass, nullptr, WS_CHILD | WS_VISIBLE | WS_HSCROLL | WS_VSCROLL, 0, 20,
                                 240, 120, m_frame, nullptr, resourceModule(), nullptr);
    if (!m_client)
        return 0;
    ::SendMessageA(m_client, WM_SETFONT, reinterpret_cast<WPARAM>(baseFont()), 0);

    CSet<CTrack*> tracks;
    // A panel is not opened without tracks: this failure also makes the creation of the window
    // fail.
    if (collectViewTracks(&tracks) == 0)
        return 0;
    if (!AutoTrackPanel(*this, tracks))
        return 0;
    UpdatePanelTitle();
    return AddPanelInputView(this);
}

CAppViewFactory* CPanelView::GetFactory()
{
    return &GetPanelViewFactory();
}

HWND CPanelView::GetHwnd()
{
    return GetFrameWindow();
}

// Null while the view is being destroyed or once the handle is no longer a window, so callers test
// the result before each use.
HWND CPanelView::GetFrameWindow() const
{
    return !m_destroying && m_frame && ::IsWindow(m_frame) ? m_frame : nullptr;
}

CTrkEvtSelection* CPanelView::GetSelection()
{
    return GetAppSelection();
}

// With all set to 0 it stops after the first entry. The result is 1 even when the panel has no
// tracks, so callers must look at the set's count.
int CPanelView::CollectTracks(int all, CSet<CTrack*>* tracks)
{
    for (auto& entry : PanelTracks())
    {
        tracks->Include(entry.second);
        if (!all)
            break;
    }
    return 1;
}

int CPanelView::SaveState(CFile* file)
{
    PanelRecordInfo info;
    info.name = m_name;
    info.hasName = true;
    info.changed = m_changed;
    info.recordMode = m_recordMode;
    info.updateMode = GetUpdateMode();
    info.screenWidth = ::GetSystemMetrics(SM_CXSCREEN);
    info.screenHeight = ::GetSystemMetrics(SM_CYSCREEN);
    info.charWidth = m_charWidth;
    info.charHeight = m_charHeight;
    WINDOWPLACEMENT placement = {};
    placement.length = sizeof placement;
    // Without a frame the placement stays zero apart from its length, and the record is still
    // written.
    if (HWND frame = GetFrameWindow())
        ::GetWindowPlacement(frame, &placement);
    static_assert(sizeof placement == 44, "the record keeps a 32-bit window placement");
    std::memcpy(info.placement, &placement, sizeof placement);
    if (!SavePanelRecord(*this, *file, info))
        return 0;
    // Cleared only after a successful write. The separate changed flag is kept, and it is the one
    // stored in the record.
    m_modifiedSinceSave = 0;
    return 1;
}

namespace {

// Why a panel's record was refused, for the window data reader.
ViewLoadProblem PanelLoadProblem(const PanelRecordInfo& info)
{
    // Any problem other than size or memory is reported as damage.
    if (info.problem == PanelRecordProblem::PicturesTooLarge)
        return ViewLoadProblem::TooLarge;
    if (info.problem == PanelRecordProblem::NoMemory)
        return ViewLoadProblem::NoMemory;
    return ViewLoadProblem::Damaged;
}

// The refused panel as the user knows it: by the panel file's name, else
// the record's.
std::string PanelLoadProblemWindow(const PanelRecordInfo& info, int fromLayout)
{
    // A record named Mix gives Panel "Mix" with the default title; without a name from either
    // source the bare title remains.
    std::string name = fromLayout ? GetLastLayoutName() : "";
    if (name.empty() && info.hasName)
        name = info.name;
    std::string window = resourceString(IDS_PANEL_TITLE, "Panel");
    if (!name.empty())
        window += " \"" + name + "\"";
    return window;
}

} // namespace

ViewLoadProblem CPanelView::LoadProblem(std::string* window) const
{
    // A null pointer is accepted when only the problem itself is wanted.
    if (window)
        *window = m_loadProblemWindow;
    return m_loadProblem;
}

// Reads a record into this view and returns 0 with the problem noted if it is refused. On success
// the name, the streams and the values follow in that order, and a stored window placement comes
// last.
int CPanelView::LoadState(CFile* file, const GUID* guid, long length, int fromLayout)
{
    PanelGuid id;
    std::memcpy(id.bytes, guid, sizeof id.bytes);
    PanelRecordInfo info;
    // Must exist before the record is read, as it collects the texts that fail to compile during
    // the reading.
    FailedPanelTextWatch failedTexts;
    // The pictures of every panel of one file count together, whatever
    // the panels already open hold.
    CPictureReadScope pictures(WindowDataBeingRead());
    SetLive(0);
    const int ok = LoadPanelRecord(*this, *file, id, length, fromLayout, info);
    // Switched back before the result is tested, so a refused record does not leave the view off.
    SetLive(1);
    if (!ok)
    {
        m_loadProblem = PanelLoadProblem(info);
        m_loadProblemWindow = PanelLoadProblemWindow(info, fromLayout);
        return 0;
    }
    // A text of the record that does not compile leaves its widget without
    // that formula: the user is told why, once for the record.
    if (failedTexts.Failed())
        ShowFailedPanelText(failedTexts.First());
    // A panel read from a layout file takes the layout's name.
    SetName(fromLayout ? GetLastLayoutName() : info.name.c_str());
    // A panel from a layout file starts as unchanged, whatever its record says.
    m_changed = fromLayout ? 0 : info.changed;
    // The record may have brought other tracks, so the streams are rebuilt before values are taken
    // from them.
    RebuildTrackStreams();
    UpdateFromTracks(CurrentNowForPanels(), 1);
    if (m_client)
        ::InvalidateRect(m_client, nullptr, TRUE);
    // The stored window placement, when the record carries its tracks: the
    // window takes the size it was saved with, not one fitted again to the
    // widgets, which would cut the panel's edges under scroll bars.
    if (info.applyPlacement && GetFrameWindow())
    {
        WINDOWPLACEMENT placement = {};
        std::memcpy(&placement, info.placement, sizeof placement);
        // The length is set afresh after the copy, so the call does not depend on the one stored
        // in the record.
        placement.length = sizeof placement;
        RestorePlacement(&placement);
        UpdateScrollBars(SB_VERT);
    }
    return 1;
}

void CPanelView::SetName(const char* name)
{
    // Leading spaces are dropped and a null name becomes empty; trailing spaces stay.
    while (name && *name == ' ')
        ++name;
    m_name = name ? name : "";
}

// Stores the position but no size, because LoadViewData derives the size from the widgets.
void CPanelView::SaveViewData()
{
    HWND frame = GetFrameWindow();
    if (!frame)
        return;
    if (MdiClientWindow)
    {
        // WM_MDIGETACTIVE fills in whether the active child is maximised. In that state nothing is
        // saved, and the stored position stays as it was.
        BOOL maximised = FALSE;
        ::SendMessageA(MdiClientWindow, WM_MDIGETACTIVE, 0, reinterpret_cast<LPARAM>(&maximised));
        if (maximised)
            return;
    }
    WINDOWPLACEMENT placement = {};
    placement.length = sizeof placement;
    if (!::GetWindowPlacement(frame, &placement))
        return;
    CRegKey key(kRegistryKey, CRegKey::Write, CRegKey::User);
    // Negative positions survive the trip through DWORD: -8 is stored as 0xFFFFFFF8 and cast back
    // to -8 on loading.
    key.SetDword("ViewOriginX", static_cast<DWORD>(placement.rcNormalPosition.left));
    key.SetDword("ViewOriginY", static_cast<DWORD>(placement.rcNormalPosition.top));
}

void CPanelView::LoadViewData()
{
    HWND frame = GetFrameWindow();
    if (!frame)
        return;
    PanelRect panel = GetRootCluster()->bounds;
    // A stored panel may be any size: the window is kept within what can be drawn.
    const int width =
        std::max(PanelDrawable(PanelOffset(PanelSpan(panel.left, panel.right), 2 * ::GetSystemMetrics(SM_CXFRAME))),
                 panelFrameWidthForTitle(frame));
    // Two text lines are added for the button strip, the same height onSize leaves above the
    // client.
    const int height = PanelDrawable(PanelOffset(PanelSpan(panel.top, panel.bottom),
                                                 2 * ::GetSystemMetrics(SM_CYFRAME) +
                                                     ::GetSystemMetrics(SM_CYCAPTION) + 2 * baseLineHeight()));
    WINDOWPLACEMENT placement = {};
    placement.length = sizeof placement;
    ::GetWindowPlacement(frame, &placement);
    CRegKey key(kRegistryKey, CRegKey::Read, CRegKey::User);
    // The frame's present position is the default, so a first panel stays where it was placed.
    const int x = static_cast<int>(key.GetDword("ViewOriginX", static_cast<DWORD>(placement.rcNormalPosition.left)));
    const int y = static_cast<int>(key.GetDword("ViewOriginY", static_cast<DWORD>(placement.rcNormalPosition.top)));
    placement.rcNormalPosition = {x, y, x + width, y + height};
    RestorePlacement(&placement);
    // Both ranges are emptied first, which hides the bars, and then worked out again for the new
    // size.
    if (m_client)
    {
        ::SetScrollRange(m_client, SB_VERT, 0, 0, FALSE);
        ::SetScrollRange(m_client, SB_HORZ, 0, 0, FALSE);
        UpdateScrollBars(SB_VERT);
        UpdateScrollBars(SB_HORZ);
    }
}

bool CPanelView::HasWindow() const
{
    return m_client && !m_destroying && ::IsWindow(m_client);
}

// Converts from panel to client coordinates by taking off the scroll origin: at an origin of 100,
// a top of 130 becomes 30.
void CPanelView::InvalidatePanelRect(const PanelRect& rect, bool erase)
{
    if (!HasWindow())
        return;
    const PanelRect d = PanelDrawable({PanelOffset(rect.left, -m_scroll.x), PanelOffset(rect.top, -m_scroll.y),
                                       PanelOffset(rect.right, -m_scroll.x), PanelOffset(rect.bottom, -m_scroll.y)});
    RECT r = {d.left, d.top, d.right, d.bottom};
    ::InvalidateRect(m_client, &r, erase ? TRUE : FALSE);
}

// The context takes panel coordinates directly, thanks to the shifted window origin. Each call
// needs a matching ReleasePreparedDC, whose RestoreDC undoes the origin and palette saved here.
HDC CPanelView::GetPreparedDC()
{
    HDC dc = ::GetDC(m_client);
    ::SaveDC(dc);
    ::SetWindowOrgEx(dc, m_scroll.x, m_scroll.y, nullptr);
    if (HalftonePalette)
    {
        ::SelectPalette(dc, HalftonePalette, TRUE);
        ::RealizePalette(dc);
    }
    return dc;
}

void CPanelView::ReleasePreparedDC(HDC dc)
{
    ::RestoreDC(dc, -1);
    ::ReleaseDC(m_client, dc);
}

// Draws at once instead of waiting for WM_PAINT. Without a window, as while the view is being
// destroyed, the call does nothing.
void CPanelView::RedrawWidgetValue(CWidget* widget, int oldValue)
{
    if (!HasWindow())
        return;
    HDC dc = GetPreparedDC();
    RedrawWidgetValueOn(dc, widget, oldValue);
    ReleasePreparedDC(dc);
}

void CPanelView::RedrawValueText(CWidget* widget)
{
    if (!HasWindow())
        return;
    HDC dc = GetPreparedDC();
    DrawWidgetValueText(dc, widget);
    ReleasePreparedDC(dc);
}

void CPanelView::WidgetShownChanged(CWidget* widget)
{
    InvalidatePanelRect(PanelGrownBy(widget->bounds, 5), true);
}

void CPanelView::RepaintAll()
{
    if (HasWindow())
        ::InvalidateRect(m_client, nullptr, TRUE);
}

// The first widget keeps the capture, and a second request is ignored until it is released. A null
// window records the widget without capturing the mouse.
void CPanelView::TakeCaptureWidget(CWidget* widget, HWND window)
{
    if (GetCaptureWidget())
        return;
    SetCaptureWidget(widget);
    if (window)
        ::SetCapture(window);
}

void CPanelView::ReleaseCaptureWidget(CWidget*)
{
    // Cleared before ReleaseCapture, which sends WM_CAPTURECHANGED before it returns; by then no
    // widget counts as captured.
    SetCaptureWidget(nullptr);
    ::ReleaseCapture();
}

// Playback.

void CPanelView::RebuildTrackStreams()
{
    m_playback.Rebuild(CurrentSeq);
}

// The view's own streams are asked first, and the base class answers for tracks they do not cover.
int CPanelView::GetTrackPlayback(int track, CMultiStream** stream, int* played)
{
    if (m_playback.GetTrackPlayback(track, stream, played))
        return 1;
    return CPanelModel::GetTrackPlayback(track, stream, played);
}

void CPanelView::UpdateFromTracks(long now, int reset)
{
    // With update mode off nothing happens, even when a reset is asked for.
    if (GetUpdateMode())
        m_playback.Update(*this, now, reset);
}

// Scrolling.

void CPanelView::UpdateScrollBars(int bar)
{
    // Both bars are decided together: each one's room depends on the
    // other, and deciding them one at a time from the client rectangle as
    // it stands keeps two bars that are there only because of each other
    // (a new panel sized to fit would open with a bar over its edge).
    static int busy = 0;
    (void)bar;
    if (!m_client || busy)
        return;
    // Changing a range can show or hide a bar and so resize the client. The static flag turns away
    // calls that arrive meanwhile, for any panel, and must be cleared at the end.
    busy = 1;
    RECT client;
    ::GetClientRect(m_client, &client);
    const LONG style = ::GetWindowLongA(m_client, GWL_STYLE);
    const int barWidth = ::GetSystemMetrics(SM_CXVSCROLL);
    const int barHeight = ::GetSystemMetrics(SM_CYHSCROLL);
    // The room with no bar shown.
    int width = client.right + ((style & WS_VSCROLL) ? barWidth : 0);
    int height = client.bottom + ((style & WS_HSCROLL) ? barHeight : 0);
    const PanelRect panel = GetRootCluster()->bounds;
    // The two needs can pull each other in. With 300 by 200 of room, bars of 17 and a panel of 310
    // by 190, the width calls for a horizontal bar; that leaves 183 of height, so the vertical bar
    // is needed as well.
    bool horizontal = panel.right > width;
    bool vertical = panel.bottom > height;
    if (horizontal)
        height -= barHeight;
    if (vertical)
        width -= barWidth;
    // A bar that takes room can make the other one needed.
    if (!vertical && panel.bottom > height)
    {
        vertical = true;
        width -= barWidth;
    }
    if (!horizontal && panel.right > width)
    {
        horizontal = true;
        height -= barHeight;
    }
    for (int which : {SB_VERT, SB_HORZ})
    {
        // The origin stays within what can be drawn, so that pointer and
        // rectangle coordinates shifted by it keep to the int range.
        int range = PanelDrawable(which == SB_VERT ? PanelSpan(height, panel.bottom) : PanelSpan(width, panel.right));
        if (range < 0 || !(which == SB_VERT ? vertical : horizontal))
            range = 0;
        // A reference to the view's own scroll origin, so setting it to 0 below also moves the
        // panel back when its bar goes.
        LONG& origin = which == SB_VERT ? m_scroll.y : m_scroll.x;
        if (range == 0)
        {
            origin = 0;
            ::SetScrollRange(m_client, which, 0, 0, FALSE);
            ::SetScrollPos(m_client, which, 0, TRUE);
        }
        else if (::GetScrollPos(m_client, which) == origin)
        {
            int low = 0, high = 0;
            ::GetScrollRange(m_client, which, &low, &high);
            // A position that already matches needs at most a new range, and an unchanged range is
            // left alone to spare a redraw of the bar.
            if (high != range)
                ::SetScrollRange(m_client, which, 0, range, TRUE);
        }
        else
        {
            ::SetScrollRange(m_client, which, 0, range, FALSE);
            ::SetScrollPos(m_client, which, origin, TRUE);
        }
    }
    busy = 0;
}

void CPanelView::MarkPanelModified()
{
    m_modifiedSinceSave = m_changed = 1;
    // Only the step from 0 changes the main title; later changes just count up.
    if (ChangeCounter++ == 0)
        UpdateFrameTitle();
    UpdatePanelTitle();
}

void CPanelView::UpdatePanelTitle()
{
    if (HWND frame = GetFrameWindow())
        ::SetWindowTextA(frame, resourceString(IDS_PANEL_TITLE, "Panel"));
}

// The take must be closed before the record command runs on what it collected.
void CPanelView::EndWidgetRecording()
{
    EndWidgetTake(this);
    RunWidgetRecordCommand(this);
}

int CPanelView::RecordActionEvent(CAction* action, int track, const CEvent& event)
{
    return AddWidgetTakePiece(action, track, event);
}

void CPanelView::ForgetRecordedAction(CAction* action)
{
    ForgetWidgetTakeAction(action);
}

// The frame.

void CPanelView::onSize(WPARAM type, int width, int height)
{
    // Only the size type is kept, so that the next WM_SIZE can tell that the frame is coming back
    // from being minimised.
    if (type == SIZE_MINIMIZED)
    {
        m_lastSizeType = type;
        return;
    }
    // The first size that is not maximised fits the frame to its widgets. An empty panel leaves
    // the flag unset, so the fit is tried again at a later size.
    if (!m_sizedOnce && type != SIZE_MAXIMIZED)
    {
        PanelRect content;
        if (GetRootCluster()->GetContentBounds(&content))
        {
            RECT window, client;
            ::GetWindowRect(m_frame, &window);
            ::GetClientRect(m_frame, &client);
            const int frameWidth = (window.right - window.left) - client.right;
            const int w = std::max(PanelDrawable(PanelOffset(content.right, frameWidth)),
                                   panelFrameWidthForTitle(m_frame));
            const int h = PanelDrawable(
                PanelOffset(content.bottom, 2 * baseLineHeight() + (window.bottom - window.top) - client.bottom));
            // Set before SetWindowPos, which sends WM_SIZE and so enters this method again;
            // otherwise the fit would repeat itself.
            m_sizedOnce = 1;
            ::SetWindowPos(m_frame, nullptr, 0, 0, w, h, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
            ::GetClientRect(m_frame, &client);
            // The passed sizes date from before the fit, so the new client size replaces them.
            width = client.right;
            height = client.bottom;
        }
    }
    // Position hints are skipped while the frame is minimised, so the widgets catch up here.
    if (m_lastSizeType == SIZE_MINIMIZED)
        UpdateFromTracks(CurrentNowForPanels(), 1);
    m_lastSizeType = type;
    if (m_client)
    {
        ::MoveWindow(m_client, 0, 2 * baseLineHeight(), width, std::max(height - 2 * baseLineHeight(), 0), TRUE);
        UpdateScrollBars(SB_VERT);
        UpdateScrollBars(SB_HORZ);
    }
    ::InvalidateRect(m_frame, nullptr, TRUE);
    ::UpdateWindow(m_frame);
}

void CPanelView::onCommand(int id, int code, HWND control)
{
    if (code != BN_CLICKED)
        return;
    if (id == kPanelSnapshotButton)
    {
        // A snapshot is taken only while playback is stopped.
        if (!g_bPlaying)
            RunWidgetSnapshot(this);
    }
    else if (id == kPanelRecordButton || id == kPanelUpdateButton)
    {
        const int checked = ::SendMessageA(control, BM_GETCHECK, 0, 0) == BST_CHECKED ? 1 : 0;
        // The new mode is stored at once and becomes the starting mode of the next panel opened.
        CRegKey key(kRegistryKey, CRegKey::Write, CRegKey::User);
        if (id == kPanelRecordButton)
        {
            m_recordMode = checked;
            key.SetDword("RecordMode", static_cast<DWORD>(checked));
        }
        else
        {
            SetUpdateMode(checked);
            key.SetDword("UpdateMode", static_cast<DWORD>(checked));
            // Switching updating on brings the widgets to the present position right away instead
            // of at the next hint.
            if (checked)
                UpdateFromTracks(CurrentNowForPanels(), 1);
        }
    }
}

void CPanelView::OnHint(unsigned code, LPARAM data)
{
    const bool minimised = m_frame && ::IsIconic(m_frame);
    switch (code)
    {
    case HINT_INSTRUMENTS: RepaintAll(); break;
    case HINT_TRACK_PROPS:
    case HINT_TRACK_PORT:
    case HINT_TRACK_VOLPAN: RefreshTrackProperties(static_cast<int>(data)); break;
    case HINT_NOW:
        if (!minimised)
            UpdateFromTracks(static_cast<long>(data), 0);
        break;
    case HINT_TRACK_EVENTS:
        // Streams come first, since the update at the end reads its values through them.
        RebuildTrackStreams();
        GetRootCluster()->UpdateAvailability();
        if (!minimised)
            UpdateFromTracks(CurrentNowForPanels(), 1);
        break;
    case HINT_STREAM_REMOVING:
        // Posted rather than sent, so the rebuild runs after the sender has returned and not in
        // the middle of its work.
        if (m_frame)
            ::PostMessageA(m_frame, WM_UPDATEHINT, HINT_TRACK_EVENTS, data);
        break;
    case HINT_TRACK_REMOVED:
        GetRootCluster()->SetAvailableRaw(0);
        RebuildTrackStreams();
        RepaintAll();
        break;
    case HINT_TRACKS_INSERTED:
    {
        const int first = LOWORD(data);
        const int count = HIWORD(data);
        // Only a panel whose track lies at or after the first inserted one
        // moves along with it.
        const int n = GetRootCluster()->GetTrackNumber();
        // The hint counts tracks from 0 and the root from 1. Inserting 2 tracks at 4 moves a root
        // on track 5 to 7, as 4 >= 4, while one on track 3 stays. The result is held within 1 to
        // 255.
        if (n - 1 >= first)
            GetRootCluster()->SetTrackNumber(std::min(std::max(n + count, 1), 255));
        RebuildTrackStreams();
        RepaintAll();
        break;
    }
    case HINT_TRACKS_RENUMBERED:
    {
        const auto* table = reinterpret_cast<const WORD*>(data);
        const int n = GetRootCluster()->GetTrackNumber();
        // The table gives the new zero-based number for each old one: for track 3, an entry
        // table[2] of 5 makes it track 6. It needs 256 entries for the largest number let through,
        // and a root without a track is left alone.
        if (table && n >= 1 && n <= 256)
            GetRootCluster()->SetTrackNumber(table[n - 1] + 1);
        RebuildTrackStreams();
        RepaintAll();
        break;
    }
    case HINT_SONG_CLOSED:
        // Destroying the frame brings WM_DESTROY to this same view while the hint is still being
        // handled; DisposePanel and the dispatch object in PanelFrameMessage put off its deletion.
        if (MdiClientWindow && m_frame)
            ::SendMessageA(MdiClientWindow, WM_MDIDESTROY, reinterpret_cast<WPARAM>(m_frame), 0);
        break;
    default: break;
    }
}

LRESULT CPanelView::OnFrameMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case WM_SIZE:
    {
        // The default handling runs first, because onSize may resize the frame again.
        const LRESULT result = DefViewWindowProc(m_frame, message, wParam, lParam);
        onSize(wParam, LOWORD(lParam), HIWORD(lParam));
        return result;
    }
    case WM_SETFOCUS:
        // Passing the focus on makes key messages arrive at the client, where PanelClientMessage
        // handles them.
        if (m_client)
            ::SetFocus(m_client);
        break;
    case WM_DRAWITEM:
    {
        const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        if (item->CtlID == kPanelSnapshotButton)
        {
            DrawBitmapButton(resourceModule(), "PANEL_SNAPSHOT", item);
            return TRUE;
        }
        break;
    }
    case WM_COMMAND:
        onCommand(LOWORD(wParam), HIWORD(wParam), reinterpret_cast<HWND>(lParam));
        // A clicked button would keep the focus. Giving it to the frame leads through WM_SETFOCUS
        // back to the client, and the test covers a frame that is already gone.
        if (HWND frame = GetFrameWindow())
            ::SetFocus(frame);
        return 0;
    case WM_MENUSELECT:
        if (FrameWindow)
            return ::SendMessageA(FrameWindow, message, wParam, lParam);
        break;
    case WM_MDIACTIVATE:
        // The message's lParam names the window being activated, so any other handle means this
        // panel is losing its place.
        if (reinterpret_cast<HWND>(lParam) == m_frame)
            ActivePanelView = this;
        else
        {
            ShowStatusLine(nullptr);
            if (ActivePanelView == this)
                ActivePanelView = nullptr;
        }
        break;
    case WM_UPDATEHINT: OnHint(static_cast<unsigned>(wParam), lParam); return 0;
    // The cast to CAppView comes before the one to a number, because the receiver can only get the
    // pointer back as the same type; with several base classes the addresses may differ.
    case WM_GETAPPVIEW: return reinterpret_cast<LRESULT>(static_cast<CAppView*>(this));
    default: break;
    }
    return DefViewWindowProc(m_frame, message, wParam, lParam);
}

LRESULT PanelFrameMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_CREATE)
    {
        auto* view = new CPanelView(window);
        // On failure the view is deleted directly and -1 makes Windows abandon the window. The
        // input view is removed first, as registering it is the last step that can fail.
        if (!view->CreateWindows())
        {
            RemovePanelInputView(view);
            delete view;
            return -1;
        }
        return DefViewWindowProc(window, message, wParam, lParam);
    }
    CPanelView* view = CPanelView::FromWindow(window);
    // Messages that arrive before WM_CREATE or after LeaveWindow find no matching view and take
    // the default path.
    if (!view || view->GetFrameWindow() != window)
        return DefViewWindowProc(window, message, wParam, lParam);
    // Must be in place before the message is handled, so that a view disposed of meanwhile
    // outlives the call.
    PanelDispatch dispatch;
    if (message == WM_DESTROY)
    {
        RemovePanelInputView(view);
        // Has to come before LeaveWindow, after which GetFrameWindow returns null and the position
        // could not be read.
        view->SaveViewData();
        // The close may come from the panel's own action (a script that
        // opens a song): the view is deleted once that has returned.
        view->LeaveWindow();
        DisposePanel(view);
        return DefViewWindowProc(window, message, wParam, lParam);
    }
    return view->OnFrameMessage(message, wParam, lParam);
}

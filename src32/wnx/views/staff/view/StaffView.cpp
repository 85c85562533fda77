/*
 * Joins the tracks, page layout, fonts, mouse tool and child windows of a staff view into one
 * window. OnCreate builds them, and Relayout then fits the page to the pane's width, updates the
 * scroll bars and has pane and ruler repainted. Layout, painting and printing share m_layout, so
 * the pane is not drawn from it during a print job, and the job ends with a new layout. While
 * m_creating is set no state is saved, and once m_closing is set no layout is made. Saved state
 * passes through a StaffViewRecord in both directions.
 */
#include "src32/wnx/views/staff/view/StaffView.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "seqeng/model/maps/MeterMap.h"
#include "seqeng/model/song/Seq.h"
#include "seqeng/model/song/SeqDicts.h"
#include "seqeng/model/streams/Stream.h"
#include "seqeng/model/tracks/Track.h"
#include "src32/wnx/edit/appselection/AppSelection.h"
#include "src32/wnx/edit/clipboard/CmdCutOrDelete.h"
#include "src32/wnx/edit/selection/TrkEvtSelection.h"
#include "src32/wnx/shell/clipboard/TrackHelpers.h"
#include "src32/wnx/shell/errors/ErrorBox.h"
#include "src32/wnx/shell/file/SongName.h"
#include "src32/wnx/shell/frame/StatusBar.h"
#include "src32/wnx/shell/menuhelp/MenuText.h"
#include "src32/wnx/shell/print/PrintJob.h"
#include "src32/wnx/shell/print/PrintPreview.h"
#include "src32/wnx/shell/program/DisplayObjects.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"
#include "src32/wnx/shell/views/AppViews.h"
#include "src32/wnx/views/staff/engine/StaffLayout.h"
#include "src32/wnx/views/staff/glyphs/StaffGlyphs.h"
#include "src32/wnx/views/staff/StaffIds.h"
#include "src32/wnx/views/staff/print/StaffPrint.h"
#include "src32/wnx/views/staff/print/StaffPrintConfig.h"
#include "src32/wnx/views/staff/render/StaffRenderer.h"
#include "src32/wnx/shell/settings/StartSettings.h"
#include "src32/wnx/views/staff/view/StaffEntryControls.h"
#include "src32/wnx/views/staff/view/StaffNoteEntry.h"
#include "src32/wnx/views/staff/view/StaffTimeScroll.h"
#include "src32/wnx/views/staff/view/StaffToolBar.h"
#include "src32/wnx/views/staff/view/StaffTrackSet.h"
#include "src32/wnx/views/staff/view/tools/StaffTools.h"
#include "src32/wnx/views/staff/view/StaffViewSettings.h"
#include "util/files/File.h"
#include "util/strings/ResourceStrings.h"

namespace {

// The product's name in the printed title block's product line.
const char kProductName[] = "Norvanta Zelta Brix";

HINSTANCE staffResources()
{
    return g_hInstance ? g_hInstance : ::GetModuleHandleA(nullptr);
}

bool ensureShownTrack(int number)
{
    bool created = false;
    return EnsureTrack(number, true, &created);
}

// Measures count from 1, which is also the answer without a song.
int firstMeasureOf(const CSeq* song, long time)
{
    return song ? std::max(1, song->GetMeterMap()->Tick2Meas(time)) : 1;
}

} // namespace

// The view owns the dictionary from here on: SetStaffTracks deletes it when another replaces it,
// the destructor at the end.
CStaffView::CStaffView(CIntToTrackPtrDict* tracks) : m_tracks(tracks)
{
    m_layout.host = this;
}

CStaffView::~CStaffView()
{
    // OnDestroy sets m_tool to null after deleting it, so this frees a tool only if one is still
    // left.
    delete m_tool;
    DiscardPageLists(m_layout);
    delete m_tracks;
}

CTrkEvtSelection* CStaffView::GetSelection()
{
    return GetAppSelection();
}

// With all at 0 just the first track of the dictionary is added. Having no tracks is not a
// failure.
int CStaffView::CollectTracks(int all, CSet<CTrack*>* tracks)
{
    if (!m_tracks)
        return 1;
    for (int i = 0; i < m_tracks->GetCount(); ++i)
    {
        tracks->Include(m_tracks->GetAt(i));
        if (!all)
            break;
    }
    return 1;
}

int CStaffView::LyricTextWidth(const char* text, int length)
{
    // The main window stands in while the pane does not exist yet.
    HDC dc = ::GetDC(m_paneWnd ? m_paneWnd : m_hwnd);
    HGDIOBJ old = ::SelectObject(dc, m_fonts.lyric ? m_fonts.lyric : ::GetStockObject(DEFAULT_GUI_FONT));
    SIZE size = {};
    ::GetTextExtentPoint32A(dc, text, length, &size);
    ::SelectObject(dc, old);
    ::ReleaseDC(m_paneWnd ? m_paneWnd : m_hwnd, dc);
    return size.cx;
}

// While Relayout holds the take locked, the error is only noted, since a box would keep the lock
// until it is answered. Relayout shows it after unlocking; of several errors the last one remains.
void CStaffView::ShowErrorId(int stringId)
{
    if (m_holdingTake)
        m_deferredError = stringId;
    else
        ErrorBoxId(static_cast<UINT>(stringId));
}

void CStaffView::CloseView()
{
    if (m_closing || !m_hwnd)
        return;
    // Set before posting, so a second call does nothing and Relayout stops working. The message is
    // posted, not sent, so that the caller can finish before the window goes.
    m_closing = true;
    ::PostMessageA(::GetParent(m_hwnd), WM_MDIDESTROY, reinterpret_cast<WPARAM>(m_hwnd), 0);
}

int CStaffView::SetStaffTracks(CIntToTrackPtrDict* tracks)
{
    // Passing the dictionary the view already has rebuilds the staves without deleting it.
    if (tracks != m_tracks)
    {
        delete m_tracks;
        m_tracks = tracks;
    }
    if (!m_tracks)
    {
        m_layout.page.trackCount = 0;
        m_layout.page.staffCount = 0;
        return 1;
    }
    // Tracks that do not fit are removed from m_tracks itself, so the window title and the saved
    // record cover only those shown. The result is 0 if a track was refused.
    return BuildStaffTracks(m_layout.page, *m_tracks, MiddleCStep(), &ensureShownTrack);
}

int CStaffView::Relayout()
{
    if (m_closing)
        return StaffLayoutNothing;
    RECT pane = {};
    if (m_paneWnd)
        ::GetClientRect(m_paneWnd, &pane);
    // Before the pane exists or has a size, the page is laid out one pixel wide rather than zero.
    const int width = pane.right > 0 ? pane.right : 1;
    int result;
    if (CStream* take = currentTake())
    {
        // The input thread appends to the take: it stays still while it is read.
        m_holdingTake = true;
        {
            // The inner block ends the lock before the noted error is shown below.
            CStreamReadLock hold(*take);
            result = LayoutStaffPage(m_layout, -1, firstMeasureOf(m_layout.song, m_layout.firstTime), width);
        }
        m_holdingTake = false;
        if (const int error = m_deferredError)
        {
            m_deferredError = 0;
            ErrorBoxId(static_cast<UINT>(error));
        }
    }
    else
        result = LayoutStaffPage(m_layout, -1, firstMeasureOf(m_layout.song, m_layout.firstTime), width);
    // The scroll position is the index of the top staff: three staves give a range of 0 to 2, and
    // an empty page gives 0 to 0.
    if (m_vScrollWnd)
    {
        ::SetScrollRange(m_vScrollWnd, SB_CTL, 0, std::max(0, m_layout.page.staffCount - 1), FALSE);
        ::SetScrollPos(m_vScrollWnd, SB_CTL, m_layout.topStaff, TRUE);
    }
    if (m_layout.song)
        SetStaffScrollRange(m_hScrollWnd, firstMeasureOf(m_layout.song, m_layout.firstTime), m_layout.song);
    if (m_paneWnd)
        ::InvalidateRect(m_paneWnd, nullptr, TRUE);
    if (m_rulerWnd)
        ::InvalidateRect(m_rulerWnd, nullptr, TRUE);
    return result;
}

void CStaffView::RetitleWindow()
{
    if (!m_hwnd)
        return;
    const char* name = GetCommandMenuTitle(StaffViewCommandId);
    // Only a view of exactly one track passes its number to the title; otherwise it stays -1.
    int track = -1;
    if (m_tracks && m_tracks->GetCount() == 1)
        m_tracks->GetAt(0, &track, nullptr);
    SetViewTitle(m_hwnd, name && *name ? name : "Staff", track);
}

int CStaffView::ToolBarHeight() const
{
    // Multiplying first keeps the fraction: a line height of 16 gives 640 / 13 = 49, while 40 / 13
    // alone would be cut to 3.
    return LineHeight * 40 / 13;
}

bool CStaffView::OnCreate(HWND window)
{
    // Stays set if a step below fails, so that OnDestroy does not save the state of a half-made
    // view.
    m_creating = true;
    ReadStaffViewSettings();
    ApplyStaffSettings(m_layout);
    m_hwnd = window;
    ::SetWindowLongPtrA(window, 0, reinterpret_cast<LONG_PTR>(this));
    CSeq* song = CurrentSeq;
    m_layout.song = song;
    m_layout.ppq = song ? song->GetPPQ() : 480;
    // Each view opens with a quarter note, snapped to the automatic grid.
    m_entry = StaffEntrySettings();
    m_entry.noteTicks = m_layout.ppq;
    m_nowTime = song ? song->GetNow() : 0;
    // The view opens at the start of the measure that holds the current time, not at that time
    // itself.
    m_layout.firstTime = song ? song->GetMeterMap()->Mbt2Tick(firstMeasureOf(song, m_nowTime), 1, 0) : 0;
    m_layout.lineStart = true;
    SetNoteGrid(32);
    m_layout.resolution = 2;
    m_layout.fillRests = true;
    m_layout.trimNotes = true;
    RetitleWindow();

    HDC dc = ::GetDC(window);
    const int fontsMade = CreateStaffFonts(m_fonts, m_layout.metrics, dc, StaffSettings.displayPointSize);
    ::ReleaseDC(window, dc);
    if (!fontsMade)
        return false;

    const HINSTANCE module = reinterpret_cast<HINSTANCE>(::GetWindowLongPtrA(window, GWLP_HINSTANCE));
    // The children are made without a size; OnSize gives them their places.
    auto child = [&](const char* cls, DWORD style, int id) {
        return ::CreateWindowExA(0, cls, "", WS_CHILD | WS_VISIBLE | style, 0, 0, 0, 0, window,
                                 reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), module, nullptr);
    };
    m_paneWnd = child("SV.2", 0, SvPane);
    m_rulerWnd = child("SV.3", 0, SvRuler);
    m_sizeGripWnd = child("SCROLLBAR", SBS_SIZEGRIP, SvSizeGrip);
    m_vScrollWnd = child("SCROLLBAR", SBS_VERT, SvVScroll);
    m_hScrollWnd = child("SCROLLBAR", SBS_HORZ, SvHScroll);
    if (!m_paneWnd || !m_rulerWnd || !m_sizeGripWnd || !m_vScrollWnd || !m_hScrollWnd)
        return false;
    ::SetScrollRange(m_vScrollWnd, SB_CTL, 0, std::max(0, m_layout.page.staffCount - 1), FALSE);
    ::SetScrollPos(m_vScrollWnd, SB_CTL, 0, TRUE);
    // A grid of one tick would move nothing, so snapping counts as on only from two ticks up.
    m_entry.snapGrid.grid = ComputeSnap(m_entry.noteAlign, m_entry.noteLength, m_layout.ppq, m_entry.noteGrid);
    m_entry.snapGrid.ppq = m_layout.ppq;
    m_entry.snapGrid.on = m_entry.snapGrid.grid > 1;
    m_toolTips.Create(window, module, Settings.toolTips);
    if (!buildToolBar())
        return false;
    // m_toolId may come from a record applied before the window existed, see ApplyRecord.
    if (!m_tool)
        SetTool(static_cast<StaffToolKind>(m_toolId));
    m_creating = false;
    return true;
}

bool CStaffView::buildToolBar()
{
    const HINSTANCE module = reinterpret_cast<HINSTANCE>(::GetWindowLongPtrA(m_hwnd, GWLP_HINSTANCE));
    // The negative height asks for a character height without the internal leading: a line height
    // of 16 gives 12, and 8 is the least.
    m_letterFont = ::CreateFontA(-std::max(8, LineHeight * 3 / 4), 0, 0, 0, FW_SEMIBOLD, 0, 0, 0, ANSI_CHARSET, 0, 0,
                                 0, 0, "MS Serif");
    if (!BuildStaffToolBar(m_hwnd, module, m_toolTips, m_letterFont, AveCharWidth, LineHeight))
        return false;
    // The new controls know nothing of the view's state, so the checks, the enabled buttons and
    // the combo's choice are set from it here.
    CheckRadioRange(m_hwnd, SvLyricButton, SvThirtySecondButton, m_entry.drawKind);
    CheckRadioRange(m_hwnd, StaffToolSelectId, StaffToolScrubId, m_toolId);
    EnableEntryButtons(m_hwnd, m_layout.resolution, StaffSettings.showPedalEvents);
    ::SendDlgItemMessageA(m_hwnd, SvSnapBox, BM_SETCHECK, m_entry.snapOn ? BST_CHECKED : BST_UNCHECKED, 0);
    ::SendDlgItemMessageA(m_hwnd, SvFillBox, BM_SETCHECK, m_layout.fillRests ? BST_CHECKED : BST_UNCHECKED, 0);
    ::SendDlgItemMessageA(m_hwnd, SvTrimBox, BM_SETCHECK, m_layout.trimNotes ? BST_CHECKED : BST_UNCHECKED, 0);
    ::SendDlgItemMessageA(m_hwnd, SvResolutionCombo, CB_SETCURSEL, static_cast<WPARAM>(m_layout.resolution), 0);
    // The fields forget what they showed, so that these calls write them.
    ShowNoteTicks(nullptr, 0);
    ShowSnapTicks(nullptr, 0);
    ShowNoteTicks(m_hwnd, m_entry.noteTicks);
    // Snapping that is off is shown as a grid of 1.
    ShowSnapTicks(m_hwnd, m_entry.snapGrid.on ? static_cast<int>(m_entry.snapGrid.grid) : 1);
    return true;
}

void CStaffView::OnDestroy()
{
    m_closing = true;
    // A drag in progress ends as cancelled, silencing what it sounds.
    EndPaneCapture(StaffCancelDrag);
    // Comes after the drag has ended, because that still goes through the tool.
    delete m_tool;
    m_tool = nullptr;
    // Must happen while the window still exists: MakeRecord reads its placement and the checked
    // tool button.
    if (!m_creating)
        SaveViewData();
    // The print target points at this view's layout and fonts, so it is withdrawn before the fonts
    // are deleted.
    if (StaffPrintBusy())
        SetStaffPrintTarget(nullptr);
    DeleteStaffFonts(m_fonts);
    m_toolTips.Destroy();
    if (m_letterFont)
        ::DeleteObject(m_letterFont);
    m_letterFont = nullptr;
}

void CStaffView::OnSize(int sizeType, int width, int height)
{
    // A minimised window keeps its children's places and its layout; only the state is saved.
    if (sizeType != SIZE_MINIMIZED && m_paneWnd)
    {
        const int T = ToolBarHeight();
        const int cx = StaffSizes.scrollCx;
        const int cy = StaffSizes.scrollCy;
        const int rh = StaffSizes.rulerHeight;
        // All six windows move in one step. If a call fails, batch becomes null and the remaining
        // moves are skipped.
        HDWP batch = ::BeginDeferWindowPos(6);
        auto place = [&](HWND w, int x, int y, int cw, int chh) {
            if (batch && w)
                batch = ::DeferWindowPos(batch, w, nullptr, x, y, std::max(0, cw), std::max(0, chh),
                                         SWP_NOZORDER | SWP_NOACTIVATE);
        };
        place(m_rulerWnd, 0, T, width - cx, rh);
        place(m_paneWnd, 0, T + rh + 2, width - cx, height - (T + rh + 2) - cy);
        place(m_vScrollWnd, width - cx, 0, cx, height - cy);
        // With a width of 600 and bars 16 wide, the scroll bar covers 0 to 568, the track button
        // 568 to 584 and the size grip 584 to 600.
        place(m_hScrollWnd, 0, height - cy, width - 2 * cx, cy);
        place(::GetDlgItem(m_hwnd, SvTracksButton), width - 2 * cx, height - cy, cx, cy);
        place(m_sizeGripWnd, width - cx, height - cy, cx, cy);
        if (batch)
            ::EndDeferWindowPos(batch);
        // A maximised window cannot be resized by its corner, so the grip is hidden and disabled.
        const bool maximised = sizeType == SIZE_MAXIMIZED;
        ::ShowWindow(m_sizeGripWnd, maximised ? SW_HIDE : SW_SHOWNA);
        ::EnableWindow(m_sizeGripWnd, !maximised);
        // If nothing could be laid out, the state is not saved either.
        if (Relayout() == StaffLayoutNothing)
            return;
    }
    if (!m_creating)
        SaveViewData();
}

void CStaffView::OnPaint()
{
    PAINTSTRUCT ps;
    HDC dc = ::BeginPaint(m_hwnd, &ps);
    // OnSize leaves two pixels between ruler and pane; the line is drawn on the second of them.
    const int y = ToolBarHeight() + StaffSizes.rulerHeight + 1;
    ::MoveToEx(dc, ps.rcPaint.left, y, nullptr);
    ::LineTo(dc, ps.rcPaint.right, y);
    ::EndPaint(m_hwnd, &ps);
}

void CStaffView::PaintPane(HWND pane)
{
    PAINTSTRUCT ps;
    HDC dc = ::BeginPaint(pane, &ps);
    // What is painted now may differ from the pictures the playback
    // colours are copied from (a selection, a dragged note).
    m_pictures.Invalidate();
    // During a print job m_layout is laid out for the paper, so the pane is not drawn from it but
    // asks to be repainted afterwards.
    if (StaffPrintBusy())
        RequestStaffRepaintAfterPrint();
    else if (m_layout.page.staffCount > 0 && m_fonts.notation)
    {
        StaffHighlightState highlight = HighlightState(m_nowTime);
        // The scrub line lights its notes itself after a repaint, at its
        // own time: the page is drawn without them.
        highlight.scrubbing = false;
        const StaffRenderOptions options = RenderOptions(&highlight);
        const int saved = ::SaveDC(dc);
        // Fetched once, so that the lock, the drawing and the held notes all deal with the same
        // take.
        CStream* take = currentTake();
        if (take)
        {
            CStreamReadLock hold(*take);
            DrawStaffPage(dc, m_layout, m_fonts, options);
        }
        else
            DrawStaffPage(dc, m_layout, m_fonts, options);
        ::RestoreDC(dc, saved);
        // The held notes go on top of the finished page, after the lock is released and the device
        // context restored.
        if (take)
            repaintHeldNotes(dc, pane, take, ps.rcPaint);
    }
    ::EndPaint(pane, &ps);
}

// A drag in the ruler ends through its own mouse-up; the pane's through
// the tool, also when it has lost the capture already.
void CStaffView::endDrag(unsigned code)
{
    if (m_rulerWnd && ::GetCapture() == m_rulerWnd)
        CancelStaffCapture(code);
    else
        EndPaneCapture(code);
}

void CStaffView::OnKey(int key, bool down)
{
    // Comes before the test of down, because the tool must also learn when the key is released.
    if (key == VK_CONTROL && m_tool)
        m_tool->OnControlKey(this, down);
    if (!down)
        return;
    // True while a window of this thread holds the mouse, which is taken as a drag in progress.
    const bool captured = ::GetCapture() != nullptr;
    switch (key)
    {
    case VK_ESCAPE:
        if (captured)
            endDrag(StaffCancelDrag);
        else
            ::MessageBeep(0);
        return;
    case VK_DELETE:
        // The Delete key ends a drag with its own code; without a drag it deletes the selection.
        if (captured)
            endDrag(StaffDeleteDrag);
        else
            DeleteSelectionNow(GetActiveSelection());
        return;
    default: break;
    }
    // The scroll keys: in time, and down the staves. They beep while a drag
    // holds the mouse.
    struct ScrollKey
    {
        int key;
        bool time;
        int code;
    };
    static const ScrollKey keys[] = {
        {VK_LEFT, true, StaffScrollBack},      {VK_RIGHT, true, StaffScrollOn},
        {VK_PRIOR, true, StaffScrollPageBack}, {VK_NEXT, true, StaffScrollPageOn},
        {VK_HOME, true, StaffScrollFirst},     {VK_END, true, StaffScrollLast},
        {VK_UP, false, StaffScrollBack},       {VK_DOWN, false, StaffScrollOn},
    };
    for (const ScrollKey& k : keys)
        if (k.key == key)
        {
            if (captured)
                ::MessageBeep(0);
            else if (k.time)
                ScrollTime(k.code, 0);
            else
                ScrollRows(k.code, 0);
            return;
        }
}

StaffViewRecord CStaffView::MakeRecord() const
{
    StaffViewRecord record;
    // GetWindowPlacement requires the length to be filled in beforehand.
    record.head.placement.length = sizeof record.head.placement;
    if (m_hwnd)
        ::GetWindowPlacement(m_hwnd, &record.head.placement);
    record.head.snapOn = m_entry.snapOn ? 1 : 0;
    record.head.fillRests = m_layout.fillRests ? 1 : 0;
    record.head.trimNotes = m_layout.trimNotes ? 1 : 0;
    record.head.resolution = m_layout.resolution;
    // With a window the checked button tells the tool; without one the remembered id does.
    record.head.toolId = m_hwnd ? FirstCheckedButton(m_hwnd, StaffToolSelectId, StaffToolScrubId) : m_toolId;
    // Tracks are saved by number, not by pointer, so that ApplyRecord can look them up in the song
    // again.
    if (m_tracks)
        for (int i = 0; i < m_tracks->GetCount(); ++i)
            record.tracks.push_back(m_tracks->GetAt(i)->GetTrackNumber());
    return record;
}

int CStaffView::SaveState(CFile* file)
{
    // A view still being made keeps the last saved state in the registry.
    if (m_creating)
        return 1;
    const std::vector<uint8_t> bytes = EncodeStaffViewRecord(MakeRecord());
    // A partial write counts as failure.
    return file->Write(bytes.data(), static_cast<long>(bytes.size())) == static_cast<long>(bytes.size());
}

int CStaffView::LoadState(CFile* file, const GUID*, long length, int fromLayout)
{
    const long head = static_cast<long>(sizeof(StaffViewRecordHead));
    // Checked before the buffer is made: the data must hold a whole head and at most 16384 bytes
    // after it, so a damaged length cannot ask for a huge buffer.
    if (length < head || length > head + 4L * 4096)
        return 0;
    std::vector<uint8_t> bytes(static_cast<size_t>(length));
    if (file->Read(bytes.data(), length) != length)
        return 0;
    StaffViewRecord record;
    if (!DecodeStaffViewRecord(bytes.data(), length, &record))
        return 0;
    return ApplyRecord(record, fromLayout);
}

// Takes over a saved state, with or without a window. With fromLayout set, the view keeps the
// tracks it has and the record's track numbers are ignored.
int CStaffView::ApplyRecord(const StaffViewRecord& record, int fromLayout)
{
    m_layout.fillRests = record.head.fillRests != 0;
    m_layout.trimNotes = record.head.trimNotes != 0;
    m_layout.resolution = record.head.resolution;
    m_entry.snapOn = record.head.snapOn != 0;
    if (!fromLayout)
    {
        CIntToTrackPtrDict* tracks = StaffTracksFromRecord(record, m_layout.song);
        // None of the saved tracks was found. The dictionary has not been handed over yet, so it
        // is deleted here.
        if (tracks->GetCount() == 0)
        {
            delete tracks;
            return 0;
        }
        DiscardPageLists(m_layout);
        // From this call on the view owns the dictionary, so a failure must not delete it here.
        if (!SetStaffTracks(tracks))
            return 0;
        RetitleWindow();
    }
    if (m_hwnd)
    {
        RestorePlacement(&record.head.placement);
        ::SendDlgItemMessageA(m_hwnd, SvSnapBox, BM_SETCHECK, m_entry.snapOn ? BST_CHECKED : BST_UNCHECKED, 0);
        ::SendDlgItemMessageA(m_hwnd, SvFillBox, BM_SETCHECK, m_layout.fillRests ? BST_CHECKED : BST_UNCHECKED, 0);
        ::SendDlgItemMessageA(m_hwnd, SvTrimBox, BM_SETCHECK, m_layout.trimNotes ? BST_CHECKED : BST_UNCHECKED, 0);
        ::SendDlgItemMessageA(m_hwnd, SvResolutionCombo, CB_SETCURSEL, static_cast<WPARAM>(m_layout.resolution), 0);
    }
    // The stored tool is chosen as by a click on its button.
    if (record.head.toolId != StaffNoToolId)
    {
        // Without a window or such a button, the id is kept for OnCreate, which makes the tool
        // from it.
        if (m_hwnd && ::GetDlgItem(m_hwnd, record.head.toolId))
            OnCommand(record.head.toolId, nullptr, 0);
        else
            m_toolId = record.head.toolId;
    }
    // The old scroll position may lie beyond the new number of staves.
    m_layout.topStaff = 0;
    m_layout.originY = 0;
    // An empty page is a failure only when the tracks came from the record.
    return Relayout() == StaffLayoutNothing && !fromLayout ? 0 : 1;
}

int CStaffView::Print()
{
    runPrintJob(false);
    return 1;
}

int CStaffView::PrintPreview()
{
    runPrintJob(true);
    return 1;
}

void CStaffView::runPrintJob(bool preview)
{
    // The target lives on the stack and points into this view, so it has to be withdrawn again
    // before the function returns.
    StaffPrintTarget target;
    target.view = &m_layout;
    target.fonts = &m_fonts;
    target.window = m_hwnd;
    fillPrintTarget(target);
    SetStaffPrintTarget(&target);
    // The leading :: is needed, as the member function of the same name would hide the global one.
    if (preview)
        ::PrintPreview(StaffPrintCallback);
    else
        PrintView(StaffPrintCallback);
    SetStaffPrintTarget(nullptr);
    MsgLine(nullptr);
    // Printing lays the page out for the paper: back to the pane's width.
    Relayout();
}

void CStaffView::fillPrintTarget(StaffPrintTarget& target)
{
    CSeq* song = m_layout.song;
    if (song)
    {
        // The display title falls back on the song's file title.
        const char* title = song == CurrentSeq ? GetSongDisplayTitle() : nullptr;
        // A song other than the current one, or a missing display title, falls back on the title
        // stored in the song.
        target.title = title ? title : static_cast<const char*>(*song->GetTitleString());
        target.subtitle = static_cast<const char*>(*song->GetSubTitleString());
        target.author = static_cast<const char*>(*song->GetAuthorString());
        target.copyright = static_cast<const char*>(*song->GetCopyrightString());
        target.instructions = static_cast<const char*>(*song->GetInstructionsString());
    }
    target.rastralSize = GetRastralSizePrint();
    target.displayPointSize = StaffSettings.displayPointSize;
    target.beamRests = StaffSettings.beamRests;
    target.leadingHyphen = StaffSettings.lyricsLeadingHyphen;
    if (StaffSettings.printProductLine)
    {
        char line[128];
        // The format text comes from the resources and takes the product name; a longer result is
        // cut to 127 characters.
        std::snprintf(line, sizeof line, LoadStringPtr(staffResources(), IDS_STAFF_PRODUCT_LINE), kProductName);
        target.productLine = line;
    }
    if (StaffSettings.printWindowText && m_hwnd)
    {
        char caption[80] = "";
        ::GetWindowTextA(m_hwnd, caption, sizeof caption);
        target.windowText = caption;
    }
    // Neither callback captures anything, so both stay valid after this function has returned.
    target.showError = [](const std::string& text) { ErrorBox(text.c_str()); };
    target.showProgress = [](int page) { MsgLine(LoadStringPtr(staffResources(), IDS_STAFF_PAGINATING), page); };
}

CStaffView* StaffViewOf(HWND window)
{
    // Reads the pointer that OnCreate stores in the window's extra bytes. It is null until then,
    // so callers must check it, and the window must be a staff view's.
    return window ? reinterpret_cast<CStaffView*>(::GetWindowLongPtrA(window, 0)) : nullptr;
}

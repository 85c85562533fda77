/*
 * Builds the audio view's window and keeps the rows, scroll axes and saved state behind it. The
 * constructor takes zoom, snap and time format from the shared defaults; Setup then collects the
 * tracks into m_shown, creates the controls and calls RebuildRows. m_rowList is derived from
 * m_shown, and the clip edges and the extents of both axes are derived from the rows. The axes
 * m_time and m_rows reach the scroll bars and panes through AxisWindows. SaveState and LoadState
 * carry placement, zoom, snap, tool and track numbers as one record.
 */
#include "src32/wnx/views/audio/AudioView.h"


#include <algorithm>
#include <cstring>

#include "audio/engine/clips/AudEvent.h"
#include "audio/engine/entry/AudLib.h"
#include "audio/engine/tracks/AudTrack.h"
#include "audio/engine/transport/AudTransport.h"
#include "seqeng/model/maps/MeterMap.h"
#include "seqeng/model/maps/TempoMap.h"
#include "seqeng/model/song/Seq.h"
#include "seqeng/model/events/Event.h"
#include "seqeng/model/streams/Stream.h"
#include "seqeng/model/tracks/Track.h"
#include "seqeng/realtime/transport/Transport.h"
#include "src32/wnx/edit/appselection/AppSelection.h"
#include "src32/wnx/edit/selection/TrkEvtSelection.h"
#include "src32/wnx/views/audio/tools/AudioTool.h"
#include "src32/wnx/shell/errors/GuardedWindowProc.h"
#include "src32/wnx/shell/hints/UpdateHints.h"
#include "src32/wnx/shell/menuhelp/MenuText.h"
#include "src32/wnx/shell/program/DisplayObjects.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"
#include "src32/wnx/shell/settings/IniSettings.h"
#include "src32/wnx/shell/settings/StartSettings.h"
#include "src32/wnx/shell/clipboard/TrackHelpers.h"
#include "src32/wnx/shell/ui/ControlClasses.h"
#include "src32/wnx/shell/ui/TrackDialogs.h"
#include "src32/wnx/shell/views/AppViews.h"
#include "src32/wnx/views/audio/AudioViewEntries.h"
#include "src32/wnx/views/audio/AudioViewIds.h"
#include "src32/wnx/shell/ShellIds.h"
#include "src32/wnx/shell/program/FrameHandles.h"
#include "src32/wnx/views/audio/frame/AudioViewRecord.h"
#include "util/files/File.h"
#include "util/module/MulDiv32.h"
#include "util/strings/ResourceStrings.h"
#include "util/window/BitmapButton.h"
#include "src32/wnx/views/audio/AudioViewSupport.h"
#include "src32/wnx/effects/plugins/PlugInMenu.h"

// The controllers' windows.

HWND CAudioView::AxisWindows::Bar() const
{
    // The bar is looked up by id on each call, so no handle has to be refreshed once Setup has
    // created the controls.
    return ::GetDlgItem(m_view->m_hWnd, m_vertical ? AvRowScroll : AvTimeScroll);
}

int CAudioView::AxisWindows::PanePixels()
{
    // A client rectangle starts at 0,0, so right and bottom are the pane's width and height.
    // Before the wave pane exists the size is 0.
    RECT r = {};
    if (m_view->m_wave)
        ::GetClientRect(m_view->m_wave, &r);
    return m_vertical ? r.bottom : r.right;
}

// The bar is not redrawn for a new range; SetThumb redraws it.
void CAudioView::AxisWindows::SetScrollRange(int range)
{
    ::SetScrollRange(Bar(), SB_CTL, 0, range, FALSE);
}

void CAudioView::AxisWindows::SetThumb(int position)
{
    ::SetScrollPos(Bar(), SB_CTL, position, TRUE);
}

void CAudioView::AxisWindows::EnableScrollBar(bool enable)
{
    ::EnableWindow(Bar(), enable ? TRUE : FALSE);
}

void CAudioView::AxisWindows::ScrollPanes(int shift)
{
    // The wave pane shares each axis with one other pane: the headers scroll with it vertically,
    // the ruler horizontally. Both must move by the same shift, or the names and times would no
    // longer line up with the waves.
    HWND companion = m_vertical ? m_view->m_headers : m_view->m_ruler;
    for (HWND pane : {m_view->m_wave, companion})
        if (pane)
        {
            if (m_vertical)
                ::ScrollWindow(pane, 0, shift, nullptr, nullptr);
            else
                ::ScrollWindow(pane, shift, 0, nullptr, nullptr);
        }
}

void CAudioView::AxisWindows::InvalidatePanes()
{
    HWND companion = m_vertical ? m_view->m_headers : m_view->m_ruler;
    for (HWND pane : {m_view->m_wave, companion})
        if (pane)
            ::InvalidateRect(pane, nullptr, FALSE);
}

// The view.

CAudioView::CAudioView(HWND window)
    : m_time(GetAudioViewDefaults().timeZoomNum, GetAudioViewDefaults().timeZoomDen, 128, 32),
      m_rows(GetAudioViewDefaults().rowZoomNum, GetAudioViewDefaults().rowZoomDen, 16, 1),
      m_cache(AudioViewLayout.screenWidth + 1), m_pending(this)
{
    Attach(window);
    const AudioViewDefaultSettings& d = GetAudioViewDefaults();
    m_time.SetWindows(&m_timeWindows);
    m_rows.SetWindows(&m_rowWindows);
    m_timeFormat = d.timeFormat;
    m_sampleRate = CAudTransport::GetSampleRate();
    // A rate of zero or less would spoil the conversions between ticks and samples, so 44100
    // stands in for it.
    if (m_sampleRate <= 0)
        m_sampleRate = 44100;
    // The grid is the snap fraction in ticks: at 480 ticks per quarter, 1/4 gives 480 * 1 / 4 =
    // 120. A denominator of zero or less is replaced by 1 to avoid dividing by it. gridPpq records
    // the resolution the grid was computed for.
    m_snap.grid = MulDiv32(AudioViewSongPpq(), d.snapNum, d.snapDen > 0 ? d.snapDen : 1);
    m_snap.gridPpq = AudioViewSongPpq();
    m_snap.snapOn = d.snapOn != 0;
    m_snap.SetSnapToZero(d.snapToZero != 0);
    OpenAudioViews.insert(this);
    static const WORD pattern[8] = {0xCC, 0x33, 0xCC, 0x33, 0xCC, 0x33, 0xCC, 0x33};
    m_placeholderBits = ::CreateBitmap(8, 8, 1, 1, pattern);
    m_placeholder = m_placeholderBits ? ::CreatePatternBrush(m_placeholderBits) : nullptr;
}

CAudioView::~CAudioView()
{
    // A knob turned while the view goes: the pointer is shown and freed.
    m_knobDrag = false;
    // The tool is destroyed first, while the rows, the cache and the window link it may work with
    // are still in place.
    m_currentTool.reset();
    RestorePointer();
    SaveViewData();
    // The global pointer must not outlive the view. Another view that has become the active one in
    // the meantime is left alone.
    if (ActiveAudioView == this)
        ActiveAudioView = nullptr;
    Detach();
    m_pending.Clear();
    m_toolTip.Destroy();
    // Destroying the menu also destroys its submenus, so m_contextPopup needs no call of its own.
    if (m_contextMenu)
        ::DestroyMenu(m_contextMenu);
    if (m_placeholder)
        ::DeleteObject(m_placeholder);
    if (m_placeholderBits)
        ::DeleteObject(m_placeholderBits);
    m_cache.Free();
    OpenAudioViews.erase(this);
}

// Returns false as soon as a required step fails, and what was made up to then stays for the
// destructor. The order matters: the tool-tip control comes before the children that add tips to
// it, the pane handles before the tool, and the cache and m_now before RebuildRows, which uses
// both.
bool CAudioView::Setup()
{
    // The tracks: the active view's, else the track view's.
    CSet<CTrack*> tracks;
    CAppView* active = GetActiveAppView();
    // This view may itself be the active one, but m_shown is still empty at this point, so it is
    // passed over. An active view that yields no tracks leads to the track view, and if that has
    // none either, Setup fails.
    if (!(active && active != this && active->CollectTracks(1, &tracks) && tracks.GetCount()))
    {
        CAppView* trackView = GetTrackAppView();
        if (!trackView || !trackView->CollectTracks(1, &tracks) || !tracks.GetCount())
            return false;
    }
    for (int i = 0; i < tracks.GetCount(); ++i)
        if (CTrack* track = tracks.GetAt(i))
        {
            const int number = track->GetTrackNumber();
            // m_shown is keyed by track number from 0 to AudioMaxTracks - 1. LoadState applies the
            // same limit.
            if (number >= 0 && number < AudioMaxTracks)
                m_shown[number] = track;
        }
    m_toolTip.Create(m_hWnd, AudioViewResources(), Settings.toolTips);
    const HINSTANCE module = AudioViewResources();
    const AudioViewLayoutMetrics& m = AudioViewLayout;
    // Creates one child of the view and gives it a tool tip when tip is not 0. A null result means
    // the window could not be created.
    auto child = [&](const char* cls, const char* caption, DWORD style, int id, int x, int y, int w, int h,
                     int tip) -> HWND {
        HWND made = ::CreateWindowExA(0, cls, caption, WS_CHILD | WS_VISIBLE | style, x, y, w, h, m_hWnd,
                                      reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), module, nullptr);
        if (made && tip)
            m_toolTip.Add(made, AudioViewString(tip));
        return made;
    };
    if (!child("SCROLLBAR", "", SBS_SIZEGRIP, AvSizeGrip, 0, 0, 0, 0, 0))
        return false;
    struct Tool
    {
        int id, caption, tip;
    };
    const Tool tools[] = {{AvToolSelect, IDS_AV_BUTTON_SELECT, IDS_AV_TIP_SELECT},
                          {AvToolScissors, IDS_AV_BUTTON_SCISSORS, IDS_AV_TIP_SCISSORS},
                          {AvToolLine, IDS_AV_BUTTON_LINE, IDS_AV_TIP_LINE},
                          {AvToolScrub, IDS_AV_BUTTON_SCRUB, IDS_AV_TIP_SCRUB}};
    // The id decides the column: a tool with id 5 stands one button width from the left. Changing
    // the ids therefore moves the buttons, and the snap boxes are placed at fixed columns 5 and 6.
    for (const Tool& t : tools)
        if (!child("ChkBit", AudioViewString(t.caption), WS_CLIPSIBLINGS, t.id, m.buttonWidth * (t.id - 4), m.buttonTop,
                   m.buttonWidth, m.buttonHeight, t.tip))
            return false;
    HWND snap = child("ChkBit", AudioViewString(IDS_AV_SNAP_TEXT), BS_AUTOCHECKBOX, AvSnap, 5 * m.buttonWidth,
                      m.buttonTop, m.buttonWidth, m.buttonHeight, IDS_AV_TIP_SNAP);
    HWND zero = child("ChkBit", AudioViewString(IDS_AV_SNAPZERO_TEXT), BS_AUTOCHECKBOX, AvSnapZero, 6 * m.buttonWidth,
                      m.buttonTop, m.buttonWidth, m.buttonHeight, IDS_AV_TIP_SNAPZERO);
    if (!snap || !zero)
        return false;
    ::SendMessageA(snap, WM_SETFONT, reinterpret_cast<WPARAM>(UiFont), 0);
    ::SendMessageA(zero, WM_SETFONT, reinterpret_cast<WPARAM>(UiFont), 0);
    const int charWidth = AveCharWidth > 0 ? AveCharWidth : 7;
    int x = 7 * m.buttonWidth + 4 * charWidth;
    const int formats[] = {IDS_AV_FORMAT_MBT, IDS_AV_FORMAT_SMPTE, IDS_AV_FORMAT_SAMPLES};
    for (int i = 0; i < 3; ++i)
    {
        const char* text = AudioViewString(formats[i]);
        // Each radio button is as wide as its text plus four characters: with 7-pixel characters,
        // an 11-character text takes 7 * 15 = 105 pixels. x then moves on by that width, so
        // translated texts of other lengths do not overlap.
        const int w = charWidth * (static_cast<int>(std::strlen(text)) + 4);
        // WS_GROUP on the first button starts the radio group. The ids run on from AvFormatMbt in
        // the order of the time formats, which CheckButtons relies on. These are not automatic
        // radio buttons, so the check marks have to be set by code.
        HWND radio = child("BUTTON", text, BS_RADIOBUTTON | WS_CLIPSIBLINGS | (i == 0 ? WS_GROUP : 0),
                           AvFormatMbt + i, x, m.buttonTop, w, m.buttonHeight, 0);
        if (!radio)
            return false;
        ::SendMessageA(radio, WM_SETFONT, reinterpret_cast<WPARAM>(UiFont), 0);
        x += w;
    }
    struct Pane
    {
        const char* cls;
        int caption;
        DWORD style;
        int id, tip;
    };
    // A caption or tip of 0 means none. The panes are created with no size, so they cover nothing
    // until they are laid out.
    const Pane panes[] = {
        {"SCROLLBAR", 0, SBS_HORZ, AvTimeScroll, 0},
        {"SCROLLBAR", 0, SBS_VERT, AvRowScroll, 0},
        {kRulerClass, 0, 0, AvRuler, 0},
        {kHeaderClass, 0, 0, AvHeaders, 0},
        {"BUTTON", 0, BS_OWNERDRAW, AvZoomOutRows, IDS_AV_TIP_ZOOM_OUT_ROWS},
        {"BUTTON", 0, BS_OWNERDRAW, AvZoomInRows, IDS_AV_TIP_ZOOM_IN_ROWS},
        {"BUTTON", 0, BS_OWNERDRAW, AvZoomOutTime, IDS_AV_TIP_ZOOM_OUT_TIME},
        {"BUTTON", 0, BS_OWNERDRAW, AvZoomInTime, IDS_AV_TIP_ZOOM_IN_TIME},
        {"BUTTON", IDS_AV_BUTTON_TRKUPDN, BS_OWNERDRAW, AvPickTracks, IDS_AV_TIP_PICK_TRACKS},
        {kWaveClass, 0, WS_BORDER, AvWavePane, 0},
    };
    for (const Pane& p : panes)
    {
        HWND made = child(p.cls, p.caption ? AudioViewString(p.caption) : "", WS_CLIPSIBLINGS | p.style, p.id, 0, 0, 0,
                          0, p.tip);
        if (!made)
            return false;
    }
    m_wave = ::GetDlgItem(m_hWnd, AvWavePane);
    m_ruler = ::GetDlgItem(m_hWnd, AvRuler);
    m_headers = ::GetDlgItem(m_hWnd, AvHeaders);
    ::CheckRadioButton(m_hWnd, AvToolSelect, AvToolScrub, AvToolSelect);
    m_tool = 0;
    if (!SelectTool(AvToolSelect))
        return false;
    // Scrubbing needs audio hardware; without it the button stays visible but disabled.
    if (!AudIsHardwareInstalled())
        ::EnableWindow(::GetDlgItem(m_hWnd, AvToolScrub), FALSE);
    CheckButtons();
    if (HDC dc = ::GetDC(m_wave))
    {
        ::GetTextExtentPoint32A(dc, "M", 1, &m_textCell);
        ::ReleaseDC(m_wave, dc);
    }
    if (!m_cache.Allocate())
        return false;
    // The song's current time is converted from ticks to samples, the unit of the time axis.
    // RebuildRows uses it for the extent, so it has to be set before that call.
    m_now = CurrentSeq ? CurrentSeq->GetTempoMap()->Tick2Sample(CurrentSeq->GetNow(), m_sampleRate) : 0;
    if (!RebuildRows(-1))
        return false;
    // The origin is set after the rebuild, once the time axis has the extent of the new rows.
    m_time.SetOrigin(m_now, true);
    ::ShowWindow(m_wave, SW_SHOW);
    ::DragAcceptFiles(m_wave, TRUE);
    LoadContextMenu();
    return true;
}

void CAudioView::LoadContextMenu()
{
    m_contextMenu = ::LoadMenuA(AudioViewResources(), "AUDIORBUTTONOEM");
    m_contextPopup = m_contextMenu ? ::GetSubMenu(m_contextMenu, 0) : nullptr;
    if (!m_contextPopup)
        return;
    // The last item (the event's properties) and the separator above it
    // go, the plug-ins come at the top, and the item is put back last.
    const int count = ::GetMenuItemCount(m_contextPopup);
    char last[64] = "";
    // The text is read before the item is deleted, so a translated menu keeps its own wording. The
    // English text is used when the menu has fewer than two items or the last one has no text.
    if (count < 2 || ::GetMenuStringA(m_contextPopup, static_cast<UINT>(count - 1), last, sizeof last, MF_BYPOSITION) <= 0)
        std::strcpy(last, "E&vent Properties...");
    ::DeleteMenu(m_contextPopup, static_cast<UINT>(count - 1), MF_BYPOSITION);
    // Deleting from the end keeps the positions valid: of 10 items, number 9 goes first and the
    // separator is still number 8.
    if (count >= 2)
        ::DeleteMenu(m_contextPopup, static_cast<UINT>(count - 2), MF_BYPOSITION);
    AddPlugInMenuItems(m_contextPopup);
    ::AppendMenuA(m_contextPopup, MF_SEPARATOR, 0, nullptr);
    ::AppendMenuA(m_contextPopup, MF_STRING, CMD_AUDIO_EVENT_PROPERTIES, last);
}

// Brings the buttons in line with m_timeFormat and m_snap. The format is added to the first radio
// id, so it must lie between 0 and 2 and the three ids must be consecutive.
void CAudioView::CheckButtons()
{
    ::CheckRadioButton(m_hWnd, AvFormatMbt, AvFormatSamples, AvFormatMbt + m_timeFormat);
    ::CheckDlgButton(m_hWnd, AvSnap, m_snap.snapOn ? BST_CHECKED : BST_UNCHECKED);
    ::CheckDlgButton(m_hWnd, AvSnapZero, m_snap.SnapToZero() ? BST_CHECKED : BST_UNCHECKED);
}

CTrkEvtSelection* CAudioView::GetSelection()
{
    return GetAppSelection();
}

// With all set every shown track is added, otherwise just the first entry of m_shown. The result
// is 1 even when nothing was added, which is why Setup also tests the count.
int CAudioView::CollectTracks(int all, CSet<CTrack*>* tracks)
{
    for (const auto& entry : m_shown)
    {
        tracks->Include(entry.second);
        if (!all)
            break;
    }
    return 1;
}

int CAudioView::GetSelectedTrackNumbers(int flag, CSet<int>* numbers)
{
    // A nonzero flag asks for the view's own set, m_ownTracks, whatever the application's
    // selection holds. Otherwise the numbers are those rows on show whose track is selected there.
    if (flag)
    {
        for (int number : m_ownTracks)
            numbers->Include(number);
        return 1;
    }
    CTrkEvtSelection* selection = GetAppSelection();
    for (const CAudViewTrk& row : m_rowList)
        if (selection && selection->CheckTrackSelected(row.number, 0))
            numbers->Include(row.number);
    return 1;
}

// Fills m_ownTracks with every track number in the song, shown in this view or not. The
// application's selection is not changed.
void CAudioView::SelectAllTracks()
{
    m_ownTracks.clear();
    if (!CurrentSeq)
        return;
    const CIntToTrackPtrDict* all = CurrentSeq->GetTracks();
    for (int i = 0; i < all->GetCount(); ++i)
    {
        int number = 0;
        CTrack* track = nullptr;
        all->GetAt(i, &number, &track);
        m_ownTracks.insert(number);
    }
}

void CAudioView::SelectNoTracks()
{
    m_ownTracks.clear();
}

// Writes the fixed head followed by one 32-bit number per shown track. trackCount must equal the
// numbers that follow, because LoadState checks the record's length against it. Returns 0 when a
// write comes up short.
int CAudioView::SaveState(CFile* file)
{
    AudioViewRecordHead head = {};
    // Windows requires the length to be filled in before the call, and LoadState restores the
    // placement only when it finds this value.
    head.placement.length = sizeof(WINDOWPLACEMENT);
    ::GetWindowPlacement(m_hWnd, &head.placement);
    head.timeFormat = m_timeFormat;
    head.timeZoomNum = m_time.Num();
    head.timeZoomDen = m_time.Den();
    head.rowZoomNum = m_rows.Num();
    head.rowZoomDen = m_rows.Den();
    head.snapTicks = m_snap.grid;
    head.snapPpq = m_snap.gridPpq;
    head.flags = (m_snap.snapOn ? AudioRecordSnapOn : 0) | (m_snap.SnapToZero() ? AudioRecordSnapToZero : 0);
    head.trackCount = static_cast<int32_t>(m_shown.size());
    head.toolId = -1;
    for (int id = AvToolSelect; id <= AvToolScrub; ++id)
        if (::IsDlgButtonChecked(m_hWnd, id) == BST_CHECKED)
        {
            head.toolId = id;
            break;
        }
    if (file->Write(&head, sizeof head) != static_cast<long>(sizeof head))
        return 0;
    for (const auto& entry : m_shown)
    {
        const int32_t number = entry.first;
        if (file->Write(&number, sizeof number) != static_cast<long>(sizeof number))
            return 0;
    }
    return 1;
}

// Reads and checks the whole record before it changes the view, so a short or invalid one returns
// 0 and leaves the view as it was. After that each setting is applied on its own, and one that is
// not valid keeps its present value.
int CAudioView::LoadState(CFile* file, const GUID*, long length, int fromLayout)
{
    AudioViewRecordHead head = {};
    if (file->Read(&head, sizeof head) != static_cast<long>(sizeof head))
        return 0;
    AudioViewLoaded loaded;
    // The length must fit the track count exactly: with three tracks, 84 + 4 * 3 = 96 bytes.
    if (!ReadAudioViewRecordHead(head, AudioViewSongPpq(), &loaded) || length != 84 + 4L * head.trackCount)
        return 0;
    std::vector<int> numbers;
    for (int i = 0; i < head.trackCount; ++i)
    {
        int32_t number = 0;
        if (file->Read(&number, sizeof number) != static_cast<long>(sizeof number))
            return 0;
        numbers.push_back(number);
    }
    AudioViewDefaultSettings& d = GetAudioViewDefaults();
    if (loaded.formatValid)
        m_timeFormat = loaded.timeFormat;
    // The shared defaults follow only when the axis accepts the ratio. The cache is tied to the
    // time zoom, so it is emptied and given the ratio the axis now has; the row zoom below does
    // not touch it.
    if (loaded.timeZoomValid && m_time.SetRatio(loaded.timeZoomNum, loaded.timeZoomDen))
    {
        d.timeZoomNum = loaded.timeZoomNum;
        d.timeZoomDen = loaded.timeZoomDen;
        m_cache.Clear();
        m_cache.SetRatio(m_time.Num(), m_time.Den());
    }
    if (loaded.rowZoomValid && m_rows.SetRatio(loaded.rowZoomNum, loaded.rowZoomDen))
    {
        d.rowZoomNum = loaded.rowZoomNum;
        d.rowZoomDen = loaded.rowZoomDen;
    }
    if (loaded.gridValid)
    {
        m_snap.grid = loaded.grid;
        m_snap.gridPpq = AudioViewSongPpq();
    }
    if (loaded.flagsValid)
    {
        m_snap.snapOn = loaded.snapOn;
        m_snap.SetSnapToZero(loaded.snapToZero);
    }
    // A layout does not choose the tracks, so its numbers are read but not used. Otherwise the
    // numbers are looked up in the current song, and those it does not have are dropped.
    if (!fromLayout && !numbers.empty() && CurrentSeq)
    {
        m_shown.clear();
        const CIntToTrackPtrDict* all = CurrentSeq->GetTracks();
        for (int number : numbers)
        {
            if (number < 0 || number >= AudioMaxTracks)
                continue;
            for (int i = 0; i < all->GetCount(); ++i)
            {
                int key = 0;
                CTrack* track = nullptr;
                all->GetAt(i, &key, &track);
                if (key == number)
                    m_shown[number] = track;
            }
        }
    }
    if (head.placement.length == sizeof(WINDOWPLACEMENT))
        RestorePlacement(&head.placement);
    CheckButtons();
    // The tool is chosen through the same command as a click on its button, provided that button
    // exists.
    if (loaded.toolId > 0 && ::GetDlgItem(m_hWnd, loaded.toolId))
        OnCommand(loaded.toolId, 0);
    // The rows are marked stale instead of being rebuilt on the spot, since m_shown may now differ
    // from m_rowList.
    m_rowsStale = true;
    ::InvalidateRect(m_hWnd, nullptr, TRUE);
    ::InvalidateRect(m_wave, nullptr, FALSE);
    return 1;
}

// Rows.

bool CAudioView::BuildRow(CAudViewTrk& row)
{
    // Collects the wave events of all the track's streams into one list. A row without a track is
    // empty and succeeds, while a null stream makes the whole build fail.
    row.clips.clear();
    if (!row.track)
        return true;
    CStreamPtrArray* streams = row.track->GetStreams();
    for (int s = 0; s < streams->GetCount(); ++s)
    {
        CStream* stream = streams->GetAt(s);
        if (!stream)
            return false;
        for (int i = 0; i < stream->GetLength(); ++i)
        {
            long start = 0;
            const CEvent& event = stream->GetRefAtSamples(i, &start, nullptr);
            // Events without audio are left out here, so ComputeAudioEnd can use each clip without
            // a null test.
            if (event.GetType() != CEvent::Wave || !event.GetAudEvent())
                continue;
            // After the last clip that starts at or before this one.
            auto at = std::upper_bound(row.clips.begin(), row.clips.end(), start,
                                       [](long value, const AudioRowClip& c) { return value < c.start; });
            // The list stays sorted by start, and equal starts keep the order in which they were
            // found: with clips at 0, 500 and 500, another at 500 goes last.
            row.clips.insert(at, AudioRowClip{stream, i, start, event.GetAudEvent()});
        }
    }
    return true;
}

RECT CAudioView::RowBand(int row) const
{
    RECT r = {};
    if (m_wave)
        ::GetClientRect(m_wave, &r);
    // The bottom is computed as the top of the next row, so neighbouring bands meet without a gap
    // at any zoom. The band spans the pane's width and may lie outside it when scrolled.
    r.top = m_rows.UnitToPixel(static_cast<long>(row) * kRowUnits);
    r.bottom = m_rows.UnitToPixel(static_cast<long>(row + 1) * kRowUnits);
    return r;
}

// A negative track rebuilds every row from m_shown, any other number just that track's row. The
// tool is attached again even when the build fails, so it is not left detached.
bool CAudioView::RebuildRows(int track)
{
    // The tool lets go of the rows it holds and takes the new ones.
    if (m_currentTool)
        m_currentTool->OnRowsChanging();
    const bool built = BuildRows(track);
    if (m_currentTool)
        m_currentTool->Attach(this);
    return built;
}

bool CAudioView::BuildRows(int track)
{
    if (track < 0)
    {
        m_rowList.clear();
        for (const auto& entry : m_shown)
        {
            CAudViewTrk row;
            row.track = entry.second;
            row.number = entry.first;
            if (!BuildRow(row))
                return false;
            m_rowList.push_back(std::move(row));
        }
    }
    else
    {
        // A track that is not on show changes no row, but the extents, cache and title below are
        // still refreshed.
        const int r = RowOfTrack(track);
        if (r >= 0)
        {
            RECT band = RowBand(r);
            ::InvalidateRect(m_wave, &band, TRUE);
            if (!BuildRow(m_rowList[r]))
                return false;
        }
    }
    ComputeAudioEnd();
    // The time axis reaches twice as far as the later of the audio's end and the current time.
    // With audio up to 1000000 and the time at 1500000, it is max(2000000, 3000000) = 3000000
    // samples, which leaves room to scroll past both.
    m_time.SetExtent(std::max(m_audioEnd, 2 * std::max(m_now, 0L)));
    m_rows.SetExtent(static_cast<long>(m_rowList.size()) * kRowUnits);
    // However far the view is zoomed out, each row keeps at least 16 pixels: four rows need 64.
    m_rows.SetMinTotalPixels(static_cast<int>(m_rowList.size()) * 16);
    m_time.UpdateScrollBar();
    m_rows.UpdateScrollBar();
    m_cache.Clear();
    m_cache.SetRatio(m_time.Num(), m_time.Den());
    char name[64] = "";
    StripMnemonicPairs(GetCommandMenuTitle(CMD_VIEW_AUDIO) ? GetCommandMenuTitle(CMD_VIEW_AUDIO) : "Audio", name,
                       sizeof name);
    if (!*name)
        std::strcpy(name, "Audio");
    // The title names a track number only when there is exactly one row; -1 stands for none or
    // several.
    SetViewTitle(m_hWnd, name, m_rowList.size() == 1 ? m_rowList[0].number : -1);
    return true;
}

int CAudioView::RowOfTrack(int number) const
{
    for (size_t i = 0; i < m_rowList.size(); ++i)
        if (m_rowList[i].number == number)
            return static_cast<int>(i);
    return -1;
}

// Finds the furthest end among the rows and gathers the start and stop of each clip in m_edges,
// which SnapContext passes on for snapping. A track's own end counts too, so one without clips
// still has a length.
void CAudioView::ComputeAudioEnd()
{
    m_edges.clear();
    long end = 0;
    const CTempoMap* tempos = CurrentSeq ? CurrentSeq->GetTempoMap() : nullptr;
    for (const CAudViewTrk& row : m_rowList)
    {
        long rowEnd = tempos && row.track ? tempos->Tick2Sample(row.track->GetEndTime(), m_sampleRate) : 0;
        for (const AudioRowClip& c : row.clips)
        {
            const long stop = c.start + c.clip->GetDuration();
            m_edges.insert(c.start);
            m_edges.insert(stop);
            rowEnd = std::max(rowEnd, stop);
        }
        end = std::max(end, rowEnd);
    }
    // Doubles the end to leave empty time after it, as 1000000 becomes 2000000. From 0x3FFFFFFF up
    // the largest 32-bit value is used, because doubling could overflow a long.
    m_audioEnd = end < 0x3FFFFFFF ? end * 2 : 0x7FFFFFFF;
}

// The context points into this view and the current song and owns nothing, so it should be used at
// once and not stored. Without a song both maps are null.
AudioSnapContext CAudioView::SnapContext() const
{
    return {&m_snap, CurrentSeq ? CurrentSeq->GetTempoMap() : nullptr, CurrentSeq ? CurrentSeq->GetMeterMap() : nullptr,
            AudioViewSongPpq(), m_sampleRate, &m_edges};
}


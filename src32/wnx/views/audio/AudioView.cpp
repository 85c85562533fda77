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

AudioViewLayoutMetrics AudioViewLayout;
std::set<CAudioView*> OpenAudioViews;
CAudioView* ActiveAudioView = nullptr;

namespace
{

const char kViewClass[] = "AV.1";
const char kWaveClass[] = "AV.2";
const char kRulerClass[] = "AV.3";
const char kHeaderClass[] = "AV.4";
const int kRowUnits = 0x8000;

HINSTANCE resourceModule()
{
    return g_hInstance ? g_hInstance : ::GetModuleHandleA(nullptr);
}

const char* resourceString(int id)
{
    const char* text = LoadStringPtr(resourceModule(), id);
    return text ? text : "";
}

CAudioView* viewOf(HWND window)
{
    for (HWND w = window; w; w = ::GetParent(w))
    {
        if (auto* view = dynamic_cast<CAudioView*>(CBaseWindow::FromHandle(w)))
            return view;
        if (::GetWindowLongPtrA(w, GWL_STYLE) & WS_CHILD)
        {
            char name[8] = "";
            ::GetClassNameA(w, name, sizeof name);
            if (std::strcmp(name, kViewClass) == 0)
                return nullptr;
            continue;
        }
        break;
    }
    return nullptr;
}

long songPpq()
{
    return CurrentSeq ? CurrentSeq->GetPPQ() : 480;
}

LRESULT viewMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_CREATE)
    {
        auto* view = new CAudioView(window);
        if (!view->Setup())
        {
            delete view;
            return -1;
        }
        return 0;
    }
    CAudioView* view = dynamic_cast<CAudioView*>(CBaseWindow::FromHandle(window));
    if (message == WM_DESTROY)
    {
        if (view)
        {
            if (view->m_wave)
                ::DragAcceptFiles(view->m_wave, FALSE);
            delete view;
        }
        return DefViewWindowProc(window, message, wParam, lParam);
    }
    if (!view)
        return DefViewWindowProc(window, message, wParam, lParam);
    return view->OnMessage(message, wParam, lParam);
}

LRESULT paneMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, void (CAudioView::*paint)(HWND))
{
    CAudioView* view = viewOf(::GetParent(window));
    if (!view)
        return ::DefWindowProcA(window, message, wParam, lParam);
    switch (message)
    {
    case WM_PAINT: (view->*paint)(window); return 0;
    case WM_ERASEBKGND: return 1;
    default: return ::DefWindowProcA(window, message, wParam, lParam);
    }
}

LRESULT waveMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_DROPFILES)
    {
        if (CAudioView* view = viewOf(::GetParent(window)))
            view->OnDropFiles(reinterpret_cast<HDROP>(wParam));
        else
            ::DragFinish(reinterpret_cast<HDROP>(wParam));
        return 0;
    }
    return paneMessage(window, message, wParam, lParam, &CAudioView::PaintWavePane);
}
LRESULT rulerMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return paneMessage(window, message, wParam, lParam, &CAudioView::PaintRuler);
}
LRESULT headerMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return paneMessage(window, message, wParam, lParam, &CAudioView::PaintHeaders);
}

int registerClass(const char* name, WNDPROC procedure, HCURSOR cursor, HBRUSH background, HICON icon)
{
    WNDCLASSA wc = {};
    if (::GetClassInfoA(resourceModule(), name, &wc))
        return 1;
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = procedure;
    wc.hInstance = resourceModule();
    wc.hCursor = cursor;
    wc.hbrBackground = background;
    wc.hIcon = icon;
    wc.lpszClassName = name;
    return ::RegisterClassA(&wc) != 0;
}

} // namespace

// Defaults and factory.

AudioViewDefaultSettings& GetAudioViewDefaults()
{
    static AudioViewDefaultSettings defaults;
    return defaults;
}

void InitAudioViewDefaults()
{
    AudioViewDefaultSettings& d = GetAudioViewDefaults();
    d = AudioViewDefaultSettings();
    d.drawPlayingAudio = GetIniInt("DerIdod", "DrawPlayingAudio", 0) ? 1 : 0;
    d.snapToZero = 1;
}

void CAudioViewFactory::GetClassGuid(GUID* guid)
{
    *guid = {0x388C04E0, 0x5458, 0x11D0, {0x9D, 0x8D, 0x00, 0xAA, 0x00, 0xA3, 0x51, 0xBE}};
}

CAppView* CAudioViewFactory::CreateOrActivate()
{
    return CreateViewWindow(kViewClass, "", 0, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                            WS_CLIPSIBLINGS);
}

int CAudioViewFactory::RegisterClasses()
{
    return registerClass(kViewClass, GuardedWindowProc<viewMessage>, ::LoadCursor(nullptr, IDC_ARROW),
                         reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1), ::LoadIconA(resourceModule(), "AudView")) &&
           registerClass(kWaveClass, GuardedWindowProc<waveMessage>, nullptr, nullptr, nullptr) &&
           registerClass(kRulerClass, GuardedWindowProc<rulerMessage>, nullptr, nullptr, nullptr) &&
           registerClass(kHeaderClass, GuardedWindowProc<headerMessage>, nullptr, nullptr, nullptr);
}

int CAudioViewFactory::Init()
{
    AudioViewLayoutMetrics& m = AudioViewLayout;
    m.scrollWidth = ::GetSystemMetrics(SM_CXVSCROLL);
    m.scrollHeight = ::GetSystemMetrics(SM_CYHSCROLL);
    if (HBITMAP bitmap = ::LoadBitmapA(resourceModule(), "SELECT"))
    {
        BITMAP info = {};
        ::GetObjectA(bitmap, sizeof info, &info);
        m.scrollWidth = std::max<int>(m.scrollWidth, info.bmWidth) + 3;
        m.scrollHeight = std::max<int>(m.scrollHeight, info.bmHeight) + 3;
        ::DeleteObject(bitmap);
    }
    m.buttonWidth = m.scrollWidth + (m.scrollWidth >> 2);
    m.buttonHeight = m.scrollHeight + m.scrollHeight / 12;
    m.buttonTop = 1;
    m.stripHeight = (2 * m.buttonHeight) / 3 + 2;
    m.paneTop = 2 * (m.buttonTop + m.buttonHeight) + m.stripHeight;
    m.headerWidth = m.buttonWidth;
    m.screenWidth = ::GetSystemMetrics(SM_CXSCREEN);
    m.screenHeight = ::GetSystemMetrics(SM_CYSCREEN);
    InitAudioViewDefaults();
    return 1;
}

CAudioViewFactory& GetAudioViewFactory()
{
    static CAudioViewFactory factory;
    return factory;
}

void ClearAudioViewPictureCaches()
{
    for (CAudioView* view : OpenAudioViews)
        view->m_cache.Clear();
}

// The controllers' windows.

HWND CAudioView::AxisWindows::Bar() const
{
    return ::GetDlgItem(m_view->m_hWnd, m_vertical ? AvRowScroll : AvTimeScroll);
}

int CAudioView::AxisWindows::PanePixels()
{
    RECT r = {};
    if (m_view->m_wave)
        ::GetClientRect(m_view->m_wave, &r);
    return m_vertical ? r.bottom : r.right;
}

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
    if (m_sampleRate <= 0)
        m_sampleRate = 44100;
    m_snap.grid = MulDiv32(songPpq(), d.snapNum, d.snapDen > 0 ? d.snapDen : 1);
    m_snap.gridPpq = songPpq();
    m_snap.snapOn = d.snapOn != 0;
    m_snap.SetSnapToZero(d.snapToZero != 0);
    OpenAudioViews.insert(this);
    static const WORD pattern[8] = {0xCC, 0x33, 0xCC, 0x33, 0xCC, 0x33, 0xCC, 0x33};
    m_placeholderBits = ::CreateBitmap(8, 8, 1, 1, pattern);
    m_placeholder = m_placeholderBits ? ::CreatePatternBrush(m_placeholderBits) : nullptr;
}

CAudioView::~CAudioView()
{
    SaveViewData();
    if (ActiveAudioView == this)
        ActiveAudioView = nullptr;
    Detach();
    m_pending.Clear();
    m_toolTip.Destroy();
    if (m_placeholder)
        ::DeleteObject(m_placeholder);
    if (m_placeholderBits)
        ::DeleteObject(m_placeholderBits);
    m_cache.Free();
    OpenAudioViews.erase(this);
}

bool CAudioView::Setup()
{
    // The tracks: the active view's, else the track view's.
    CSet<CTrack*> tracks;
    CAppView* active = GetActiveAppView();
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
            if (number >= 0 && number < AudioMaxTracks)
                m_shown[number] = track;
        }
    m_toolTip.Create(m_hWnd, resourceModule(), Settings.toolTips);
    const HINSTANCE module = resourceModule();
    const AudioViewLayoutMetrics& m = AudioViewLayout;
    auto child = [&](const char* cls, const char* caption, DWORD style, int id, int x, int y, int w, int h,
                     int tip) -> HWND {
        HWND made = ::CreateWindowExA(0, cls, caption, WS_CHILD | WS_VISIBLE | style, x, y, w, h, m_hWnd,
                                      reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), module, nullptr);
        if (made && tip)
            m_toolTip.Add(made, resourceString(tip));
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
    for (const Tool& t : tools)
        if (!child("ChkBit", resourceString(t.caption), WS_CLIPSIBLINGS, t.id, m.buttonWidth * (t.id - 4), m.buttonTop,
                   m.buttonWidth, m.buttonHeight, t.tip))
            return false;
    HWND snap = child("ChkBit", resourceString(IDS_AV_SNAP_TEXT), BS_AUTOCHECKBOX, AvSnap, 5 * m.buttonWidth,
                      m.buttonTop, m.buttonWidth, m.buttonHeight, IDS_AV_TIP_SNAP);
    HWND zero = child("ChkBit", resourceString(IDS_AV_SNAPZERO_TEXT), BS_AUTOCHECKBOX, AvSnapZero, 6 * m.buttonWidth,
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
        const char* text = resourceString(formats[i]);
        const int w = charWidth * (static_cast<int>(std::strlen(text)) + 4);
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
        HWND made = child(p.cls, p.caption ? resourceString(p.caption) : "", WS_CLIPSIBLINGS | p.style, p.id, 0, 0, 0,
                          0, p.tip);
        if (!made)
            return false;
    }
    m_wave = ::GetDlgItem(m_hWnd, AvWavePane);
    m_ruler = ::GetDlgItem(m_hWnd, AvRuler);
    m_headers = ::GetDlgItem(m_hWnd, AvHeaders);
    ::CheckRadioButton(m_hWnd, AvToolSelect, AvToolScrub, AvToolSelect);
    m_tool = AvToolSelect;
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
    m_now = CurrentSeq ? CurrentSeq->GetTempoMap()->Tick2Sample(CurrentSeq->GetNow(), m_sampleRate) : 0;
    if (!RebuildRows(-1))
        return false;
    m_time.SetOrigin(m_now, true);
    ::ShowWindow(m_wave, SW_SHOW);
    ::DragAcceptFiles(m_wave, TRUE);
    return true;
}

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

int CAudioView::SaveState(CFile* file)
{
    AudioViewRecordHead head = {};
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

int CAudioView::LoadState(CFile* file, const GUID*, long length, int fromLayout)
{
    AudioViewRecordHead head = {};
    if (file->Read(&head, sizeof head) != static_cast<long>(sizeof head))
        return 0;
    AudioViewLoaded loaded;
    if (!ReadAudioViewRecordHead(head, songPpq(), &loaded) || length != 84 + 4L * head.trackCount)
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
        m_snap.gridPpq = songPpq();
    }
    if (loaded.flagsValid)
    {
        m_snap.snapOn = loaded.snapOn;
        m_snap.SetSnapToZero(loaded.snapToZero);
    }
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
    if (loaded.toolId > 0 && ::GetDlgItem(m_hWnd, loaded.toolId))
        OnCommand(loaded.toolId, 0);
    m_rowsStale = true;
    ::InvalidateRect(m_hWnd, nullptr, TRUE);
    ::InvalidateRect(m_wave, nullptr, FALSE);
    return 1;
}

// Rows.

bool CAudioView::BuildRow(CAudViewTrk& row)
{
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
            if (event.GetType() != CEvent::Wave || !event.GetAudEvent())
                continue;
            // After the last clip that starts at or before this one.
            auto at = std::upper_bound(row.clips.begin(), row.clips.end(), start,
                                       [](long value, const AudioRowClip& c) { return value < c.start; });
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
    r.top = m_rows.UnitToPixel(static_cast<long>(row) * kRowUnits);
    r.bottom = m_rows.UnitToPixel(static_cast<long>(row + 1) * kRowUnits);
    return r;
}

bool CAudioView::RebuildRows(int track)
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
    m_time.SetExtent(std::max(m_audioEnd, 2 * std::max(m_now, 0L)));
    m_rows.SetExtent(static_cast<long>(m_rowList.size()) * kRowUnits);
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
    m_audioEnd = end < 0x3FFFFFFF ? end * 2 : 0x7FFFFFFF;
}

AudioSnapContext CAudioView::SnapContext() const
{
    return {&m_snap, CurrentSeq ? CurrentSeq->GetTempoMap() : nullptr, CurrentSeq ? CurrentSeq->GetMeterMap() : nullptr,
            songPpq(), m_sampleRate, &m_edges};
}

// Messages.

LRESULT CAudioView::OnMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case WM_SIZE:
    {
        const LRESULT result = DefViewWindowProc(m_hWnd, message, wParam, lParam);
        OnSize(static_cast<int>(wParam), LOWORD(lParam), HIWORD(lParam));
        return result;
    }
    case WM_DRAWITEM:
    {
        const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        const char* bitmap = nullptr;
        char name[64] = "";
        switch (item->CtlID)
        {
        case AvZoomOutRows:
        case AvZoomOutTime: bitmap = resourceString(IDS_AV_SMALL_MAGNIFIER); break;
        case AvZoomInRows:
        case AvZoomInTime: bitmap = resourceString(IDS_AV_BIG_MAGNIFIER); break;
        default: bitmap = resourceString(IDS_AV_BUTTON_TRKUPDN); break;
        }
        StripMnemonicPairs(bitmap, name, sizeof name);
        DrawBitmapButton(resourceModule(), name, item);
        return TRUE;
    }
    case WM_QUERYENDSESSION: return 1;
    case WM_KEYDOWN:
    case WM_KEYUP: OnKey(static_cast<int>(wParam), message == WM_KEYDOWN); return 0;
    case WM_COMMAND: OnCommand(LOWORD(wParam), HIWORD(wParam)); return 0;
    case WM_TIMER: OnTimer(static_cast<UINT>(wParam)); return 0;
    case WM_HSCROLL: m_time.OnScroll(LOWORD(wParam), HIWORD(wParam)); return 0;
    case WM_VSCROLL: m_rows.OnScroll(LOWORD(wParam), HIWORD(wParam)); return 0;
    case WM_MENUSELECT:
        if (FrameWindow)
            return ::SendMessageA(FrameWindow, message, wParam, lParam);
        return 0;
    case WM_MDIACTIVATE:
        if (reinterpret_cast<HWND>(lParam) == m_hWnd)
            ActiveAudioView = this;
        else if (ActiveAudioView == this)
            ActiveAudioView = nullptr;
        break;
    case WM_UPDATEHINT: OnUpdateHint(static_cast<unsigned>(LOWORD(wParam)), lParam); return 0;
    case WM_GETAPPVIEW: return reinterpret_cast<LRESULT>(static_cast<CAppView*>(this));
    default: break;
    }
    return DefViewWindowProc(m_hWnd, message, wParam, lParam);
}

void CAudioView::OnSize(int type, int w, int h)
{
    if (type == SIZE_MINIMIZED)
        return;
    const AudioViewLayoutMetrics& m = AudioViewLayout;
    RECT rulerClient = {};
    struct Place
    {
        int id, x, y, cx, cy;
    };
    const Place places[] = {
        {AvHeaders, 0, m.paneTop, m.headerWidth, h - m.paneTop},
        {AvRuler, m.headerWidth + 1, 2 * m.buttonTop + m.buttonHeight, w - m.scrollWidth - m.headerWidth,
         m.stripHeight + m.buttonHeight},
        {AvZoomOutRows, w - m.scrollWidth, h - 3 * m.scrollHeight, m.scrollWidth, m.scrollHeight},
        {AvZoomInRows, w - m.scrollWidth, h - 2 * m.scrollHeight, m.scrollWidth, m.scrollHeight},
        {AvZoomOutTime, w - 4 * m.scrollWidth, h - m.scrollHeight, m.scrollWidth, m.scrollHeight},
        {AvZoomInTime, w - 3 * m.scrollWidth, h - m.scrollHeight, m.scrollWidth, m.scrollHeight},
        {AvPickTracks, w - 2 * m.scrollWidth, h - m.scrollHeight, m.scrollWidth, m.scrollHeight},
        {AvSizeGrip, w - m.scrollWidth, h - m.scrollHeight, m.scrollWidth, m.scrollHeight},
        {AvTimeScroll, m.headerWidth + 1, h - m.scrollHeight, w - 4 * m.scrollWidth - 1 - m.headerWidth,
         m.scrollHeight},
        {AvWavePane, m.headerWidth, m.paneTop, w - m.scrollWidth - m.headerWidth, h - m.scrollHeight - m.paneTop},
        {AvRowScroll, w - m.scrollWidth, 0, m.scrollWidth, h - 3 * m.scrollHeight},
    };
    HDWP defer = ::BeginDeferWindowPos(1);
    for (const Place& p : places)
        if (HWND child = ::GetDlgItem(m_hWnd, p.id))
        {
            const UINT flags = p.id == AvRowScroll ? 0 : SWP_NOZORDER;
            if (defer)
                defer = ::DeferWindowPos(defer, child, nullptr, p.x, p.y, std::max(p.cx, 0), std::max(p.cy, 0), flags);
        }
    if (defer)
        ::EndDeferWindowPos(defer);
    if (HWND grip = ::GetDlgItem(m_hWnd, AvSizeGrip))
    {
        ::ShowWindow(grip, type == SIZE_MAXIMIZED ? SW_HIDE : SW_SHOWNA);
        ::EnableWindow(grip, type == SIZE_MAXIMIZED ? FALSE : TRUE);
    }
    (void)rulerClient;
    m_time.UpdateScrollBar();
    m_rows.UpdateScrollBar();
}

bool CAudioView::StepZoom(ZoomScrollAxis& axis, bool in, bool shift)
{
    if (!shift)
        return (in ? axis.ZoomIn(2) : axis.ZoomOut(2)) != 0;
    if (in)
        return axis.SetRatio(axis.MaxRatio(), 1) != 0;
    for (int i = 0; i < 32 && axis.ZoomOut(2); ++i)
    {
    }
    return true;
}

void CAudioView::OnCommand(int id, int code)
{
    if (code != 0 && code != 5 && code != 8)
        return;
    const bool shift = ::GetKeyState(VK_SHIFT) < 0;
    AudioViewDefaultSettings& d = GetAudioViewDefaults();
    switch (id)
    {
    case AvZoomOutRows:
    case AvZoomInRows:
        if (StepZoom(m_rows, id == AvZoomInRows, shift))
        {
            d.rowZoomNum = m_rows.Num();
            d.rowZoomDen = m_rows.Den();
            ::InvalidateRect(m_wave, nullptr, TRUE);
            m_rows.UpdateScrollBar();
            ::InvalidateRect(m_headers, nullptr, TRUE);
        }
        break;
    case AvZoomOutTime:
    case AvZoomInTime:
    {
        const int c = m_time.UnitToPixel(m_now);
        if (StepZoom(m_time, id == AvZoomInTime, shift))
        {
            d.timeZoomNum = m_time.Num();
            d.timeZoomDen = m_time.Den();
            m_cache.Clear();
            m_cache.SetRatio(m_time.Num(), m_time.Den());
            RECT client = {};
            ::GetClientRect(m_wave, &client);
            // Keep Now at its pixel column when it was in sight.
            const long offset = MulDiv32(c, m_time.Den(), m_time.Num());
            m_time.UpdateScrollBar();
            if (client.left <= c && c < client.right && offset < m_time.MaxOrigin())
                m_time.SetOrigin(std::max(0L, m_now - offset), false);
            ::InvalidateRect(m_wave, nullptr, TRUE);
            m_time.UpdateScrollBar();
            ::InvalidateRect(m_ruler, nullptr, TRUE);
        }
        break;
    }
    case AvToolSelect:
    case AvToolScissors:
    case AvToolLine:
    case AvToolScrub:
        m_tool = id;
        ::CheckRadioButton(m_hWnd, AvToolSelect, AvToolScrub, id);
        break;
    case AvSnap:
        if (code == 0)
        {
            m_snap.snapOn = ::IsDlgButtonChecked(m_hWnd, AvSnap) == BST_CHECKED;
            d.snapOn = m_snap.snapOn ? 1 : 0;
        }
        else if (m_snap.DoSnapToDialog(m_hWnd, songPpq()))
        {
            d.snapNum = m_snap.grid;
            d.snapDen = m_snap.gridPpq;
            d.snapOn = 1;
            m_snap.snapOn = true;
            ::SendDlgItemMessageA(m_hWnd, AvSnap, BM_SETCHECK, BST_CHECKED, 0);
        }
        break;
    case AvFormatMbt:
    case AvFormatSmpte:
    case AvFormatSamples: SetTimeFormat(id - AvFormatMbt); break;
    case AvSnapZero:
        if (code == 0)
        {
            m_snap.SetSnapToZero(::IsDlgButtonChecked(m_hWnd, AvSnapZero) == BST_CHECKED);
            d.snapToZero = m_snap.SnapToZero() ? 1 : 0;
        }
        break;
    case AvPickTracks:
        if (code == 0 || code == 5)
        {
            CSet<int> numbers;
            for (const auto& entry : m_shown)
                numbers.Include(entry.first);
            if (DoTrackSetDialog(&numbers, m_hWnd) == 1)
            {
                m_shown.clear();
                for (int i = 0; i < numbers.GetCount(); ++i)
                {
                    const int number = numbers.GetAt(i);
                    if (number < 0 || number >= AudioMaxTracks || !EnsureTrack(number, true, nullptr))
                        continue;
                    if (CTrack* track = LookupTrack(number, CurrentSeq))
                        m_shown[number] = track;
                }
                m_rowsStale = true;
                ::InvalidateRect(m_hWnd, nullptr, TRUE);
                ::InvalidateRect(m_wave, nullptr, TRUE);
                ::InvalidateRect(m_headers, nullptr, TRUE);
            }
        }
        break;
    default:
        if (FrameWindow)
            ::SendMessageA(FrameWindow, WM_COMMAND, MAKEWPARAM(id, code), 0);
        return;
    }
    ::SetFocus(m_hWnd);
}

void CAudioView::SetTimeFormat(int format)
{
    m_timeFormat = format;
    ::InvalidateRect(m_ruler, nullptr, TRUE);
    GetAudioViewDefaults().timeFormat = format;
    ::CheckRadioButton(m_hWnd, AvFormatMbt, AvFormatSamples, AvFormatMbt + format);
}

void CAudioView::OnKey(int key, bool down)
{
    if (!down)
        return;
    const HWND capture = ::GetCapture();
    if (key == VK_ESCAPE)
    {
        if (capture && (capture == m_wave || capture == m_ruler || capture == m_headers))
            ::SendMessageA(capture, WM_CANCELMODE, 0, 0);
        return;
    }
    int code = -1;
    ZoomScrollAxis* axis = &m_rows;
    switch (key)
    {
    case VK_PRIOR: code = SB_PAGEUP; break;
    case VK_NEXT: code = SB_PAGEDOWN; break;
    case VK_HOME: code = SB_TOP; break;
    case VK_END: code = SB_BOTTOM; break;
    case VK_UP: code = SB_LINEUP; break;
    case VK_DOWN: code = SB_LINEDOWN; break;
    case VK_LEFT: code = SB_LINELEFT; axis = &m_time; break;
    case VK_RIGHT: code = SB_LINERIGHT; axis = &m_time; break;
    default: return;
    }
    if (capture)
        ::MessageBeep(0);
    else
        axis->OnScroll(code, 0);
}

void CAudioView::OnTimer(UINT)
{
    m_pending.Poll();
}

void CAudioView::OnUpdateHint(unsigned code, LPARAM data)
{
    switch (code)
    {
    case HINT_MARKERS:
    case HINT_TEMPO:
        ::InvalidateRect(m_ruler, nullptr, TRUE);
        m_rowsStale = true;
        ::InvalidateRect(m_hWnd, nullptr, TRUE);
        ::InvalidateRect(m_wave, nullptr, TRUE);
        break;
    case HINT_SELECTION:
        m_ownTracks.clear();
        ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
        break;
    case HINT_NOW: SetNowLine(static_cast<long>(data), false); break;
    case HINT_TRACK_EVENTS:
        if (data < 0)
        {
            m_rowsStale = true;
            ::InvalidateRect(m_wave, nullptr, TRUE);
        }
        else
        {
            RebuildRows(static_cast<int>(data));
            ::InvalidateRect(m_headers, nullptr, TRUE);
            ::InvalidateRect(m_ruler, nullptr, TRUE);
        }
        break;
    case HINT_STREAM_REMOVING:
    {
        const auto* stream = reinterpret_cast<const CStream*>(data);
        for (const CAudViewTrk& row : m_rowList)
            for (const AudioRowClip& c : row.clips)
                if (c.stream == stream)
                {
                    ::PostMessageA(m_hWnd, WM_UPDATEHINT, HINT_TRACK_EVENTS, row.number);
                    return;
                }
        break;
    }
    case HINT_TRACKS_INSERTED:
    {
        const int first = static_cast<short>(LOWORD(data));
        const int count = static_cast<short>(HIWORD(data));
        std::map<int, CTrack*> moved;
        for (const auto& entry : m_shown)
        {
            const int number = entry.first >= first ? entry.first + count : entry.first;
            if (number >= 0 && number < AudioMaxTracks)
                moved[number] = entry.second;
        }
        m_shown.swap(moved);
        m_rowsStale = true;
        ::InvalidateRect(m_headers, nullptr, TRUE);
        ::InvalidateRect(m_wave, nullptr, TRUE);
        break;
    }
    case HINT_TRACKS_RENUMBERED:
    {
        const auto* numbers = reinterpret_cast<const unsigned short*>(data);
        if (!numbers)
            break;
        std::map<int, CTrack*> moved;
        for (const auto& entry : m_shown)
            if (numbers[entry.first] < AudioMaxTracks)
                moved[numbers[entry.first]] = entry.second;
        m_shown.swap(moved);
        m_rowsStale = true;
        ::InvalidateRect(m_headers, nullptr, TRUE);
        ::InvalidateRect(m_wave, nullptr, TRUE);
        break;
    }
    case HINT_TRACK_REMOVED:
        if (m_shown.erase(static_cast<int>(data)))
        {
            m_rowsStale = true;
            ::InvalidateRect(m_wave, nullptr, TRUE);
        }
        break;
    case HINT_SONG_CLOSED:
        if (HWND client = ::GetParent(m_hWnd))
            ::SendMessageA(client, WM_MDIDESTROY, reinterpret_cast<WPARAM>(m_hWnd), 0);
        break;
    case 3: case 4: case 5: case 6: case 7: case 8: case 9: case 10: case 11: case 20: break;
    default: ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN); break;
    }
}

void CAudioView::DrawNowLine(HDC dc, long sample)
{
    RECT client = {};
    ::GetClientRect(m_wave, &client);
    const int x = m_time.UnitToPixel(sample);
    const int old = ::SetROP2(dc, R2_NOT);
    ::MoveToEx(dc, x, client.top, nullptr);
    ::LineTo(dc, x, client.bottom);
    ::SetROP2(dc, old);
}

void CAudioView::SetNowLine(long time, bool inSamples)
{
    if (m_painting)
        return;
    if (m_skipNextNow)
    {
        m_skipNextNow = false;
        return;
    }
    const long now = inSamples || !CurrentSeq ? time : CurrentSeq->GetTempoMap()->Tick2Sample(time, m_sampleRate);
    const int oldX = m_time.UnitToPixel(m_now);
    HDC dc = ::GetDC(m_wave);
    if (dc && m_nowShown && oldX != m_time.UnitToPixel(now))
        DrawNowLine(dc, m_now);
    m_now = now;
    RECT client = {};
    ::GetClientRect(m_wave, &client);
    const long right = m_time.Origin() + MulDiv32(client.right, m_time.Den(), m_time.Num());
    if ((m_now < m_time.Origin() || m_now > right) && !(::GetKeyState(VK_SCROLL) & 1) && !::GetCapture())
    {
        const long width = right - m_time.Origin();
        long origin = m_now > right ? m_now : m_time.Origin() + m_now - right;
        origin = std::min(origin, m_time.Extent() - width);
        if (origin < 1)
            origin = 0;
        m_time.SetOrigin(origin, true);
    }
    if (dc && oldX != m_time.UnitToPixel(m_now))
        DrawNowLine(dc, m_now);
    if (dc)
        ::ReleaseDC(m_wave, dc);
    m_nowShown = true;
}

// Pending pictures.

void CAudioView::StartPollTimer(unsigned period)
{
    ::SetTimer(m_hWnd, PendingPictureSet::TimerId, period, nullptr);
}

void CAudioView::StopPollTimer()
{
    ::KillTimer(m_hWnd, PendingPictureSet::TimerId);
}

bool CAudioView::DrawingHeldBack()
{
    return (CTransport::IsPlaying() || CTransport::IsRecording()) && !GetAudioViewDefaults().drawPlayingAudio;
}

bool CAudioView::IsPictureReady(CFileRef* picture)
{
    return CAudEvent::IsPictureReady(picture) != 0;
}

void CAudioView::InvalidateRow(int row)
{
    RECT band = RowBand(row);
    ::InvalidateRect(m_wave, &band, FALSE);
}

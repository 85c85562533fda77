// The track view's stored state: the registry values under "Track View",
// the INI values, the 60-byte view record of window layouts and the
// "Track View Options" dialog; also the track sets the view hands out.
#include "src32/wnx/views/track/TrackView.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "seqeng/model/song/Seq.h"
#include "seqeng/model/tracks/Track.h"
#include "src32/wnx/edit/appselection/AppSelection.h"
#include "src32/wnx/edit/selection/TrkEvtSelection.h"
#include "src32/wnx/shell/program/DisplayObjects.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"
#include "src32/wnx/shell/clipboard/TrackHelpers.h"
#include "src32/wnx/shell/hints/UpdateHints.h"
#include "src32/wnx/shell/settings/IniSettings.h"
#include "src32/wnx/shell/settings/RegKey.h"
#include "src32/wnx/shell/ui/DialogField.h"
#include "src32/wnx/shell/ui/ShellHooks.h"
#include "src32/wnx/shell/views/AppViews.h"
#include "src32/wnx/views/track/SongTrackNumbers.h"
#include "src32/wnx/views/track/TrackViewIds.h"
#include "src32/wnx/views/track/TrackViewRecord.h"
#include "util/files/File.h"

namespace {

const char kTrackViewKeyName[] = "Track View";

// The processor the system reports: 386, 486 or anything newer (0).
int OldProcessor()
{
    SYSTEM_INFO info = {};
    ::GetSystemInfo(&info);
    if (info.dwProcessorType == PROCESSOR_INTEL_386)
        return 386;
    if (info.dwProcessorType == PROCESSOR_INTEL_486)
        return 486;
    return 0;
}

} // namespace

// The column table starts from the defaults, and a stored one replaces it only when its size
// matches exactly and IsValidColumnLayout accepts it. Zoom and snap aren't read here: they get
// fixed starting values, which LoadState can replace later.
void CTrackView::LoadSettings()
{
    const bool slow = OldProcessor() != 0;
    CRegKey key(kTrackViewKeyName, CRegKey::Read, CRegKey::User);
    TrackColumn stored[kTrackColumnCount];
    DefaultTrackColumns(m_aColumns);
    DefaultTrackColumns(stored);
    // A value of another size answers its own size and leaves the buffer
    // as it was: only a read of the whole table counts.
    if (key.IsOpen() && key.GetData("ParamsLayout", stored, sizeof stored) == static_cast<int>(sizeof stored) &&
        IsValidColumnLayout(stored))
        std::memcpy(m_aColumns, stored, sizeof stored);
    // Has to wait until the table is final, since the splitter below starts at the full width of
    // whichever layout was taken.
    RecomputeColumnEdges(m_aColumns);
    m_nSplitCols = m_nSplitColsSaved = TrackTableWidth(m_aColumns);
    m_bDrawClipContents = key.GetDword("DrawClipContents", slow ? 0 : 1) ? 1 : 0;
    m_bDrawClipNames = key.GetDword("DrawClipNames", 1) ? 1 : 0;
    m_bVerticalRules = key.GetDword("VerticalRules", 1) ? 1 : 0;
    m_bSetNowOnRightClick = key.GetDword("SetNowOnRightClick", 0) ? 1 : 0;
    m_nZoomTime = 10;
    m_nZoomRows = 2;
    m_snap.on = true;
    m_bDrawPlayingAudio = GetIniInt(nullptr, "DrawPlayingAudio", slow ? 0 : 1) ? 1 : 0;
    const int processor = OldProcessor();
    m_nScanBack = GetIniInt(nullptr, "TrackViewScanBack", processor == 386 ? 16 : processor == 486 ? 64 : 128);
}

// Writes the columns and the four dialog options; splitter, zoom and snap travel in the record of
// SaveState instead. If the key can't be opened, nothing is written.
void CTrackView::SaveSettings()
{
    CRegKey key(kTrackViewKeyName, CRegKey::Write, CRegKey::User);
    if (!key.IsOpen())
        return;
    // Stored as raw memory, so a change to TrackColumn's size or to the column count makes an
    // older value fail the size check in LoadSettings.
    key.SetData("ParamsLayout", m_aColumns, sizeof m_aColumns);
    key.SetDword("VerticalRules", m_bVerticalRules);
    key.SetDword("DrawClipNames", m_bDrawClipNames);
    key.SetDword("DrawClipContents", m_bDrawClipContents);
    key.SetDword("SetNowOnRightClick", m_bSetNowOnRightClick);
}

// Picks the row font and derives the text height from it. A face named in the INI values is tried
// first; without one, or if GDI can't create it, a shared UI font is borrowed. m_bOwnFont is true
// only for a font created here.
void CTrackView::MakeRowFont()
{
    char face[32] = "";
    GetIniString(kTrackViewKeyName, "FontName", "", face, sizeof face);
    m_hFont = nullptr;
    m_bOwnFont = false;
    if (face[0])
    {
        LOGFONTA font = {};
        font.lfHeight = GetIniInt(kTrackViewKeyName, "FontHeight", 8);
        // The structure was zeroed, so copying at most one character less than the field holds
        // keeps the name terminated.
        std::strncpy(font.lfFaceName, face, sizeof font.lfFaceName - 1);
        m_hFont = ::CreateFontIndirectA(&font);
        m_bOwnFont = m_hFont != nullptr;
    }
    if (!m_hFont)
        m_hFont = UiFont ? UiFont : ShellUiFont();
    HDC display = ::CreateDCA("DISPLAY", nullptr, nullptr, nullptr);
    HGDIOBJ old = ::SelectObject(display, m_hFont);
    TEXTMETRICA metrics = {};
    ::GetTextMetricsA(display, &metrics);
    ::SelectObject(display, old);
    ::DeleteDC(display);
    // A height of 13 without leading gives 13, while 6 plus 1 gives 8; metrics left at zero also
    // give 8, so the height can't become zero.
    m_cyText = std::max(8, static_cast<int>(metrics.tmHeight + metrics.tmExternalLeading));
}

int CTrackView::SaveState(CFile* file)
{
    TrackViewRecord record = {};
    // GetWindowPlacement needs the length field set beforehand.
    record.placement.length = sizeof record.placement;
    ::GetWindowPlacement(m_hwnd, &record.placement);
    record.splitCols = m_nSplitCols;
    record.zoomTime = m_nZoomTime;
    record.zoomRows = m_nZoomRows;
    record.snapOn = m_snap.on ? 1 : 0;
    return file->Write(&record, sizeof record) == static_cast<long>(sizeof record);
}

// Returns 0 with the view untouched if the length or the bytes read don't match the record. After
// that nothing is refused: a zoom outside its range is skipped and the current one stays, while
// the splitter is clamped.
int CTrackView::LoadState(CFile* file, const GUID*, long length, int)
{
    TrackViewRecord record = {};
    if (length != static_cast<long>(sizeof record) ||
        file->Read(&record, sizeof record) != static_cast<long>(sizeof record))
        return 0;
    if (record.zoomTime != m_nZoomTime && record.zoomTime >= 1 && record.zoomTime <= 20)
        SetTimeZoom(record.zoomTime);
    if (record.zoomRows != m_nZoomRows && record.zoomRows >= 1 && record.zoomRows <= 32)
        SetRowZoom(record.zoomRows);
    m_snap.on = record.snapOn != 0;
    if (m_hwndSnap)
        ::SendMessageA(m_hwndSnap, BM_SETCHECK, m_snap.on ? BST_CHECKED : BST_UNCHECKED, 0);
    // The record doesn't hold the columns, so its splitter may lie beyond the present table: at a
    // table width of 300, 450 becomes 300 and -5 becomes 0.
    m_nSplitCols = m_nSplitColsSaved = ClampSplitColumns(record.splitCols, TrackTableWidth(m_aColumns));
    Relayout();
    RestorePlacement(&record.placement);
    return 1;
}

// Edits copies of the options and takes them over only on result 1, so cancelling changes nothing.
// The new values stay in memory until SaveSettings writes them.
int CTrackView::DoOptionsDialog()
{
    DialogField fields[4] = {
        {IDC_TVOPT_VERTICAL_RULES, Check, m_bVerticalRules, 0, 1},
        {IDC_TVOPT_CLIP_NAMES, Check, m_bDrawClipNames, 0, 1},
        {IDC_TVOPT_CLIP_CONTENTS, Check, m_bDrawClipContents, 0, 1},
        {IDC_TVOPT_RIGHT_CLICK_NOW, Check, m_bSetNowOnRightClick, 0, 1},
    };
    // The help context is swapped while the dialog runs and put back before the result is
    // examined, so cancelling restores it too.
    const int oldContext = GetShellHooks().getHelpContext ? GetShellHooks().getHelpContext() : 0;
    if (GetShellHooks().setHelpContext)
        GetShellHooks().setHelpContext(CMD_TV_VIEW_OPTIONS);
    const INT_PTR result = DoFieldDialog(::GetActiveWindow(), "TRACK_VIEW_OPTIONS", fields, 4, nullptr);
    if (GetShellHooks().setHelpContext)
        GetShellHooks().setHelpContext(oldContext);
    if (result != 1)
        return 0;
    // The indexes follow the order of the fields array above.
    m_bVerticalRules = fields[0].value ? 1 : 0;
    m_bDrawClipNames = fields[1].value ? 1 : 0;
    m_bDrawClipContents = fields[2].value ? 1 : 0;
    m_bSetNowOnRightClick = fields[3].value ? 1 : 0;
    if (m_hwndClips)
        ::InvalidateRect(m_hwndClips, nullptr, TRUE);
    return 1;
}

// Adds the current track to the caller's set, and with a nonzero kind also the song's selected
// tracks. Returns 0 only when EnsureTrack fails, before anything was added.
int CTrackView::CollectTracks(int kind, CSet<CTrack*>* tracks)
{
    // A view opened on an empty row needs a track to show: the empty track
    // made for it holds nothing of the song yet, so a song unchanged so far
    // stays unchanged (the question at close would ask about nothing).
    const unsigned long changesBefore = ChangeCounter;
    bool created = false;
    if (!EnsureTrack(m_nCurTrack, true, &created))
        return 0;
    if (created)
        KeepSongUnchangedSince(changesBefore);
    CTrack* current = LookupTrack(m_nCurTrack, CurrentSeq);
    if (current)
        tracks->Include(current);
    if (kind && CurrentSeq)
    {
        CTrkEvtSelection* selection = GetAppSelection();
        const CIntToTrackPtrDict* all = CurrentSeq->GetTracks();
        for (int i = 0; selection && i < all->GetCount(); ++i)
        {
            int number = 0;
            CTrack* track = nullptr;
            all->GetAt(i, &number, &track);
            if (track != current && selection->CheckTrackSelected(number, 0))
                tracks->Include(track);
        }
    }
    return 1;
}

// Flag 1 yields the view's own clip tracks, any other value the song's track numbers. The result
// is 1 even if nothing was added.
int CTrackView::GetSelectedTrackNumbers(int flag, CSet<int>* numbers)
{
    if (flag == 1)
    {
        for (int i = 0; i < m_setClipTracks.GetCount(); ++i)
            numbers->Include(m_setClipTracks.GetAt(i));
        return 1;
    }
    for (int number : SongTrackNumbers())
        numbers->Include(number);
    return 1;
}

// Emptying the set first drops numbers that are no longer in the song.
void CTrackView::SelectAllTracks()
{
    m_setClipTracks.RemoveAll();
    for (int number : SongTrackNumbers())
        m_setClipTracks.Include(number);
}

void CTrackView::SelectNoTracks()
{
    m_setClipTracks.RemoveAll();
}

// Works on the application's selection, unlike the two methods above. The view's clip set is
// emptied whether selecting or deselecting, even if there is no selection object.
void SelectAllTrackViewTracks(int select)
{
    if (!TheTrackView || !CurrentSeq)
        return;
    TheTrackView->m_setClipTracks.RemoveAll();
    CTrkEvtSelection* selection = GetAppSelection();
    if (!selection)
        return;
    for (int number : SongTrackNumbers())
        selection->SelectTrack(number, select ? 1 : 0);
    // Deselecting also clears the active selection, which is fetched separately and may be null.
    if (!select)
        if (CTrkEvtSelection* active = GetActiveSelection())
            active->SelectNone();
    NotifySelectionChanged(TheTrackView->m_hwnd);
}

// How a staff view follows the song: the update hints relayout the page or
// a track's staves, retitle, renumber or close the view, and during
// playback the page moves on when the Now leaves it.
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "seqeng/model/maps/MeterMap.h"
#include "seqeng/model/song/Seq.h"
#include "seqeng/model/song/SeqDicts.h"
#include "seqeng/model/streams/Stream.h"
#include "seqeng/model/tracks/Track.h"
#include "seqeng/realtime/transport/Transport.h"
#include "src32/wnx/edit/appselection/AppSelection.h"
#include "src32/wnx/edit/selection/TrkEvtSelection.h"
#include "src32/wnx/shell/hints/UpdateHints.h"
#include "src32/wnx/shell/ui/ColorTable.h"
#include "src32/wnx/shell/transport/TransportCommands.h"
#include "src32/wnx/views/staff/engine/StaffLayout.h"
#include "src32/wnx/views/staff/engine/StaffPositions.h"
#include "src32/wnx/views/staff/render/StaffHighlightRedraw.h"
#include "src32/wnx/views/staff/render/StaffNowLine.h"
#include "src32/wnx/views/staff/view/StaffEntryControls.h"
#include "src32/wnx/views/staff/view/StaffHintMath.h"
#include "src32/wnx/views/staff/view/StaffView.h"
#include "src32/wnx/views/staff/view/StaffViewSettings.h"

// The search runs over the laid-out page's own track numbers, not the keys of m_tracks, so after
// tracks are inserted or renumbered it answers rightly only once the page's numbers have been
// shifted too.
bool CStaffView::ShowsTrack(int number) const
{
    for (int i = 0; i < m_layout.page.trackCount; ++i)
        if (m_layout.page.tracks[i].track == number)
            return true;
    return false;
}

// The dictionary is keyed by track number, so its keys go stale when tracks move, while the track
// pointers stay good. Each track is filed again under the number it reports now: one stored under
// 3 that has become 4 is added under 4. Filling a second dictionary keeps new keys from meeting
// old ones that have not been moved yet. Null entries are dropped.
void CStaffView::rekeyTracks()
{
    if (!m_tracks)
        return;
    auto* rekeyed = new CIntToTrackPtrDict;
    for (int i = 0; i < m_tracks->GetCount(); ++i)
        if (CTrack* track = m_tracks->GetAt(i))
            rekeyed->Add(track->GetTrackNumber(), track);
    delete m_tracks;
    m_tracks = rekeyed;
}

// The flag is set before the message because SendMessage runs the whole destruction before it
// returns: a hint or a second close arriving meanwhile finds m_closing set. Callers must return
// straight after this call without reading a member.
void CStaffView::closeNow()
{
    if (m_closing || !m_hwnd)
        return;
    m_closing = true;
    // The window's WM_DESTROY deletes this view: nothing may touch it after.
    ::SendMessageA(::GetParent(m_hwnd), WM_MDIDESTROY, reinterpret_cast<WPARAM>(m_hwnd), 0);
}

namespace
{
enum
{
    ColorNoteThatIsOn = 15, // colour element "Note that is on"
};

// A DC of the staff pane with the page's origin.
class PaneDC
{
public:
    // With the window origin set, drawing code passes page coordinates: page point (originX,
    // originY) lands on the pane's top left pixel.
    PaneDC(HWND pane, const StaffLayoutView& view) : m_pane(pane), m_dc(::GetDC(pane))
    {
        ::SetWindowOrgEx(m_dc, view.originX, view.originY, nullptr);
    }
    ~PaneDC() { ::ReleaseDC(m_pane, m_dc); }
    // A copy would release the same DC twice.
    PaneDC(const PaneDC&) = delete;
    PaneDC& operator=(const PaneDC&) = delete;
    HDC dc() const { return m_dc; }

private:
    HWND m_pane;
    HDC m_dc;
};
} // namespace

// A take counts only while recording is on, the transport hands out its stream, and that stream
// belongs to a track on this page. The tests run in that order because the last one needs the
// stream the transport has just filled in. Any failure gives null.
CStream* CStaffView::currentTake()
{
    CStream* take = nullptr;
    if (!g_bRecording || !CTransport::IsRecording() || !CTransport::GetCurrentRecordStream(&take) ||
        TrackEntryOfStream(m_layout, take) < 0)
        take = nullptr;
    // The layout is told on each call, also when there is no take, so a finished recording does
    // not leave its stream pointer behind.
    m_layout.recording = take != nullptr;
    m_layout.recordStream = take;
    return take;
}

void CStaffView::repaintHeldNotes(HDC dc, HWND pane, CStream* take, const RECT& area)
{
    // The held notes of the take are drawn by the Now passes alone until the
    // page is laid out again: a paint of the page in between (the window
    // uncovered, its frame redrawn) draws them again inside what it painted.
    // The passes' own record is left as it is.
    RECT client{};
    ::GetClientRect(pane, &client);
    // The area comes in pane coordinates and the drawing works in page coordinates, hence the
    // added origin: with originY 50, an area top of 10 becomes 60.
    const std::vector<RECT> painted = {{area.left + m_layout.originX, area.top + m_layout.originY,
                                        area.right + m_layout.originX, area.bottom + m_layout.originY}};
    // The drawing gets a copy of the live record to update, so the next Now pass still continues
    // from what it drew itself.
    StaffLiveRecording seen = m_live;
    // The DC belongs to the caller, so its own origin is put back afterwards.
    const int saved = ::SaveDC(dc);
    ::SetWindowOrgEx(dc, m_layout.originX, m_layout.originY, nullptr);
    DrawRecordingNotes(dc, m_layout, m_fonts, seen, take, m_nowTime - 1, m_nowTime, client.right,
                       GetElementColor(ColorNoteThatIsOn), &painted);
    ::RestoreDC(dc, saved);
}

// Collects in one value what a highlight pass needs to know, so that a whole redraw works from the
// same Now, selection and colours.
StaffHighlightState CStaffView::HighlightState(long now) const
{
    StaffHighlightState h;
    h.printing = StaffPrintBusy();
    h.playing = g_bPlaying != 0;
    h.scrubbing = m_entry.scrubbing;
    h.hiliteStream = m_entry.hiliteStream;
    h.hiliteIndex = m_entry.hiliteIndex;
    h.minHiliteTicks = StaffSettings.minHiliteDur;
    h.nowTime = now;
    h.ppq = m_layout.ppq;
    h.resolution = m_layout.resolution;
    h.selection = GetAppSelection();
    h.soundingColour = GetElementColor(ColorNoteThatIsOn);
    h.selectedColour = GetElementColor(ColorValues);
    return h;
}

StaffRenderOptions CStaffView::RenderOptions(const StaffHighlightState* highlight) const
{
    StaffRenderOptions options;
    RECT client{};
    if (m_paneWnd)
        ::GetClientRect(m_paneWnd, &client);
    options.firstMeasure = m_layout.song ? std::max(1, m_layout.song->GetMeterMap()->Tick2Meas(m_layout.firstTime)) : 1;
    options.lineX = 0;
    // The right edge of the pane in page coordinates: a pane 800 wide at originX 100 gives 900.
    options.lineWidth = client.right + m_layout.originX;
    // The pointer is kept, not the state, so the caller's highlight state must live as long as the
    // options.
    options.highlight = highlight;
    options.frame = client;
    options.screen = true;
    options.paneWidth = client.right;
    options.beamRests = StaffSettings.beamRests;
    options.leadingHyphen = StaffSettings.lyricsLeadingHyphen;
    options.cache = &m_pictures;
    return options;
}

// Two outcomes: while the Now is on the page, or the page is held still, the line and the note
// colours are updated in place. Otherwise the page is laid out again to start at the Now.
void CStaffView::followNow(long now)
{
    CSeq* song = m_layout.song;
    if (!song || m_closing)
        return;
    // The old and new Now bound the stretch of time whose notes are redrawn below, so the old one
    // is saved before it is overwritten.
    const long old = m_nowTime;
    m_nowTime = now;
    RECT client{};
    if (m_paneWnd)
        ::GetClientRect(m_paneWnd, &client);
    int slot = 0;
    int x = TimeToStaffX(m_layout, now, client.right, &slot);
    // While playing, the last laid-out measure is not kept: the page moves on.
    if (g_bPlaying && slot >= 2 && slot >= m_layout.page.lastSlot)
        x = StaffXNotVisible;
    // Slot 0, the measure before the page, is never shown: a Now there (the
    // song rewound) is off the page.
    if (slot < 1)
        x = StaffXNotVisible;
    // A mouse drag in the pane or the ruler holds the page, so it does not slide away under the
    // pointer. Scroll Lock does the same; the low bit of GetKeyState is its toggle, not whether
    // the key is down.
    const bool held = ::GetCapture() && (::GetCapture() == m_paneWnd || ::GetCapture() == m_rulerWnd);
    const bool scrollLock = (::GetKeyState(VK_SCROLL) & 1) != 0;
    if (x != StaffXNotVisible || held || scrollLock)
    {
        if (!m_paneWnd || StaffPrintBusy())
        {
            RequestStaffRepaintAfterPrint();
            return;
        }
        CStream* take = currentTake();
        int relayout = 0;
        {
            PaneDC pane(m_paneWnd, m_layout);
            // Inverting the line at its old place removes it and inverting at the new place shows
            // it, so nowLineX must match what is on the screen. An unmoved line is left alone,
            // since inverting it twice would gain nothing.
            if (x != m_layout.nowLineX)
            {
                const int top = m_layout.originY, bottom = m_layout.originY + client.bottom;
                InvertStaffNowLine(pane.dc(), m_layout.nowLineX, top, bottom);
                InvertStaffNowLine(pane.dc(), x, top, bottom);
                m_layout.nowLineX = x;
            }
            // The colours first: the held notes of a take being recorded
            // are then drawn again where the page was painted over them.
            std::vector<RECT> painted;
            if (g_bPlaying)
            {
                const StaffHighlightState highlight = HighlightState(now);
                const StaffRenderOptions options = RenderOptions(&highlight);
                // The stream of a take is still being written, so it is locked for reading while
                // its notes are redrawn.
                if (take)
                {
                    CStreamReadLock hold(*take);
                    RedrawStaffHighlights(pane.dc(), m_layout, m_fonts, options, old, now, false, false, &painted);
                }
                else
                    RedrawStaffHighlights(pane.dc(), m_layout, m_fonts, options, old, now, false, false, &painted);
            }
            relayout = DrawRecordingNotes(pane.dc(), m_layout, m_fonts, m_live, take, old, now, client.right,
                                          GetElementColor(ColorNoteThatIsOn), &painted);
        }
        // The new layout waits until the block above has ended and the pane's DC has been
        // released.
        if (relayout)
            Relayout();
        return;
    }
    // Slot 0 is the measure before the page, so the beat length comes from slot 1 when the page
    // has one.
    const MeasureRecord& m = m_layout.page.measures[m_layout.page.lastSlot > 0 ? 1 : 0];
    // A unit is an eighth of a quarter note: at 480 ticks per quarter it is 60 ticks, and a beat
    // of 8 units is 480.
    const long beat = static_cast<long>(m.unitsPerBeat) * (m_layout.ppq / 8);
    // Must be worked out before firstTime changes. With a beat of 480 and a page starting at 1920,
    // a Now of 2400 is exactly one beat away and leaves this false, while 3840 makes it true.
    m_layout.lineStart = std::labs(now - m_layout.firstTime) > beat;
    m_layout.firstTime = now;
    Relayout();
}

// Redraws the highlights once when playback starts or stops. The largest 32-bit value takes the
// place of the missing time: the old Now at a start, the new Now at a stop.
void CStaffView::OnTransportNote(bool started, long now)
{
    if (!m_paneWnd || m_closing)
        return;
    if (StaffPrintBusy())
    {
        RequestStaffRepaintAfterPrint();
        return;
    }
    const StaffHighlightState highlight = HighlightState(now);
    const StaffRenderOptions options = RenderOptions(&highlight);
    PaneDC pane(m_paneWnd, m_layout);
    CStream* take = currentTake();
    // Kept as a lambda so that the same redraw can run with or without the read lock on a take.
    auto redraw = [&] {
        if (started)
            RedrawStaffHighlights(pane.dc(), m_layout, m_fonts, options, 0x7FFFFFFF, now, false, false);
        else
            RedrawStaffHighlights(pane.dc(), m_layout, m_fonts, options, now, 0x7FFFFFFF, true, false);
    };
    if (take)
    {
        CStreamReadLock hold(*take);
        redraw();
    }
    else
        redraw();
}

// What value holds depends on the code: a track number, a time, two packed 16-bit numbers or a
// pointer. Several cases may end in closeNow, after which the view is gone, so they return without
// touching it.
void CStaffView::OnHint(unsigned code, LPARAM value)
{
    const int number = static_cast<int>(value);
    switch (code)
    {
    // Nothing moves on the page, so a repaint is enough. The cached pictures are dropped first, or
    // the paint could reuse old ones. The ruler is painted at once, while the pane waits for its
    // next paint message.
    case HINT_MARKERS:
    case HINT_SELECTION:
        m_pictures.Invalidate();
        ::InvalidateRect(m_paneWnd, nullptr, TRUE);
        ::InvalidateRect(m_rulerWnd, nullptr, TRUE);
        ::UpdateWindow(m_rulerWnd);
        return;
    case HINT_TEMPO:
    case HINT_INSTRUMENTS:
    case HINT_TRACK_PORT:
    case HINT_TRACK_BANK:
    case HINT_TRACK_PATCH:
    case HINT_TRACK_VOLPAN: return;
    case HINT_METER:
        if (CheckStaffMeters(m_layout.song, this))
        {
            closeNow();
            return;
        }
        Relayout();
        return;
    case HINT_TRACK_NAME:
        if (!ShowsTrack(number))
            return;
        RetitleWindow();
        Relayout();
        return;
    case HINT_TRACK_KEY:
    case HINT_TRACK_EVENTS:
        // A number of -1 stands for all tracks.
        if (number == -1 || ShowsTrack(number))
            Relayout();
        return;
    case HINT_NOW: followNow(static_cast<long>(value)); return;
    case HINT_TIMEBASE:
    {
        // The rescaling works on a copy, so the entry length stays as it was when the call returns
        // false.
        int ticks = m_entry.noteTicks;
        if (!RescaleForTimebase(static_cast<uint32_t>(value), &ticks))
            return;
        // The old resolution is in the low word and the new one in the high word: 0x01E00078 means
        // from 120 to 480.
        const int oldPpq = static_cast<int>(static_cast<uint32_t>(value) & 0xFFFF);
        const int newPpq = static_cast<int>(static_cast<uint32_t>(value) >> 16);
        m_entry.noteTicks = ticks;
        m_layout.ppq = newPpq;
        // The snap grid keeps its note value in the new ticks.
        m_entry.snapGrid.RescaleGrid(oldPpq, newPpq);
        ShowNoteTicks(m_hwnd, m_entry.noteTicks);
        // With the grid off the field shows a snap of 1 tick.
        ShowSnapTicks(m_hwnd, m_entry.snapGrid.on ? static_cast<int>(m_entry.snapGrid.grid) : 1);
        Relayout();
        return;
    }
    case HINT_STREAM_REMOVING:
    {
        const auto* stream = reinterpret_cast<const CStream*>(value);
        const CTrack* track = stream ? stream->GetParentTrack() : nullptr;
        if (!track || !ShowsTrack(track->GetTrackNumber()))
            return;
        // The hint comes while the stream still counts as part of the track, so a count of 1 means
        // the track is about to be empty. Otherwise the relayout is posted, not run here, so that
        // it happens after the sender has gone on to remove the stream.
        if (track->GetStreams()->GetCount() == 1)
            closeNow();
        else
            ::PostMessageA(m_hwnd, WM_UPDATEHINT, HINT_TRACK_EVENTS, track->GetTrackNumber());
        return;
    }
    case HINT_TRACK_REMOVED:
        if (number == -1 || ShowsTrack(number))
            closeNow();
        return;
    case HINT_TRACKS_INSERTED:
        // The page's numbers and the dictionary's keys are changed together, before the title is
        // made again, so both name the same tracks.
        ShiftStaffTracksForInsert(m_layout.page, static_cast<uint32_t>(value));
        rekeyTracks();
        RetitleWindow();
        return;
    case HINT_TRACKS_RENUMBERED:
        RenumberStaffTracks(m_layout.page, reinterpret_cast<const uint16_t*>(value));
        rekeyTracks();
        RetitleWindow();
        return;
    case HINT_SONG_CLOSED: closeNow(); return;
    default: Relayout(); return;
    }
}

// How a staff view follows the song: the update hints relayout the page or
// a track's staves, retitle, renumber or close the view, and during
// playback the page moves on when the Now leaves it.
#include <cstdlib>

#include "seqeng/model/maps/MeterMap.h"
#include "seqeng/model/song/Seq.h"
#include "seqeng/model/song/SeqDicts.h"
#include "seqeng/model/streams/Stream.h"
#include "seqeng/model/tracks/Track.h"
#include "src32/wnx/shell/hints/UpdateHints.h"
#include "src32/wnx/shell/transport/TransportCommands.h"
#include "src32/wnx/views/staff/engine/StaffLayout.h"
#include "src32/wnx/views/staff/view/StaffHintMath.h"
#include "src32/wnx/views/staff/view/StaffView.h"

bool CStaffView::ShowsTrack(int number) const
{
    for (int i = 0; i < m_layout.page.trackCount; ++i)
        if (m_layout.page.tracks[i].track == number)
            return true;
    return false;
}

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

void CStaffView::closeNow()
{
    if (m_closing || !m_hwnd)
        return;
    m_closing = true;
    // The window's WM_DESTROY deletes this view: nothing may touch it after.
    ::SendMessageA(::GetParent(m_hwnd), WM_MDIDESTROY, reinterpret_cast<WPARAM>(m_hwnd), 0);
}

void CStaffView::followNow(long now)
{
    CSeq* song = m_layout.song;
    if (!song)
        return;
    const CMeterMap* meters = song->GetMeterMap();
    const int first = meters->Tick2Meas(m_layout.firstTime);
    const int slot = meters->Tick2Meas(now) - first;
    bool onPage = now >= m_layout.firstTime && slot >= 0 && slot <= m_layout.page.lastSlot;
    // While playing, the last laid-out measure is not kept: the page moves on.
    if (g_bPlaying && slot >= 2 && slot >= m_layout.page.lastSlot)
        onPage = false;
    const bool held = ::GetCapture() && (::GetCapture() == m_paneWnd || ::GetCapture() == m_rulerWnd);
    const bool scrollLock = (::GetKeyState(VK_SCROLL) & 1) != 0;
    if (onPage || held || scrollLock)
        return;
    const MeasureRecord& m = m_layout.page.measures[m_layout.page.lastSlot > 0 ? 1 : 0];
    const long beat = static_cast<long>(m.unitsPerBeat) * (m_layout.ppq / 8);
    m_layout.lineStart = std::labs(now - m_layout.firstTime) > beat;
    m_layout.firstTime = now;
    Relayout();
}

void CStaffView::OnHint(unsigned code, LPARAM value)
{
    const int number = static_cast<int>(value);
    switch (code)
    {
    case HINT_MARKERS:
    case HINT_SELECTION:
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
        if (number == -1 || ShowsTrack(number))
            Relayout();
        return;
    case HINT_NOW:
        m_nowTime = static_cast<long>(value);
        followNow(m_nowTime);
        return;
    case HINT_TIMEBASE:
    {
        int ticks = m_entry.noteTicks;
        if (!RescaleForTimebase(static_cast<uint32_t>(value), &ticks))
            return;
        m_entry.noteTicks = ticks;
        m_layout.ppq = static_cast<int>(static_cast<uint32_t>(value) >> 16);
        Relayout();
        return;
    }
    case HINT_STREAM_REMOVING:
    {
        const auto* stream = reinterpret_cast<const CStream*>(value);
        const CTrack* track = stream ? stream->GetParentTrack() : nullptr;
        if (!track || !ShowsTrack(track->GetTrackNumber()))
            return;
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

/*
 * Lends the audio transport to the pointer. Attach collects the audio tracks and a flag word per
 * row; a press swaps that dictionary into the transport, clears the archive flags and starts the
 * pump timer. Moves then steer the position and choose which track sounds, while the timer keeps
 * data flowing and the Now line following when the pointer rests. Restore undoes all this and
 * serves the release, the cancel, a lost capture, a row change and the destructor; m_scrubbing
 * makes a second call do nothing.
 */
#include "src32/wnx/views/audio/tools/AudioToolScrub.h"

#include <algorithm>
#include <new>

#include "audio/engine/tracks/AudTrack.h"
#include "seqeng/model/tracks/Track.h"
#include "seqeng/model/song/Seq.h"
#include "seqeng/realtime/transport/Pauser.h"
#include "seqeng/realtime/transport/Transport.h"
#include "src32/wnx/edit/appselection/AppSelection.h"
#include "src32/wnx/edit/selection/TrkEvtSelection.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"
#include "src32/wnx/views/audio/meters/AudioMetersView.h"
#include "src32/wnx/views/audio/AudioView.h"
#include "src32/wnx/views/audio/AudioViewSupport.h"
#include "util/window/MouseMoveGenerator.h"

CAudioToolScrub::~CAudioToolScrub()
{
    // A view closed or a tool changed mid-scrub gives everything back.
    Restore();
    OnRowsChanging();
}

bool CAudioToolScrub::Attach(CAudioView* view)
{
    m_view = view;
    m_tracks.RemoveAll();
    try
    {
        // One word per row, matched to the rows by index. Rows without a track keep 0.
        m_flags.assign(view->m_rowList.size(), 0);
    }
    catch (const std::bad_alloc&)
    {
        // Without the flags nothing could be restored: the view keeps its tool.
        return false;
    }
    for (size_t r = 0; r < view->m_rowList.size(); ++r)
    {
        CTrack* track = view->m_rowList[r].track;
        if (!track)
            continue;
        if (CAudTrack* audio = track->GetAudTrack())
            m_tracks.Add(view->m_rowList[r].number, audio);
        // A muted track stores 1, an archived one 2, and one that is both stores 3.
        m_flags[r] = static_cast<uint16_t>((track->GetIsMute() ? 1 : 0) | (track->GetIsArchived() ? 2 : 0));
    }
    return true;
}

void CAudioToolScrub::OnRowsChanging()
{
    // The rows are about to change under a scrub: it ends first.
    Restore();
    m_tracks.RemoveAll();
    m_flags.clear();
}

void CAudioToolScrub::MuteAllRows(bool mute)
{
    for (const CAudViewTrk& row : m_view->m_rowList)
        if (row.track)
            row.track->SetIsMute(mute ? 1 : 0);
}

void CAudioToolScrub::OnMouseDown(HWND window, int, int x, int y, UINT keys)
{
    // A press during a scrub is refused, since it would overwrite m_savedTracks with the tool's
    // own dictionary and the original could not be given back.
    if (!m_view || (window != m_view->m_wave && window != m_view->m_ruler) || m_scrubbing || CTransport::IsPlaying() ||
        CTransport::IsRecording())
        return;
    // An input test of the meters view ends and its Test button comes back.
    UpdateMetersForTransport(5);
    // A press in the ruler sounds every shown track.
    const bool ruler = window == m_view->m_ruler;
    m_savedTracks = CAudTransport::GetTracks();
    CAudTransport::SetTracks(&m_tracks);
    CAudTransport::EnableScrubbing(1);
    m_scrubbing = true;
    m_view->m_scrubbing = true;
    m_allTracks = ruler;
    if (ruler)
    {
        m_view->SetNowAtX(x);
        RECT confine = {};
        ::GetWindowRect(window, &confine);
        // The pointer is held to the ruler's height but may travel the full screen width.
        confine.left = 0;
        confine.right = AudioViewLayout.screenWidth;
        ::ClipCursor(&confine);
    }
    for (const CAudViewTrk& row : m_view->m_rowList)
        if (row.track)
            row.track->SetIsArchived(0);
    // A press in the wave pane silences every row first; the move call at the end then opens the
    // one under the pointer.
    MuteAllRows(!ruler);
    m_captureWindow = window;
    ::SetCapture(window);
    ::SetTimer(m_view->GetHwnd(), PumpTimer, PumpPeriodMs, nullptr);
    // With no current track, the direct call below sees a change and unmutes the pressed row at
    // once. It must follow SetCapture, because OnMouseMove returns unless the window holds the
    // capture.
    m_scrubTrack = -1;
    OnMouseMove(window, x, y, keys);
}

void CAudioToolScrub::OnMouseMove(HWND window, int x, int y, UINT)
{
    if (!m_view || !m_scrubbing || ::GetCapture() != window)
        return;
    // Above the pane with the top row in sight every shown track sounds.
    if (window == m_view->m_wave && m_view->m_rows.Origin() == 0 && (y < 0) != m_allTracks)
    {
        // m_allTracks still holds the old mode here: leaving the all-tracks mode passes true and
        // mutes the rows, entering it passes false and opens them. Resetting m_scrubTrack then
        // makes the row under the pointer count as new.
        MuteAllRows(m_allTracks);
        m_allTracks = !m_allTracks;
        m_scrubTrack = -1;
    }
    POINT p = {x, y};
    const bool scrolled = m_view->AutoScrollPoint(&p);
    if (!m_allTracks)
    {
        const long row = m_view->m_rows.PixelToUnit(p.y) / kRowUnits;
        // A pointer outside the rows, or on a row without a track, gives -1, and then no track is
        // opened.
        const int number = row >= 0 && row < static_cast<long>(m_view->m_rowList.size()) && m_view->m_rowList[row].track
                               ? m_view->m_rowList[row].number
                               : -1;
        // Mutes are touched only when the track changes, so moving along one row just moves the
        // position.
        if (number != m_scrubTrack)
        {
            CAudTrack* audio = nullptr;
            if (m_scrubTrack >= 0 && m_tracks.Lookup(m_scrubTrack, &audio) && audio)
                audio->SetMute(1);
            m_scrubTrack = number;
            audio = nullptr;
            if (number >= 0 && m_tracks.Lookup(number, &audio) && audio)
                audio->SetMute(0);
        }
    }
    CAudTransport::ScrubTo(m_view->m_time.PixelToUnit(p.x < 1 ? 0 : p.x));
    // Pumping here serves the new position without waiting for the next 50 ms tick.
    CAudTransport::PumpData();
    if (scrolled)
        GenerateMouseMoveWhileLButtonIsDown(window, nullptr, 100);
}

void CAudioToolScrub::OnTimer(HWND, UINT id)
{
    // A timer message already queued when the timer is killed can still arrive; m_scrubbing turns
    // it away.
    if (id != PumpTimer || !m_scrubbing)
        return;
    CAudTransport::PumpData();
    m_view->SetNowLine(CAudTransport::GetPosition(), true);
}

void CAudioToolScrub::Restore()
{
    if (!m_scrubbing)
        return;
    // Cleared first, so that a call coming back in while the capture is released returns at once.
    m_scrubbing = false;
    if (m_view)
    {
        ::KillTimer(m_view->GetHwnd(), PumpTimer);
        // Flags are matched by row index, so this has to run while the row list is still the one
        // Attach saw.
        for (size_t r = 0; r < m_view->m_rowList.size() && r < m_flags.size(); ++r)
            if (CTrack* track = m_view->m_rowList[r].track)
            {
                track->SetIsArchived((m_flags[r] & 2) ? 1 : 0);
                track->SetIsMute((m_flags[r] & 1) ? 1 : 0);
            }
        m_view->m_scrubbing = false;
    }
    CAudTransport::EnableScrubbing(0);
    // The transport was given the address of the member m_tracks, so the old dictionary must go
    // back before m_tracks is emptied or destroyed.
    CAudTransport::SetTracks(m_savedTracks);
    m_savedTracks = nullptr;
    HWND window = m_captureWindow;
    m_captureWindow = nullptr;
    if (window && ::GetCapture() == window)
        ::ReleaseCapture();
    if (window && m_view && window == m_view->m_ruler)
        ::ClipCursor(nullptr);
}

void CAudioToolScrub::OnCancelMode(HWND)
{
    Restore();
    UpdateCursor();
}

void CAudioToolScrub::OnCaptureLost(HWND window)
{
    // The release and the cancel stop scrubbing before they let the
    // capture go: this is a capture taken elsewhere mid-scrub.
    if (m_scrubbing && window == m_captureWindow)
        OnCancelMode(window);
}

void CAudioToolScrub::OnMouseUp(HWND window, int x, int y, UINT keys)
{
    if (!m_scrubbing || ::GetCapture() != window)
        return;
    // Ending the scrub first puts the flags and the transport's tracks back before Now moves or
    // the selection changes.
    OnCancelMode(window);
    const long sample = m_view->m_time.PixelToUnit(std::max(0, x));
    if (!CTransport::IsPlaying() && !CTransport::IsRecording())
    {
        // The pauser lives only to the end of this block and so spans just the move of Now.
        CPauser pause(CurrentSeq);
        m_view->SetNowAtSample(sample);
    }
    if (window != m_view->m_wave)
        return;
    // The clip under the release becomes the selection (Shift or Ctrl add
    // it, Ctrl on a selected clip takes it out); off the clips the
    // selection empties.
    CTrkEvtSelection* selection = GetAppSelection();
    if (!selection)
        return;
    if (!m_view->HitTest(x, y))
    {
        m_view->ClearSelection();
        m_view->RefreshSelection();
        return;
    }
    // HitTest leaves its result in m_hit; the copy keeps that hit steady through the selection
    // calls below.
    const AudioHit hit = m_view->m_hit;
    const int track = m_view->m_rowList[hit.row].number;
    const bool shift = (keys & MK_SHIFT) != 0, ctrl = (keys & MK_CONTROL) != 0;
    if (!ctrl && !shift)
        m_view->ClearSelection();
    if (ctrl && selection->IsEventSelected(hit.clip.stream, hit.clip.index, 0, nullptr, nullptr))
    {
        // The area is invalidated while the clip is still selected, so its old highlight is
        // repainted. The track mark goes only when nothing on the track remains selected.
        m_view->InvalidateSelection();
        selection->DeselectEvent(hit.clip.stream, hit.clip.index);
        if (!selection->CheckTrackSelected(track, 0))
            m_view->MarkTrack(track, false);
    }
    else if (!selection->IsEventSelected(hit.clip.stream, hit.clip.index, 0, nullptr, nullptr))
    {
        if (!selection->CheckTrackSelected(track, 0))
            m_view->MarkTrack(track, true);
        selection->SelectEvent(hit.clip.stream, hit.clip.index);
    }
    m_view->RefreshSelection();
    if (m_view->m_snap.SnapToZero())
        m_view->SetNowAtSample(m_view->SnapToZeroInClip(hit.clip, sample));
}

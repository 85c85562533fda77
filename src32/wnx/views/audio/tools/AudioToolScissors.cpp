/*
 * Turns a drag in the wave pane into a split of the clips in the banded rows. The press fixes one
 * corner in samples and row units, moves redraw an inverted band, and the release selects the
 * clips of the touched rows, runs the split on that selection and then picks the pieces inside the
 * range. Corners are kept in document units rather than pixels, so they stay tied to the audio
 * when the view scrolls. m_banding and the mouse capture together decide whether a move or release
 * is handled.
 */
#include "src32/wnx/views/audio/tools/AudioToolScissors.h"

#include <algorithm>

#include "audio/engine/clips/AudEvent.h"
#include "src32/wnx/edit/appselection/AppSelection.h"
#include "src32/wnx/edit/audio/CmdAudSplitJoin.h"
#include "src32/wnx/edit/selection/TrkEvtSelection.h"
#include "src32/wnx/edit/undo/UndoHistory.h"
#include "src32/wnx/views/audio/AudioView.h"
#include "src32/wnx/views/audio/AudioViewSupport.h"
#include "util/window/MouseMoveGenerator.h"

void CAudioToolScissors::OnMouseDown(HWND window, int, int x, int y, UINT)
{
    if (!m_view)
        return;
    // A press in the ruler moves Now there.
    if (window == m_view->m_ruler)
    {
        m_view->SetNowAtX(x);
        return;
    }
    if (window != m_view->m_wave)
        return;
    m_anchorSample = m_view->SnapSample(m_view->m_time.PixelToUnit(x), 0);
    m_anchorRowUnit = m_view->m_rows.PixelToUnit(y);
    if (m_view->m_hit.hit && m_view->m_snap.SnapToZero())
        m_anchorSample = m_view->SnapToZeroInClip(m_view->m_hit.clip, m_anchorSample);
    // Both corners start equal, so a release without a move gives from equal to thru.
    m_currentSample = m_anchorSample;
    m_currentRowUnit = m_anchorRowUnit;
    m_banding = true;
    DrawBand(window);
    ::SetCapture(window);
}

void CAudioToolScissors::OnRightButtonDown(HWND window, int doubleClick, int x, int y, UINT keys)
{
    OnMouseDown(window, doubleClick, x, y, keys);
}

void CAudioToolScissors::OnMouseMove(HWND window, int x, int y, UINT)
{
    if (!m_view || !m_banding || ::GetCapture() != window)
        return;
    // Inverting the same band twice removes it, so this must run before the scroll or the new
    // corner changes what would be drawn.
    DrawBand(window);
    POINT p = {x, y};
    const bool scrolled = m_view->AutoScrollPoint(&p);
    m_currentRowUnit = m_view->m_rows.PixelToUnit(p.y);
    m_currentSample = m_view->SnapSample(std::max(0L, m_view->m_time.PixelToUnit(p.x)), 0);
    DrawBand(window);
    if (scrolled)
        GenerateMouseMoveWhileLButtonIsDown(window, nullptr, 100);
}

void CAudioToolScissors::OnMouseUp(HWND window, int x, int y, UINT)
{
    if (!m_view || !m_banding || ::GetCapture() != window)
        return;
    ::ClipCursor(nullptr);
    ::ReleaseCapture();
    // The band is erased with the corners it was last drawn with, before the zero snap below moves
    // m_currentSample.
    DrawBand(window);
    m_banding = false;
    if (m_view->m_snap.SnapToZero() && m_view->HitTest(x, y))
        m_currentSample = m_view->SnapToZeroInClip(m_view->m_hit.clip, m_currentSample);
    const long from = std::min(m_anchorSample, m_currentSample), thru = std::max(m_anchorSample, m_currentSample);
    const long top = std::min(m_anchorRowUnit, m_currentRowUnit), bottom = std::max(m_anchorRowUnit, m_currentRowUnit);
    const long first = std::max(0L, top / kRowUnits);
    // The stop row is exclusive: a band lying wholly within row 2 gives first 2 and stop 3. A band
    // below the last row is cut to the row count.
    const long stop = std::min(bottom / kRowUnits + 1, static_cast<long>(m_view->m_rowList.size()));
    CTrkEvtSelection* selection = GetAppSelection();
    if (!selection)
        return;
    SelectClips(first, stop, false, from, thru);
    CCmdAudSplitEvents* split = new CCmdAudSplitEvents;
    // The history holds the command only when all three steps succeed; after a failure of one of
    // them it still belongs to this method and is deleted.
    if (!split->ExecuteAt(selection, from, thru) || split->GetState() != CCommand::StateDone || !AddUndoAction(split))
        delete split;
    // The split changed the rows' streams: they are read again before the
    // pieces are picked.
    m_view->RebuildRows(-1);
    SelectClips(first, stop, true, from, thru);
    m_view->RefreshSelection();
    ::UpdateWindow(window);
}

void CAudioToolScissors::SelectClips(long first, long stop, bool inside, long from, long thru) const
{
    CTrkEvtSelection* selection = GetAppSelection();
    selection->SelectNone();
    m_view->SelectNoTracks();
    for (long r = first; r < stop && r < static_cast<long>(m_view->m_rowList.size()); ++r)
        for (const AudioRowClip& c : m_view->m_rowList[r].clips)
        {
            const long end = c.start + c.clip->GetDuration();
            // Pieces that touch the ends count as inside. After a click from equals thru, so no
            // clip with a length passes and the selection ends empty.
            if (!inside || (c.start >= from && end <= thru))
            {
                selection->SelectEvent(c.stream, c.index);
                m_view->MarkTrack(m_view->m_rowList[r].number, true);
            }
        }
}

void CAudioToolScissors::DrawBand(HWND pane) const
{
    InvertBand(pane, m_anchorSample, m_currentSample, m_anchorRowUnit, m_currentRowUnit);
}

void CAudioToolScissors::OnCancelMode(HWND window)
{
    ::ClipCursor(nullptr);
    if (m_banding && window && ::GetCapture() == window)
    {
        ::ReleaseCapture();
        DrawBand(window);
    }
    m_banding = false;
    UpdateCursor();
}

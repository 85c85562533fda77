// Edits of the track list's current cell: stepping with keys or a spin
// drag, the in-place editor, mute, the Track Properties dialog for the
// routing columns, audio input routing by Shift+click, and Insert and
// Delete Track. Cell edits set the track's properties directly: they are
// not undoable commands, but each counts as a change of the song and is
// announced with its update hint.
#include "src32/wnx/views/track/TrackView.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <string>

#include "audio/engine/transport/AudChannels.h"
#include "seqeng/model/audio/AudioRecordMapper.h"
#include "seqeng/model/song/Seq.h"
#include "seqeng/model/tracks/Track.h"
#include "seqeng/realtime/ports/TheOutPorts.h"
#include "src32/wnx/edit/script/ScriptEcho.h"
#include "src32/wnx/shell/errors/ErrorBox.h"
#include "src32/wnx/shell/file/SongName.h"
#include "src32/wnx/shell/hints/UpdateHints.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"
#include "src32/wnx/shell/ShellIds.h"
#include "src32/wnx/shell/transport/TransportCommands.h"
#include "src32/wnx/shell/ui/InPlaceEditor.h"
#include "src32/wnx/shell/values/ValueKinds.h"
#include "src32/wnx/views/track/TrackInputRouting.h"
#include "src32/wnx/views/track/TrackNumbering.h"
#include "src32/wnx/views/track/TrackParamsDialog.h"
#include "src32/wnx/views/track/TrackViewIds.h"

namespace {

// Only fills in the number in the message; whether a track may be unmuted is decided by
// CanUnMuteAudioTrack.
const int kMaxAudioTracksPlaying = 4;

CTrack* TrackListEditFindTrack(int number)
{
    CTrack* track = nullptr;
    if (CurrentSeq && CurrentSeq->GetTracks()->Lookup(number, &track))
        return track;
    return nullptr;
}

// The title is refreshed only when the counter leaves 0, the moment at which the song first counts
// as changed.
void CountChange()
{
    if (ChangeCounter++ == 0)
        UpdateFrameTitle();
}

void Beep()
{
    ::MessageBeep(static_cast<UINT>(-1));
}

// Expects one of the five routing columns; anything not listed, the patch column included, lands
// on the patch field.
TrackParamsField ParamsFieldOf(int kind)
{
    switch (kind)
    {
    case COL_SOURCE: return kTrackParamsSource;
    case COL_PORT: return kTrackParamsPort;
    case COL_CHANNEL: return kTrackParamsChannel;
    case COL_BANK: return kTrackParamsBank;
    default: return kTrackParamsPatch;
    }
}

} // namespace

// Makes sure that row number has a track, adding one if needed. Returns 1 when the track exists
// afterwards; without a song, or when creation fails, it shows an error and returns 0. The
// optional created flag is set on every path, so the caller can tell a new track from an old one.
int CTrackView::EnsureCurrentTrack(int number, int* created)
{
    if (created)
        *created = 0;
    if (TrackListEditFindTrack(number))
        return 1;
    CTrack* track = CurrentSeq ? CTrack::Create(CurrentSeq, number) : nullptr;
    if (!track)
    {
        ErrorBoxId(IDS_CANNOT_ADD_TRACK);
        return 0;
    }
    track->SetIsMute(0);
    SetMidiEchoTrack(track);
    UpdateAllViews(m_hwnd, HINT_TRACK_EVENTS, number);
    if (created)
        *created = 1;
    return 1;
}

// Edits a value through the current column's value kind: VK_RETURN opens the in-place editor over
// the cell, any other key steps the value. The pointer must lead to a long, or for the name column
// to a character buffer whose size is passed as max. Returns 1 and counts a song change only when
// the value changed; storing it in the track is left to the caller.
int CTrackView::EditCellValue(int key, int firstChar, void* value, long min, long max)
{
    // The value kind is the current column's, as the typing query reads it.
    const int kind = TrackColumnValueKind(m_aColumns[m_nCurCol].m_nKind);
    int changed = 0;
    if (key == VK_RETURN)
    {
        const int U = TrackUnitX();
        const int column = m_nCurCol;
        // Text starts half a unit inside the cell: with edge 17, first visible edge 4 and U = 8, x
        // is 13 * 8 + 4 = 108.
        const int x = (m_aColumns[column].m_nX - m_aColumns[m_nFirstCol].m_nX) * U + U / 2;
        const int top = RowTop(m_nCurTrack);
        // Centres the text in the row: top 40, row height 20 and text height 14 give (80 + 20 -
        // 14) / 2 = 43.
        const int y = (top + top + RowHeight() - m_cyText) / 2;
        int endKey = 0;
        changed = EditValueInPlace(m_hwndTrackList, m_hFont, x, y, m_aColumns[column].m_nWidth * U, m_cyText, kind,
                                   value, min, max, ES_AUTOHSCROLL, firstChar, &endKey)
                      ? 1
                      : 0;
        // The key that closed the editor goes on to move the current cell. It is posted, not sent,
        // so the caller first stores the value in the cell that was edited.
        if (endKey == EndTab || endKey == EndLeft || endKey == EndUp || endKey == EndRight || endKey == EndDown)
            ::PostMessageA(m_hwndTrackList, WM_KEYDOWN, endKey, 0);
    }
    else
    {
        // The step keys change the value in place; unchanged at a bound.
        long before = 0;
        // The pointer may lead to a long or to characters, so the bytes are copied out rather than
        // read through a cast.
        std::memcpy(&before, value, sizeof before);
        StepValueByKey(key, kind, min, max, value);
        long after = 0;
        std::memcpy(&after, value, sizeof after);
        changed = after != before ? 1 : 0;
    }
    if (changed)
        CountChange();
    return changed;
}

// Runs one edit of the current cell. The key is VK_RETURN for an editor or dialog, or '+', '-',
// '[' or ']' for a step; firstChar is the typed character that opens the editor, or 0. The first
// switch edits and stores the value, the second announces it. Paths that return from inside the
// first switch skip the hints. The result is 1 when something was changed or a track was created.
int CTrackView::EditCurrentCell(int key, int firstChar)
{
    int created = 0;
    if (!EnsureCurrentTrack(m_nCurTrack, &created))
        return 0;
    if (created)
    {
        InvalidateTrackRow(m_hwndTrackList, m_nCurTrack);
        InvalidateTrackRow(m_hwndClips, m_nCurTrack);
        // On an empty row a step key only creates the track; Return goes on to edit it.
        if (key != VK_RETURN)
            return 1;
    }
    CTrack* track = TrackListEditFindTrack(m_nCurTrack);
    if (!track)
        return 0;
    const int t = m_nCurTrack;
    const int kind = m_aColumns[m_nCurCol].m_nKind;

    // Return without a typed character opens the dialog for the routing columns. A typed character
    // or a step key passes this test and edits the cell itself.
    if (key == VK_RETURN && !firstChar &&
        (kind == COL_SOURCE || kind == COL_PORT || kind == COL_CHANNEL || kind == COL_BANK || kind == COL_PATCH))
        return RunTrackParamsDialog(kind);

    int result = 0;
    switch (kind)
    {
    case COL_NUMBER:
        // SelectTrackRow counts rows from the top of the pane, hence the subtraction.
        SelectTrackRow(t - m_nTopTrack, true);
        result = 1;
        break;
    case COL_NAME:
    {
        char name[256] = "";
        // The buffer starts zeroed and at most 255 characters are copied, so the name stays
        // terminated even when it is cut.
        std::strncpy(name, track->GetName() ? track->GetName() : "", sizeof name - 1);
        if (EditCellValue(key, firstChar, name, 0, sizeof name))
        {
            RecordQslText("(TrackName \"%s\" %d)", name, t);
            track->SetName(name);
            UpdateAllViews(m_hwnd, HINT_TRACK_NAME, t);
            result = 1;
        }
        break;
    }
    case COL_STATUS:
        // A negative port marks an audio track. The limit matters only when such a track is about
        // to be unmuted; muting always goes through.
        if (track->GetIsMute() && track->GetPort() < 0 && !CurrentSeq->CanUnMuteAudioTrack())
        {
            char text[256];
            std::snprintf(text, sizeof text, LoadProgramString(IDS_TV_TOO_MANY_AUDIO).c_str(), kMaxAudioTracksPlaying);
            ErrorBox(text);
        }
        else
        {
            RecordQslText("(TrackActive -1 %d)", t);
            track->SetIsMute(track->GetIsMute() ? 0 : 1);
            CountChange();
            result = 1;
        }
        break;
    case COL_SOURCE:
    {
        // Routes are not changed from this cell while the transport runs; returning here also
        // skips the redraw below.
        if (g_bPlaying || g_bRecording)
            return 0;
        // Plus and minus open the dialog for this column, while the bracket keys and typed numbers
        // still work on the value.
        if (key == '+' || key == '-')
            return RunTrackParamsDialog(COL_SOURCE);
        int input = -1;
        GetRecordSource(t, &input);
        // The cell counts inputs from 1 and uses 0 for none: entering 3 routes input 2, and
        // entering 0 passes -1, which unroutes the track.
        long value = input + 1;
        if (EditCellValue(key, firstChar, &value, 0, CAudChannels::GetInputCount()))
        {
            RouteInputToCurrentTrack(static_cast<int>(value) - 1);
            result = 1;
        }
        break;
    }
    case COL_KEY:
    {
        long value = track->GetKeyPlus();
        if (EditCellValue(key, firstChar, &value, -127, 127))
        {
            RecordQslText("(TrackKey+ %d %d)", static_cast<int>(value), t);
            track->SetKeyPlus(static_cast<int>(value));
            SetMidiEchoTrack(track);
            result = 1;
        }
        break;
    }
    case COL_VEL:
    {
        long value = track->GetVelPlus();
        if (EditCellValue(key, firstChar, &value, -127, 127))
        {
            RecordQslText("(TrackVel+ %d %d)", static_cast<int>(value), t);
            track->SetVelPlus(static_cast<int>(value));
            SetMidiEchoTrack(track);
            result = 1;
        }
        break;
    }
    case COL_TIME:
    {
        // Audio tracks take no time offset, so the edit is refused before any value is read.
        if (track->GetPort() < 0)
        {
            Beep();
            return 0;
        }
        long value = track->GetTimePlus();
        if (EditCellValue(key, firstChar, &value, LONG_MIN, LONG_MAX))
        {
            RecordQslText("(TrackTime+ %ld %d)", value, t);
            track->SetTimePlus(value);
            result = 1;
        }
        break;
    }
    case COL_PORT:
    {
        const int oldPort = track->GetPort();
        // Shown one higher than stored, so MIDI ports start at 1 and audio ports run from 0
        // downward. With 2 audio and 4 MIDI ports the range is -1 to 4, which stores ports -2 to
        // 3.
        long value = oldPort + 1;
        if (EditCellValue(key, firstChar, &value, 1 - CTheOutPorts::GetAudioPortCount(),
                          CTheOutPorts::GetMidiPortCount()))
        {
            const int port = static_cast<int>(value) - 1;
            // Crossing between audio and MIDI also changes the row in the clips pane; a move
            // within one sort does not need that repaint.
            if ((port < 0) != (oldPort < 0))
                InvalidateTrackRow(m_hwndClips, t);
            RecordQslText("(TrackPort %d %d)", port, t);
            track->SetPort(port);
            SetMidiEchoTrack(track);
            result = 1;
        }
        break;
    }
    case COL_CHANNEL:
    {
        // Channels are shown from 1 and stored from 0, so entering 0 stores -1.
        long value = track->GetChan() + 1;
        if (EditCellValue(key, firstChar, &value, 0, 16))
        {
            RecordQslText("(TrackChannel %d %d)", static_cast<int>(value), t);
            track->SetChan(static_cast<int>(value) - 1);
            SetMidiEchoTrack(track);
            result = 1;
        }
        break;
    }
    case COL_BANK:
    case COL_PATCH:
    case COL_VOLUME:
    case COL_PAN:
    {
        long value = kind == COL_BANK    ? track->GetBank()
                     : kind == COL_PATCH ? track->GetPatch()
                     : kind == COL_VOLUME ? track->GetVolume()
                                          : track->GetPan();
        // A bank is a 14-bit number, the other three are 7-bit; -1 is the lower bound for all
        // four.
        const long max = kind == COL_BANK ? 16383 : 127;
        if (EditCellValue(key, firstChar, &value, -1, max))
        {
            const int v = static_cast<int>(value);
            switch (kind)
            {
            case COL_BANK:
                RecordQslText("(TrackBank %d %d)", v, t);
                track->SetBank(v);
                break;
            case COL_PATCH:
                RecordQslText("(TrackPatch %d %d)", v, t);
                track->SetPatch(v);
                break;
            case COL_VOLUME:
                RecordQslText("(TrackVolume %d %d)", v, t);
                track->SetVolume(v);
                break;
            default:
                RecordQslText("(TrackPan %d %d)", v, t);
                track->SetPan(v);
                break;
            }
            result = 1;
        }
        break;
    }
    case COL_SIZE: Beep(); return 0;
    default: return 0;
    }

    // The hints of the column, whether or not the value changed.
    switch (kind)
    {
    case COL_STATUS: UpdateAllViews(m_hwnd, HINT_TRACK_PROPS, t); break;
    case COL_KEY: UpdateAllViews(m_hwnd, HINT_TRACK_KEY, t); break;
    case COL_PORT:
        // Runs even if the port was left unchanged. SwitchToAudioClock itself does nothing while
        // the transport runs or when the clock is not internal.
        if (track->GetPort() < 0)
            SwitchToAudioClock();
        UpdateAllViews(m_hwnd, HINT_TRACK_PORT, t);
        // The view's own hint call is given its own window, so the cells that depend on the port
        // are redrawn here directly.
        RedrawCell(COL_PATCH);
        RedrawCell(COL_BANK);
        break;
    case COL_CHANNEL:
        UpdateAllViews(m_hwnd, HINT_TRACK_PORT, t);
        RedrawCell(COL_PORT);
        RedrawCell(COL_PATCH);
        RedrawCell(COL_BANK);
        break;
    case COL_BANK:
        UpdateAllViews(m_hwnd, HINT_TRACK_BANK, t);
        RedrawCell(COL_PATCH);
        break;
    case COL_PATCH: UpdateAllViews(m_hwnd, HINT_TRACK_PATCH, t); break;
    case COL_VOLUME:
    case COL_PAN: UpdateAllViews(m_hwnd, HINT_TRACK_VOLPAN, t); break;
    default: break;
    }
    RedrawCell(kind);
    return result;
}

// Opens the Track Properties dialog on the field of the given column. Returns 1 on OK even if
// nothing was altered, and 0 on cancel, when nothing is redrawn.
int CTrackView::RunTrackParamsDialog(int kind)
{
    const int t = m_nCurTrack;
    if (DoTrackParamsDialog(m_hwnd, t, ParamsFieldOf(kind)) != IDOK)
        return 0;
    CTrack* track = TrackListEditFindTrack(t);
    if (track && track->GetPort() < 0)
        SwitchToAudioClock();
    InvalidateTrackRow(m_hwndTrackList, t);
    // The dialog only reports OK, not which fields were touched, so the hints for all of them are
    // sent.
    for (unsigned hint : {HINT_TRACK_PORT, HINT_TRACK_BANK, HINT_TRACK_PATCH, HINT_TRACK_VOLPAN, HINT_TRACK_KEY})
        UpdateAllViews(m_hwnd, hint, t);
    return 1;
}

// An input feeds one track, so routing it here may take it from another one, whose Source cell is
// then repainted as well.
void CTrackView::RouteInputToCurrentTrack(int input)
{
    const int before = RouteInputToTrack(m_nCurTrack, input);
    RECT cell;
    if (before >= 0 && GetCellRect(COL_SOURCE, before, &cell))
        ::InvalidateRect(m_hwndTrackList, &cell, TRUE);
    RedrawCell(COL_SOURCE);
}

// Deals out audio inputs to the tracks clicked while Shift is held. The first click after Shift
// goes down clears all routes and restarts at input 0; if that track already had an input, the
// click only clears. With 2 inputs, clicks on unrouted tracks 5, 6 and 7 give input 0 to 5, input
// 1 to 6, and then move input 0 from 5 to 7.
void CTrackView::RouteByShiftClick()
{
    const int inputs = CAudChannels::GetInputCount();
    // At least one input is also needed for the remainder taken at the end.
    if (g_bPlaying || inputs < 1)
        return;
    if (m_bShiftStart)
    {
        m_bShiftStart = false;
        m_nNextInput = 0;
        int routedBefore = -1;
        // Must be read before the loop below removes every route.
        GetRecordSource(m_nCurTrack, &routedBefore);
        for (int i = 0; i < inputs; ++i)
            CAudioRecordMapper::SetDestinationTrackForInput(i, -1);
        UpdateAllViews(m_hwnd, HINT_TRACK_PROPS, -1);
        RECT column;
        if (GetCellRect(COL_SOURCE, m_nTopTrack, &column))
        {
            RECT client = {};
            ::GetClientRect(m_hwndTrackList, &client);
            // Stretches the cell's rectangle to the bottom of the pane, so the Source cells of all
            // rows in view are repainted.
            column.bottom = client.bottom;
            ::InvalidateRect(m_hwndTrackList, &column, TRUE);
        }
        if (routedBefore >= 0)
            return;
    }
    int created = 0;
    if (!EnsureCurrentTrack(m_nCurTrack, &created))
        return;
    if (created)
    {
        InvalidateTrackRow(m_hwndTrackList, m_nCurTrack);
        InvalidateTrackRow(m_hwndClips, m_nCurTrack);
    }
    RouteInputToCurrentTrack(m_nNextInput);
    m_nNextInput = (m_nNextInput + 1) % inputs;
}

// Begins changing the cell's value by vertical mouse movement. The pointer is confined to the cell
// until the drag ends, so each path that ends it must also release the clip.
void CTrackView::StartSpinDrag(int column)
{
    RECT cell;
    if (!GetCellRect(m_aColumns[column].m_nKind, m_nCurTrack, &cell))
        return;
    m_listDrag = kListDragSpin;
    // -1 means no position yet; the first move in OnSpinMove only records one.
    m_ySpinLast = -1;
    ::SetCapture(m_hwndTrackList);
    // ClipCursor works in screen coordinates, so the cell's corners are converted first.
    POINT corners[2] = {{cell.left, cell.top}, {cell.right, cell.bottom - 1}};
    ::MapWindowPoints(m_hwndTrackList, nullptr, corners, 2);
    m_rcSpinCell = {corners[0].x, corners[0].y, corners[1].x, corners[1].y};
    ::ClipCursor(&m_rcSpinCell);
}

// Turns each move up or down into one step of the value, however far the pointer went, and puts
// the pointer back one pixel against the movement. That lets the value keep running inside a small
// cell: with its top at 100, a pointer at 100 is set to 101 and can move up again.
void CTrackView::OnSpinMove(POINT point, WPARAM buttons)
{
    if (!(buttons & MK_LBUTTON))
        return;
    POINT screen = point;
    ::ClientToScreen(m_hwndTrackList, &screen);
    if (m_ySpinLast < 0)
    {
        m_ySpinLast = screen.y;
        return;
    }
    // Holding the right button as well chooses the large steps.
    const bool large = (buttons & MK_RBUTTON) != 0;
    if (screen.y < m_ySpinLast)
    {
        EditCurrentCell(large ? ']' : '+', 0);
        // Matches the position the pointer is about to be given, so the move caused by
        // SetCursorPos compares equal and makes no step.
        m_ySpinLast = screen.y + 1;
    }
    else if (screen.y > m_ySpinLast)
    {
        EditCurrentCell(large ? '[' : '-', 0);
        m_ySpinLast = screen.y - 1;
    }
    else
        return;
    // Keeps the pointer within the clip rectangle, whose bottom edge is exclusive.
    m_ySpinLast = std::max<int>(m_rcSpinCell.top, std::min<int>(m_ySpinLast, m_rcSpinCell.bottom - 1));
    ::SetCursorPos(m_rcSpinCell.right - 1, m_ySpinLast);
}

void CTrackView::InsertTrack()
{
    InsertTrackAt(m_nCurTrack);
}

void CTrackView::DeleteTrack()
{
    DeleteTrackAt(m_nCurTrack);
}

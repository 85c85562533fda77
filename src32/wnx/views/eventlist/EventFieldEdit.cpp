// Editing the event under the cursor field by field: Enter (or a typed
// character) opens the in-place editor over the cell, '+', '-', '[' and
// ']' step the value. Every accepted change replaces the event through one
// undoable modify action that keeps its selected state.
#include "src32/wnx/views/eventlist/EventView.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "seqeng/model/song/Seq.h"
#include "seqeng/model/streams/Stream.h"
#include "seqeng/model/tracks/Track.h"
#include "src32/wnx/edit/actions/EventActions.h"
#include "src32/wnx/edit/appselection/AppSelection.h"
#include "src32/wnx/edit/selection/TrkEvtSelection.h"
#include "src32/wnx/effects/patch/PatchChangeDialog.h"
#include "src32/wnx/shell/errors/ErrorBox.h"
#include "src32/wnx/shell/file/SongName.h"
#include "src32/wnx/shell/hints/UpdateHints.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"
#include "src32/wnx/shell/ui/InPlaceEditor.h"
#include "src32/wnx/shell/ui/ShellHooks.h"
#include "src32/wnx/shell/values/ValueKinds.h"
#include "src32/wnx/shell/views/ViewRegistry.h"
#include "src32/wnx/views/eventlist/ChordDialog.h"
#include "src32/wnx/views/eventlist/EventDataBytes.h"
#include "src32/wnx/views/eventlist/EventFieldText.h"
#include "src32/wnx/views/eventlist/EventListColumns.h"
#include "src32/wnx/views/eventlist/EventListIds.h"
#include "src32/wnx/views/eventlist/EventValueSong.h"

namespace {

// The size of a value of a kind in the value buffer.
size_t ValueBytes(int kind)
{
    switch (kind)
    {
    case Text:
    case MultiLineText: return 0; // compared as strings
    // One length byte and up to 255 data bytes.
    case SysxBytes: return 256;
    default: return IsValueKind16(kind) ? sizeof(uint16_t) : sizeof(int32_t);
    }
}

// Tells whether an edit left the value as it was. System-exclusive buffers are compared by their
// length byte and then only over that many bytes, so leftovers behind the data do not count as a
// change.
bool SameValue(int kind, const void* a, const void* b)
{
    if (kind == Text || kind == MultiLineText)
        return std::strcmp(static_cast<const char*>(a), static_cast<const char*>(b)) == 0;
    if (kind == SysxBytes)
    {
        const auto* x = static_cast<const uint8_t*>(a);
        const auto* y = static_cast<const uint8_t*>(b);
        return x[0] == y[0] && std::memcmp(x + 1, y + 1, x[0]) == 0;
    }
    return std::memcmp(a, b, ValueBytes(kind)) == 0;
}

// How EditEventField finishes once a column's case has run.
enum Outcome
{
    // The copy was changed but is not yet in the stream; the closing switch records it.
    kRecord,
    // The change is already recorded, so only the cursor's cell needs painting.
    kRepaint,
    kStop,
    // The cell cannot be edited with this key; the user hears a beep.
    kRefuse
};

// Reads the 16-bit field as signed, so a stored 0xFFFF comes out as -1, the lowest bank the editor
// accepts.
int Field16(const CEvent& event) { return static_cast<int16_t>(event.GetDur()); }

// The longest system-exclusive message the editor's buffer holds: one
// length byte and the data.
const int kSysxEditMax = 255;

} // namespace

// Steps through the view's tracks and wraps at both ends. Adding count - 1 instead of subtracting
// 1 keeps the index from going negative: with 3 tracks, going back from 0 gives 2 % 3 = 2. A track
// that is not in the view, or is alone in it, comes back itself, which the caller takes as nothing
// to do.
CTrack* NextTrackInView(const CIntToTrackPtrDict& tracks, CTrack* track, int direction)
{
    const int count = tracks.GetCount();
    for (int i = 0; i < count; ++i)
        if (tracks.GetAt(i) == track)
            return tracks.GetAt(direction == 1 ? (i + 1) % count : (i + count - 1) % count);
    return track;
}

// Replaces the event at index by the given one, possibly in another stream, as one undoable
// action. Returns false when that fails, leaving newIndex unwritten; otherwise newIndex receives
// the place where the event ended up.
bool ModifyEventKeepSelection(CStream* stream, int index, CStream* target, const CEvent& event, HWND sender,
                              int afterEqualTimes, int* newIndex)
{
    CTrkEvtSelection* selection = GetAppSelection();
    // Asked before the modify action, because afterwards the index may belong to another event.
    const bool selected = selection && selection->IsEventSelected(stream, index, 0, nullptr, nullptr);
    int placed = index;
    if (!CModifyEvent::DoAndRecord(stream, index, target, event, sender, afterEqualTimes, &placed))
        return false;
    // The replaced event may have lost its selection, so it is selected again at its new stream
    // and index.
    if (selected && !selection->IsEventSelected(target, placed, 0, nullptr, nullptr))
        selection->SelectEvent(target, placed);
    if (newIndex)
        *newIndex = placed;
    return true;
}

// Lets the user change one value in place: Enter opens the editor over the cell, other keys step
// the value. The value is both input and output. Returns 1 only when the edit was accepted and the
// value really differs, so callers can return at once on 0 without recording an empty undo step.
int CEventView::EditCellValue(int key, int firstChar, int kind, void* value, long min, long max, bool wide)
{
    // Holds the value as it was, for the comparison at the end; 256 bytes cover the largest binary
    // kind, and text is cut to 255 characters and terminated.
    uint8_t before[256];
    if (kind == Text || kind == MultiLineText)
        std::strncpy(reinterpret_cast<char*>(before), static_cast<const char*>(value), sizeof before - 1),
            before[sizeof before - 1] = 0;
    else
        std::memcpy(before, value, ValueBytes(kind));
    bool accepted = false;
    if (key == VK_RETURN)
    {
        HDC dc = ::GetDC(m_hwndPane);
        DrawCursorFrame(dc);
        ::ReleaseDC(m_hwndPane, dc);
        const RECT cell = CellRect(m_nCurRow, m_nCurCol);
        RECT client = {};
        ::GetClientRect(m_hwndPane, &client);
        // A wide editor reaches to the pane's right edge instead of stopping at the cell's.
        const int right = wide ? client.right : cell.right;
        int endKey = 0;
        accepted = EditValueInPlace(m_hwndPane, ShellUiFont(), cell.left + 1, cell.top + 1, right - cell.left - 2,
                                    cell.bottom - cell.top - 2, kind, value, min, max, ES_AUTOHSCROLL, firstChar,
                                    &endKey);
        dc = ::GetDC(m_hwndPane);
        DrawCursorFrame(dc);
        ::ReleaseDC(m_hwndPane, dc);
        // When Tab or an arrow key closed the editor, the same key is sent on to the pane to move
        // the cursor. It is posted, not sent, so that the caller first records the change while
        // the cursor is still on the edited cell.
        if (accepted &&
            (endKey == EndTab || endKey == EndLeft || endKey == EndUp || endKey == EndRight || endKey == EndDown))
            ::PostMessageA(m_hwndPane, WM_KEYDOWN, static_cast<WPARAM>(endKey), 0);
    }
    else
        accepted = StepValueByKey(key, kind, min, max, value);
    if (!accepted || SameValue(kind, before, value))
        return 0;
    // Only the step from zero to one refreshes the frame title; later changes just count.
    if (ChangeCounter++ == 0)
        UpdateFrameTitle();
    return 1;
}

// Scrolls so that the row an edited event moved to is in view. A row above the top becomes the
// last of the visible rows: with 20 visible and row 50, the top becomes 31. Rows near the start
// simply scroll to 0, and a row too far below becomes the top one.
void CEventView::ScrollToMovedRow(int row)
{
    const int v = VisibleRows();
    if (row < m_nTopRow)
        m_nTopRow = row > v ? row - v + 1 : 0;
    else if (row - m_nTopRow > v)
        m_nTopRow = row;
}

// Edits the cell under the cursor on a copy of its event, so a cancelled or failed edit leaves the
// stream untouched. Each case either returns, with nothing left to do, or sets an outcome for the
// closing switch. The track and time columns record the change themselves, because the event can
// land in another stream or row and the cursor has to follow it; most others leave recording to
// the end.
void CEventView::EditEventField(int key, int firstChar)
{
    CStream* stream = nullptr;
    int index = 0;
    if (!CursorEvent(&stream, &index))
        return;
    CEvent copy = m_events.GetAt(m_nCurRow);
    CTrack* track = TrackOfStream(stream);
    if (!stream || !track)
        return;
    // Times and durations are read and stepped in the song's own maps.
    EventValueSongScope values(track->GetParentSeq());
    const int type = copy.GetType();
    // Refusal is the default: a case that breaks without setting another outcome ends in a beep.
    Outcome outcome = kRefuse;

    // Enter on a patch change's bank, patch or method (no character typed)
    // opens the bank/patch dialog for the event's track instead of the
    // cell's editor.
    if (type == CEvent::Patch && key == VK_RETURN && firstChar == 0 &&
        (m_nCurCol == kEventColumnValue1 || m_nCurCol == kEventColumnValue2 || m_nCurCol == kEventColumnValue3))
    {
        if (!RunPatchChangeDialog(m_hwndPane, track->GetTrackNumber(), &copy))
            return;
        // This path does not go through EditCellValue, so it counts the change and updates the
        // title itself.
        if (ChangeCounter++ == 0)
            UpdateFrameTitle();
        InvalidateRowsFrom(m_nCurRow, false);
        outcome = kRecord;
    }
    else switch (m_nCurCol)
    {
    case kEventColumnTrack:
    {
        // With a single track in the view there is nowhere to move the event.
        if (m_tracks.GetCount() < 2)
        {
            ErrorBoxId(IDS_EV_ONE_TRACK);
            return;
        }
        int direction = 0;
        if (key == '+' || key == ']')
            direction = 1;
        else if (key == '-' || key == '[')
            direction = -1;
        else
            break;
        // This column only steps: '+' and ']' go to the next track, '-' and '[' to the previous
        // one. Enter falls out above and beeps.
        CTrack* target = NextTrackInView(m_tracks, track, direction);
        if (target == track)
            return;
        // The event goes into the target track's stream near its time; a track without one gets a
        // new stream.
        CStream* targetStream = target->FindStreamNearTime(copy.GetTime());
        if (!targetStream)
            targetStream = CStream::Create(target, 1, CStream::RecordInTrack);
        int placed = 0;
        if (!targetStream || !ModifyEventKeepSelection(stream, index, targetStream, copy, m_hwndPane, 1, &placed))
        {
            ErrorBoxId(1);
            return;
        }
        // Rebuilding makes old row numbers stale, so the event is looked up again by its new
        // stream and index.
        RebuildAt(copy.GetTime());
        const int row = m_events.IndexForEvent(targetStream, placed);
        const bool moved = row != m_nCurRow;
        if (moved)
        {
            ScrollToMovedRow(row);
            m_nCurRow = row;
        }
        // A moved event or a patch change repaints the whole pane and tells the other views, then
        // returns, since the cursor's cell alone would not be enough.
        if (moved || type == CEvent::Patch)
        {
            ::InvalidateRect(m_hwndPane, nullptr, TRUE);
            ::UpdateWindow(m_hwndPane);
            UpdateAllViews(m_hwndPane, HINT_TRACK_EVENTS, -1);
            return;
        }
        InvalidateRow(m_nCurRow);
        // The move is already recorded; kRecord here would modify the old stream a second time.
        outcome = kRepaint;
        break;
    }
    case kEventColumnSmpte:
    case kEventColumnMbt:
    {
        int32_t time = copy.GetTime();
        if (!EditCellValue(key, firstChar, m_nCurCol == kEventColumnSmpte ? SmpteTime : MbtTime, &time, 0, 0,
                           false))
            return;
        if (time == copy.GetTime())
            return;
        copy.SetTime(time);
        // The song's Now follows the event to its new time.
        if (CurrentSeq)
            CurrentSeq->SetNow(time);
        int placed = 0;
        // A new time can change the event's order in its stream, so the returned index is needed
        // to find its row.
        if (!ModifyEventKeepSelection(stream, index, stream, copy, m_hwndPane, 1, &placed))
        {
            ErrorBoxId(1);
            return;
        }
        RebuildAt(time);
        const int row = m_events.IndexForEvent(stream, placed);
        // If the event stayed in its row, repainting that row is enough; otherwise the view
        // scrolls, the cursor follows and everything is repainted.
        if (row == m_nCurRow)
        {
            InvalidateRow(m_nCurRow);
            outcome = kRepaint;
            break;
        }
        ScrollToMovedRow(row);
        m_nCurRow = row;
        ::InvalidateRect(m_hwndPane, nullptr, TRUE);
        ::UpdateWindow(m_hwndPane);
        UpdateAllViews(m_hwndPane, HINT_TRACK_EVENTS, -1);
        return;
    }
    case kEventColumnChannel:
    {
        // Events without a MIDI channel refuse the edit with a beep.
        if (!copy.HasMidiChan())
            break;
        // Shown as 1 to 16 but stored as 0 to 15.
        int32_t channel = copy.GetMidiChan() + 1;
        if (!EditCellValue(key, firstChar, Integer, &channel, 1, 16, false))
            return;
        copy.SetMidiChan(channel - 1);
        InvalidateRow(m_nCurRow);
        outcome = kRecord;
        break;
    }
    case kEventColumnKind: EditKindColumn(stream, index, &copy, track); return;
    case kEventColumnValue1:
        switch (type)
        {
        case CEvent::Note:
        case CEvent::KeyAft:
        {
            // Packs the note and its spelling into one value: the pitch in the low byte, the
            // spelling in the byte above. Pitch 60 with spelling 2 is 60 + 512 = 572. The key
            // signature travels in the argument that is the minimum for other kinds.
            int32_t pitch = (DataByte(copy, 4) & 0x7F) | (static_cast<int>(copy.GetEnharmonicSpelling()) << 8);
            if (!EditCellValue(key, firstChar, Pitch, &pitch, EventNoteKeySignature(track, copy.GetTime()), 127,
                               false))
                return;
            SetDataByte(copy, 4, static_cast<uint8_t>(pitch & 0xFF));
            // Clears the top bit of the velocity byte before the new spelling is set; the velocity
            // itself stays.
            SetDataByte(copy, 5, static_cast<uint8_t>(DataByte(copy, 5) & 0x7F));
            copy.SetEnharmonicSpelling(static_cast<CEvent::EnharmonicSpelling>((pitch >> 8) & 0xFF));
            outcome = kRecord;
            break;
        }
        case CEvent::Control:
        {
            int32_t number = DataByte(copy, 4);
            if (!EditCellValue(key, firstChar, Integer, &number, 0, 127, false))
                return;
            copy.SetCtrlNum(number);
            outcome = kRecord;
            break;
        }
        case CEvent::RPN:
        case CEvent::NRPN:
        {
            // Two 7-bit halves, the high one in byte 4: 5 and 3 make 5 * 128 + 3 = 643, and 127
            // and 127 make the maximum of 16383.
            int32_t number = DataByte(copy, 4) * 128 + DataByte(copy, 5);
            if (!EditCellValue(key, firstChar, BankOrNumber, &number, 0, 16383, false))
                return;
            copy.SetCtrlNum(number);
            outcome = kRecord;
            break;
        }
        case CEvent::Patch:
        {
            int32_t method = DataByte(copy, 5);
            if (!EditCellValue(key, firstChar, Integer, &method, 0, 3, true))
                return;
            SetDataByte(copy, 5, static_cast<uint8_t>(method));
            outcome = kRecord;
            break;
        }
        case CEvent::ChanAft:
        {
            int32_t pressure = DataByte(copy, 4);
            if (!EditCellValue(key, firstChar, Integer, &pressure, 0, 127, false))
                return;
            SetDataByte(copy, 4, static_cast<uint8_t>(pressure));
            outcome = kRecord;
            break;
        }
        case CEvent::Wheel:
        {
            // The wheel is stored as 0 to 16383, low 7 bits in byte 4 and high in byte 5, and
            // shown around its centre: bytes 0 and 64 read as 0. Going back, -1 becomes 8191,
            // stored as 127 and 63.
            int32_t wheel = DataByte(copy, 5) * 128 + DataByte(copy, 4) - 8192;
            if (!EditCellValue(key, firstChar, CoarseInteger, &wheel, -8192, 8191, false))
                return;
            const int w = wheel + 8192;
            SetDataByte(copy, 5, static_cast<uint8_t>((w / 128) & 0x7F));
            SetDataByte(copy, 4, static_cast<uint8_t>(w % 128));
            outcome = kRecord;
            break;
        }
        case CEvent::SysxBank:
        {
            int32_t bank = DataByte(copy, 4);
            if (!EditCellValue(key, firstChar, Unsigned16, &bank, 0, 255, false))
                return;
            SetDataByte(copy, 4, static_cast<uint8_t>(bank));
            outcome = kRecord;
            break;
        }
        case CEvent::Text:
        case CEvent::Lyric:
        case CEvent::MCICmd:
        case CEvent::Expression:
        {
            // Zeroed, and filled to one byte less than its size, so the text is always terminated;
            // an event without text starts out empty.
            char text[128] = "";
            std::strncpy(text, copy.GetText() ? copy.GetText() : "", sizeof text - 1);
            if (!EditCellValue(key, firstChar, type == CEvent::Lyric ? MultiLineText : Text, text, 0, sizeof text,
                               true))
                return;
            copy.SetText(text);
            InvalidateRow(m_nCurRow);
            outcome = kRecord;
            break;
        }
        case CEvent::SysxData:
        {
            // A longer message than the editor holds is shown, never cut.
            const int length = copy.GetSysxDataLength();
            // Leaves the outcome at refusal, so such a message gives a beep and stays whole.
            if (length > kSysxEditMax)
                break;
            // Laid out as the SysxBytes kind expects, with the length in front; the editor may
            // change that byte, which is why it is read back below.
            uint8_t bytes[256] = {};
            bytes[0] = static_cast<uint8_t>(length);
            if (length > 0)
                std::memcpy(bytes + 1, copy.GetSysxData(), static_cast<size_t>(length));
            if (!EditCellValue(key, firstChar, SysxBytes, bytes, 0, kSysxEditMax, true))
                return;
            // If the event cannot take the new data, the copy is dropped and nothing is recorded.
            if (!copy.SetSysxData(bytes + 1, bytes[0]))
            {
                ErrorBoxId(1);
                return;
            }
            InvalidateRow(m_nCurRow);
            outcome = kRecord;
            break;
        }
        case CEvent::Hairpin:
            // A hairpin has just two states, so any key that gets here flips it without opening an
            // editor.
            copy.SetIsCrescendo(!copy.GetIsCrescendo());
            outcome = kRecord;
            break;
        case CEvent::Chord:
            // The dialog changes the copy directly; a zero result leaves without recording.
            if (!DoChordDialog(::GetActiveWindow(), &copy, track))
                return;
            outcome = kRecord;
            break;
        case CEvent::Wave:
            // Nothing of a wave event is edited in this cell; a view is opened instead, unless the
            // pane holds the mouse capture.
            if (::GetCapture() != m_hwndPane)
                OpenAppView(321);
            return;
        default: break;
        }
        break;
    case kEventColumnValue2:
        switch (type)
        {
        case CEvent::Note:
        case CEvent::KeyAft:
        {
            int32_t velocity = DataByte(copy, 5) & 0x7F;
            if (!EditCellValue(key, firstChar, Integer, &velocity, 0, 127, false))
                return;
            // Only the low seven bits are the velocity. The top bit is carried over, because it
            // belongs to the note's spelling.
            SetDataByte(copy, 5, static_cast<uint8_t>((DataByte(copy, 5) & 0x80) | (velocity & 0x7F)));
            outcome = kRecord;
            break;
        }
        case CEvent::Wave:
        {
            int32_t velocity = copy.GetVel();
            if (!EditCellValue(key, firstChar, Integer, &velocity, 0, 127, false))
                return;
            copy.SetVel(velocity);
            outcome = kRecord;
            break;
        }
        case CEvent::Control:
        {
            int32_t value = DataByte(copy, 5);
            if (!EditCellValue(key, firstChar, Integer, &value, 0, 127, false))
                return;
            copy.SetCtrlVal(value);
            outcome = kRecord;
            break;
        }
        case CEvent::RPN:
        case CEvent::NRPN:
        {
            // The same two-halves layout as the parameter number, here with the high half in byte
            // 6 and the low half in byte 7.
            int32_t value = DataByte(copy, 6) * 128 + DataByte(copy, 7);
            if (!EditCellValue(key, firstChar, BankOrNumber, &value, 0, 16383, false))
                return;
            copy.SetCtrlVal(value);
            outcome = kRecord;
            break;
        }
        case CEvent::Patch:
        {
            // The range starts at -1, which Field16 yields for a stored 0xFFFF.
            int32_t bank = Field16(copy);
            if (!EditCellValue(key, firstChar, Integer, &bank, -1, 16383, true))
                return;
            copy.SetBank(bank);
            InvalidateRowsFrom(m_nCurRow, false);
            outcome = kRecord;
            break;
        }
        default: break;
        }
        break;
    case kEventColumnValue3:
        switch (type)
        {
        case CEvent::Note:
        case CEvent::Hairpin:
        {
            // Edited in a 16-bit variable over its full range, unlike the 32-bit values of the
            // other numeric cells.
            uint16_t duration = copy.GetDur();
            if (!EditCellValue(key, firstChar, Duration16, &duration, 0, 65535, false))
                return;
            copy.SetDur(duration);
            outcome = kRecord;
            break;
        }
        case CEvent::Patch:
        {
            int32_t patch = DataByte(copy, 4);
            if (!EditCellValue(key, firstChar, Integer, &patch, 0, 127, true))
                return;
            SetDataByte(copy, 4, static_cast<uint8_t>(patch));
            InvalidateRowsFrom(m_nCurRow, false);
            outcome = kRecord;
            break;
        }
        default: break;
        }
        break;
    // Any other column returns silently, without the beep.
    default: return;
    }
    switch (outcome)
    {
    case kRefuse: EventListBeep(); return;
    case kStop: return;
    case kRecord:
        // Records the changed copy in its own stream. On failure the list is not rebuilt and an
        // error is shown.
        if (!ModifyEventKeepSelection(stream, index, stream, copy, m_hwndPane, 1, nullptr))
        {
            ErrorBoxId(1);
            return;
        }
        // The list is rebuilt from the stream before the cell is painted, so the cell shows the
        // recorded event.
        RebuildAt(copy.GetTime());
        [[fallthrough]];
    case kRepaint: RepaintCursorCell(); return;
    }
}

// What the event list does to whole events: changing the kind of the event
// under the cursor through the "EVENTKIND" dialog, inserting and deleting
// events, and sounding the event under the cursor. Each change to the song
// is one undo step.
#include "src32/wnx/views/eventlist/EventView.h"

#include "audio/engine/clips/AudEvent.h"
#include "seqeng/model/instruments/Instrument.h"
#include "seqeng/model/instruments/TheInstrMap.h"
#include "seqeng/model/song/Seq.h"
#include "seqeng/model/streams/Stream.h"
#include "seqeng/model/tracks/Track.h"
#include "seqeng/realtime/ports/TheOutPorts.h"
#include "src32/wnx/edit/actions/EventActions.h"
#include "src32/wnx/shell/clipboard/TrackHelpers.h"
#include "src32/wnx/shell/errors/ErrorBox.h"
#include "src32/wnx/shell/menuhelp/HelpTopics.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"
#include "src32/wnx/shell/ui/DialogField.h"
#include "src32/wnx/shell/waveimport/WaveImport.h"
#include "src32/wnx/views/eventlist/EventDataBytes.h"
#include "src32/wnx/views/eventlist/EventListIds.h"
#include "src32/wnx/views/track/TrackInputRouting.h"

namespace {

// The dialog's radio buttons, in order.
const int kDialogKinds[] = {CEvent::Note,     CEvent::KeyAft, CEvent::Control,    CEvent::Patch,
                            CEvent::ChanAft,  CEvent::Wheel,  CEvent::RPN,        CEvent::NRPN,
                            CEvent::SysxBank, CEvent::SysxData, CEvent::Text,     CEvent::Lyric,
                            CEvent::MCICmd,   CEvent::Wave,   CEvent::Expression, CEvent::Hairpin,
                            CEvent::Chord};
// A position in the table is also the button's offset from IDC_EVENTKIND_FIRST, so Control, at
// index 2, belongs to the third button. A new kind needs its entry and its radio button at the
// same place.
const int kDialogKindCount = sizeof kDialogKinds / sizeof kDialogKinds[0];

// The checked button; set before each run from the event's kind.
DialogField g_kindField = {IDC_EVENTKIND_FIRST, Radio, 0, IDC_EVENTKIND_FIRST, IDC_EVENTKIND_LAST};

// Checks the button of the event's present kind itself, as WM_INITDIALOG is not passed to
// CommonDlgHandler; every other message is. Returning TRUE lets Windows set the initial focus.
INT_PTR CALLBACK KindDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG)
    {
        ::CheckRadioButton(dialog, IDC_EVENTKIND_FIRST, IDC_EVENTKIND_LAST,
                           IDC_EVENTKIND_FIRST + static_cast<int>(g_kindField.value));
        return TRUE;
    }
    return CommonDlgHandler(dialog, message, wParam, lParam);
}

// Gives -1 for a kind without a button; DoEventKindDialog then answers 0 without opening the
// dialog.
int DialogIndexOfKind(int kind)
{
    for (int i = 0; i < kDialogKindCount; ++i)
        if (kDialogKinds[i] == kind)
            return i;
    return -1;
}

} // namespace

// Changes only the event it is handed and never the song, so the caller must store the result.
// Cancelling or choosing the same kind again answers 0 with the event untouched.
int DoEventKindDialog(HWND parent, CTrack* track, CEvent* event)
{
    const int index = DialogIndexOfKind(event->GetType());
    if (index < 0)
        return 0;
    g_kindField.value = index;
    const unsigned long previousHelp = SetHelpContext(HELP_EVENTKIND);
    const INT_PTR ok = DoFieldDialog(parent, "EVENTKIND", &g_kindField, 1, KindDialogProc);
    SetHelpContext(previousHelp);
    if (ok != 1)
        return 0;
    const int chosen = static_cast<int>(g_kindField.value);
    // The value indexes kDialogKinds next, so anything outside the table is turned away along with
    // an unchanged choice.
    if (chosen < 0 || chosen >= kDialogKindCount || chosen == index)
        return 0;
    event->SetType(static_cast<CEvent::Type>(kDialogKinds[chosen]));
    // A new patch event takes its bank select method from the instrument assigned to the track's
    // port and channel. A track without a channel of its own, shown by a negative number, is
    // looked up as channel 0.
    if (kDialogKinds[chosen] == CEvent::Patch && track)
        if (CInstrument* instrument = CTheInstrMap::Get(track->GetPort(), track->GetChan() < 0 ? 0 : track->GetChan()))
            event->SetBankSelectMethod(instrument->GetBankSelectMethod());
    return 1;
}

// The work is done on copy, and the event in the song is replaced only near the end by
// ModifyEventKeepSelection. Returning before that point therefore leaves the event as it was.
void CEventView::EditKindColumn(CStream* stream, int index, CEvent* copy, CTrack* track)
{
    const int before = copy->GetType();
    if (!DoEventKindDialog(m_hwndPane, track, copy))
        return;
    const int after = copy->GetType();
    if (after == CEvent::Patch || before == CEvent::Patch)
        ::InvalidateRect(m_hwndPane, nullptr, TRUE);
    else if (after == CEvent::Wave)
    {
        CEvent right(CEvent::Wave);
        // An import can yield two clips: copy receives one, and this second event, placed at the
        // same time, receives the other. A second clip with a duration above 0 goes on the
        // following track.
        right.SetTime(copy->GetTime());
        if (!ImportWaveIntoEvent(copy, &right, nullptr))
            return;
        const CAudEvent* rightClip = right.GetAudEvent();
        if (rightClip && rightClip->GetDuration() > 0)
        {
            const int next = track->GetTrackNumber() + 1;
            // The highest track number is 255, so a two-clip import on that track is refused here,
            // before anything has been inserted.
            if (next > 255)
            {
                // The right channel has no track after the last one: the
                // song stays as it was.
                ErrorBoxId(IDS_EV_NO_TRACK_FOR_RIGHT);
                return;
            }
            CTrack* nextTrack = nullptr;
            CStream* target = nullptr;
            bool created = false;
            // The second clip goes into the stream of the next track that lies near the event's
            // time, in front of events at that same time.
            if (EnsureTrack(next, true, &created) && CurrentSeq && CurrentSeq->GetTracks()->Lookup(next, &nextTrack))
                target = nextTrack->FindStreamNearTime(copy->GetTime());
            if (!target ||
                !CInsertEvent::DoAndRecord(target, target->IndexForTimeGE(copy->GetTime()), right, nullptr))
                ErrorBoxId(1);
        }
        SwitchToAudioClock();
    }
    InvalidateRow(m_nCurRow);
    if (!ModifyEventKeepSelection(stream, index, stream, *copy, m_hwndPane, 1, nullptr))
    {
        ErrorBoxId(1);
        return;
    }
    // The merged list still reflects the state before the replacement, so it is rebuilt before the
    // cursor's cell is painted again.
    RebuildAt(copy->GetTime());
    RepaintCursorCell();
}

// Picks the event to insert in one of three ways. On an event row it duplicates that event at its
// own index and time. On the end row it copies the last event but moves it to the current time, in
// the same stream. In an empty list it builds a new note on the view's first track.
void CEventView::InsertEventAtCursor()
{
    const int length = m_events.GetLength();
    const long now = CurrentSeq ? CurrentSeq->GetNow() : 0;
    CStream* stream = nullptr;
    int index = 0;
    CEvent event;
    if (m_nCurRow < length)
    {
        m_events.GetAt(m_nCurRow, &stream, &index);
        event = m_events.GetAt(m_nCurRow);
    }
    else if (length)
    {
        int last = 0;
        m_events.GetAt(length - 1, &stream, &last);
        event = m_events.GetAt(length - 1);
        event.SetTime(now);
        index = stream->IndexForTimeGE(now);
    }
    else
    {
        // A view whose tracks were all removed has no track to insert on.
        CTrack* track = FirstTrack();
        if (!track)
        {
            EventListBeep();
            return;
        }
        // Prefers the stream that covers the current time. Without one, EnsureTrack is called and
        // the track's first stream is used; if there is still none, nothing is inserted.
        if (!track->FindStreamAtTime(now, &stream) || !stream)
        {
            stream = nullptr;
            bool created = false;
            if (!EnsureTrack(track->GetTrackNumber(), true, &created) || track->GetStreams()->GetCount() == 0)
                return;
            stream = track->GetStreams()->GetAt(0);
        }
        event = CEvent(CEvent::Note);
        event.SetMidiChan(0);
        event.SetTime(now);
        SetDataByte(event, 4, 60);
        SetDataByte(event, 5, 100);
        // The note lasts one quarter note, as PPQ is the number of ticks in a quarter; 120 is used
        // when no song is open.
        event.SetDur(static_cast<uint16_t>(CurrentSeq ? CurrentSeq->GetPPQ() : 120));
        index = stream->IndexForTimeGE(now);
    }
    if (!CInsertEvent::DoAndRecord(stream, index, event, m_hwndPane))
    {
        ErrorBoxId(1);
        return;
    }
    RebuildAt(event.GetTime());
    // With the cursor at or above the top row, every visible row may shift, so the whole pane is
    // repainted; otherwise the rows above the cursor keep their contents.
    if (m_nCurRow <= m_nTopRow)
        ::InvalidateRect(m_hwndPane, nullptr, TRUE);
    else
        InvalidateRowsFrom(m_nCurRow, false);
}

void CEventView::DeleteEventAtCursor()
{
    CStream* stream = nullptr;
    int index = 0;
    if (!CursorEvent(&stream, &index))
        return;
    if (!CRemoveEvent::DoAndRecord(stream, index, m_hwndPane))
    {
        ErrorBoxId(1);
        return;
    }
    // The cursor keeps its row number, so the following event moves up under it. Deleting the last
    // of 10 events leaves the cursor on row 9, which is now the end row.
    RebuildAt(CurrentSeq ? CurrentSeq->GetNow() : 0);
    InvalidateRowsFrom(m_nCurRow, true);
}

// A nonzero press sounds the event and zero ends it. Only notes need the second step; for other
// kinds a release sends nothing but still answers 1. The work is done on a local copy, so the
// song's event is not changed.
int CEventView::AuditionEventAtCursor(int press)
{
    CStream* stream = nullptr;
    int index = 0;
    if (!CursorEvent(&stream, &index))
        return 0;
    CTrack* track = TrackOfStream(stream);
    if (!track)
        return 0;
    CEvent event = m_events.GetAt(m_nCurRow);
    if (press)
        CTheOutPorts::RenderEvent(track, event, track->GetKeyPlus(), track->GetVelPlus());
    else if (event.GetType() == CEvent::Note)
    {
        // A note-on of velocity 0 ends the note.
        SetDataByte(event, 5, static_cast<uint8_t>(DataByte(event, 5) & 0x80));
        // The release uses the same key and velocity offsets as the press, so that it addresses
        // the pitch that is actually sounding.
        CTheOutPorts::RenderEvent(track, event, track->GetKeyPlus(), track->GetVelPlus());
    }
    return 1;
}

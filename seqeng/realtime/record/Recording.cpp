/*
 * Collects live MIDI input into takes, streams that play along while recording runs, and hands
 * those with events to their track when the pass ends. BeginRecordPass lists a current take and a
 * spare; RecordShortMessage and AppendRecordedSysx write to the take at index current.
 * CloseCurrentTake moves that index on at a loop point and EnsureSpareTake refills the list behind
 * it. EndRecordPass ends held notes, drops what is empty or left over and keeps the rest as last
 * recorded. All of this shares one RecordState, and the methods that touch the take list hold its
 * lock.
 */
#include "seqeng/realtime/record/Recording.h"

#include "seqeng/model/audio/SeqAudBridge.h"
#include "seqeng/model/events/Event.h"
#include "seqeng/model/events/RpnTranslator.h"
#include "seqeng/model/instruments/Instrument.h"
#include "seqeng/model/song/Seq.h"
#include "seqeng/model/streams/Stream.h"
#include "seqeng/model/tracks/Track.h"
#include "seqeng/realtime/record/PendingNotes.h"
#include "seqeng/realtime/record/ShortMessage.h"
#include "seqeng/realtime/record/SysxChunks.h"
#include "seqeng/realtime/transport/PlayingList.h"
#include "seqeng/realtime/transport/Transport.h"

#include <mutex>

namespace
{
const int RecordingAllNotesOff = 123;
// Room for this many events before a take's array first grows.
const int TakeEventsHint = 256;

// Takes before index current are finished, the one at current is being filled and later ones are
// spare. current may equal the number of takes, and then there is no current take.
struct RecordState
{
    std::mutex lock;
    CStreamPtrList takes;
    int current = 0;
    int recordTrack = 0;
    bool trackMadeForPass = false;
    CPendingNotes pending;
    RpnTranslator translator;
    CStreamPtrList lastRecorded;
};

RecordState& State()
{
    static RecordState state;
    return state;
}

CTrack* FindTrack(CSeq* song, int number)
{
    CTrack* track = nullptr;
    if (!song || !song->GetTracks()->Lookup(number, &track))
        return nullptr;
    return track;
}

// The record track, made when it is missing (made is then set).
CTrack* FindOrMakeTrack(CSeq* song, int number, bool* made)
{
    *made = false;
    if (CTrack* track = FindTrack(song, number))
        return track;
    CTrack* track = song ? CTrack::Create(song, number) : nullptr;
    *made = track != nullptr;
    return track;
}

CStream* CurrentTake(RecordState& s)
{
    return s.current >= 0 && s.current < s.takes.GetCount() ? s.takes.GetAt(s.current) : nullptr;
}

// A new take of track, in the playing list at Now and at the end of the
// take list; null when it cannot be made.
CStream* AddTake(RecordState& s, CTrack* track, long now)
{
    CStream* take = CStream::Create(track, TakeEventsHint, CStream::RecordTake);
    if (!take)
        return nullptr;
    CTransport::AddStreamToPlayingList(take, now, 1);
    CTransport::SeekPlayList(now);
    // The list insert comes last, so its failure has to undo the playing list entry before the
    // stream is destroyed.
    if (!s.takes.InsertAt(-1, take))
    {
        CTransport::RemoveStreamFromPlayingList(take);
        CStream::Destroy(take);
        return nullptr;
    }
    return take;
}

// Takes the stream out of both lists before destroying it, so neither keeps a dangling pointer.
// Later takes move down one index; adjusting current is left to the caller.
void DropTake(RecordState& s, int index)
{
    CStream* take = s.takes.GetAt(index);
    CTransport::RemoveStreamFromPlayingList(take);
    s.takes.RemoveAt(index);
    CStream::Destroy(take);
}

// Looks only at takes with an index below upTo. Finished takes can belong to different tracks,
// because ChangeRecordTrack moves just the unfinished ones.
bool TrackHoldsTakes(const RecordState& s, const CTrack* track, int upTo)
{
    for (int i = 0; i < upTo && i < s.takes.GetCount(); ++i)
        if (s.takes.GetAt(i)->GetParentTrack() == track)
            return true;
    return false;
}

// A track made for the pass that kept nothing goes again.
void DropEmptyMadeTrack(RecordState& s, CTrack* track, int takesToCheck)
{
    if (s.trackMadeForPass && track && !TrackHoldsTakes(s, track, takesToCheck) && track->GetStreams()->GetCount() == 0)
        CTrack::Destroy(track);
}

// With the punch range on, notes still held end where it ends.
void ClosePendingNotes(RecordState& s, CStream* take, long time)
{
    long from = 0, thru = 0;
    // With a range ending at 1920 and a stop at 2000, held notes end at 1920; with a stop at 1800
    // they end at 1800.
    if (CTransport::GetRecordTimeFilter(&from, &thru) && thru < time)
        time = thru;
    s.pending.CloseAll(take, time);
}

// The path of notes, aftertouch and wheel: the take's first event asks the
// next cooking to sort the playing list again.
void AppendPlayed(CStream* take, const CEvent& event)
{
    if (take->Append(event) && take->GetLength() == 1)
        CTransport::GetPlayingList().SetResort();
}

CEvent At(CEvent event, long time, int channel)
{
    event.SetMidiChan(channel);
    event.SetTime(time);
    return event;
}
} // namespace

BOOL CRecording::BeginRecordPass(CSeq* song)
{
    if (CTransport::GetPauseCount() > 0)
        return TRUE;
    RecordState& s = State();
    std::lock_guard<std::mutex> hold(s.lock);
    s.lastRecorded.RemoveAll();
    CTransport::GetPlayingList().TakeResort();
    s.translator.Reset();
    bool made = false;
    CTrack* track = FindOrMakeTrack(song, s.recordTrack, &made);
    if (!track)
        return FALSE;
    s.trackMadeForPass = made;
    const long now = song->GetNow();
    s.current = 0;
    for (int i = 0; i < 2; ++i)
    {
        if (AddTake(s, track, now))
            continue;
        // Undoes the whole start: a first take that was added goes too, and with no takes left the
        // track is judged by its own streams alone.
        while (s.takes.GetCount() > 0)
            DropTake(s, 0);
        DropEmptyMadeTrack(s, track, 0);
        s.trackMadeForPass = false;
        return FALSE;
    }
    return TRUE;
}

void CRecording::EndRecordPass(CSeq* song, long endTime, int discard)
{
    if (CTransport::GetPauseCount() > 0)
        return;
    RecordState& s = State();
    std::lock_guard<std::mutex> hold(s.lock);
    CTrack* track = FindTrack(song, s.recordTrack);
    if (CStream* take = CurrentTake(s))
    {
        ClosePendingNotes(s, take, endTime);
        if (discard || take->GetLength() == 0)
            DropTake(s, s.current);
        else
            ++s.current;
    }
    // current is now just past the last take kept, either because it moved on or because the next
    // take slid into its index. With takes 0 to 2 and events in current take 1, current becomes 2
    // and only take 2 goes.
    while (s.current < s.takes.GetCount())
        DropTake(s, s.current);
    s.pending.Clear();
    // Done while the kept takes are still outside the track's own streams, which they join in the
    // loop below; hence the look through the take list as well.
    DropEmptyMadeTrack(s, track, s.takes.GetCount());
    for (int i = 0; i < s.takes.GetCount(); ++i)
    {
        CStream* take = s.takes.GetAt(i);
        take->SetIsRecordStream(CStream::RecordInTrack);
        s.lastRecorded.InsertAt(-1, take);
    }
    s.takes.RemoveAll();
    s.current = 0;
    s.trackMadeForPass = false;
    // The audio inputs' takes follow the MIDI takes in the same list.
    if (CSeqAudBridge* bridge = song ? song->GetSeqAudBridge() : nullptr)
        bridge->StoreRecordedAudio(s.lastRecorded);
}

// An empty take stays current and serves the next pass of the loop, so silent passes leave no
// takes behind. Held notes are ended before the index moves, because their stored positions refer
// to this take.
void CRecording::CloseCurrentTake(long time)
{
    RecordState& s = State();
    std::lock_guard<std::mutex> hold(s.lock);
    CStream* take = CurrentTake(s);
    if (!take || take->GetLength() == 0)
        return;
    ClosePendingNotes(s, take, time);
    ++s.current;
}

BOOL CRecording::EnsureSpareTake(CSeq* song)
{
    RecordState& s = State();
    std::lock_guard<std::mutex> hold(s.lock);
    // With 3 takes and current 1, take 2 is the spare and nothing is needed. With 2 takes and
    // current 2, the loop below adds two, at indexes 2 and 3.
    if (s.takes.GetCount() == 0 || s.current < s.takes.GetCount() - 1)
        return TRUE;
    CTrack* track = FindTrack(song, s.recordTrack);
    if (!track)
        return TRUE;
    const long now = song->GetNow();
    // Two loop points before the idle poll leave no current take: one new
    // take becomes current and another is the spare.
    while (s.current >= s.takes.GetCount() - 1)
        if (!AddTake(s, track, now))
            return FALSE;
    return TRUE;
}

// During a pass the current and spare takes move to the new track while finished takes stay: with
// current 1 of 3 takes, 1 and 2 move. If the new track cannot be made, the old number stays in
// force. Without takes only the number changes.
void CRecording::ChangeRecordTrack(CSeq* song, int trackNumber)
{
    RecordState& s = State();
    std::lock_guard<std::mutex> hold(s.lock);
    if (trackNumber == s.recordTrack)
        return;
    if (s.takes.GetCount() > 0)
    {
        bool made = false;
        CTrack* track = FindOrMakeTrack(song, trackNumber, &made);
        if (!track)
            return;
        CTrack* old = FindTrack(song, s.recordTrack);
        const bool oldMade = s.trackMadeForPass;
        s.trackMadeForPass = made;
        for (int i = s.current; i < s.takes.GetCount(); ++i)
            s.takes.GetAt(i)->SetParentTrack(track, 0);
        // Runs after the takes have moved, so none of them still has the old track as parent when
        // it is destroyed.
        if (oldMade && old && !TrackHoldsTakes(s, old, s.current) && old->GetStreams()->GetCount() == 0)
            CTrack::Destroy(old);
    }
    s.recordTrack = trackNumber;
}

int CRecording::GetRecordTrack()
{
    return State().recordTrack;
}

void CRecording::RecordShortMessage(long time, DWORD message)
{
    RecordState& s = State();
    std::lock_guard<std::mutex> hold(s.lock);
    CStream* take = CurrentTake(s);
    if (!take)
        return;
    if (time < 0)
        time = 0;
    const ShortMessage m(message);
    if (!m.IsChannelMessage())
        return;
    const int channel = m.channel;
    const int data1 = m.data1;
    const int data2 = m.data2;
    switch (m.kind)
    {
    case 0x90:
        if (data2 > 0)
        {
            // The same key pressed again ends the note that sounds.
            if (s.pending.Get(channel, data1) != CPendingNotes::None)
                s.pending.Close(take, channel, data1, time);
            CEvent note(CEvent::Note);
            note.SetKey(data1);
            note.SetVel(data2);
            note.SetDur(CPendingNotes::LongestDuration);
            // The index the new note gets in the take. The pending table keeps it so that the note
            // can be found again when its key goes up and its real duration is known.
            const int position = take->GetLength();
            AppendPlayed(take, At(note, time, channel));
            // A failed append leaves the length as it was, and no pending note may then point at a
            // missing event.
            if (take->GetLength() > position)
                s.pending.Set(channel, data1, position);
            break;
        }
        s.pending.Close(take, channel, data1, time);
        break;
    case 0x80:
        s.pending.Close(take, channel, data1, time);
        break;
    case 0xA0:
        AppendPlayed(take, At(CEvent(CEvent::KeyAft, data1, data2), time, channel));
        break;
    case 0xB0:
        if (data1 != RecordingAllNotesOff)
            s.translator.TranslateIntoStream(time, channel, data1, data2, take, take->GetLength());
        break;
    case 0xC0:
    {
        // Folding the bank select in may remove controllers recorded before
        // the patch change: the pending notes follow their events.
        const int before = take->GetLength();
        const int inserted = CInstrument::CombineBankAndPatch(At(CEvent(CEvent::Patch, -1, data1), time, channel),
                                                              take, before, 1)
                                 ? 1
                                 : 0;
        // The second argument is the number of events removed: length 10 before, one patch
        // inserted and length 9 after give 10 + 1 - 9 = 2.
        s.pending.Relocate(*take, before + inserted - take->GetLength());
        break;
    }
    case 0xD0:
        AppendPlayed(take, At(CEvent(CEvent::ChanAft, data1), time, channel));
        break;
    case 0xE0:
    {
        CEvent wheel(CEvent::Wheel);
        wheel.SetWheelLSB(static_cast<uint8_t>(data1));
        wheel.SetWheelMSB(static_cast<uint8_t>(data2));
        AppendPlayed(take, At(wheel, time, channel));
        break;
    }
    default:
        break;
    }
}

void CRecording::AppendRecordedSysx(long time, const BYTE* data, int length)
{
    RecordState& s = State();
    std::lock_guard<std::mutex> hold(s.lock);
    CStream* take = CurrentTake(s);
    if (!take)
        return;
    AppendSysxChunks(take, time < 0 ? 0 : time, data, length);
}

// TRUE can come with a null take: after two loop points without a new spare between them, current
// lies past the last take.
BOOL CRecording::GetCurrentTake(CStream** take)
{
    RecordState& s = State();
    std::lock_guard<std::mutex> hold(s.lock);
    if (s.takes.GetCount() == 0)
        return FALSE;
    if (take)
        *take = CurrentTake(s);
    return TRUE;
}

CStreamPtrList& CRecording::GetLastRecordedStreams()
{
    return State().lastRecorded;
}

BOOL CRecording::CanCancelLoopRecordTake()
{
    RecordState& s = State();
    std::lock_guard<std::mutex> hold(s.lock);
    return s.current >= 1 ? TRUE : FALSE;
}

void CRecording::CancelLoopRecordTake()
{
    RecordState& s = State();
    std::lock_guard<std::mutex> hold(s.lock);
    if (s.current < 1)
        return;
    // The take just before the current one goes, and current follows its own take down: with
    // current 2, take 1 is dropped and the old take 2 is now at index 1.
    DropTake(s, s.current - 1);
    --s.current;
}

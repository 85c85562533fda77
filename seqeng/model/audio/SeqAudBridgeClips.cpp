// CSeqAudBridge: the audio-engine tracks that mirror the songs' tracks and
// their audio clips.
#include "seqeng/model/audio/SeqAudBridge.h"

#include "audio/engine/clips/AudEvent.h"
#include "audio/engine/driver/FxInterfaces.h"
#include "audio/engine/tracks/AudTrack.h"
#include "audio/engine/transport/AudChannels.h"
#include "seqeng/model/audio/AudioRecordMapper.h"
#include "seqeng/model/song/Seq.h"
#include "seqeng/model/streams/Stream.h"
#include "seqeng/model/tracks/Track.h"
#include "seqeng/realtime/ports/TheOutPorts.h"

// Copies just the properties whose bits are set in props, so a single change need not touch the
// others.
void CSeqAudBridge::applyTrackProps(CAudTrack* audTrack, const CTrack* track, int props)
{
    if (props & PropMute)
        audTrack->SetMute(track->GetIsMute());
    if (props & PropArchive)
        audTrack->SetArchive(track->GetIsArchived());
    // Negative port numbers stand for audio outputs and are converted to a channel; a MIDI port (0
    // or more) gives -1.
    if (props & PropPort)
        audTrack->SetOutputChannel(track->GetPort() < 0 ? CTheOutPorts::GetAudioOutChan(track->GetPort()) : -1);
    if (props & PropVelPlus)
        audTrack->SetVelPlus(track->GetVelPlus());
    // A track volume of -1 means none, and the audio track then keeps the volume it has. Pan works
    // the same way.
    if ((props & PropVolume) && track->GetVolume() != -1)
        audTrack->SetVolume(track->GetVolume());
    if ((props & PropPan) && track->GetPan() != -1)
        audTrack->SetPan(track->GetPan());
}

CAudTrack* CSeqAudBridge::newAudTrack(const CTrack* track)
{
    CAudTrack* audTrack = new CAudTrack();
    // An object without its GetImp part is treated like a failed allocation.
    if (!audTrack || !audTrack->GetImp())
    {
        delete audTrack;
        return nullptr;
    }
    applyTrackProps(audTrack, track, PropMute | PropArchive | PropPort | PropVelPlus | PropVolume | PropPan);
    return audTrack;
}

void CSeqAudBridge::MirrorTrackProps(const CTrack* track, int props)
{
    // A track without clips usually has no audio track and needs none: newAudTrack copies the
    // current properties when one is made.
    if (CAudTrack* audTrack = GetAudTrack(track->GetTrackNumber()))
        applyTrackProps(audTrack, track, props);
}

// The offset is a parameter because MoveStart needs the place under the old offset as well as the
// new. An event at tick 480 in a stream offset by 960 is placed at the sample of tick 1440.
long CSeqAudBridge::clipSample(const CStream* stream, const CEvent& event, long timeOffset) const
{
    return m_pSeq->TickToSample(event.GetTime() + timeOffset, CAudTransport::GetSampleRate());
}

// Moves the audio track and the effect insert to the new number, each only if the old number has
// one.
void CSeqAudBridge::OnTrackNumberChanged(int oldNumber, int newNumber)
{
    CAudTrack* audTrack = nullptr;
    if (m_audTracks.Lookup(oldNumber, &audTrack))
    {
        m_audTracks.Remove(oldNumber);
        if (!m_audTracks.Set(newNumber, audTrack) && !m_audTracks.Add(newNumber, audTrack))
            delete audTrack;
    }
    IFxInsert* insert = nullptr;
    if (m_inserts.Lookup(oldNumber, &insert))
    {
        m_inserts.Remove(oldNumber);
        // If the insert cannot be entered, the reference the old entry held is given back.
        if (!m_inserts.Add(newNumber, insert))
            insert->Release();
    }
}

void CSeqAudBridge::ExchangeAudTrack(CSeqAudBridge* other, int number)
{
    if (!other || other == this)
        return;
    CAudTrack* mine = nullptr;
    CAudTrack* theirs = nullptr;
    m_audTracks.Lookup(number, &mine);
    other->m_audTracks.Lookup(number, &theirs);
    // Both entries go before either is added again, so each Add finds its number free. When just
    // one side has an audio track, it simply changes over. The effect inserts are not exchanged.
    m_audTracks.Remove(number);
    other->m_audTracks.Remove(number);
    if (theirs && !m_audTracks.Add(number, theirs))
        delete theirs;
    if (mine && !other->m_audTracks.Add(number, mine))
        delete mine;
}

void CSeqAudBridge::OnTrackDestroyed(int number)
{
    CAudTrack* audTrack = nullptr;
    if (m_audTracks.Lookup(number, &audTrack))
    {
        m_audTracks.Remove(number);
        // Takes the clips out first, since they belong to the song's events and must outlive the
        // audio track.
        audTrack->RemoveAll();
        delete audTrack;
    }
    IFxInsert* insert = nullptr;
    if (m_inserts.Lookup(number, &insert))
    {
        m_inserts.Remove(number);
        insert->Release();
    }
}

int CSeqAudBridge::AddClip(CStream* stream, CEvent* event, int inserted)
{
    CTrack* track = stream ? stream->GetParentTrack() : nullptr;
    CAudEvent* clip = event && event->GetType() == CEvent::Wave ? event->GetAudEvent() : nullptr;
    if (!track || !clip)
        return 0;
    const int number = track->GetTrackNumber();
    CAudTrack* audTrack = GetAudTrack(number);
    // Remembers whether this call made the audio track, so that a failed Add takes it away again
    // and leaves no empty one behind.
    bool made = false;
    if (!audTrack)
    {
        audTrack = newAudTrack(track);
        if (!audTrack)
            return 0;
        if (!m_audTracks.Add(number, audTrack))
        {
            delete audTrack;
            return 0;
        }
        made = true;
    }
    const long sample = clipSample(stream, *event, stream->GetTimeOffset());
    // The clip starts its hot spot's length before the event. At sample 1000 with a hot spot of
    // 1500 it would start at -500, so the hot spot becomes 0 and the clip starts at 1000.
    if (sample - clip->GetHotSpot() < 0)
        clip->SetHotSpot(0);
    // The track's patch serves as the material type of a clip that has none; a type above 0 is
    // kept.
    if (track->GetPatch() >= 1 && clip->GetMaterialType() <= 0)
        clip->SetMaterialType(track->GetPatch());
    if (!audTrack->Add(sample, clip))
    {
        if (made)
        {
            m_audTracks.Remove(number);
            delete audTrack;
        }
        return 0;
    }
    // The event is already in the stream here, so a length of 1 means it is the only one. A
    // negative port means the track already plays through an audio output.
    if (inserted && stream->GetLength() == 1 && track->GetPort() >= 0)
        makeAudioTrack(track);
    return 1;
}

void CSeqAudBridge::makeAudioTrack(CTrack* track)
{
    // The output is that of the input recording into the track, or the one
    // numbered like the track.
    int channel = track->GetTrackNumber();
    const int inputs = CAudioRecordMapper::GetInputCount();
    for (int i = 0; i < inputs; ++i)
        if (CAudioRecordMapper::GetDestinationTrackForInput(i) == track->GetTrackNumber())
        {
            // The first matching input wins when several record into the track.
            channel = i;
            break;
        }
    // Gives the track a negative audio port, so the test in AddClip does not convert it again.
    track->SetPort(CTheOutPorts::ConvertAudioChannelToPortNumber(channel));
    // One side of a stereo input is panned to its side.
    switch (CAudChannels::GetInputBus(channel))
    {
    case CAudChannels::BusStereoLeftInput:
        track->SetPan(0);
        break;
    case CAudChannels::BusStereoRightInput:
        track->SetPan(127);
        break;
    default:
        break;
    }
}

void CSeqAudBridge::RemoveClip(CStream* stream, CEvent* event)
{
    CTrack* track = stream ? stream->GetParentTrack() : nullptr;
    CAudEvent* clip = event && event->GetType() == CEvent::Wave ? event->GetAudEvent() : nullptr;
    if (!track || !clip)
        return;
    const int number = track->GetTrackNumber();
    CAudTrack* audTrack = GetAudTrack(number);
    if (!audTrack)
        return;
    // The place is computed afresh, so this must run while the event's time, the stream's offset
    // and the tempo map are still those the clip was added with.
    audTrack->Remove(clipSample(stream, *event, stream->GetTimeOffset()), clip);
    // An emptied audio track is dropped; the next AddClip makes a new one from the track's
    // properties.
    if (audTrack->GetLength() == 0)
    {
        m_audTracks.Remove(number);
        delete audTrack;
    }
}

// Expects the stream to carry its new offset already, as the old one is passed in. Each clip is
// taken out at its old place, changed and put back at the new one.
void CSeqAudBridge::MoveStart(CStream* stream, long oldTimeOffset, long sampleDelta)
{
    CTrack* track = stream ? stream->GetParentTrack() : nullptr;
    if (!track)
        return;
    CAudTrack* audTrack = GetAudTrack(track->GetTrackNumber());
    for (int i = 0; i < stream->GetLength(); ++i)
    {
        const CEvent& event = stream->GetRefAt(i, nullptr);
        CAudEvent* clip = event.GetType() == CEvent::Wave ? event.GetAudEvent() : nullptr;
        if (!clip)
            continue;
        if (audTrack)
            audTrack->Remove(clipSample(stream, event, oldTimeOffset), clip);
        // Done between Remove and Add, so the audio track never holds the clip while its hot spot
        // changes. It also happens without an audio track. A hot spot of 500 with a delta of 200
        // becomes 300.
        clip->SetHotSpot(clip->GetHotSpot() - sampleDelta);
        if (audTrack)
            audTrack->Add(clipSample(stream, event, stream->GetTimeOffset()), clip);
    }
}

int CSeqAudBridge::addTrackClips(CAudTrack* audTrack, CTrack* track, bool* visited)
{
    const CStreamPtrArray* streams = track->GetStreams();
    for (int s = 0; s < streams->GetCount(); ++s)
    {
        CStream* stream = streams->GetAt(s);
        // Streams without audio events are passed over and do not set visited.
        if (stream->GetAudEventCount() <= 0)
            continue;
        *visited = true;
        for (int i = 0; i < stream->GetLength(); ++i)
        {
            const CEvent& event = stream->GetRefAt(i, nullptr);
            CAudEvent* clip = event.GetType() == CEvent::Wave ? event.GetAudEvent() : nullptr;
            // Stops at the first failure with the earlier clips still in audTrack; OnStreamsMoved
            // then empties and discards it.
            if (clip && !audTrack->Add(clipSample(stream, event, stream->GetTimeOffset()), clip))
                return 0;
        }
        stream->InvalidateEndTime();
    }
    return 1;
}

void CSeqAudBridge::OnTempoMapRecalculated()
{
    for (int i = 0; i < m_audTracks.GetCount(); ++i)
    {
        int number;
        CAudTrack* audTrack;
        m_audTracks.GetAt(i, &number, &audTrack);
        CTrack* track = nullptr;
        // An audio track whose number the song does not have is left as it is.
        if (!m_pSeq->GetTracks()->Lookup(number, &track))
            continue;
        // The old sample places came from the former tempo map, so all clips are taken out at once
        // instead of being looked up one by one.
        audTrack->RemoveAll();
        bool visited = false;
        addTrackClips(audTrack, track, &visited);
        if (visited)
            audTrack->Sort();
    }
}

// Builds each new audio track beside the old one and swaps only when it is complete. If memory
// runs short, the current old track stays in use and the remaining ones are not rebuilt; those
// already swapped stay swapped.
void CSeqAudBridge::OnStreamsMoved()
{
    for (int i = 0; i < m_audTracks.GetCount(); ++i)
    {
        int number;
        CAudTrack* old;
        m_audTracks.GetAt(i, &number, &old);
        CTrack* track = nullptr;
        if (!m_pSeq->GetTracks()->Lookup(number, &track))
            continue;
        CAudTrack* rebuilt = new CAudTrack();
        if (!rebuilt || !rebuilt->GetImp())
        {
            delete rebuilt;
            return;
        }
        // The mix settings come from the old audio track, not from the song's track, so they carry
        // over unchanged.
        rebuilt->SetMute(old->IsMute());
        rebuilt->SetArchive(old->IsArchive());
        rebuilt->SetPolyphonic(old->IsPolyphonic());
        rebuilt->SetVelPlus(old->GetVelPlus());
        rebuilt->SetVolume(old->GetVolume());
        rebuilt->SetPan(old->GetPan());
        bool visited = false;
        if (!addTrackClips(rebuilt, track, &visited))
        {
            // Emptied before deletion because the old audio track and the events still use these
            // clips.
            rebuilt->RemoveAll();
            delete rebuilt;
            return;
        }
        if (rebuilt->GetLength() == 0)
        {
            delete rebuilt;
            continue;
        }
        // The output channel passes to the new track once the old one has
        // given it up.
        const int channel = old->GetOutputChannel();
        old->RemoveAll();
        delete old;
        // Replaces the value in place, so the dictionary's count and order hold while the loop
        // runs over it.
        m_audTracks.ElementAt(i) = rebuilt;
        rebuilt->SetOutputChannel(channel);
    }
}

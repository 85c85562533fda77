// CSeqAudBridge: the audio takes of a finished recording pass become streams
// of the tracks their inputs record into.
#include "seqeng/model/audio/SeqAudBridge.h"

#include "audio/engine/clips/AudEvent.h"
#include "audio/engine/tracks/AudTrack.h"
#include "audio/engine/transport/AudChannels.h"
#include "seqeng/model/audio/AudioRecordMapper.h"
#include "seqeng/model/events/Event.h"
#include "seqeng/model/maps/TempoMap.h"
#include "seqeng/model/song/Seq.h"
#include "seqeng/model/streams/Stream.h"
#include "seqeng/model/streams/StreamContainers.h"
#include "seqeng/model/tracks/Track.h"

void CSeqAudBridge::StoreRecordedAudio(CStreamPtrList& lastRecorded)
{
    const int inputs = CAudChannels::GetInputCount();
    for (int input = 0; input < inputs; ++input)
        storeInputTakes(input, lastRecorded);
}

CTrack* CSeqAudBridge::recordTrackForInput(int input)
{
    const int number = CAudioRecordMapper::GetDestinationTrackForInput(input);
    CTrack* track = nullptr;
    if (m_pSeq->GetTracks()->Lookup(number, &track) && track)
        return track;
    track = CTrack::Create(m_pSeq, number);
    if (track)
        track->SetIsMute(0);
    return track;
}

void CSeqAudBridge::storeInputTakes(int input, CStreamPtrList& lastRecorded)
{
    CAudTrack takes;
    if (!takes.GetImp())
        return;
    CAudChannels::GetRecordEvents(input, &takes);
    if (takes.GetLength() == 0)
        return;
    CTrack* track = recordTrackForInput(input);
    const long rate = CAudTransport::GetSampleRate();
    while (track && takes.GetLength() > 0)
    {
        // A take without a stream to hold it cannot be kept: the pass still
        // ends, and the list of last recorded streams gets no empty entry.
        CStream* stream = CStream::Create(track, 1, CStream::RecordInTrack);
        if (!stream)
            break;
        long sample = 0;
        CAudEvent* clip = nullptr;
        takes.GetAt(0, &sample, &clip);
        takes.RemoveAt(0, 1);
        // The event owns the clip from here; the stream stores a copy.
        CEvent wave(clip);
        const long tick = m_pSeq->GetTempoMap()->Sample2Tick(sample, rate);
        wave.SetTime(tick);
        if (!stream->InsertAt(stream->IndexForTimeGT(tick), wave))
        {
            CStream::Destroy(stream);
            break;
        }
        lastRecorded.InsertAt(-1, stream);
    }
    // Takes no stream could hold: the clips the device handed over are ours.
    takes.DestroyAndRemoveAll();
}

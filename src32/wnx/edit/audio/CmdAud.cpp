/*
 * Gathers the clips of a selection onto one temporary track and passes that track to a command's
 * effect. Prepare stores the range and sample rate first; DoIt then makes the two walks, and the
 * Visit overloads do the work for each stream and event.
 */
#include "src32/wnx/edit/audio/CmdAud.h"

#include "audio/engine/clips/AudEvent.h"
#include "audio/engine/tracks/AudTrack.h"
#include "audio/engine/transport/AudTransport.h"
#include "seqeng/model/events/Event.h"
#include "seqeng/model/song/Seq.h"
#include "seqeng/model/streams/Stream.h"
#include "src32/wnx/edit/audio/MissingClipAudio.h"

bool CCmdAudBase::Prepare(CSelection* selection, CDuperSwapper*)
{
    CSeq* song = selection->GetSeq();
    m_tempoMap = song ? song->GetTempoMap() : nullptr;
    m_fromSample = selection->GetFromSample();
    m_thruSample = selection->GetThruSample();
    m_sampleRate = CAudTransport::GetSampleRate();
    return true;
}

bool CCmdAud::DoIt(CSelection* mirror)
{
    // Asked before the first walk, so a refused run has not touched a stream.
    if (RefuseMissingClipAudio(mirror, m_fromSample, m_thruSample))
        return false;
    // This walk must come first: clips gathered before it could still belong to a shared event
    // store.
    if (!mirror->ForEachStream(this, 0))
        return false;
    CAudTrack gathered;
    m_gathered = &gathered;
    bool ok = false;
    try
    {
        ok = mirror->ForEachEvent(this, 0) && (gathered.GetLength() == 0 || Process());
    }
    catch (...)
    {
        // The pointer refers to a local track, so it is cleared on a throw too.
        m_gathered = nullptr;
        throw;
    }
    m_gathered = nullptr;
    return ok;
}

void OwnStreamEvents(CStream* stream)
{
    if (stream->GetLength() > 0)
        stream->SetAt(0, stream->GetAt(0));
    else
        stream->TemporalSort();
}

int CCmdAud::Visit(CSelection*, CStream* stream)
{
    OwnStreamEvents(stream);
    return VisitNext;
}

int CCmdAud::Visit(CSelection*, CStream* stream, int index)
{
    long start = 0;
    const CEvent& event = stream->GetRefAtSamples(index, &start, nullptr);
    const int kind = event.GetMidiStatusByte();
    // Passed over before the type is asked; 0x90 to 0xEF are MIDI channel messages.
    if ((kind >= 0x90 && kind <= 0xEF) || (kind >= 0x60 && kind <= 0x7F))
        return VisitNext;
    // The track places a clip by its time, the start plus the hot spot.
    if (CAudEvent* clip = event.GetType() == CEvent::Wave ? event.GetAudEvent() : nullptr)
        m_gathered->Add(start + clip->GetHotSpot(), clip);
    return VisitNext;
}

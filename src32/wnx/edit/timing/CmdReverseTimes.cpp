/*
 * Mirrors the selected events within the selection's range. DoIt sets the range's ends, one Visit
 * moves each event, and the other then sorts the streams, whose order the mirroring has turned
 * round.
 */
#include "src32/wnx/edit/timing/CmdReverseTimes.h"

#include "audio/engine/transport/AudTransport.h"
#include "seqeng/model/events/Event.h"
#include "seqeng/model/maps/TempoMap.h"
#include "seqeng/model/song/Seq.h"
#include "seqeng/model/streams/Stream.h"
#include "src32/wnx/edit/selection/Selection.h"

bool CCmdReverseTimes::DoIt(CSelection* mirror)
{
    m_from = mirror->GetFrom();
    // The sample range ends at the first sample after Thru, whose tick
    // follows the range's last tick.
    m_thru = mirror->GetSeq()->GetTempoMap()->Sample2Tick(mirror->GetThruSample(), CAudTransport::GetSampleRate()) - 1;
    if (!mirror->ForEachEvent(this, 0))
        return false;
    mirror->ForEachStream(this, 0);
    return true;
}

int CCmdReverseTimes::Visit(CSelection* sel, CStream* stream, int index)
{
    CEvent event = stream->GetAt(index);
    // The event's end becomes its start: in a range of 960 to 1919, a note at 960 lasting 240 goes
    // to 1679.
    const long time = m_from + m_thru - (event.GetTime() + event.GetTickDuration(sel->GetSeq()));
    // An event reaching far past the range's end could otherwise get a negative time.
    event.SetTime(time < 0 ? 0 : time);
    stream->SetAt(index, event);
    return VisitNext;
}

int CCmdReverseTimes::Visit(CSelection*, CStream* stream)
{
    stream->TemporalSort();
    return VisitNext;
}

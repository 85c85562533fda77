/*
 * Scans a selection by handing itself to ForEachEvent, which calls Visit back; Sniff must set the
 * sample range and zero the count first, because Visit reads them.
 */
#include "src32/wnx/edit/audio/AudEventSniffer.h"

#include "seqeng/model/events/Event.h"
#include "seqeng/model/streams/Stream.h"
#include "src32/wnx/edit/selection/Selection.h"

int CAudEventSniffer::Sniff(CSelection* selection, long* count)
{
    if (!m_done)
    {
        if (!selection)
            return 0;
        m_fromSample = selection->GetFromSample();
        m_thruSample = selection->GetThruSample();
        m_count = 0;
        // A walk that fails leaves m_done false, so the next call scans again instead of answering
        // from a partial count.
        if (!selection->ForEachEvent(this, 0))
            return 0;
        m_done = true;
    }
    if (count)
        *count = m_count;
    return m_count > 0;
}

int CAudEventSniffer::Visit(CSelection*, CStream* stream, int index)
{
    if ((m_count > 0 && !m_counting) || stream->GetAudEventCount() == 0)
        return VisitSkipStream;
    long start = 0, end = 0;
    const CEvent& event = stream->GetRefAtSamples(index, &start, &end);
    // With a range of 100 to 200, an event from 50 to 100 fails 100 < 100.
    if (event.GetType() == CEvent::Wave && start < m_thruSample && m_fromSample < end)
    {
        ++m_count;
        if (!m_counting)
            return VisitSkipStream;
    }
    return VisitNext;
}

int SelectionHasAudioEvents(CSelection* selection, long* count)
{
    CAudEventSniffer sniffer(count != nullptr);
    return sniffer.Sniff(selection, count);
}

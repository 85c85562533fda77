#include "src32/wnx/edit/clipboard/CmdSlideOrWipe.h"

#include "seqeng/model/events/Event.h"
#include "seqeng/model/song/Seq.h"
#include "seqeng/model/streams/Stream.h"
#include "src32/wnx/edit/clipboard/AudioSplit.h"
#include "src32/wnx/edit/selection/Selection.h"
#include "src32/wnx/edit/snapshot/DuperSwapper.h"

bool CCmdSlideOrWipe::Prepare(CSelection* selection, CDuperSwapper* snapshot)
{
    m_fromSample = selection->GetFromSample();
    m_thruSample = selection->GetThruSample();
    m_work = snapshot;
    m_lastClip = m_shadow = nullptr;
    m_removed = 0;
    m_lastIndex = -1;
    return selection->ForEachEvent(this, 0) != 0;
}

int CCmdSlideOrWipe::Visit(CSelection*, CStream* stream, int index)
{
    if (stream != m_lastClip)
    {
        m_shadow = m_work->FindShadowStream(stream);
        if (!m_shadow)
            return VisitStop;
        m_lastClip = stream;
        m_removed = 0;
        m_lastIndex = -1;
    }
    else if (index < m_lastIndex)
        return VisitSkipStream;
    m_lastIndex = index;
    return isWipe() ? wipe(m_shadow, index) : slide(m_shadow, index);
}

int CCmdSlideOrWipe::wipe(CStream* shadow, int index)
{
    int j = index - m_removed;
    if (j < 0)
        return VisitNext;
    bool splitAtFrom = false;
    long start = 0, end = 0;
    if (shadow->GetRefAtSamples(j, &start, &end).GetType() == CEvent::Wave)
    {
        if (m_splitAudio)
        {
            const int before = SplitAudioEventAt(shadow, j, m_fromSample);
            if (before == AudioSplitRefused)
                return VisitStop;
            if (before == AudioSplitDone)
            {
                // The part before From stays; the rest is the clip's last.
                j = shadow->GetLength() - 1;
                splitAtFrom = true;
            }
            if (SplitAudioEventAt(shadow, j, m_thruSample) == AudioSplitRefused)
                return VisitStop;
        }
        else if (start < m_fromSample || start > m_thruSample)
            return VisitNext;
    }
    if (j == 0)
        shadow->TemporalSort();
    shadow->RemoveAt(j);
    if (!splitAtFrom)
        ++m_removed;
    return VisitNext;
}

int CCmdSlideOrWipe::slide(CStream* shadow, int index)
{
    long start = 0, end = 0;
    if (shadow->GetRefAtSamples(index, &start, &end).GetType() != CEvent::Wave)
    {
        CEvent event = shadow->GetAt(index);
        event.SetTime(event.GetTime() + m_slideTicks);
        shadow->SetAt(index, event);
        return VisitNext;
    }
    int k = index;
    if (m_splitAudio)
    {
        const int before = SplitAudioEventAt(shadow, index, m_fromSample);
        if (before == AudioSplitRefused)
            return VisitStop;
        if (before == AudioSplitDone)
            k = shadow->GetLength() - 1;
    }
    else if (start < m_fromSample || start > m_thruSample)
        return VisitNext;
    // The moved event rests on a clone of its audio clip (the copy clones).
    shadow->GetRefAtSamples(k, &start, nullptr);
    CEvent moved = shadow->GetAt(k);
    moved.SetStartSample(shadow->GetParentSeq(), start + m_slideSamples);
    shadow->SetAt(k, moved);
    return VisitNext;
}

bool CCmdSlideOrWipe::DoIt(CSelection* mirror)
{
    if (!mirror->ForEachStream(this, 0))
        return false;
    // Clips whose selection the walk no longer reaches (a wipe leaves none
    // of their events selected) still need their split parts in order.
    for (int i = 0; m_work && i < m_work->GetStreamPairCount(); ++i)
    {
        CStream* live = nullptr;
        CStream* shadow = nullptr;
        m_work->GetStreamPairAt(i, &live, &shadow);
        if (shadow)
            shadow->TemporalSort();
    }
    return true;
}

int CCmdSlideOrWipe::Visit(CSelection*, CStream* stream)
{
    if (stream->GetLength() > 0)
    {
        stream->TemporalSort();
        return VisitNext;
    }
    ForgetShadowStream(stream);
    CStream::Destroy(stream);
    return VisitRemoved;
}

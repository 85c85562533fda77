#include "src32/wnx/edit/clipboard/CmdSlideOrWipe.h"

#include <algorithm>
#include <exception>

#include "seqeng/model/events/Event.h"
#include "seqeng/model/song/Seq.h"
#include "seqeng/model/streams/Stream.h"
#include "src32/wnx/edit/clipboard/AudioSplit.h"
#include "src32/wnx/edit/command/EventTimeLimits.h"
#include "src32/wnx/edit/selection/EvtSel.h"
#include "src32/wnx/edit/selection/Selection.h"
#include "src32/wnx/edit/selection/TrkEvtSelection.h"
#include "src32/wnx/edit/snapshot/DuperSwapper.h"

bool CCmdSlideOrWipe::Prepare(CSelection* selection, CDuperSwapper* snapshot)
{
    m_fromSample = selection->GetFromSample();
    m_thruSample = selection->GetThruSample();
    m_work = snapshot;
    m_lastClip = m_shadow = nullptr;
    m_wiped.clear();
    m_lastIndex = -1;
    m_outOfRange = false;
    const bool walked = selection->ForEachEvent(this, 0) != 0;
    removeWiped();
    if (m_outOfRange)
        ReportEventTimeOutOfRange();
    return walked;
}

int CCmdSlideOrWipe::Visit(CSelection* sel, CStream* stream, int index)
{
    if (stream != m_lastClip)
    {
        removeWiped();
        m_shadow = m_work->FindShadowStream(stream);
        if (!m_shadow)
            return VisitStop;
        m_lastClip = stream;
        m_lastIndex = -1;
        reserveWiped(sel, stream);
    }
    else if (index < m_lastIndex)
        return VisitSkipStream;
    m_lastIndex = index;
    return isWipe() ? wipe(m_shadow, index) : slide(m_shadow, index);
}

void CCmdSlideOrWipe::reserveWiped(CSelection* sel, CStream* stream)
{
    // Room at once for the clip's selected events; a refused reserve only
    // leaves the list to grow as the events come.
    CTrkEvtSelection* trkEvt = dynamic_cast<CTrkEvtSelection*>(sel);
    const CEvtSel* marks = trkEvt && isWipe() ? trkEvt->GetEvtSel(stream) : nullptr;
    const long selected = marks ? marks->SelectedCount() : 0;
    if (selected <= 0)
        return;
    try
    {
        m_wiped.reserve(m_wiped.size() + static_cast<size_t>(selected));
    }
    catch (const std::exception&)
    {
    }
}

void CCmdSlideOrWipe::removeWiped()
{
    if (!m_shadow || m_wiped.empty())
        return;
    // The walk gives the indexes in order unless audio was split; sorting
    // an ordered list of half a million indexes would still cost its n log n.
    if (!std::is_sorted(m_wiped.begin(), m_wiped.end()))
        std::sort(m_wiped.begin(), m_wiped.end());
    m_wiped.erase(std::unique(m_wiped.begin(), m_wiped.end()), m_wiped.end());
    m_shadow->RemoveSorted(m_wiped.data(), static_cast<int>(m_wiped.size()));
    m_wiped.clear();
}

int CCmdSlideOrWipe::wipe(CStream* shadow, int index)
{
    // Nothing leaves the shadow during the walk, so its indexes are still
    // those of the live clip; split parts are appended after them.
    int j = index;
    long start = 0, end = 0, time = 0;
    // Only audio needs its samples (the tempo map's conversions).
    if (shadow->GetRefAt(j, &time).GetType() == CEvent::Wave)
    {
        shadow->GetRefAtSamples(j, &start, &end);
        if (m_splitAudio)
        {
            const int before = SplitAudioEventAt(shadow, j, m_fromSample);
            if (before == AudioSplitRefused)
                return VisitStop;
            // The part before From stays; the rest is the clip's last.
            if (before == AudioSplitDone)
                j = shadow->GetLength() - 1;
            if (SplitAudioEventAt(shadow, j, m_thruSample) == AudioSplitRefused)
                return VisitStop;
        }
        else if (start < m_fromSample || start > m_thruSample)
            return VisitNext;
    }
    m_wiped.push_back(j);
    return VisitNext;
}

int CCmdSlideOrWipe::slide(CStream* shadow, int index)
{
    long start = 0, end = 0, time = 0;
    if (shadow->GetRefAt(index, &time).GetType() != CEvent::Wave)
    {
        CEvent event = shadow->GetAt(index);
        const long long moved = static_cast<long long>(event.GetTime()) + m_slideTicks;
        if (!IsEventTime(moved))
        {
            m_outOfRange = true;
            return VisitStop;
        }
        event.SetTime(static_cast<long>(moved));
        shadow->SetAt(index, event);
        return VisitNext;
    }
    shadow->GetRefAtSamples(index, &start, &end);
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

#include "seqeng/model/streams/StreamPpqScaler.h"

#include "util/module/MulDiv32.h"
#include "seqeng/model/streams/StreamInternal.h"

using namespace StreamInternal;

namespace
{
// duration * n / d rounded to nearest (halves away from zero), held to the
// 16-bit field.
uint16_t scaleDuration(uint16_t duration, int n, int d)
{
    const long long scaled = (static_cast<long long>(duration) * n * 2 + d) / (2LL * d);
    return static_cast<uint16_t>(scaled > 0xFFFF ? 0xFFFF : scaled);
}
}

CStreamPpqScaler::CStreamPpqScaler(int oldPpq, int newPpq)
    : m_nOldPpq(oldPpq), m_nNewPpq(newPpq), m_scaled(16, 0)
{
}

long CStreamPpqScaler::scaledStart(long start) const
{
    const long scaled = MulDiv32(start, m_nNewPpq, m_nOldPpq);
    return scaled > CEvent::MaxTime ? static_cast<long>(CEvent::MaxTime) : scaled;
}

void CStreamPpqScaler::Scale(CStream* pStream)
{
    if (!pStream || m_nOldPpq <= 0 || m_nNewPpq == m_nOldPpq)
        return;
    const long start = pStream->GetStartTime();
    const long newStart = scaledStart(start);
    if (!m_scaled.Contains(pStream))
        scaleEvents(pStream, start, newStart);
    pStream->SetStartTime(newStart);
}

void CStreamPpqScaler::scaleEvents(CStream* pStream, long start, long newStart)
{
    // Snapshots in other songs keep their resolution.
    pStream->unshareImpForStreamsBelongingToOtherSequences();
    CStreamStore* store = pStream->m_pStore;
    // Every sibling moves to its own scaled start with the shared events,
    // the one that starts latest furthest: an event is held where it would
    // pass the largest time in that sibling.
    long latestStart = newStart;
    for (int s = 0; s < store->GetCount(); ++s)
    {
        const long siblingStart = scaledStart(store->GetAt(s)->GetStartTime());
        if (siblingStart > latestStart)
            latestStart = siblingStart;
    }
    const long latest = start + (CEvent::MaxTime - latestStart);
    const long offset = pStream->m_lTimeOffset;
    {
        WriteLock lock(store);
        for (int i = 0; i < store->m_nCount; ++i)
        {
            CEvent& event = store->m_pEvents[i];
            const long time = offset + event.GetTime();
            long scaled = start + MulDiv32(time - start, m_nNewPpq, m_nOldPpq);
            if (scaled > latest)
                scaled = latest;
            StoreTime(event, scaled - offset);
            const CEvent::Type type = event.GetType();
            if (type == CEvent::Note || type == CEvent::Hairpin)
                event.SetDur(scaleDuration(event.GetDur(), m_nNewPpq, m_nOldPpq));
        }
    }
    for (int s = 0; s < store->GetCount(); ++s)
    {
        CStream* sibling = store->GetAt(s);
        sibling->onStartAndEndTimesDirty();
        m_scaled.Include(sibling);
    }
}

// CSeq: Now, the end of the song and its resolution (PPQ).
#include "seqeng/model/song/Seq.h"

#include "util/module/MulDiv32.h"
#include "seqeng/model/maps/MarkerMap.h"
#include "seqeng/model/maps/MeterMap.h"
#include "seqeng/model/maps/TempoMap.h"
#include "seqeng/model/streams/Stream.h"
#include "seqeng/model/streams/StreamPpqScaler.h"
#include "seqeng/model/tracks/LatestTime.h"
#include "seqeng/model/tracks/Track.h"

void CSeq::SetNow(long now)
{
    // The moved flag is set even when now equals the present position.
    m_lNow = now;
    m_bHasMoved = 1;
}

void CSeq::Rewind()
{
    if (isPlaying())
        return;
    m_bHasMoved = 1;
    // With a rewind-to time of 1920, a rewind from 5000 goes to 1920 and a second one from there
    // goes to 0, so the start of the song stays reachable.
    if (m_shuttleProps.m_bRewindToOn && m_lNow != m_shuttleProps.m_lRewindToTime)
        m_lNow = m_shuttleProps.m_lRewindToTime;
    else
        m_lNow = 0;
}

long CSeq::GetLastEventStartTime() const
{
    return LatestTime(m_tracks, &CTrack::GetLastEventStartTime);
}

long CSeq::GetEndTime() const
{
    return LatestTime(m_tracks, &CTrack::GetEndTime);
}

int CSeq::FixPPQ(int n)
{
    // Rounds to the nearest multiple of 24, halves upwards: 107 gives 96 and 108 gives 120.
    int ppq = ((n + 12) / 24) * 24;
    if (ppq < GetMinPPQ())
        ppq = GetMinPPQ();
    if (ppq > GetMaxPPQ())
        ppq = GetMaxPPQ();
    // Values strictly between 240 and 360 are raised to 360, and those between 384 and 480 to 480:
    // 264 becomes 360, 408 becomes 480.
    if (ppq > 240 && ppq < 360)
        ppq = 360;
    if (ppq > 384 && ppq < 480)
        ppq = 480;
    return ppq;
}

void CSeq::SetPPQ(int n)
{
    const int old = m_nPPQ;
    // Any positive n is taken as it is; rounding with FixPPQ is a separate step for the caller.
    if (n == old || n <= 0 || isPlaying())
        return;
    // Linked streams share their events: each store is scaled once.
    CStreamPpqScaler scaler(old, n);
    for (int t = 0; t < m_tracks.GetCount(); ++t)
    {
        CTrack* track = m_tracks.GetAt(t);
        // Times grow with the resolution: going from 120 to 480, an offset of 240 ticks becomes
        // 960.
        track->SetTimePlus(MulDiv32(track->GetTimePlus(), n, old));
        const CStreamPtrArray* streams = track->GetStreams();
        for (int s = 0; s < streams->GetCount(); ++s)
            scaler.Scale(streams->GetAt(s));
    }
    // A tempo map marked as shared keeps its tempo times, but it is still recalculated below.
    if (m_pTempoMap && !m_bTempoMapShared)
    {
        for (int i = 0; i < m_pTempoMap->GetLength(); ++i)
        {
            // This is a copy, so the new time takes effect only through SetAt.
            CTempo tempo = m_pTempoMap->GetAt(i);
            tempo.SetTime(MulDiv32(tempo.GetTime(), n, old));
            m_pTempoMap->SetAt(i, tempo, 0);
        }
    }
    if (m_pMarkerMap)
    {
        // A locked marker's time is a SMPTE frame: it stays.
        for (int i = 0; i < m_pMarkerMap->GetLength(); ++i)
        {
            CMarker marker = m_pMarkerMap->GetAt(i);
            if (marker.GetIsLocked())
                continue;
            marker.SetRawTime(MulDiv32(marker.GetRawTime(), n, old));
            m_pMarkerMap->SetAt(i, marker, 0);
        }
    }
    // The resolution changes after the scaling and before the recalculation, so times and PPQ
    // already agree when the maps work on them.
    m_nPPQ = n;
    // Whole ticks only: 480 gives 20, and 100 gives 4 with the remainder dropped.
    m_nPPQDiv24 = n / 24;
    if (m_pTempoMap)
        m_pTempoMap->Recalc(0);
    if (m_pMeterMap)
        m_pMeterMap->Recalc(0);
    // Locked markers kept their raw times while the others were scaled, so the order may have
    // changed.
    if (m_pMarkerMap)
        m_pMarkerMap->Sort();
}

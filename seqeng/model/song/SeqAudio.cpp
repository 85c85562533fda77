// CSeq: its audio tracks and effect loops.
#include "seqeng/model/song/Seq.h"

#include <climits>

#include "seqeng/model/audio/SeqAudBridge.h"
#include "seqeng/model/tracks/Track.h"
#include "seqeng/realtime/entry/SeqAudioTrackLimit.h"

namespace
{
// Counts a song's playing audio tracks against the engine's limit and passes effect loop requests
// to the bridge. This one test decides what counts as playing, both for the question whether one
// more fits and for the muting that enforces the limit.
bool IsPlayingAudioTrack(const CTrack* track)
{
    return track->IsAudioTrack() && !track->GetIsMute() && !track->GetIsArchived();
}
}

int CSeq::HasAudio() const
{
    return m_pBridge && m_pBridge->HasAudTracks();
}

int CSeq::CanUnMuteAudioTrack() const
{
    const int limit = SeqGetMaxPlayingAudioTracks();
    // INT_MAX stands for no limit, so the tracks need no counting.
    if (limit == INT_MAX)
        return 1;
    int playing = 0;
    for (int i = 0; i < m_tracks.GetCount(); ++i)
        if (IsPlayingAudioTrack(m_tracks.GetAt(i)) && ++playing >= limit)
            return 0;
    return playing < limit;
}

void CSeq::LimitPlayingAudioTracks()
{
    const int limit = SeqGetMaxPlayingAudioTracks();
    if (limit == INT_MAX)
        return;
    int playing = 0;
    for (int i = 0; i < m_tracks.GetCount(); ++i)
        if (IsPlayingAudioTrack(m_tracks.GetAt(i)))
            ++playing;
    if (playing <= limit)
        return;
    // With a limit of 4 and 6 playing, the two at the highest positions are muted.
    for (int i = m_tracks.GetCount() - 1; i >= 0 && playing > limit; --i)
    {
        CTrack* track = m_tracks.GetAt(i);
        if (IsPlayingAudioTrack(track))
        {
            track->SetIsMute(1);
            --playing;
        }
    }
    // Reached only when at least one track was over the limit.
    SetTrackMuteChanged();
}

int CSeq::GetFxLoopCount() const
{
    return CSeqAudBridge::GetFxLoopCount();
}

int CSeq::GetFxLoop(int index, IFxLoop** pLoop, IFxChain** pChain, int create)
{
    return m_pBridge ? m_pBridge->GetFxLoop(index, pLoop, pChain, create) : 0;
}

/*
 * Keeps a merged event stream for each track of a song, with a count of the events at or before
 * the last update time. Rebuild replaces the entries, Update recounts them for a new time, and
 * GetTrackPlayback hands out a stream with its count. Update recounts before it sends the root
 * cluster to follow, so a lookup made during that walk reads counts for the new time.
 */
#include "src32/wnx/panels/model/PanelPlayback.h"

#include "seqeng/model/events/Event.h"
#include "seqeng/model/song/Seq.h"
#include "seqeng/model/streams/MultiStream.h"
#include "src32/wnx/panels/model/PanelModel.h"
#include "src32/wnx/panels/widgets/Cluster.h"

CPanelPlayback::CPanelPlayback() = default;

CPanelPlayback::~CPanelPlayback() = default;

void CPanelPlayback::Rebuild(CSeq* song)
{
    m_streams.clear();
    if (!song)
        return;
    const CIntToTrackPtrDict* tracks = song->GetTracks();
    for (int i = 0; i < tracks->GetCount(); ++i)
    {
        int number = 0;
        CTrack* track = nullptr;
        tracks->GetAt(i, &number, &track);
        std::unique_ptr<TrkStreams> entry(new TrkStreams);
        entry->tracks.Add(number, track);
        entry->stream.reset(new CMultiStream(entry->tracks));
        entry->stream->Rebuild(0);
        m_streams[number] = std::move(entry);
    }
}

int CPanelPlayback::GetTrackPlayback(int track, CMultiStream** stream, int* played) const
{
    auto found = m_streams.find(track);
    if (found == m_streams.end())
        return 0;
    *stream = found->second->stream.get();
    *played = found->second->freshEvents ? found->second->playedCount : -1;
    return 1;
}

void CPanelPlayback::Update(CPanelModel& panel, long now, int reset)
{
    if (now < m_lastFollowTime || reset)
        m_lastFollowTime = 0;
    for (auto& entry : m_streams)
    {
        TrkStreams& s = *entry.second;
        const int count = s.stream->IndexForTimeGT(now);
        // With an unchanged count, a newest event timed exactly at the previous update is still
        // fresh: after an update at 480, an event at 480 gives 1 at 500, then 0 at 520.
        if (reset || count != s.playedCount)
            s.freshEvents = 1;
        else
            s.freshEvents = count > 0 && s.stream->GetAt(count - 1).GetTime() == s.lastTime ? 1 : 0;
        s.playedCount = count;
        s.lastTime = now;
    }
    panel.GetRootCluster()->FollowTrack(now, m_lastFollowTime);
    m_lastFollowTime = now;
}

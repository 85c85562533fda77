// Following playback: one merged stream per track of the song, how many
// of its events have played by the last update, and the walk that lets
// every widget bound to a track take the value of the newest event it
// would have sent. The panel view owns one and calls it on the Now hint.
#pragma once

#include <map>
#include <memory>

#include "seqeng/model/song/SeqDicts.h"

class CMultiStream;
class CPanelModel;
class CSeq;

class CPanelPlayback
{
public:
    CPanelPlayback();
    ~CPanelPlayback();

    // One entry per track of the song (none without a song).
    void Rebuild(CSeq* song);
    // The merged events of a track and how many have played (-1 when the
    // widgets need not look again); 0 when the track has no entry.
    int GetTrackPlayback(int track, CMultiStream** stream, int* played) const;
    // Counts what has played up to now and has the panel's widgets follow
    // it; reset (or a jump back) reads everything from the song's start.
    void Update(CPanelModel& panel, long now, int reset);
    long GetLastFollowTime() const { return m_lastFollowTime; }

private:
    struct TrkStreams
    {
        CIntToTrackPtrDict tracks;
        std::unique_ptr<CMultiStream> stream;
        int playedCount = 0;
        int freshEvents = 1;
        long lastTime = 0;
    };
    std::map<int, std::unique_ptr<TrkStreams>> m_streams;
    // Kept per panel, so that a second panel updated on the same hint scans
    // from its own previous time.
    long m_lastFollowTime = 0;
};

/*
 * Holds the process-wide audio track limit in an atomic, so threads can read and set it without a
 * lock.
 */
#include "seqeng/realtime/entry/SeqAudioTrackLimit.h"

#include <atomic>
#include <climits>

namespace
{
std::atomic<int> g_maxPlayingAudioTracks{INT_MAX};
}

int SeqGetMaxPlayingAudioTracks()
{
    return g_maxPlayingAudioTracks.load();
}

void SeqSetMaxPlayingAudioTracks(int maxTracks)
{
    g_maxPlayingAudioTracks.store(maxTracks);
}

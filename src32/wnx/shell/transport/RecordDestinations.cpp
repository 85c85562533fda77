/*
 * Collects the tracks a recording writes to, without repeats, and switches their mute state by
 * number, looking each number up again so that a track gone since is passed over.
 */
#include "src32/wnx/shell/transport/RecordDestinations.h"

#include <algorithm>

#include "seqeng/model/audio/AudioRecordMapper.h"
#include "seqeng/model/song/Seq.h"
#include "seqeng/model/tracks/Track.h"
#include "src32/wnx/shell/clipboard/TrackHelpers.h"

std::vector<int> RecordDestinationTracks(CSeq* song, int recordTrack)
{
    std::vector<int> numbers;
    if (!song)
        return numbers;
    if (LookupTrack(recordTrack, song))
        numbers.push_back(recordTrack);
    for (int input = 0; input < CAudioRecordMapper::GetInputCount(); ++input)
    {
        const int track = CAudioRecordMapper::GetDestinationTrackForInput(input);
        // With record track 2 and inputs routed to 3, -1, 3 and 2, the result is 2, 3 when both
        // exist.
        if (track == -1 || track == recordTrack || !LookupTrack(track, song))
            continue;
        if (std::find(numbers.begin(), numbers.end(), track) == numbers.end())
            numbers.push_back(track);
    }
    return numbers;
}

void MuteTracks(CSeq* song, const std::vector<int>& numbers, int mute)
{
    for (int number : numbers)
        if (CTrack* track = LookupTrack(number, song))
            track->SetIsMute(mute);
}

/*
 * Keeps at most one audio input per track when a route is set, working on the mapper's own table
 * rather than a copy of its state. Routing first frees the track's old inputs, then takes the new
 * input away from its former track, announces both tracks and moves the song to the audio clock if
 * it still runs on the internal one.
 */
#include "src32/wnx/views/track/TrackInputRouting.h"

#include <vector>

#include "seqeng/model/audio/AudioRecordMapper.h"
#include "seqeng/model/song/Seq.h"
#include "src32/wnx/shell/file/SongName.h"
#include "src32/wnx/shell/hints/UpdateHints.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"
#include "src32/wnx/shell/transport/TransportCommands.h"

namespace {

// The inputs that record into track, read from the mapper's own table so
// that routes made before a device change are found too.
std::vector<int> inputsRoutedTo(int track)
{
    // The result is a separate list, so callers may change the routes while they walk it.
    std::vector<int> inputs;
    const CIntToIntDict& routes = CAudioRecordMapper::m_map;
    for (int i = 0; i < routes.GetCount(); ++i)
    {
        int input = 0, destination = -1;
        routes.GetAt(i, &input, &destination);
        if (destination == track)
            inputs.push_back(input);
    }
    return inputs;
}

} // namespace

int GetInputRoutedToTrack(int track)
{
    int first = -1;
    for (int input : inputsRoutedTo(track))
        if (first < 0 || input < first)
            first = input;
    return first;
}

int RouteInputToTrack(int track, int input)
{
    for (int routed : inputsRoutedTo(track))
        CAudioRecordMapper::SetDestinationTrackForInput(routed, -1);
    // The old routes are already gone here, so input -1 works as a plain unroute; no hint is sent
    // and the clock stays as it is.
    if (input < 0 || track < 0 || track > 255)
        return -1;
    const int previous = CAudioRecordMapper::GetDestinationTrackForInput(input);
    if (previous >= 0)
    {
        // The former track gets its own hint, as its display would otherwise still show the input.
        CAudioRecordMapper::SetDestinationTrackForInput(input, -1);
        UpdateAllViews(nullptr, HINT_TRACK_PROPS, previous);
    }
    CAudioRecordMapper::SetDestinationTrackForInput(input, track);
    UpdateAllViews(nullptr, HINT_TRACK_PROPS, track);
    SwitchToAudioClock();
    return previous;
}

void SwitchToAudioClock()
{
    // Only a stopped song on the internal clock is switched; any other clock source is left alone.
    if (!CurrentSeq || g_bPlaying || g_bRecording || CurrentSeq->GetClockSource() != CSeq::ClockInternal)
        return;
    CurrentSeq->SetClockSource(CSeq::ClockAudio);
    if (ChangeCounter++ == 0)
        UpdateFrameTitle();
}

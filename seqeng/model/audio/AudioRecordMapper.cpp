/*
 * Keeps one static table from audio input to track and tells the audio engine to arm or disarm the
 * input at each change.
 */
#include "seqeng/model/audio/AudioRecordMapper.h"

#include "audio/engine/transport/AudChannels.h"

CIntToIntDict CAudioRecordMapper::m_map(16, 0);

void CAudioRecordMapper::SetDestinationTrackForInput(int input, int track)
{
    if (track == -1)
    {
        // Looked up before the entry is removed, because the disarm call still names the old
        // track. Without a destination it passes -1.
        const int destination = GetDestinationTrackForInput(input);
        m_map.Remove(input);
        CAudChannels::ArmRecord(input, destination, 0);
        return;
    }
    m_map.Add(input, track);
    CAudChannels::ArmRecord(input, track, 1);
}

int CAudioRecordMapper::GetDestinationTrackForInput(int input)
{
    int track = -1;
    m_map.Lookup(input, &track);
    return track;
}

void CAudioRecordMapper::ClearAll()
{
    const int inputs = GetInputCount();
    for (int i = 0; i < inputs; ++i)
        SetDestinationTrackForInput(i, -1);
}

int CAudioRecordMapper::GetInputCount()
{
    return CAudChannels::GetInputCount();
}

const char* CAudioRecordMapper::GetInputName(int input)
{
    return CAudChannels::GetInputDescription(input);
}

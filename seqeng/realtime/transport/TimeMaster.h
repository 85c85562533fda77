// The engine's time master, handed to the audio engine when MIDI timing
// leads: the audio follows the core's clock.
#pragma once

#include "audio/engine/driver/WaveDev.h"
#include "seqeng/SeqApi.h"

class SEQENG_API CTimeMaster : public CAudTimeMaster
{
public:
    unsigned long GetClockCount() override;
    unsigned long GetClockPeriod() override;
    unsigned long GetClocksPerSec() override;
    long GetSampleTime() override;

    static CTimeMaster* Get();
};

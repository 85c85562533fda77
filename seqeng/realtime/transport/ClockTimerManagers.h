// The four clock sources: the internal clock, MIDI sync, SMPTE/MTC sync and
// the audio clock.
#pragma once

#include "audio/engine/driver/WaveDev.h"
#include "seqeng/realtime/transport/TimerManager.h"

class SEQENG_API CInternalTimerManager : public CTimerManager
{
public:
    int IsSlave() override { return 0; }
    int CanLoop() override { return 1; }
    int CanCountIn() override { return 1; }
    int CanMetronome() override { return 1; }
    int SendsSppAfterLocate() override { return 1; }
    // Done unless audio takes part and has audio left.
    int IsDone() override;
    int StartClock() override { return startClockWith(0); }
    void Run(long tick) override;
    int PumpData() override;
    void Stop() override;
    void SetTempoRatio(int ratio) override;
};

// Follows an external master: no loop, no count-in.
class SEQENG_API CMidiSyncTimerManager : public CTimerManager
{
public:
    int IsSlave() override { return 1; }
    int CanLoop() override { return 0; }
    int CanCountIn() override { return 0; }
    int CanMetronome() override { return 1; }
    int SendsSppAfterLocate() override { return 0; }
    int StartClock() override { return startClockWith(1); }
    void Run(long tick) override;
    int PumpData() override;
    void Stop() override;
};

// Follows MIDI time code; with machine control on, it also locates, starts
// and stops the machine that generates the code.
class SEQENG_API CSmpteTimerManager : public CMidiSyncTimerManager
{
public:
    int SendsSppAfterLocate() override { return 1; }
    int StartClock() override { return startClockWith(2); }
    void Run(long tick) override;
    void Stop() override;
};

// The audio engine leads: its sample time drives the core's clock.
class SEQENG_API CAudioTimerManager : public CTimerManager, public CAudTimeAdvise
{
public:
    CAudioTimerManager() : m_lSampleRate(44100), m_lLastSampleTime(0) {}

    int IsSlave() override { return 0; }
    int CanLoop() override { return 1; }
    int CanCountIn() override { return 1; }
    int CanMetronome() override { return 1; }
    int SendsSppAfterLocate() override { return 1; }
    int IsDone() override;
    int StartClock() override;
    void Seek(long tick) override;
    void Run(long tick) override;
    int PumpData() override;
    void Stop() override;
    int StartRecord(int playing) override;
    int StopRecord(int playing) override;

    void OnStart(long sampleTime) override;
    void OnNewTime(long sampleTime, unsigned long milliseconds) override;
    void OnStop() override {}

    // Sample time in the core's clock counts at the kept sample rate.
    static unsigned long ClockForSamples(long samples, long rate, unsigned long clockRate);

private:
    long m_lSampleRate;
    long m_lLastSampleTime;
};

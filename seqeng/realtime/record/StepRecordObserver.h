// StepRecordObserver: enters the notes played on a MIDI input into a stream
// while the transport is stopped. Every note lands at the step time with
// the preset duration; keys held together make a chord; when the last key
// of a chord is released the step time moves on by the step and the host's
// window is told with a posted StepMessage. Runs on the engine's input
// thread as an observer of the MIDI input monitor; the host's thread
// changes the settings under the same lock.
#pragma once

#include "seqeng/SeqApi.h"
#include "seqeng/realtime/monitor/MidiInputMonitor.h"

#include <cstdint>

class CStream;

class SEQENG_API StepRecordObserver : public CMidiInputMonitor::CObserver
{
public:
    // Posted to the window (both parameters 0) after each chord.
    enum { StepMessage = 0x8000 + 100 };

    StepRecordObserver(CStream* stream, HWND window);
    ~StepRecordObserver() override;
    StepRecordObserver(const StepRecordObserver&) = delete;
    StepRecordObserver& operator=(const StepRecordObserver&) = delete;

    // velocity 0 keeps the velocity played.
    void SetProps(long time, uint16_t duration, int velocity, long step);
    long GetStepTime();

    void OnData(DWORD message) override;
    void OnSysxData(const BYTE* data, WORD length) override;

private:
    long m_lTime;
    CStream* m_pStream;
    HWND m_hWnd;
    uint16_t m_wDuration;
    int m_nVelocity;
    long m_lStep;
    int m_nHeldKeys;
    CRITICAL_SECTION m_lock;
};

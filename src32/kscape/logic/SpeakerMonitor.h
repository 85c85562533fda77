// The PC-speaker monitor: a plain tone for the last note played, so the
// keyboard can be heard without a synthesizer. Monophonic; a timed tone
// ends at the first tick of a 100 ms timer at or after its end.
#pragma once

#include <cstdint>

namespace kscape {

// What the monitor drives: the raw tone, its timer and the clock. The
// program hands it the system's; the tests their own.
class SpeakerOutput {
public:
    virtual ~SpeakerOutput() = default;
    // A tone of the frequency until the next call; 0 silences.
    virtual void Tone(unsigned short frequency) = 0;
    // The 100 ms timer whose ticks reach OnTimer.
    virtual void StartTimer() = 0;
    virtual void StopTimer() = 0;
    // Milliseconds, wrapping around.
    virtual uint32_t Now() = 0;
};

class SpeakerMonitor {
public:
    explicit SpeakerMonitor(SpeakerOutput& output) : m_output(output) {}

    // Plays a note (-1 silences and stops the timer) for durationMs (0:
    // until the next call); returns whether a tone sounds afterwards.
    bool PlayNote(int note, int durationMs);
    // A timer tick at the given time.
    void OnTimer(uint32_t time);
    bool Sounding() const { return m_sounding; }

private:
    SpeakerOutput& m_output;
    bool m_sounding = false;
    bool m_timerRunning = false;
    bool m_timed = false;
    uint32_t m_end = 0;
};

// The tone on the NT family: the beep service sounds until it is called
// once more with the same frequency.
class BeepTone {
public:
    using BeepRoutine = int (*)(unsigned long frequency, unsigned long duration);

    explicit BeepTone(BeepRoutine beep) : m_beep(beep) {}
    void Tone(unsigned short frequency);

private:
    BeepRoutine m_beep;
    bool m_sounding = false;
    unsigned short m_frequency = 0;
};

} // namespace kscape

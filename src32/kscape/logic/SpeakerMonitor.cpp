#include "src32/kscape/logic/SpeakerMonitor.h"

#include "src32/kscape/logic/NoteNames.h"

namespace kscape {

bool SpeakerMonitor::PlayNote(int note, int durationMs)
{
    if (m_sounding) {
        m_sounding = false;
        m_output.Tone(0);
    }
    if (note == -1) {
        if (m_timerRunning)
            m_output.StopTimer();
        m_timerRunning = false;
        return m_sounding;
    }
    if (note < 0 || note > 127)
        return m_sounding;
    m_timed = durationMs != 0;
    if (m_timed) {
        if (!m_timerRunning)
            m_output.StartTimer();
        m_timerRunning = true;
        m_end = m_output.Now() + static_cast<uint32_t>(durationMs);
    }
    m_output.Tone(NoteToSpeakerHz(note));
    m_sounding = true;
    return m_sounding;
}

void SpeakerMonitor::OnTimer(uint32_t time)
{
    // The time has reached the end when their difference, taken as
    // signed, is not negative: right also when the tick count wraps.
    if (m_sounding && m_timed && static_cast<int32_t>(time - m_end) >= 0) {
        m_sounding = false;
        m_output.Tone(0);
    }
}

void BeepTone::Tone(unsigned short frequency)
{
    if (frequency != 0) {
        if (m_sounding)
            return;
        m_beep(frequency, 0xFFFFFFFFul);
        m_sounding = true;
        m_frequency = frequency;
    } else if (m_sounding) {
        m_beep(m_frequency, 0xFFFFFFFFul);
        m_sounding = false;
    }
}

} // namespace kscape

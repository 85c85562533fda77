// The progress sink of a start: the engine reports count-in beats and the
// waits for MIDI sync, SMPTE/MTC or another sync source; each report is
// shown on the status line and the thread's messages are pumped, so the
// user can cancel the start with Escape, Enter or Space.
#pragma once

#include "seqeng/realtime/transport/Transport.h"

#include <string>

class IOurStartPlayAdvise : public ISeqStartPlayAdvise
{
public:
    IOurStartPlayAdvise();
    ~IOurStartPlayAdvise() override;

    int OnCountIn(int beatsLeft) override;
    int OnWaitMidiSync() override;
    int OnWaitSmpte(int smpteFormat) override;
    int OnSmpteTime(int hours, int minutes, int seconds, int frames) override;
    int OnWaitSync() override;

    // What the sink shows last (for tests), and whether its wait is on.
    const std::string& ShownText() const { return m_shown; }
    bool Waiting() const { return m_waiting; }

private:
    IOurStartPlayAdvise(const IOurStartPlayAdvise&) = delete;
    IOurStartPlayAdvise& operator=(const IOurStartPlayAdvise&) = delete;

    void enterWait();
    void show(const std::string& text);
    // Dispatches the waiting messages; 1 when a cancel key was among them.
    int pumpAndAskCancel();

    int m_lastCountIn = -1;
    int m_lastFrame = -1;
    std::string m_chaseFormat;
    int m_foregroundForSmpte;
    bool m_waiting = false;
    std::string m_shown;
};

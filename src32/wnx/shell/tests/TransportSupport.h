// A test fixture for the shell's transport: the real engine open on the
// test prefix's capture ports ("VLW Capture 1" as port 0, "VLW Capture 2"
// as port 1), a current song that plays at double speed, and the status
// line recorded. Times of captured messages count from the moment the
// core's clock began to run.
#pragma once

#include "src32/wnx/shell/tests/ShellSandbox.h"

#include <memory>
#include <string>
#include <vector>

#include "platform/midiport/tests/MidiPortTestSupport.h"
#include "seqeng/model/events/Event.h"
#include "seqeng/tests/EnginePortConfig.h"

class CSeq;

class TransportFixture : public ShellSandbox
{
public:
    struct Timed
    {
        DWORD message;
        double ms;
    };

protected:
    void SetUp() override;
    void TearDown() override;

    // A track of the current song on a port with the events given.
    void AddTrack(int number, int port, const std::vector<CEvent>& events);
    // Real milliseconds at a tick at double speed, for the song's single
    // tempo.
    double TickMs(long tick) const;

    // The short messages a port received, timed from the core's start.
    std::vector<Timed> Shorts(const vlwmidi_test::CaptureReader& port) const;
    // Runs the idle poll until done() or until a bound that only ends a
    // failing test.
    template <class Done> bool IdleUntil(Done done, DWORD limitMs = 15000)
    {
        const DWORD start = ::GetTickCount();
        while (!done())
        {
            if (::GetTickCount() - start > limitMs)
                return false;
            pollOnce();
        }
        return true;
    }
    // The core's clock origin, read just after a start.
    void NoteClockOrigin();

    static std::vector<std::string> s_status;

    std::unique_ptr<PortConfig> m_config;
    std::unique_ptr<vlwmidi_test::CaptureReader> m_first, m_second;
    CSeq* m_song = nullptr;
    LONGLONG m_origin = 0;

private:
    void pollOnce();
};

// The packed short messages of a note-on (velocity 100) and a note-off.
DWORD NoteOnMessage(int key, int chan = 0);
DWORD NoteOffMessage(int key, int chan = 0);
CEvent TestNote(long time, int key, int duration = 30);
// Compares played messages with the expected ones in time order: each
// message equal, none early, none more than 150 ms late, nine in ten
// within 25 ms and the median within 5 ms (the engine tests' figures).
void ExpectPlayedAtTimes(const std::vector<TransportFixture::Timed>& got,
                         std::vector<TransportFixture::Timed> expected);

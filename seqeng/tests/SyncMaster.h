// An external sync master played by the test: MIDI clock and MIDI time code
// injected at the test input port "VLW Test In 1" (the engine's input port
// 0), each message at a time of the test's own schedule, read from the
// high-resolution counter.
#pragma once

#include "platform/midiport/tests/MidiPortTestSupport.h"

#include <gtest/gtest.h>

#include <windows.h>

namespace sync_master
{
inline LONGLONG Counter()
{
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    return now.QuadPart;
}

inline double Ms(LONGLONG counts)
{
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    return counts * 1000.0 / frequency.QuadPart;
}

inline LONGLONG Counts(double ms)
{
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    return static_cast<LONGLONG>(ms * frequency.QuadPart / 1000.0);
}

// Returns at the counter value 'due' (or at once when it has passed): the
// master's schedule, not a check of the system under test.
inline void WaitUntil(LONGLONG due)
{
    for (;;)
    {
        const double left = Ms(due - Counter());
        if (left <= 0)
            return;
        if (left > 3)
            Sleep(1);
        else
            SwitchToThread();
    }
}

// The test's own handle of the input port, through which it injects.
class Injector
{
public:
    Injector()
    {
        if (midiInOpen(&m_in, static_cast<UINT>(vlwmidi_test::FindInPort("VLW Test In 1")), 0, 0, CALLBACK_NULL)
            != MMSYSERR_NOERROR)
            m_in = nullptr;
    }
    ~Injector()
    {
        if (m_in)
            midiInClose(m_in);
    }
    Injector(const Injector&) = delete;
    Injector& operator=(const Injector&) = delete;

    bool IsOpen() const { return m_in != nullptr; }
    void Send(DWORD message) const { EXPECT_EQ(midiInMessage(m_in, vlwmidi::kInjectShort, message, 0), MMSYSERR_NOERROR); }
    void SendSysex(const BYTE* bytes, DWORD count) const
    {
        EXPECT_EQ(midiInMessage(m_in, vlwmidi::kInjectSysex, reinterpret_cast<DWORD_PTR>(bytes), count),
                  MMSYSERR_NOERROR);
    }

private:
    HMIDIIN m_in = nullptr;
};

// MIDI time code at 25 frames a second from a start frame on, one quarter
// frame every msPerQuarterFrame (10 ms is the master's real time). Quarter
// frame k stands for the time startFrame + k / 4 frames.
class TimeCodeMaster
{
public:
    TimeCodeMaster(const Injector& injector, long startFrame, double msPerQuarterFrame)
        : m_injector(injector), m_startFrame(startFrame), m_period(Counts(msPerQuarterFrame))
    {
    }

    // Sends every quarter frame due by now; the schedule starts at the
    // first call.
    void Pump()
    {
        const LONGLONG now = Counter();
        if (!m_origin)
            m_origin = now;
        while (m_origin + m_sent * m_period <= now)
            SendNext();
    }
    // Sends quarter frames on schedule until 'count' have been sent.
    void RunTo(long count)
    {
        if (!m_origin)
            m_origin = Counter();
        while (m_sent < count)
        {
            WaitUntil(m_origin + m_sent * m_period);
            SendNext();
        }
    }
    // The master jumps by 'frames' (back when negative): the next time it
    // sends, from piece 0 on, is that much away from the one it would have.
    void JumpBy(long frames)
    {
        if (!m_origin)
            m_origin = Counter();
        while (m_sent % 8 != 0)
        {
            WaitUntil(m_origin + m_sent * m_period);
            SendNext();
        }
        m_startFrame += frames;
    }
    // Sends the full-frame message of the time the next quarter frame
    // stands for, as a master does when it locates.
    void SendFullFrame() const
    {
        const long frame = m_startFrame + 2 * (m_sent / 8);
        const BYTE message[10] = {0xF0, 0x7F, 0x7F, 0x01, 0x01,
                                  static_cast<BYTE>(frame / 25 / 3600 % 24 | (1 << 5)),
                                  static_cast<BYTE>(frame / 25 / 60 % 60), static_cast<BYTE>(frame / 25 % 60),
                                  static_cast<BYTE>(frame % 25), 0xF7};
        m_injector.SendSysex(message, sizeof message);
    }
    long Sent() const { return m_sent; }
    // The incoming time, in quarter frames since zero, after the last
    // quarter frame sent.
    long LastQuarterFrame() const { return m_startFrame * 4 + m_sent - 1; }

private:
    void SendNext()
    {
        // Eight pieces per two frames, piece 0 first: low and high nibbles
        // of frames, seconds, minutes and hours (with the rate: 1 = 25).
        const long frame = m_startFrame + 2 * (m_sent / 8);
        const int piece = static_cast<int>(m_sent % 8);
        const int frames = static_cast<int>(frame % 25);
        const int seconds = static_cast<int>(frame / 25 % 60);
        const int minutes = static_cast<int>(frame / 25 / 60 % 60);
        const int hours = static_cast<int>(frame / 25 / 3600 % 24);
        const int values[8] = {frames & 0x0F, frames >> 4,  seconds & 0x0F, seconds >> 4,
                               minutes & 0x0F, minutes >> 4, hours & 0x0F,  (hours >> 4) | (1 << 1)};
        m_injector.Send(0xF1 | (static_cast<DWORD>((piece << 4) | values[piece]) << 8));
        ++m_sent;
    }

    const Injector& m_injector;
    long m_startFrame;
    LONGLONG m_period;
    LONGLONG m_origin = 0;
    long m_sent = 0;
};
} // namespace sync_master

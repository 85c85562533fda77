// KSCAPE32.EXE played with real input into the sequencing engine, as the
// main program has it: the engine, opened in the test's process, takes
// "VLW Keyscape In" as its MIDI input port and echoes what arrives to "VLW
// Capture 1", whose log the test reads, while the transport records a take.
//
// Without the printing headers, whose SetPort macro would rename the
// track's.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif

#include "platform/midiport/tests/MidiPortTestSupport.h"
#include "seqeng/model/events/Event.h"
#include "seqeng/model/song/Seq.h"
#include "seqeng/model/streams/Stream.h"
#include "seqeng/realtime/devices/MidiInDev.h"
#include "seqeng/realtime/echo/MidiEcho.h"
#include "seqeng/realtime/entry/SeqEngine.h"
#include "seqeng/realtime/entry/SeqOptions.h"
#include "seqeng/realtime/monitor/MidiInputMonitor.h"
#include "seqeng/realtime/ports/TheInPorts.h"
#include "seqeng/realtime/transport/Transport.h"
#include "seqeng/tests/OptionsFileLock.h"
#include "src32/kscape/tests/RealInputFixture.h"

#include <climits>
#include <functional>
#include <memory>
#include <mutex>

using namespace kscape_test;

namespace {

bool IsNoteOn(DWORD message, int key)
{
    return (message & 0xF0) == 0x90 && ((message >> 8) & 0x7F) == static_cast<DWORD>(key) && (message >> 16) != 0;
}

bool IsNoteOff(DWORD message, int key)
{
    const DWORD kind = message & 0xF0;
    return ((message >> 8) & 0x7F) == static_cast<DWORD>(key)
           && (kind == 0x80 || (kind == 0x90 && ((message >> 16) & 0x7F) == 0));
}

// The note messages among the port's short messages, in order.
std::vector<DWORD> NotesLogged(const vlwmidi_test::CaptureReader& port)
{
    std::vector<DWORD> notes;
    for (const auto& captured : port.Read()) {
        const DWORD message = captured.record.shortMsg;
        if (captured.record.kind == vlwmidi::kShort && ((message & 0xF0) == 0x90 || (message & 0xF0) == 0x80))
            notes.push_back(message);
    }
    return notes;
}

// The index of the first message at or after from that matches, or -1.
int Find(const std::vector<DWORD>& messages, const std::function<bool(DWORD)>& match, size_t from = 0)
{
    for (size_t i = from; i < messages.size(); ++i)
        if (match(messages[i]))
            return static_cast<int>(i);
    return -1;
}

// What the engine's input monitor is offered: the engine's recording has
// seen each message just before.
class InputSeen : public CMidiInputMonitor::CObserver {
public:
    void OnData(DWORD message) override
    {
        std::lock_guard<std::mutex> hold(m_lock);
        m_seen.push_back(message);
    }
    void OnSysxData(const BYTE*, WORD) override {}
    std::vector<DWORD> Seen()
    {
        std::lock_guard<std::mutex> hold(m_lock);
        return m_seen;
    }

private:
    std::mutex m_lock;
    std::vector<DWORD> m_seen;
};

// Polls the condition, running the host's idle poll between looks; the
// limit only ends a failing test.
bool WaitUntil(const std::function<bool()>& condition)
{
    const DWORD start = ::GetTickCount();
    while (!condition()) {
        if (::GetTickCount() - start > 20000)
            return false;
        CTransport::Idle();
        ::Sleep(1);
    }
    return true;
}

struct RecordedNote {
    long time;
    int key;
    int velocity;
    int duration;
};

std::vector<RecordedNote> NotesRecorded()
{
    std::vector<RecordedNote> notes;
    CStreamPtrList& takes = CTransport::GetStreamsLastRecorded();
    for (int t = 0; t < takes.GetCount(); ++t) {
        CStream* take = takes.GetAt(t);
        for (int i = 0; i < take->GetLength(); ++i) {
            const CEvent event = take->GetAt(i);
            if (event.GetType() == CEvent::Note)
                notes.push_back({event.GetTime(), event.GetKey(), event.GetVel(), event.GetDur()});
        }
    }
    return notes;
}

// The engine open before the keyboard program starts: input port 0 is "VLW
// Keyscape In", output port 0 "VLW Capture 1", and a song is set to play
// with its echo fixed on port 0, channel 1.
class RealInputThroughTheEngine : public RealInput {
protected:
    void SetUp() override
    {
        m_optionsLock.reset(new OptionsFileLock);
        const char* ini = SeqGetOptionsPath();
        ::WritePrivateProfileStringA("MIDI Output Devices", "MaxOutPort", "0", ini);
        ::WritePrivateProfileStringA("MIDI Output Devices", "0", "VLW Capture 1", ini);
        ::WritePrivateProfileStringA("MIDI Input Devices", "MaxInPort", "0", ini);
        ::WritePrivateProfileStringA("MIDI Input Devices", "0", kLoopbackPortName, ini);
        m_capture.reset(new vlwmidi_test::CaptureReader("VLW Capture 1"));
        ASSERT_TRUE(m_capture->IsOpen());
        ASSERT_LE(SeqOpen("", INT_MAX), SeqOpenNoAudioDriver);
        ASSERT_TRUE(SeqIsOpen());
        ASSERT_EQ(CTheInPorts::GetMidiPortCount(), 1);
        ASSERT_NE(CTheInPorts::GetMidiInDev(0), nullptr);
        ASSERT_TRUE(CTheInPorts::GetMidiInDev(0)->IsOpen());
        m_song = CSeq::Create();
        ASSERT_NE(m_song, nullptr);
        CMidiEcho* echo = m_song->GetMidiEcho();
        echo->SetMode(CMidiEcho::ModeManual);
        echo->SetPort(0);
        echo->SetChan(0);
        ASSERT_TRUE(CTransport::SetPlaySeq(m_song));
        ASSERT_TRUE(CMidiInputMonitor::Add(&m_seen));
        RealInput::SetUp();
    }
    void TearDown() override
    {
        RealInput::TearDown();
        CTransport::Stop(0);
        CTransport::SetPlaySeq(nullptr);
        CMidiInputMonitor::Remove(&m_seen);
        if (m_song)
            CSeq::Destroy(m_song);
        SeqClose();
        m_capture.reset();
        if (m_optionsLock) {
            const char* ini = SeqGetOptionsPath();
            ::WritePrivateProfileStringA("MIDI Output Devices", nullptr, nullptr, ini);
            ::WritePrivateProfileStringA("MIDI Input Devices", nullptr, nullptr, ini);
        }
        m_optionsLock.reset();
    }

    // Once recording has seen the key struck, waits until the song has
    // moved on a few ticks, so that the note lasts.
    bool HeldUntilTheSongMovesOn(int key)
    {
        if (!WaitUntil([&] { return Find(m_seen.Seen(), [key](DWORD m) { return IsNoteOn(m, key); }) >= 0; }))
            return false;
        const long struck = CTransport::GetPosition();
        return WaitUntil([struck] { return CTransport::GetPosition() >= struck + 5; });
    }

    std::unique_ptr<OptionsFileLock> m_optionsLock;
    std::unique_ptr<vlwmidi_test::CaptureReader> m_capture;
    CSeq* m_song = nullptr;
    InputSeen m_seen;
};

// E played by the mouse, then middle C by Q, each held while the song
// moves on a few ticks: both come back on the capture port as they were
// played, and the take holds both notes in that order.
TEST_F(RealInputThroughTheEngine, KeyboardNotesAreEchoedToTheCapturePortAndRecorded)
{
    ASSERT_TRUE(CTransport::StartRecord());
    ASSERT_TRUE(CTransport::Start(nullptr, nullptr));
    const size_t seenFrom = m_seen.Seen().size();
    m_capture->Clear();

    ASSERT_TRUE(Xdo(OnKey(64) + "mousedown 1"));
    ASSERT_TRUE(HeldUntilTheSongMovesOn(64));
    ASSERT_TRUE(Xdo("mouseup 1 keydown q"));
    ASSERT_TRUE(HeldUntilTheSongMovesOn(60));
    ASSERT_TRUE(Xdo("keyup q"));
    ASSERT_TRUE(WaitUntil([&] { return Find(NotesLogged(*m_capture), [](DWORD m) { return IsNoteOff(m, 60); }) >= 0; }))
        << "middle C's release never reached the capture port";
    ASSERT_TRUE(WaitUntil([&] {
        return Find(m_seen.Seen(), [](DWORD m) { return IsNoteOff(m, 60); }, seenFrom) >= 0;
    })) << "recording never saw middle C's release";
    ASSERT_TRUE(CTransport::Stop(0));

    // The capture log: E struck and let go, then C, on channel 1 at
    // velocity 100, as the keyboard sent them.
    const std::vector<DWORD> logged = NotesLogged(*m_capture);
    const int eOn = Find(logged, [](DWORD m) { return IsNoteOn(m, 64); });
    ASSERT_GE(eOn, 0);
    EXPECT_EQ(logged[static_cast<size_t>(eOn)], NoteOn(64));
    const int eOff = Find(logged, [](DWORD m) { return IsNoteOff(m, 64); }, static_cast<size_t>(eOn));
    ASSERT_GE(eOff, 0);
    const int cOn = Find(logged, [](DWORD m) { return IsNoteOn(m, 60); }, static_cast<size_t>(eOff));
    ASSERT_GE(cOn, 0);
    EXPECT_EQ(logged[static_cast<size_t>(cOn)], NoteOn(60));
    EXPECT_GE(Find(logged, [](DWORD m) { return IsNoteOff(m, 60); }, static_cast<size_t>(cOn)), 0);

    // The take: the same two notes, E first, each ended by its release.
    const std::vector<RecordedNote> recorded = NotesRecorded();
    ASSERT_EQ(recorded.size(), 2u);
    EXPECT_EQ(recorded[0].key, 64);
    EXPECT_EQ(recorded[1].key, 60);
    for (const RecordedNote& note : recorded) {
        EXPECT_EQ(note.velocity, 100) << note.key;
        EXPECT_GT(note.duration, 0) << note.key;
    }
    EXPECT_LE(recorded[0].time + recorded[0].duration, recorded[1].time) << "E was let go before C was struck";
}

} // namespace

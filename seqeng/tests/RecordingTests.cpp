// Recording through the engine's own threads: messages injected at the test
// input port "VLW Test In 1" reach the sequencer core, which time-stamps
// them into the record ring; the input thread hands them to recording and
// the input monitor while the transport plays.
//
// Timing: nothing here sleeps a guessed time. Each step waits for a
// condition (the monitor has seen a message, the core's position passed a
// tick) with a limit of many seconds that only ends a failing test. The
// messages of one step are injected together, a few milliseconds apart;
// the steps that must fall into one pass of a loop or one side of a punch
// point have 1 s of song time (200 to 400 ticks) of margin, far beyond
// the worst delivery delay measured on this machine (150 ms).
#include "seqeng/model/events/Event.h"
#include "seqeng/model/instruments/Instrument.h"
#include "seqeng/model/maps/TempoMap.h"
#include "seqeng/model/song/Seq.h"
#include "seqeng/model/streams/Stream.h"
#include "seqeng/model/tracks/Track.h"
#include "seqeng/realtime/core/SeqCore.h"
#include "seqeng/realtime/core/SeqCoreLayouts.h"
#include "seqeng/realtime/entry/SeqEngine.h"
#include "seqeng/realtime/monitor/MidiInputMonitor.h"
#include "seqeng/realtime/ports/TheInPorts.h"
#include "seqeng/realtime/sysx/SysxRecorder.h"
#include "seqeng/realtime/record/StepRecordObserver.h"
#include "seqeng/realtime/transport/EngineThread.h"
#include "seqeng/realtime/transport/Transport.h"
#include "seqeng/tests/EnginePortConfig.h"
#include "audio/engine/clips/AudEvent.h"
#include "audio/engine/tests/AudTestSupport.h"
#include "seqeng/model/audio/AudioRecordMapper.h"
#include "platform/midiport/tests/MidiPortTestSupport.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace
{

const DWORD kLimitMs = 20000;

DWORD On(int key, int velocity = 100, int chan = 0)
{
    return 0x90u | static_cast<DWORD>(chan) | (static_cast<DWORD>(key) << 8) | (static_cast<DWORD>(velocity) << 16);
}

DWORD Off(int key, int chan = 0)
{
    return 0x80u | static_cast<DWORD>(chan) | (static_cast<DWORD>(key) << 8);
}

DWORD Ctrl(int number, int value, int chan = 0)
{
    return 0xB0u | static_cast<DWORD>(chan) | (static_cast<DWORD>(number) << 8) | (static_cast<DWORD>(value) << 16);
}

DWORD Program(int patch, int chan = 0)
{
    return 0xC0u | static_cast<DWORD>(chan) | (static_cast<DWORD>(patch) << 8);
}

// Every short message the input monitor is offered, in order.
class CountingObserver : public CMidiInputMonitor::CObserver
{
public:
    void OnData(DWORD message) override
    {
        std::lock_guard<std::mutex> hold(lock);
        seen.push_back(message);
    }
    void OnSysxData(const BYTE*, WORD) override {}
    size_t Count()
    {
        std::lock_guard<std::mutex> hold(lock);
        return seen.size();
    }
    std::mutex lock;
    std::vector<DWORD> seen;
};

struct Note
{
    long time;
    int key;
    int velocity;
    int duration;
    int channel;
};

std::vector<Note> NotesOf(CStream* take)
{
    std::vector<Note> notes;
    for (int i = 0; i < take->GetLength(); ++i)
    {
        const CEvent e = take->GetAt(i);
        if (e.GetType() == CEvent::Note)
            notes.push_back({e.GetTime(), e.GetKey(), e.GetVel(), e.GetDur(), e.GetMidiChan()});
    }
    return notes;
}

std::vector<CStream*> LastRecorded()
{
    std::vector<CStream*> takes;
    CStreamPtrList& list = CTransport::GetStreamsLastRecorded();
    for (int i = 0; i < list.GetCount(); ++i)
        takes.push_back(list.GetAt(i));
    return takes;
}

// The engine open on the test ports (input port 0 is "VLW Test In 1") with
// a song of PPQ 120 at 100 beats per minute set to play at double speed:
// 400 ticks a second.
class Recording : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_LE(SeqOpen(audioDriver.c_str(), INT_MAX), SeqOpenNoAudioDriver);
        ASSERT_TRUE(SeqIsOpen());
        song = CSeq::Create();
        ASSERT_NE(song, nullptr);
        song->GetTempoMap()->SetWhichTempoRatioInEffect(CTempoMap::TempoRatio3);
        ASSERT_EQ(song->GetTempoMap()->GetTempoRatioValueInEffect(), 128);
        ASSERT_TRUE(CMidiInputMonitor::Add(&monitor));
        ASSERT_EQ(midiInOpen(&inject, vlwmidi_test::FindInPort("VLW Test In 1"), 0, 0, CALLBACK_NULL),
                  MMSYSERR_NOERROR);
    }
    void TearDown() override
    {
        CTransport::Stop(0);
        CTransport::DisableRecordTimeFilter();
        CTransport::SetPlaySeq(nullptr);
        CMidiInputMonitor::Remove(&monitor);
        midiInClose(inject);
        CSeq::Destroy(song);
        SeqClose();
    }

    void Send(DWORD message) { EXPECT_EQ(midiInMessage(inject, vlwmidi::kInjectShort, message, 0), MMSYSERR_NOERROR); }

    // Sends the messages and waits until the monitor has been offered them
    // (recording sees each one just before).
    void SendAll(const std::vector<DWORD>& messages)
    {
        const size_t target = monitor.Count() + messages.size();
        for (DWORD m : messages)
            Send(m);
        ASSERT_TRUE(WaitUntil([&] { return monitor.Count() >= target; })) << monitor.Count() << " of " << target;
    }

    // Polls the condition, running the host's idle poll between looks.
    static bool WaitUntil(const std::function<bool()>& condition, DWORD limitMs = kLimitMs)
    {
        const DWORD start = GetTickCount();
        while (!condition())
        {
            if (GetTickCount() - start > limitMs)
                return false;
            CTransport::Idle();
            Sleep(1);
        }
        return true;
    }

    static bool WaitForPosition(long tick)
    {
        return WaitUntil([tick] { return CTransport::GetPosition() >= tick; });
    }

    void StartRecording()
    {
        ASSERT_TRUE(CTransport::SetPlaySeq(song));
        ASSERT_TRUE(CTransport::StartRecord());
        ASSERT_TRUE(CTransport::Start(nullptr, nullptr));
    }

    // The audio driver library; none by default.
    std::string audioDriver;
    PortConfig config;
    CSeq* song = nullptr;
    CountingObserver monitor;
    HMIDIIN inject = nullptr;
};

TEST_F(Recording, ANoteHeldAcrossTheLoopPointEndsThereAndAKeyPressedAgainEndsTheFirstNote)
{
    // A loop of 800 ticks: two seconds a pass.
    CSeqShuttleProps loop = *song->GetShuttleProps();
    loop.m_bStopAtOn = loop.m_bRewindToOn = loop.m_bRestartOn = 1;
    loop.m_lRewindToTime = 0;
    loop.m_lStopAtTime = 800;
    song->SetShuttleProps(loop);
    StartRecording();
    EXPECT_FALSE(CTransport::CanCancelLoopRecordTake()) << "the first pass";
    CStream* first = nullptr;
    ASSERT_TRUE(CTransport::GetCurrentRecordStream(&first));

    SendAll({On(60)});
    ASSERT_TRUE(WaitUntil([] { return CTransport::CanCancelLoopRecordTake() != FALSE; }))
        << "the loop point closes the first take";
    CStream* second = nullptr;
    ASSERT_TRUE(CTransport::GetCurrentRecordStream(&second));
    ASSERT_NE(second, first);
    // In the second pass: the first note's release, then one key twice.
    SendAll({Off(60), On(62, 90), On(62, 70), Off(62)});
    CStream* still = nullptr;
    ASSERT_TRUE(CTransport::GetCurrentRecordStream(&still));
    ASSERT_EQ(still, second) << "all of it in the second pass";
    ASSERT_TRUE(CTransport::Stop(0));

    const std::vector<CStream*> takes = LastRecorded();
    ASSERT_EQ(takes.size(), 2u) << "the empty spare is not kept";
    EXPECT_EQ(takes[0], first);
    EXPECT_EQ(takes[1], second);
    for (CStream* take : takes)
        EXPECT_EQ(take->GetIsRecordStream(), CStream::RecordInTrack);
    CTrack* track = takes[0]->GetParentTrack();
    ASSERT_NE(track, nullptr);
    EXPECT_EQ(track->GetTrackNumber(), 0);
    EXPECT_EQ(track->GetStreams()->GetCount(), 2);

    const std::vector<Note> pass1 = NotesOf(first);
    ASSERT_EQ(pass1.size(), 1u);
    EXPECT_EQ(pass1[0].key, 60);
    EXPECT_LT(pass1[0].time, 800);
    EXPECT_EQ(pass1[0].time + pass1[0].duration, 800) << "ends at the loop point";

    const std::vector<Note> pass2 = NotesOf(second);
    ASSERT_EQ(pass2.size(), 2u) << "the release of key 60 starts nothing";
    EXPECT_EQ(pass2[0].key, 62);
    EXPECT_EQ(pass2[0].velocity, 90);
    EXPECT_EQ(pass2[0].time + pass2[0].duration, pass2[1].time) << "ends where the key is pressed again";
    EXPECT_EQ(pass2[1].velocity, 70);
    EXPECT_LT(pass2[1].duration, 400) << "ended by its release";
    EXPECT_LT(pass2[1].time + pass2[1].duration, 800);
}

TEST_F(Recording, ANoteLongerThanTheLargestDurationIsHeldAtIt)
{
    // PPQ 480 at 250 beats per minute, twenty times as fast: 40,000 ticks
    // a second, so 65,535 ticks pass in under two seconds.
    song->SetPPQ(480);
    ASSERT_TRUE(song->GetTempoMap()->Add(CTempo(0, 25000)));
    song->GetTempoMap()->SetTempoRatioValue(CTempoMap::TempoRatio3, 64 * 20);
    StartRecording();
    SendAll({On(64), On(65)});
    CStream* take = nullptr;
    ASSERT_TRUE(CTransport::GetCurrentRecordStream(&take));
    ASSERT_EQ(take->GetLength(), 2);
    const long start = take->GetAt(0).GetTime();
    ASSERT_TRUE(WaitForPosition(start + 70000));
    SendAll({Off(64)});
    ASSERT_TRUE(CTransport::Stop(0)); // key 65 ends at the stop
    const std::vector<CStream*> takes = LastRecorded();
    ASSERT_EQ(takes.size(), 1u);
    const std::vector<Note> notes = NotesOf(takes[0]);
    ASSERT_EQ(notes.size(), 2u);
    EXPECT_EQ(notes[0].duration, 65535);
    EXPECT_EQ(notes[1].duration, 65535);
}

TEST_F(Recording, APunchRangeKeepsOnlyWhatIsPlayedInsideItAndNeverAllNotesOff)
{
    // 400 to 800: from the first to the second second.
    CTransport::EnableRecordTimeFilter(400, 800);
    StartRecording();
    SendAll({On(50)});
    ASSERT_LT(CTransport::GetPosition(), 400) << "before the range";
    ASSERT_TRUE(WaitForPosition(420));
    SendAll({On(60), Off(50), Ctrl(123, 0), Ctrl(7, 99), On(62), Off(62)});
    ASSERT_LT(CTransport::GetPosition(), 800) << "inside the range";
    ASSERT_TRUE(WaitForPosition(820));
    SendAll({Off(60), On(64)}); // after the range: key 60 still sounds
    const long stopAt = CTransport::GetPosition();
    ASSERT_TRUE(CTransport::Stop(0));
    ASSERT_GT(stopAt, 800);

    const std::vector<CStream*> takes = LastRecorded();
    ASSERT_EQ(takes.size(), 1u);
    const std::vector<Note> notes = NotesOf(takes[0]);
    ASSERT_EQ(notes.size(), 2u) << "key 50 pressed before the range, key 64 after it";
    EXPECT_EQ(notes[0].key, 60);
    EXPECT_GE(notes[0].time, 400);
    EXPECT_EQ(notes[0].time + notes[0].duration, 800) << "held past the range: ends where it ends";
    EXPECT_EQ(notes[1].key, 62);
    EXPECT_LT(notes[1].duration, 400);
    int controllers = 0;
    for (int i = 0; i < takes[0]->GetLength(); ++i)
    {
        const CEvent e = takes[0]->GetAt(i);
        if (e.GetType() != CEvent::Control)
            continue;
        ++controllers;
        EXPECT_EQ(e.GetCtrlNum(), 7) << "All Notes Off is never recorded";
    }
    EXPECT_EQ(controllers, 1);
}

TEST_F(Recording, BankSelectAndProgramChangeBecomeOnePatchEventAndHeldNotesKeepTheirPlace)
{
    StartRecording();
    // Channel 0: a note sounds, then bank 1/2 and program 5: the bank
    // controllers fold into the patch event and leave the take.
    // Channel 1: bank 3, a note, program 7: the note between keeps the
    // controller in the take, the patch still carries the bank.
    SendAll({On(60), Ctrl(0, 1), Ctrl(32, 2), Program(5), Ctrl(0, 3, 1), On(62, 100, 1), Program(7, 1)});
    SendAll({Off(60), Off(62, 1)});
    ASSERT_TRUE(CTransport::Stop(0));
    const std::vector<CStream*> takes = LastRecorded();
    ASSERT_EQ(takes.size(), 1u);
    CStream* take = takes[0];

    std::vector<int> kinds;
    for (int i = 0; i < take->GetLength(); ++i)
        kinds.push_back(take->GetAt(i).GetType());
    const std::vector<int> expected = {CEvent::Note, CEvent::Patch, CEvent::Control, CEvent::Note, CEvent::Patch};
    ASSERT_EQ(kinds, expected);
    const CEvent patch0 = take->GetAt(1);
    EXPECT_EQ(patch0.GetMidiChan(), 0);
    EXPECT_EQ(patch0.GetPatch(), 5);
    EXPECT_EQ(patch0.GetBank(), 1 * 128 + 2);
    EXPECT_EQ(patch0.GetBankSelectMethod(), CInstrument::BankSelNormal);
    const CEvent patch1 = take->GetAt(4);
    EXPECT_EQ(patch1.GetMidiChan(), 1);
    EXPECT_EQ(patch1.GetPatch(), 7);
    EXPECT_EQ(patch1.GetBank(), 3);
    EXPECT_EQ(patch1.GetBankSelectMethod(), CInstrument::BankSelCtrl0);
    // Both notes got their real durations (not the placeholder).
    for (const Note& n : NotesOf(take))
        EXPECT_LT(n.duration, 400) << "key " << n.key;
}

TEST_F(Recording, ABurstOfFourThousandMessagesLosesNothing)
{
    // A second's burst of 4,000 messages must fit the record ring whatever
    // the input thread does meanwhile. The test port's driver takes about
    // 0.7 ms a message here (three calls to the Wine server each), so the
    // burst is injected as fast as it goes, once while the input thread
    // drains and once with the thread held until the whole burst waits in
    // the ring: more than any one second of input can put there.
    // The driver keeps only the last 64 messages for its readers: the burst
    // is paced by what the core has taken from it (the record ring's write
    // index), never by the engine's side under test.
    SeqCoreObject* core = SeqGetCore();
    const seqcore::RecordRing* ring = static_cast<const seqcore::RecordRing*>(
        core->MapPointer(core->GetRecordBuffers(), seqcore::kRecordRingBytes, 0));
    ASSERT_NE(ring, nullptr);
    const int kNotes = 2000;
    std::vector<DWORD> burst;
    for (int i = 0; i < kNotes; ++i)
    {
        burst.push_back(On(i % 120, 1 + (i / 120) % 127));
        burst.push_back(Off(i % 120));
    }
    for (const bool holdInputThread : {false, true})
    {
        SCOPED_TRACE(holdInputThread ? "all of it waiting at once" : "drained while it arrives");
        StartRecording();
        if (holdInputThread)
            CTransport::GetInputThread().Suspend();
        const size_t before = monitor.Count();
        uint16_t lastWrite = ring->writeIndex;
        size_t written = 0;
        for (size_t sent = 0; sent < burst.size();)
        {
            const size_t upTo = std::min(burst.size(), sent + 48);
            for (; sent < upTo; ++sent)
                Send(burst[sent]);
            ASSERT_TRUE(WaitUntil([&] {
                const uint16_t now = ring->writeIndex;
                written += static_cast<uint16_t>((now - lastWrite + seqcore::kRecordEntries) % seqcore::kRecordEntries);
                lastWrite = now;
                return written >= sent;
            }));
        }
        if (holdInputThread)
        {
            EXPECT_EQ(monitor.Count(), before) << "nothing drained yet";
            CTransport::GetInputThread().Resume();
        }
        ASSERT_TRUE(WaitUntil([&] { return monitor.Count() >= before + burst.size(); }));
        ASSERT_TRUE(CTransport::Stop(0));

        {
            std::lock_guard<std::mutex> hold(monitor.lock);
            const std::vector<DWORD> seen(monitor.seen.begin() + static_cast<long>(before), monitor.seen.end());
            EXPECT_EQ(seen, burst);
        }
        const std::vector<CStream*> takes = LastRecorded();
        ASSERT_EQ(takes.size(), 1u);
        const std::vector<Note> notes = NotesOf(takes[0]);
        ASSERT_EQ(notes.size(), static_cast<size_t>(kNotes));
        int wrong = 0;
        for (int i = 0; i < kNotes; ++i)
            if (notes[i].key != i % 120 || notes[i].velocity != 1 + (i / 120) % 127 || notes[i].duration == 65535)
                ++wrong;
        EXPECT_EQ(wrong, 0);
    }
}

TEST_F(Recording, TheRecordTrackChangesWhilePlayingAndAFinishedTakeCanBeDropped)
{
    StartRecording();
    SendAll({On(60)});
    CStream* first = nullptr;
    ASSERT_TRUE(CTransport::GetCurrentRecordStream(&first));
    // The current take ends at Now; the next one records into track 5,
    // made for it.
    CTransport::SetRecordTrack(5);
    EXPECT_TRUE(CTransport::CanCancelLoopRecordTake());
    const std::vector<Note> closed = NotesOf(first);
    ASSERT_EQ(closed.size(), 1u);
    EXPECT_LT(closed[0].duration, 65535) << "ended at the change";
    CStream* second = nullptr;
    ASSERT_TRUE(CTransport::GetCurrentRecordStream(&second));
    ASSERT_NE(second, first);
    CTrack* track5 = second->GetParentTrack();
    ASSERT_NE(track5, nullptr);
    EXPECT_EQ(track5->GetTrackNumber(), 5);
    SendAll({Off(60), On(62), Off(62)});
    CTransport::CancelLoopRecordTake();
    EXPECT_FALSE(CTransport::CanCancelLoopRecordTake());
    ASSERT_TRUE(CTransport::Stop(0));

    const std::vector<CStream*> takes = LastRecorded();
    ASSERT_EQ(takes.size(), 1u);
    EXPECT_EQ(takes[0], second);
    EXPECT_EQ(takes[0]->GetParentTrack(), track5);
    const std::vector<Note> notes = NotesOf(takes[0]);
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0].key, 62);
    EXPECT_EQ(track5->GetStreams()->GetCount(), 1);
    CTransport::SetRecordTrack(0);
}

// The same, with the audio engine open on the tests' wave driver.
class RecordingWithAudio : public Recording
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(driver.IsLoaded()) << AudTestDriverPath();
        audioDriver = AudTestDriverPath();
        Recording::SetUp();
    }
    void TearDown() override
    {
        CAudioRecordMapper::m_map.RemoveAll();
        Recording::TearDown();
    }

    CTestDriverLibrary driver;
};

TEST_F(RecordingWithAudio, TheAudioTakesFollowTheMidiTakeWhenThePassEnds)
{
    CAudioRecordMapper::SetDestinationTrackForInput(0, 3);
    StartRecording();
    SendAll({On(60), Off(60)});
    CStream* midiTake = nullptr;
    ASSERT_TRUE(CTransport::GetCurrentRecordStream(&midiTake));
    CAudEvent* clip = CAudEvent::Create();
    ASSERT_NE(clip, nullptr);
    ASSERT_TRUE(driver.AddRecordEvent(0, 0, clip));
    ASSERT_TRUE(CTransport::Stop(0));

    const std::vector<CStream*> takes = LastRecorded();
    ASSERT_EQ(takes.size(), 2u);
    EXPECT_EQ(takes[0], midiTake);
    CTrack* track = takes[1]->GetParentTrack();
    ASSERT_NE(track, nullptr);
    EXPECT_EQ(track->GetTrackNumber(), 3);
    ASSERT_EQ(takes[1]->GetLength(), 1);
    EXPECT_EQ(takes[1]->GetRefAt(0, nullptr).GetType(), CEvent::Wave);
}

// Injects a system-exclusive message at the test port in pieces the port
// takes and waits until the monitor has been offered its bytes.
class SysxBytesObserver : public CMidiInputMonitor::CObserver
{
public:
    void OnData(DWORD) override {}
    void OnSysxData(const BYTE*, WORD length) override { bytes += length; }
    volatile LONG bytes = 0;
};

TEST_F(Recording, SystemExclusiveInputIsRecordedWholeAlsoAfterTheInputPortsChanged)
{
    SysxBytesObserver sysx;
    ASSERT_TRUE(CMidiInputMonitor::Add(&sysx));
    std::vector<BYTE> message(300);
    for (size_t i = 0; i < message.size(); ++i)
        message[i] = static_cast<BYTE>(i & 0x7F);
    message.front() = 0xF0;
    message.back() = 0xF7;
    // The second round: the port table emptied and the port added again.
    // The recorder's core buffers belong to the devices: without its
    // restart the port would get none and no message would come in.
    for (const bool reopen : {false, true})
    {
        SCOPED_TRACE(reopen ? "after the port table changed" : "as opened");
        if (reopen)
        {
            CTheInPorts::RemoveAllMidiInPorts();
            EXPECT_EQ(CTheInPorts::GetMidiPortCount(), 0);
            EXPECT_FALSE(CSysxRecorder::IsOn());
            ASSERT_EQ(CTheInPorts::AddMidiInPort("VLW Test In 1"), 1);
            EXPECT_EQ(CTheInPorts::AddMidiInPort("No Such Device"), 0);
            EXPECT_EQ(CTheInPorts::GetMidiPortCount(), 1);
        }
        ASSERT_TRUE(CSysxRecorder::IsOn());
        StartRecording();
        const LONG before = sysx.bytes;
        ASSERT_EQ(midiInMessage(inject, vlwmidi::kInjectSysex, reinterpret_cast<DWORD_PTR>(message.data()),
                                message.size()),
                  MMSYSERR_NOERROR);
        ASSERT_TRUE(WaitUntil([&] { return sysx.bytes >= before + static_cast<LONG>(message.size()); }));
        ASSERT_TRUE(CTransport::Stop(0));
        const std::vector<CStream*> takes = LastRecorded();
        ASSERT_EQ(takes.size(), 1u);
        std::vector<BYTE> joined;
        for (int i = 0; i < takes[0]->GetLength(); ++i)
        {
            const CEvent e = takes[0]->GetAt(i);
            ASSERT_EQ(e.GetType(), CEvent::SysxData);
            joined.insert(joined.end(), e.GetSysxData(), e.GetSysxData() + e.GetSysxDataLength());
        }
        EXPECT_EQ(joined, message);
    }
    CMidiInputMonitor::Remove(&sysx);
}

// A window of the test's thread that counts the step notifications.
class StepWindow
{
public:
    StepWindow()
    {
        hwnd = CreateWindowExA(0, "STATIC", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    }
    ~StepWindow() { DestroyWindow(hwnd); }
    // Takes the notifications waiting; the count so far.
    int Pump()
    {
        MSG msg;
        while (PeekMessageA(&msg, hwnd, StepRecordObserver::StepMessage, StepRecordObserver::StepMessage, PM_REMOVE))
        {
            EXPECT_EQ(msg.wParam, 0u);
            EXPECT_EQ(msg.lParam, 0);
            ++steps;
        }
        return steps;
    }
    HWND hwnd;
    int steps = 0;
};

TEST_F(Recording, AChordInStepRecordGivesItsNotesAndOneStepMessage)
{
    struct Case
    {
        const char* name;
        int fixedVelocity;
        long step;
        std::vector<int> velocities; // of the chord's three notes
    };
    const Case cases[] = {
        {"velocity played, step 120", 0, 120, {30, 60, 90}},
        {"fixed velocity 100, step 0", 100, 0, {100, 100, 100}},
    };
    ASSERT_TRUE(CTransport::SetPlaySeq(song));
    CTrack* track = CTrack::Create(song, 1);
    ASSERT_NE(track, nullptr);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CStream* stream = CStream::Create(track, 1, CStream::RecordInTrack);
        ASSERT_NE(stream, nullptr);
        StepWindow window;
        ASSERT_NE(window.hwnd, nullptr);
        ASSERT_TRUE(CTransport::StartStepRecording(stream, window.hwnd));
        EXPECT_FALSE(CTransport::StartStepRecording(stream, window.hwnd)) << "one at a time";
        CTransport::SetStepRecordProps(240, 60, c.fixedVelocity, c.step);
        // A key still held from before: its release ends no chord.
        SendAll({Off(40)});
        SendAll({On(60, 30), On(64, 60), On(67, 90), Off(60), Off(64)});
        EXPECT_EQ(window.Pump(), 0) << "a key is still held";
        SendAll({Off(67)});
        ASSERT_TRUE(WaitUntil([&] { return window.Pump() >= 1; }));
        // The second chord, of bank 2 and program 9 before its one note.
        SendAll({Ctrl(0, 2), Program(9), On(72, 50), Ctrl(123, 0), Off(72)});
        ASSERT_TRUE(WaitUntil([&] { return window.Pump() >= 2; }));
        EXPECT_TRUE(CTransport::StopStepRecording());
        EXPECT_FALSE(CTransport::IsStepRecording());
        EXPECT_EQ(window.Pump(), 2);

        const std::vector<Note> notes = NotesOf(stream);
        ASSERT_EQ(notes.size(), 4u);
        for (int i = 0; i < 3; ++i)
        {
            EXPECT_EQ(notes[i].time, 240);
            EXPECT_EQ(notes[i].key, (std::vector<int>{60, 64, 67})[i]);
            EXPECT_EQ(notes[i].velocity, c.velocities[i]);
            EXPECT_EQ(notes[i].duration, 60);
        }
        EXPECT_EQ(notes[3].time, 240 + c.step) << "the step time moved once per chord";
        // The bank controller just before the patch change is folded into
        // it and leaves the stream: the notes further back, where no
        // controller 32 was found, leave it nothing to select.
        ASSERT_EQ(stream->GetLength(), 5) << "three notes, the patch, one note";
        const CEvent patch = stream->GetAt(3);
        ASSERT_EQ(patch.GetType(), CEvent::Patch);
        EXPECT_EQ(patch.GetPatch(), 9);
        EXPECT_EQ(patch.GetBank(), 2);
        EXPECT_EQ(patch.GetTime(), 240 + c.step);
    }
    EXPECT_FALSE(CTransport::StopStepRecording());
}

} // namespace

/*
 * Opens the real engine on two capture ports inside the sandbox, lets a test build and play a
 * song, and turns what the ports caught into messages with times that can be judged. A test adds
 * tracks, starts playback, calls NoteClockOrigin if it needs times, then polls until its condition
 * holds and reads the ports. The idle poll stands in for the program's message loop. Teardown
 * undoes the setup in reverse, so the engine closes before the ports it uses.
 */
#include "src32/wnx/shell/tests/TransportSupport.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "seqeng/model/maps/TempoMap.h"
#include "seqeng/model/song/Seq.h"
#include "seqeng/model/streams/Stream.h"
#include "seqeng/model/tracks/Track.h"
#include "seqeng/realtime/entry/SeqEngine.h"
#include "seqeng/realtime/transport/Transport.h"
#include "src32/wnx/edit/appselection/AppSelection.h"
#include "src32/wnx/shell/hints/UpdateHints.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"
#include "src32/wnx/shell/transport/TransportCommands.h"

namespace {
const int kPpq = 120;
} // namespace

// Static because the status line hook is a plain function pointer, which cannot carry a fixture.
std::vector<std::string> TransportFixture::s_status;

void TransportFixture::SetUp()
{
    // The MIDI driver is chosen from the real user key: load it before the
    // sandbox remaps that key.
    ::midiOutGetNumDevs();
    ShellSandbox::SetUp();
    m_config.reset(new PortConfig);
    m_first.reset(new vlwmidi_test::CaptureReader("VLW Capture 1"));
    m_second.reset(new vlwmidi_test::CaptureReader("VLW Capture 2"));
    ASSERT_TRUE(m_first->IsOpen());
    ASSERT_TRUE(m_second->IsOpen());
    // Result codes up to SeqOpenNoAudioDriver pass, so a machine without an audio driver can still
    // run these tests.
    ASSERT_LE(SeqOpen("", INT_MAX), SeqOpenNoAudioDriver);
    m_song = CSeq::Create();
    ASSERT_NE(nullptr, m_song);
    // Double speed keeps the runs short.
    m_song->GetTempoMap()->SetWhichTempoRatioInEffect(CTempoMap::TempoRatio3);
    CurrentSeq = m_song;
    g_bPlaying = g_bRecording = g_bPlayAndExit = 0;
    g_bRewindAtEnd = 1;
    ChangeCounter = 0;
    s_status.clear();
    TransportStatusLine = [](const char* text) { s_status.push_back(text ? text : ""); };
    m_first->Clear();
    m_second->Clear();
}

void TransportFixture::TearDown()
{
    StopPlayback();
    g_bPlaying = g_bRecording = g_bPlayAndExit = 0;
    TransportStatusLine = nullptr;
    CTransport::Stop(0);
    CTransport::SetPlaySeq(nullptr);
    // The application selection belongs to the song that goes (the Undo of
    // a recording or a step recording makes it over this one).
    DestroyAppSelection();
    CurrentSeq = nullptr;
    // Teardown also runs after a failed assertion in SetUp, when there may be no song yet.
    if (m_song)
        CSeq::Destroy(m_song);
    m_song = nullptr;
    SeqClose();
    m_second.reset();
    m_first.reset();
    m_config.reset();
    ShellSandbox::TearDown();
}

void TransportFixture::AddTrack(int number, int port, const std::vector<CEvent>& events)
{
    CTrack* track = CTrack::Create(m_song, number);
    ASSERT_NE(nullptr, track);
    track->SetPort(port);
    CStream* stream = CStream::Create(track, 1, CStream::RecordInTrack);
    ASSERT_NE(nullptr, stream);
    // Searching from one tick later puts an event behind those already at its time, so
    // simultaneous events keep the order given.
    for (const CEvent& e : events)
        stream->InsertAt(stream->IndexForTimeGE(e.GetTime() + 1), e);
}

double TransportFixture::TickMs(long tick) const
{
    const int bpm = m_song->GetTempoMap()->GetAt(0).GetBPM();
    // The tempo is in hundredths of a beat a minute: at 12000 a beat lasts 500 ms, so tick 120
    // gives 500, halved to 250 by the double speed.
    return tick * 6000000.0 / bpm / kPpq / 2;
}

void TransportFixture::NoteClockOrigin()
{
    LARGE_INTEGER frequency, now;
    ::QueryPerformanceFrequency(&frequency);
    ::QueryPerformanceCounter(&now);
    // Read after the counter, so a delay between the two readings makes messages look late, not
    // early, where the tolerance is only 1 ms.
    const unsigned long micros = CTransport::GetCore()->GetClockCount();
    m_origin = now.QuadPart - static_cast<LONGLONG>(micros) * frequency.QuadPart / 1000000;
}

// Times mean something only after NoteClockOrigin; without it, only the messages and their order
// are usable.
std::vector<TransportFixture::Timed> TransportFixture::Shorts(const vlwmidi_test::CaptureReader& port) const
{
    LARGE_INTEGER frequency;
    ::QueryPerformanceFrequency(&frequency);
    std::vector<Timed> out;
    for (const auto& c : port.Read())
        if (c.record.kind == vlwmidi::kShort)
            out.push_back({c.record.shortMsg, (c.record.time - m_origin) * 1000.0 / frequency.QuadPart});
    return out;
}

void TransportFixture::pollOnce()
{
    MSG msg;
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
        ::DispatchMessageA(&msg);
    // Tested after the dispatch, since a handled message may have stopped playback.
    if (g_bPlaying)
        TransportIdle();
    ::Sleep(2);
}

DWORD NoteOnMessage(int key, int chan)
{
    // Status in the low byte, then key, then velocity: key 60 on channel 0 gives 0x643C90.
    return 0x90u | static_cast<DWORD>(chan) | (static_cast<DWORD>(key) << 8) | (100u << 16);
}

DWORD NoteOffMessage(int key, int chan)
{
    return 0x80u | static_cast<DWORD>(chan) | (static_cast<DWORD>(key) << 8);
}

CEvent TestNote(long time, int key, int duration)
{
    CEvent e(CEvent::Note);
    e.SetTime(time);
    e.SetKey(key);
    e.SetVel(100);
    e.SetDur(static_cast<uint16_t>(duration));
    return e;
}

void ExpectPlayedAtTimes(const std::vector<TransportFixture::Timed>& got,
                         std::vector<TransportFixture::Timed> expected)
{
    std::stable_sort(expected.begin(), expected.end(),
                     [](const TransportFixture::Timed& a, const TransportFixture::Timed& b) { return a.ms < b.ms; });
    // Stops here when messages are missing, as the loop indexes got by expected's size; extra
    // messages at the end are tolerated.
    ASSERT_GE(got.size(), expected.size());
    std::vector<double> errors;
    for (size_t i = 0; i < expected.size(); ++i)
    {
        EXPECT_EQ(expected[i].message, got[i].message) << "message " << i;
        const double error = got[i].ms - expected[i].ms;
        EXPECT_GT(error, -1.0) << "message " << i << " early";
        EXPECT_LT(std::fabs(error), 150.0) << "message " << i << " at " << got[i].ms << " ms";
        errors.push_back(std::fabs(error));
    }
    std::sort(errors.begin(), errors.end());
    if (!errors.empty())
    {
        EXPECT_LT(errors[errors.size() / 2], 5.0);
        // With six messages the index is 54 / 10 = 5, the largest error, so in short runs this
        // bound holds for every message.
        EXPECT_LT(errors[errors.size() * 9 / 10], 25.0);
    }
}

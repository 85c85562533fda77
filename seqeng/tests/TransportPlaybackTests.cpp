// Songs played by the transport through the engine's own threads and the
// real sequencer core, observed at the test prefix's capture ports.
//
// Timing tolerance: the core times each entry from the high-resolution
// counter and wakes within a few milliseconds; Wine's 1 ms timer was
// measured on this kind of machine at p99 4-8 ms with a maximum of 13 ms
// and more under heavy load, and a four-minute run of the transport's own
// benchmark at a load average near 30 gave notes p99 23 ms and max 130 ms
// (the timer's max 151 ms). So a single message may be 150 ms late, nine
// in ten must be within 25 ms and the median within 5 ms. A wrong tempo,
// timebase or tempo ratio moves far more than one message in ten of these
// songs by 60 ms or more, which the nine in ten catch; an event cooked into
// the wrong buffer moves by a buffer (500 ms), which the 150 ms catch.
// Times count from the moment the core's clock began to run, which the core
// reports in its clock counts (microseconds since it started). The songs
// play at double speed (tempo ratio 128) to keep the tests short.
#include "seqeng/model/maps/TempoMap.h"
#include "seqeng/model/song/Seq.h"
#include "seqeng/model/streams/Stream.h"
#include "seqeng/model/tracks/Track.h"
#include "seqeng/realtime/entry/SeqEngine.h"
#include "seqeng/realtime/send/MciCommands.h"
#include "seqeng/realtime/transport/EngineThread.h"
#include "seqeng/realtime/transport/Transport.h"
#include "seqeng/tests/EnginePortConfig.h"
#include "seqeng/tests/SmfTestSupport.h"
#include "platform/midiport/tests/MidiPortTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace
{

const double kMaxErrorMs = 150.0;
const double kMaxNineInTenErrorMs = 25.0;
const double kMaxMedianErrorMs = 5.0;
const int kPpq = 120;
// The host's idle poll runs on its user-interface thread: one call may take
// no more than a few tens of milliseconds, a preempted one included.
const double kMaxIdleMs = 60.0;

CEvent Note(long time, int key, int dur = 30)
{
    CEvent e(CEvent::Note);
    e.SetTime(time);
    e.SetKey(key);
    e.SetVel(100);
    e.SetDur(static_cast<uint16_t>(dur));
    return e;
}

CEvent Control(long time, int number, int value)
{
    CEvent e(CEvent::Control, number, value);
    e.SetTime(time);
    return e;
}

struct Timed
{
    DWORD message;
    double ms;
};

// Milliseconds from the counter value origin to time.
double MsSince(LONGLONG origin, int64_t time)
{
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    return (time - origin) * 1000.0 / frequency.QuadPart;
}

std::vector<Timed> Shorts(const vlwmidi_test::CaptureReader& capture, LONGLONG origin)
{
    std::vector<Timed> out;
    for (const auto& c : capture.Read())
        if (c.record.kind == vlwmidi::kShort)
            out.push_back({c.record.shortMsg, MsSince(origin, c.record.time)});
    return out;
}

struct TimedSysex
{
    std::vector<uint8_t> data;
    double ms;
};

std::vector<TimedSysex> SysexPackets(const vlwmidi_test::CaptureReader& capture, LONGLONG origin)
{
    std::vector<TimedSysex> out;
    for (const auto& c : capture.Read())
        if (c.record.kind == vlwmidi::kSysex)
            out.push_back({c.data, MsSince(origin, c.record.time)});
    return out;
}

// The counter value at which the core's clock started: its clock counts
// are microseconds since it began to run.
LONGLONG ClockOrigin()
{
    LARGE_INTEGER frequency, now;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&now);
    const unsigned long micros = CTransport::GetCore()->GetClockCount();
    return now.QuadPart - static_cast<LONGLONG>(micros) * frequency.QuadPart / 1000000;
}

class TransportPlayback : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_LE(SeqOpen("", INT_MAX), SeqOpenNoAudioDriver);
        ASSERT_TRUE(SeqIsOpen());
        song = CSeq::Create();
        ASSERT_NE(song, nullptr);
        // Double speed.
        song->GetTempoMap()->SetWhichTempoRatioInEffect(CTempoMap::TempoRatio3);
        ASSERT_EQ(song->GetTempoMap()->GetTempoRatioValueInEffect(), 128);
        first.Clear();
        second.Clear();
    }
    void TearDown() override
    {
        CTransport::Stop(0);
        CTransport::SetPlaySeq(nullptr);
        CSeq::Destroy(song);
        SeqClose();
    }

    CStream* AddTrack(int number, int port, const std::vector<CEvent>& events)
    {
        CTrack* track = CTrack::Create(song, number);
        track->SetPort(port);
        CStream* stream = CStream::Create(track, 1, CStream::RecordInTrack);
        for (const CEvent& e : events)
            stream->InsertAt(stream->IndexForTimeGE(e.GetTime() + 1), e);
        return stream;
    }

    // Milliseconds of real time at tick from the start at tick 0, by the
    // song's tempo map at double speed.
    double TickMs(long tick) const
    {
        const CTempoMap* map = song->GetTempoMap();
        double ms = 0;
        long at = 0;
        for (int i = 0; i < map->GetLength(); ++i)
        {
            const CTempo t = map->GetAt(i);
            const long next = i + 1 < map->GetLength() ? map->GetAt(i + 1).GetTime() : LONG_MAX;
            if (tick <= at)
                break;
            const long upto = std::min(tick, next);
            ms += (upto - std::max(at, t.GetTime())) * 6000000.0 / t.GetBPM() / kPpq;
            at = upto;
        }
        return ms / 2;
    }

    // Polls the host's idle until playback ends; the limit only ends a
    // failing test. The longest idle call, in milliseconds by the counter,
    // goes to longestIdleMs.
    CTransport::IdleResult PlayToEnd(DWORD limitMs = 20000, double* longestIdleMs = nullptr)
    {
        LARGE_INTEGER frequency;
        QueryPerformanceFrequency(&frequency);
        double longest = 0;
        const DWORD start = GetTickCount();
        for (;;)
        {
            LARGE_INTEGER before, after;
            QueryPerformanceCounter(&before);
            const CTransport::IdleResult result = CTransport::Idle();
            QueryPerformanceCounter(&after);
            longest = std::max(longest, (after.QuadPart - before.QuadPart) * 1000.0 / frequency.QuadPart);
            if (longestIdleMs)
                *longestIdleMs = longest;
            if (result != CTransport::IdleNothing || GetTickCount() - start > limitMs)
                return result;
            Sleep(2);
        }
    }

    // A new empty song at double speed in place of the test's, and empty
    // capture logs: one case of a table after another.
    void NewSong()
    {
        CTransport::SetPlaySeq(nullptr);
        CSeq::Destroy(song);
        song = CSeq::Create();
        song->GetTempoMap()->SetWhichTempoRatioInEffect(CTempoMap::TempoRatio3);
        first.Clear();
        second.Clear();
    }

    // Replaces the test's song with one read from a Standard MIDI File
    // image with the reader's default options, at double speed.
    void ReadSong(const SmfTest::Bytes& image)
    {
        SmfTest::SmfOptionsGuard keep;
        SetSmfOptions(SmfTest::DefaultSmfOptions());
        CSeq::Destroy(song);
        song = CSeq::Create();
        ASSERT_NE(song, nullptr);
        ByteFile file(image);
        CSeq::FileResult result = CSeq::Ok;
        ReadSmf(file, song, result);
        ASSERT_EQ(result, CSeq::Ok);
        song->GetTempoMap()->SetWhichTempoRatioInEffect(CTempoMap::TempoRatio3);
    }

    bool WaitFor(const vlwmidi_test::CaptureReader& capture, size_t count, DWORD limitMs = 20000)
    {
        const DWORD start = GetTickCount();
        while (capture.Read().size() < count)
        {
            if (GetTickCount() - start > limitMs)
                return false;
            CTransport::Idle();
            Sleep(2);
        }
        return true;
    }

    // With spread off, each message is held to the largest delay only: a
    // passage of messages a millisecond or two apart is moved as a whole by
    // one late wake-up of a loaded machine, which the median and the nine
    // in ten would count many times over.
    static void ExpectTimes(const std::vector<Timed>& got, std::vector<Timed> expected, double offsetMs,
                            bool spread = true)
    {
        std::stable_sort(expected.begin(), expected.end(), [](const Timed& a, const Timed& b) { return a.ms < b.ms; });
        ASSERT_GE(got.size(), expected.size());
        std::vector<double> errors;
        for (size_t i = 0; i < expected.size(); ++i)
        {
            EXPECT_EQ(got[i].message, expected[i].message) << "message " << i;
            const double error = got[i].ms - offsetMs - expected[i].ms;
            EXPECT_GT(error, -1.0) << "message " << i << " early";
            EXPECT_LT(std::fabs(error), kMaxErrorMs) << "message " << i << " at " << got[i].ms << " ms";
            errors.push_back(std::fabs(error));
        }
        std::sort(errors.begin(), errors.end());
        if (spread && !errors.empty())
        {
            EXPECT_LT(errors[errors.size() / 2], kMaxMedianErrorMs);
            EXPECT_LT(errors[errors.size() * 9 / 10], kMaxNineInTenErrorMs);
        }
    }

    PortConfig config;
    vlwmidi_test::CaptureReader first{"VLW Capture 1"};
    vlwmidi_test::CaptureReader second{"VLW Capture 2"};
    CSeq* song = nullptr;
};

DWORD On(int key, int chan = 0)
{
    return 0x90u | static_cast<DWORD>(chan) | (static_cast<DWORD>(key) << 8) | (100u << 16);
}

DWORD Off(int key, int chan = 0)
{
    return 0x80u | static_cast<DWORD>(chan) | (static_cast<DWORD>(key) << 8);
}

TEST_F(TransportPlayback, ATwoTrackSongPlaysEveryNoteAtItsTimeAndStopZeroesTheControllers)
{
    ASSERT_TRUE(song->GetTempoMap()->Add(CTempo(240, 24000)));
    AddTrack(1, 0, {Note(0, 60), Note(120, 61), Note(240, 62), Note(360, 63)});
    AddTrack(2, 1, {Note(60, 48), Control(240, 7, 90), Note(240, 50), Note(300, 52)});
    AddTrack(3, 0, {Note(240, 70)});
    CSeqOutputProps props = *song->GetOutputProps();
    props.m_bZeroCtrlsOnStop = 1;
    song->SetOutputProps(props);

    ASSERT_TRUE(CTransport::SetPlaySeq(song));
    EXPECT_EQ(CTransport::GetInputThread().GetCurrentPriority(), THREAD_PRIORITY_ABOVE_NORMAL);
    EXPECT_EQ(CTransport::GetPlayThread().GetCurrentPriority(), THREAD_PRIORITY_IDLE);
    long startTick = -1;
    ASSERT_TRUE(CTransport::Start(nullptr, &startTick));
    const LONGLONG origin = ClockOrigin();
    EXPECT_EQ(startTick, 0);
    EXPECT_EQ(CTransport::GetPlayThread().GetCurrentPriority(), THREAD_PRIORITY_TIME_CRITICAL);
    EXPECT_FALSE(CTransport::SetPlaySeq(nullptr)) << "refused while playing";
    CSeq::Destroy(song);  // refused while playing: the song stays usable
    EXPECT_EQ(CTransport::GetPlaySeq(), song);

    EXPECT_EQ(PlayToEnd(), CTransport::IdleStopped);
    EXPECT_FALSE(CTransport::IsPlaying());
    EXPECT_EQ(CTransport::GetPlayThread().GetCurrentPriority(), THREAD_PRIORITY_IDLE);

    std::vector<Timed> firstExpected = {
        {On(60), TickMs(0)},    {Off(60), TickMs(30)},  {On(61), TickMs(120)}, {Off(61), TickMs(150)},
        {On(62), TickMs(240)},  {On(70), TickMs(240)},  {Off(62), TickMs(270)}, {Off(70), TickMs(270)},
        {On(63), TickMs(360)},  {Off(63), TickMs(390)},
    };
    std::vector<Timed> secondExpected = {
        {On(48), TickMs(60)},   {Off(48), TickMs(90)},  {0x005A07B0, TickMs(240)}, {On(50), TickMs(240)},
        {Off(50), TickMs(270)}, {On(52), TickMs(300)}, {Off(52), TickMs(330)},
    };
    const std::vector<Timed> got1 = Shorts(first, origin);
    const std::vector<Timed> got2 = Shorts(second, origin);
    ExpectTimes(got1, firstExpected, 0);
    ExpectTimes(got2, secondExpected, 0);

    // After the notes: the zero-controller messages, 64 on each port.
    for (const auto* got : {&got1, &got2})
    {
        const size_t notes = got == &got1 ? firstExpected.size() : secondExpected.size();
        ASSERT_EQ(got->size(), notes + 64);
        for (DWORD chan = 0; chan < 16; ++chan)
        {
            const size_t at = notes + chan * 4;
            EXPECT_EQ((*got)[at].message, 0x004000E0 | chan);
            EXPECT_EQ((*got)[at + 1].message, 0x000001B0 | chan);
            EXPECT_EQ((*got)[at + 2].message, 0x000040B0 | chan);
            EXPECT_EQ((*got)[at + 3].message, 0x000079B0 | chan);
        }
    }
}

TEST_F(TransportPlayback, StartingInsideTheSongChasesTheLatestValuesPatchFirst)
{
    AddTrack(1, 0, {Control(100, 64, 127), Control(200, 7, 100), Control(300, 121, 0),
                    [] { CEvent p(CEvent::Patch, -1, 11); p.SetTime(500); return p; }(), Control(900, 7, 80),
                    Note(1000, 60), Note(1100, 62)});
    CSeqOutputProps props = *song->GetOutputProps();
    props.m_bSearchback = 1;
    song->SetOutputProps(props);
    ASSERT_TRUE(CTransport::SetPlaySeq(song));
    song->SetNow(1000);

    ASSERT_TRUE(CTransport::Start(nullptr, nullptr));
    EXPECT_EQ(PlayToEnd(), CTransport::IdleStopped);

    const std::vector<Timed> got = Shorts(first, 0);
    const std::vector<DWORD> expected = {0x00000BC0, 0x005007B0, 0x007F40B0, On(60), Off(60), On(62), Off(62)};
    ASSERT_GE(got.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(got[i].message, expected[i]) << i;
}

TEST_F(TransportPlayback, ALoopPlaysItsNotesAgainOnEveryPass)
{
    AddTrack(1, 0, {Note(0, 60), Note(240, 64), Note(600, 70)});
    CSeqShuttleProps loop = *song->GetShuttleProps();
    loop.m_bStopAtOn = loop.m_bRewindToOn = loop.m_bRestartOn = 1;
    loop.m_lRewindToTime = 0;
    loop.m_lStopAtTime = 480;
    song->SetShuttleProps(loop);
    ASSERT_TRUE(CTransport::SetPlaySeq(song));

    ASSERT_TRUE(CTransport::Start(nullptr, nullptr));
    const LONGLONG origin = ClockOrigin();
    ASSERT_TRUE(WaitFor(first, 12));
    CTransport::Stop(0);

    std::vector<Timed> expected;
    for (int pass = 0; pass < 3; ++pass)
    {
        const double at = pass * TickMs(480);
        expected.push_back({On(60), at + TickMs(0)});
        expected.push_back({Off(60), at + TickMs(30)});
        expected.push_back({On(64), at + TickMs(240)});
        expected.push_back({Off(64), at + TickMs(270)});
    }
    ExpectTimes(Shorts(first, origin), expected, 0);
}

TEST_F(TransportPlayback, ADenseWindowBeyondOneBufferPlaysEveryEvent)
{
    // 5,000 notes within two quarter notes, more than one play buffer holds.
    std::vector<CEvent> notes;
    std::multiset<DWORD> expected;
    for (int i = 0; i < 5000; ++i)
    {
        notes.push_back(Note(i * 240 / 5000, i % 128, 1));
        expected.insert(On(i % 128));
    }
    AddTrack(1, 0, notes);
    ASSERT_TRUE(CTransport::SetPlaySeq(song));

    ASSERT_TRUE(CTransport::Start(nullptr, nullptr));
    EXPECT_EQ(PlayToEnd(), CTransport::IdleStopped);

    std::multiset<DWORD> ons;
    for (const Timed& t : Shorts(first, 0))
        if ((t.message & 0xF0) == 0x90)
            ons.insert(t.message);
    EXPECT_EQ(ons.size(), expected.size());
    EXPECT_TRUE(ons == expected);
}

TEST_F(TransportPlayback, StartSendsTheSongPositionPointerRoundedToItsSixteenth)
{
    AddTrack(1, 0, {Note(1200, 60)});
    CSeqOutputProps props = *song->GetOutputProps();
    props.m_bSendSongPosition = 1;
    props.m_bSendMidiSync = 1;
    props.m_nSyncPort = 1;
    song->SetOutputProps(props);
    ASSERT_TRUE(CTransport::SetPlaySeq(song));
    song->SetNow(1000);

    long startTick = -1;
    ASSERT_TRUE(CTransport::Start(nullptr, &startTick));
    EXPECT_EQ(startTick, 990);
    CTransport::Stop(0);

    const std::vector<Timed> got = Shorts(second, 0);
    ASSERT_FALSE(got.empty());
    EXPECT_EQ(got[0].message, 0x000021F2u);
}

TEST_F(TransportPlayback, ADeferredEventWaitsForTheFirstIdleAtOrAfterItsTick)
{
    // System-exclusive data cannot go through the play buffers: the idle
    // poll sends it once Now has reached its tick.
    const uint8_t message[] = {0xF0, 0x43, 0x10, 0x4C, 0x00, 0x00, 0x7E, 0x00, 0xF7};
    CEvent sysx(CEvent::SysxData, message, static_cast<int>(sizeof message));
    sysx.SetTime(240);
    AddTrack(1, 0, {Note(0, 60), sysx, Note(480, 62)});
    ASSERT_TRUE(CTransport::SetPlaySeq(song));

    ASSERT_TRUE(CTransport::Start(nullptr, nullptr));
    const LONGLONG origin = ClockOrigin();
    EXPECT_EQ(PlayToEnd(), CTransport::IdleStopped);

    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    std::vector<double> sent;
    for (const auto& c : first.Read())
        if (c.record.kind == vlwmidi::kSysex)
        {
            EXPECT_EQ(c.data, std::vector<uint8_t>(message, message + sizeof message));
            sent.push_back((c.record.time - origin) * 1000.0 / frequency.QuadPart);
        }
    ASSERT_EQ(sent.size(), 1u);
    // Not before its tick; at the latest one poll (2 ms) and the largest
    // delay allowed after it.
    EXPECT_GT(sent[0], TickMs(240) - 1.0);
    EXPECT_LT(sent[0], TickMs(240) + kMaxErrorMs + 2.0);
}

// What the MCI command path was given, with Now, the thread and the
// counter at that moment, instead of the system's MCI interface.
struct SentMci
{
    std::string text;
    long now;
    DWORD thread;
    LONGLONG counter;
};

std::vector<SentMci>& SentMciCommands()
{
    static std::vector<SentMci> sent;
    return sent;
}

DWORD RecordMci(const char* text)
{
    LARGE_INTEGER counter;
    QueryPerformanceCounter(&counter);
    SentMciCommands().push_back({text, CTransport::GetPosition(), GetCurrentThreadId(), counter.QuadPart});
    return 0;
}

TEST_F(TransportPlayback, AnMciCommandWaitsForTheFirstIdleAtOrAfterItsTick)
{
    // MCI commands cannot go through the play buffers: cooking queues them
    // and the host's idle poll sends them once Now has reached their tick.
    CEvent open(CEvent::MCICmd, "open waveaudio!C:\\vlw-no-such-file.wav alias xport_take");
    open.SetTime(240);
    CEvent close(CEvent::MCICmd, "close xport_take");
    close.SetTime(360);
    AddTrack(1, 0, {Note(0, 60), open, close, Note(480, 62)});
    SentMciCommands().clear();
    MciCommands::SetSender(&RecordMci);
    ASSERT_TRUE(CTransport::SetPlaySeq(song));

    ASSERT_TRUE(CTransport::Start(nullptr, nullptr));
    const LONGLONG origin = ClockOrigin();
    EXPECT_EQ(PlayToEnd(), CTransport::IdleStopped);
    MciCommands::SetSender(nullptr);

    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    const std::vector<SentMci> sent = SentMciCommands();
    ASSERT_EQ(sent.size(), 2u);
    const struct
    {
        const char* text;
        long tick;
    } expected[] = {{"open waveaudio!C:\\vlw-no-such-file.wav alias xport_take", 240}, {"close xport_take", 360}};
    for (size_t i = 0; i < sent.size(); ++i)
    {
        SCOPED_TRACE(expected[i].text);
        EXPECT_EQ(sent[i].text, expected[i].text);
        // From the host's thread, by a poll that found Now at its tick.
        EXPECT_EQ(sent[i].thread, GetCurrentThreadId());
        EXPECT_GE(sent[i].now, expected[i].tick);
        // At the latest one poll (2 ms) and the largest delay allowed after
        // it.
        const double ms = (sent[i].counter - origin) * 1000.0 / frequency.QuadPart;
        EXPECT_GT(ms, TickMs(expected[i].tick) - 1.0);
        EXPECT_LT(ms, TickMs(expected[i].tick) + kMaxErrorMs + 2.0);
    }
}

// A master-volume message whose value tells which one it is.
std::vector<uint8_t> MasterVolume(int which)
{
    return {0xF0, 0x7F, 0x7F, 0x04, 0x01, static_cast<uint8_t>(which & 0x7F), static_cast<uint8_t>((which >> 7) & 0x7F),
            0xF7};
}

CEvent SysxAt(long time, const std::vector<uint8_t>& bytes)
{
    CEvent e(CEvent::SysxData, bytes.data(), static_cast<int>(bytes.size()));
    e.SetTime(time);
    return e;
}

// Each packet as the number its master-volume value carries.
std::vector<Timed> Numbered(const std::vector<TimedSysex>& packets)
{
    std::vector<Timed> out;
    for (const TimedSysex& p : packets)
        out.push_back({p.data.size() == 8 ? static_cast<DWORD>(p.data[5] | (p.data[6] << 7)) : 0xFFFFFFFFu, p.ms});
    return out;
}

// The core moves on to its other play buffer once it has played one. When
// both run out between two pumps (events the buffers or the deferred queue
// cannot hold at once, close together) the pump must fill the one the core
// waits at; every event then plays and the song's end is reported.
TEST_F(TransportPlayback, EventsBeyondTwoBuffersCloseTogetherAllPlayAndTheSongEnds)
{
    const struct
    {
        const char* name;
        int sysex;  // messages, one a tick from tick 0
        int notes;  // notes at tick 0
    } cases[] = {{"200 system-exclusive messages", 200, 0}, {"12,292 notes at one tick", 0, 12292}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        NewSong();
        std::vector<CEvent> dense;
        std::vector<Timed> expectedSysex;
        for (int i = 0; i < c.sysex; ++i)
        {
            dense.push_back(SysxAt(i, MasterVolume(i)));
            expectedSysex.push_back({static_cast<DWORD>(i), TickMs(i)});
        }
        for (int i = 0; i < c.notes; ++i)
            dense.push_back(Note(0, i % 128, 1));
        AddTrack(1, 0, dense);
        AddTrack(2, 1, {Note(480, 72)});
        ASSERT_TRUE(CTransport::SetPlaySeq(song));

        ASSERT_TRUE(CTransport::Start(nullptr, nullptr));
        const LONGLONG origin = ClockOrigin();
        EXPECT_EQ(PlayToEnd(10000), CTransport::IdleStopped);
        EXPECT_FALSE(CTransport::IsPlaying());
        CTransport::SetPlaySeq(nullptr);

        // The note after the passage plays at its time; so does every
        // message of the passage. Notes at one tick leave one after the
        // other, as fast as the port takes them (under Wine some tens of
        // microseconds each): they are counted, not timed.
        const std::vector<Timed> last = Shorts(second, origin);
        ASSERT_FALSE(last.empty());
        EXPECT_EQ(last[0].message, On(72));
        EXPECT_GT(last[0].ms, TickMs(480) - 1.0);
        EXPECT_LT(last[0].ms, TickMs(480) + kMaxErrorMs);
        ExpectTimes(Numbered(SysexPackets(first, origin)), expectedSysex, 0, false);
        std::multiset<DWORD> ons, expectedOns;
        for (const Timed& t : Shorts(first, origin))
            if ((t.message & 0xF0) == 0x90)
                ons.insert(t.message);
        for (int i = 0; i < c.notes; ++i)
            expectedOns.insert(On(i % 128));
        EXPECT_TRUE(ons == expectedOns) << ons.size() << " of " << c.notes << " notes";
    }
}

TEST_F(TransportPlayback, ALoopOfAFewTicksKeepsPlayingEveryPass)
{
    // Each pass fills a buffer far shorter than the pump's period; a note
    // that lasts to the loop end ends at the wrap.
    const struct
    {
        long ticks;
        int length;
        bool timed;  // a pass of one tick is shorter than the timer's jitter
    } cases[] = {{8, 4, true}, {1, 1, false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.ticks);
        NewSong();
        AddTrack(1, 0, {Note(0, 60, c.length)});
        CSeqShuttleProps loop = *song->GetShuttleProps();
        loop.m_bStopAtOn = loop.m_bRewindToOn = loop.m_bRestartOn = 1;
        loop.m_lRewindToTime = 0;
        loop.m_lStopAtTime = c.ticks;
        song->SetShuttleProps(loop);
        ASSERT_TRUE(CTransport::SetPlaySeq(song));

        ASSERT_TRUE(CTransport::Start(nullptr, nullptr));
        const LONGLONG origin = ClockOrigin();
        const int passes = 40;
        ASSERT_TRUE(WaitFor(first, 2 * passes, 10000));
        CTransport::Stop(0);
        CTransport::SetPlaySeq(nullptr);

        std::vector<Timed> expected;
        for (int pass = 0; pass < passes; ++pass)
        {
            // One tempo: a pass's times are those of the ticks it adds.
            expected.push_back({On(60), TickMs(pass * c.ticks)});
            expected.push_back({Off(60), TickMs(pass * c.ticks + c.length)});
        }
        if (c.timed)
        {
            // A pass is shorter than one late wake-up of a loaded machine,
            // which moves several passes: each note is held to the largest
            // delay.
            ExpectTimes(Shorts(first, origin), expected, 0, false);
            continue;
        }
        // Every pass plays its note, in order.
        const std::vector<Timed> got = Shorts(first, origin);
        ASSERT_GE(got.size(), expected.size());
        for (size_t i = 0; i < expected.size(); ++i)
            EXPECT_EQ(got[i].message, expected[i].message) << i;
    }
}

// Timed system-exclusive messages inside the music of a file play at their
// times from a thread of their own; the host's idle poll never waits for
// them.
TEST_F(TransportPlayback, TimedSystemExclusiveMessagesOfAFilePlayAtTheirTimes)
{
    using namespace SmfTest;
    // A note first, then 250 master-volume messages 3 to 6 ticks apart
    // (12.5 to 25 ms at 120 beats per minute), then a last note.
    Bytes events = Ev(0, {0x90, 60, 100});
    std::vector<long> ticks;
    for (int i = 0; i < 250; ++i)
    {
        const uint32_t delta = 3 + static_cast<uint32_t>(i % 4);
        ticks.push_back((ticks.empty() ? 0 : ticks.back()) + static_cast<long>(delta));
        const std::vector<uint8_t> message = MasterVolume(i);
        events = Cat({events, Sysx(delta, Bytes(message.begin() + 1, message.end()))});
    }
    events = Cat({events, Ev(10, {0x80, 60, 0}), Ev(0, {0x90, 62, 100}), Ev(30, {0x80, 62, 0})});
    ReadSong(Format1(kPpq, {Track({}), Track(events)}));
    // At the file's tempo (it names none: 120 beats per minute).
    std::vector<Timed> expected;
    for (size_t i = 0; i < ticks.size(); ++i)
        expected.push_back({static_cast<DWORD>(i), TickMs(ticks[i])});
    ASSERT_EQ(song->GetSysxBanks()->GetCount(), 0) << "timed messages keep their own times";
    ASSERT_TRUE(CTransport::SetPlaySeq(song));

    ASSERT_TRUE(CTransport::Start(nullptr, nullptr));
    const LONGLONG origin = ClockOrigin();
    double longestIdleMs = 0;
    EXPECT_EQ(PlayToEnd(20000, &longestIdleMs), CTransport::IdleStopped);

    ExpectTimes(Numbered(SysexPackets(first, origin)), expected, 0);
    EXPECT_LT(longestIdleMs, kMaxIdleMs);
}

TEST_F(TransportPlayback, ASetUpBankIsOutBeforeTheFirstNote)
{
    using namespace SmfTest;
    // Sixteen messages 2 ticks (8 ms) apart before the first note make one
    // bank of the song, played at its tick.
    Bytes events;
    for (int i = 0; i < 16; ++i)
    {
        const std::vector<uint8_t> message = MasterVolume(i);
        events = Cat({events, Sysx(i == 0 ? 6 : 2, Bytes(message.begin() + 1, message.end()))});
    }
    events = Cat({events, Ev(120 - 36, {0x90, 60, 100}), Ev(30, {0x80, 60, 0})});
    ReadSong(Format1(kPpq, {Track({}), Track(events)}));
    ASSERT_EQ(song->GetSysxBanks()->GetCount(), 1);
    ASSERT_TRUE(CTransport::SetPlaySeq(song));

    ASSERT_TRUE(CTransport::Start(nullptr, nullptr));
    const LONGLONG origin = ClockOrigin();
    double longestIdleMs = 0;
    EXPECT_EQ(PlayToEnd(20000, &longestIdleMs), CTransport::IdleStopped);

    const std::vector<Timed> notes = Shorts(first, origin);
    ExpectTimes(notes, {{On(60), TickMs(120)}, {Off(60), TickMs(150)}}, 0, false);
    const std::vector<TimedSysex> packets = SysexPackets(first, origin);
    ASSERT_EQ(packets.size(), 16u);
    for (size_t i = 0; i < packets.size(); ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(packets[i].data, MasterVolume(static_cast<int>(i)));
        EXPECT_GT(packets[i].ms, TickMs(6) - 1.0);
        EXPECT_LT(packets[i].ms, notes.empty() ? 0.0 : notes[0].ms);
    }
    EXPECT_LT(longestIdleMs, kMaxIdleMs);
}

} // namespace

TEST_F(TransportPlayback, ASystemExclusiveMessageInALoopOfOneTickPlaysOnEveryPass)
{
    // The position never moves in a loop of one tick: the message must
    // still go out on each pass, as its note does, and not pile up for the
    // stop.
    AddTrack(1, 0, {Note(0, 60, 1), SysxAt(0, MasterVolume(5))});
    CSeqShuttleProps loop = *song->GetShuttleProps();
    loop.m_bStopAtOn = loop.m_bRewindToOn = loop.m_bRestartOn = 1;
    loop.m_lRewindToTime = 0;
    loop.m_lStopAtTime = 1;
    song->SetShuttleProps(loop);
    ASSERT_TRUE(CTransport::SetPlaySeq(song));

    ASSERT_TRUE(CTransport::Start(nullptr, nullptr));
    const int passes = 60;
    ASSERT_TRUE(WaitFor(first, 3 * passes, 20000));
    LARGE_INTEGER stopped;
    QueryPerformanceCounter(&stopped);
    CTransport::Stop(0);
    CTransport::SetPlaySeq(nullptr);

    size_t ons = 0;
    for (const Timed& t : Shorts(first, 0))
        ons += (t.message & 0xF0) == 0x90;
    const std::vector<TimedSysex> packets = SysexPackets(first, 0);
    size_t beforeStop = 0;
    for (const TimedSysex& p : packets)
    {
        EXPECT_EQ(p.data, MasterVolume(5));
        beforeStop += p.ms < MsSince(0, stopped.QuadPart);
    }
    // A pass or two may be under way at the stop; the stop sends no more
    // than what was cooked ahead.
    EXPECT_GE(beforeStop + 2, ons);
    EXPECT_LE(packets.size(), ons + 3);
}

// Songs on an external master's clock, played by the transport with the
// real sequencer core: the test is the master and injects MIDI clock or MIDI
// time code at the input port on its own schedule; the song's position is
// checked against what was fed.
//
// Tolerances: the input reaches the core a fraction of a millisecond after
// it was injected on an idle machine, and Wine's timers were measured with
// p99 of 4-8 ms under load (see the platform notes). Bounds that hold for
// every sample only rest on what was fed (the position never runs ahead of
// the master); how closely it follows is judged by the median.
#include "seqeng/model/maps/TempoMap.h"
#include "seqeng/model/song/Seq.h"
#include "seqeng/realtime/core/SeqCoreObject.h"
#include "seqeng/realtime/devices/MidiInDev.h"
#include "seqeng/realtime/entry/SeqEngine.h"
#include "seqeng/realtime/transport/Transport.h"
#include "seqeng/tests/EnginePortConfig.h"
#include "seqeng/tests/SyncMaster.h"
#include "seqeng/model/streams/Stream.h"
#include "seqeng/model/tracks/Track.h"
#include "platform/midiport/tests/MidiPortTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace
{
using namespace sync_master;

const int kPpq = 480;

// Calls 'wait' whenever the transport waits for the master; gives up a
// start that waits longer than a failing test should take.
class MasterAdvise : public ISeqStartPlayAdvise
{
public:
    explicit MasterAdvise(std::function<void()> wait) : m_wait(std::move(wait)) {}
    int OnCountIn(int) override { return 0; }
    int OnWaitMidiSync() override { return Wait(); }
    int OnWaitSmpte(int) override { return Wait(); }
    int OnSmpteTime(int, int, int, int) override { return Wait(); }
    int OnWaitSync() override { return Wait(); }

private:
    int Wait()
    {
        m_wait();
        return GetTickCount() - m_start > 10000 ? 1 : 0;
    }
    std::function<void()> m_wait;
    DWORD m_start = GetTickCount();
};

double Median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The song time of an incoming time in quarter frames: between two whole
// frames in proportion.
double TickOfQuarterFrame(const CTempoMap* tempos, long quarterFrames)
{
    const long frame = quarterFrames / 4;
    const double first = tempos->Frame2Tick(frame, CTempoMap::RoundNearest);
    const double next = tempos->Frame2Tick(frame + 1, CTempoMap::RoundNearest);
    return first + (next - first) * (quarterFrames % 4) / 4.0;
}

class TransportSync : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_LE(SeqOpen("", INT_MAX), SeqOpenNoAudioDriver);
        ASSERT_TRUE(SeqIsOpen());
        ASSERT_TRUE(master.IsOpen());
        song = CSeq::Create();
        ASSERT_NE(song, nullptr);
        song->SetPPQ(kPpq);
    }
    void TearDown() override
    {
        CTransport::Stop(0);
        CTransport::SetPlaySeq(nullptr);
        CSeq::Destroy(song);
        SeqClose();
    }

    // Polls the host's idle until playback ends; the limit only ends a
    // failing test.
    bool IdleUntilStopped()
    {
        const DWORD start = GetTickCount();
        while (CTransport::Idle() != CTransport::IdleStopped)
        {
            if (GetTickCount() - start > 5000)
                return false;
            Sleep(1);
        }
        return !CTransport::IsPlaying();
    }

    // Runs the time code master for 'quarterFrames' more while the song
    // plays: the position is the code's (less its delivery), never ahead of
    // it by more than the next quarter frame and half a frame (a chase
    // starts on the whole frame nearest its sixteenth).
    void ExpectFollowsCode(TimeCodeMaster& code, long quarterFrames)
    {
        const CTempoMap* tempos = song->GetTempoMap();
        const double quarterFrameTicks = TickOfQuarterFrame(tempos, 4) / 4;
        std::vector<double> behind;
        const long until = code.Sent() + quarterFrames;
        while (code.Sent() < until)
        {
            code.Pump();
            const long last = code.LastQuarterFrame();
            const long position = CTransport::GetPosition();
            EXPECT_LE(position, TickOfQuarterFrame(tempos, last + 1) + 2 * quarterFrameTicks + 1)
                << "quarter frame " << last;
            behind.push_back(TickOfQuarterFrame(tempos, last) - position);
            EXPECT_EQ(CTransport::Idle(), CTransport::IdleNothing);
            Sleep(1);
        }
        EXPECT_LE(Median(behind), 4 * quarterFrameTicks) << "the song follows the code";
        EXPECT_GE(Median(behind), -2 * quarterFrameTicks);
    }

    PortConfig config;
    Injector master;
    CSeq* song = nullptr;
};

TEST_F(TransportSync, MidiClockAtOneHundredBeatsAMinuteMovesTheSongAtTheMastersTempo)
{
    // The song's own tempo is 30 beats a minute: between two clocks of the
    // master (25 ms apart, 20 ticks) it would move 6 ticks in 12.5 ms, at
    // the master's tempo 10.
    ASSERT_TRUE(song->GetTempoMap()->SetAt(0, CTempo(0, 3000), TRUE));
    song->SetClockSource(CSeq::ClockMidiSync);
    struct Case
    {
        const char* name;
        std::vector<DWORD> start;  // what the master sends before its first clock
        long base;                 // the tick of the first clock
    } cases[] = {
        {"start", {0xFA}, 0},
        {"continue at the song position 8 sixteenths", {0x000008F2, 0xFB}, 8 * kPpq / 4},
    };
    const double clockMs = 60000.0 / 100 / 24;
    const int ticksPerClock = kPpq / 24;
    // At least 40 clocks; more (up to 1200, 30 s) while fewer than 10 pairs
    // of looks counted.
    const int minClocks = 40;
    const int maxClocks = 1200;
    const size_t pairsWanted = 10;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(CTransport::SetPlaySeq(song));
        ASSERT_TRUE(CMidiInDev::StartAll());
        song->SetNow(240);
        bool sent = false;
        MasterAdvise advise(
            [&]
            {
                if (sent)
                    return;
                for (DWORD m : c.start)
                    master.Send(m);
                sent = true;
            });
        long startTick = -1;
        ASSERT_TRUE(CTransport::Start(&advise, &startTick));
        EXPECT_EQ(startTick, c.base);

        // Clock k (from 1) stands for tick base + (k - 1) * 20. The song is
        // looked at a quarter and three quarters of the way to the next
        // clock: between the two looks (12.5 ms) it moves 10 ticks at the
        // master's tempo, 3 at its own. A pair counts for the tempo only
        // when the test sent the clock and made both looks on time and the
        // clock had moved the song by the first look: on a loaded machine
        // the master, or the clock's delivery, comes late now and then, and
        // says nothing of the tempo then. The master goes on until enough
        // pairs counted (bounded). Every look is held to never being ahead,
        // and the song must reach each clock's tick (waited for: the input
        // may come late under load).
        std::vector<double> between;
        int lateSends = 0, lateLooks = 0, lateClocks = 0;
        const LONGLONG origin = Counter();
        const LONGLONG slack = Counts(clockMs / 8);
        int clocks = 0;
        while (clocks < minClocks || (between.size() < pairsWanted && clocks < maxClocks))
        {
            const int k = ++clocks;
            const long clockTick = c.base + (k - 1) * ticksPerClock;
            const LONGLONG due = origin + Counts((k - 1) * clockMs);
            WaitUntil(due);
            const bool sentOnTime = Counter() - due <= slack;
            master.Send(0xF8);
            long looks[2];
            bool looksOnTime = true;
            for (int look = 0; look < 2; ++look)
            {
                const LONGLONG at = origin + Counts((k - 0.75 + 0.5 * look) * clockMs);
                WaitUntil(at);
                looks[look] = CTransport::GetPosition();
                looksOnTime = looksOnTime && Counter() - at <= slack;
                EXPECT_LE(looks[look], c.base + k * ticksPerClock) << "never ahead of the master, clock " << k;
            }
            lateSends += sentOnTime ? 0 : 1;
            lateLooks += looksOnTime ? 0 : 1;
            lateClocks += looks[0] > clockTick ? 0 : 1;
            if (k >= 3 && sentOnTime && looksOnTime && looks[0] > clockTick)
                between.push_back(looks[1] - looks[0]);
            const DWORD waitStart = GetTickCount();
            while (CTransport::GetPosition() < clockTick && GetTickCount() - waitStart < 500)
                Sleep(1);
            EXPECT_GE(CTransport::GetPosition(), clockTick) << "clock " << k;
            EXPECT_EQ(CTransport::Idle(), CTransport::IdleNothing);
        }
        ASSERT_GE(between.size(), pairsWanted)
            << "too few looks on time to judge the tempo in " << clocks << " clocks: " << lateSends
            << " sent late, " << lateLooks << " looked at late, " << lateClocks << " not yet arrived at the first look";
        const double median = Median(between);
        EXPECT_GE(median, 7) << "between two looks at the master's tempo";
        EXPECT_LE(median, 13) << "between two looks at the master's tempo";

        // The master stops: so does the song, where the master left it.
        master.Send(0xFC);
        EXPECT_TRUE(IdleUntilStopped());
        EXPECT_LE(CTransport::GetPosition(), c.base + clocks * ticksPerClock);
        EXPECT_GE(CTransport::GetPosition(), c.base + (clocks - 1) * ticksPerClock);
        ASSERT_TRUE(CTransport::SetPlaySeq(nullptr));
    }
}

TEST_F(TransportSync, TimeCodeAtTwentyFiveFramesMovesTheSongAndItsStopStopsTheSong)
{
    // 100 beats a minute: a frame is 40 ms, 32 ticks; a quarter frame 8.
    // The master runs at half speed (a quarter frame every 20 ms), so
    // a song that ran on its own clock would leave the code behind.
    song->SetClockSource(CSeq::ClockSmpte);
    song->GetTempoMap()->SetSmpteFormat(CTempoMap::Smpte25);
    const CTempoMap* tempos = song->GetTempoMap();
    auto tickOf = [&](long quarterFrames) { return TickOfQuarterFrame(tempos, quarterFrames); };
    const double quarterFrameTicks = tickOf(4) / 4;
    ASSERT_TRUE(CTransport::SetPlaySeq(song));
    ASSERT_TRUE(CMidiInDev::StartAll());

    // From 00:00:01:00 on; the song chases to the code's time.
    TimeCodeMaster code(master, 25, 20.0);
    MasterAdvise advise([&] { code.Pump(); });
    long startTick = -1;
    ASSERT_TRUE(CTransport::Start(&advise, &startTick));
    EXPECT_EQ(startTick % (kPpq / 4), 0) << "a chase lands on a sixteenth";
    EXPECT_GE(startTick, tickOf(25 * 4));
    EXPECT_LE(startTick, tickOf(code.LastQuarterFrame()) + kPpq / 4);

    ExpectFollowsCode(code, 100);

    // The code stops: after a second without it the song stops, where the
    // code left it.
    const long last = code.LastQuarterFrame();
    EXPECT_TRUE(IdleUntilStopped());
    EXPECT_LE(CTransport::GetPosition(), tickOf(last + 1) + 2 * quarterFrameTicks + 1);
    EXPECT_GE(CTransport::GetPosition(), tickOf(last) - 4 * quarterFrameTicks);
}

TEST_F(TransportSync, MidiClockThatStopsArrivingStopsTheSongWhereTheMasterLeftIt)
{
    // The master starts, sends its clocks at 100 beats a minute and then
    // falls silent without a stop: after a second without a clock the
    // song stops, at the last clock's tick or short of the next.
    song->SetClockSource(CSeq::ClockMidiSync);
    ASSERT_TRUE(CTransport::SetPlaySeq(song));
    ASSERT_TRUE(CMidiInDev::StartAll());
    bool sent = false;
    MasterAdvise advise(
        [&]
        {
            if (!sent)
                master.Send(0xFA);
            sent = true;
        });
    long startTick = -1;
    ASSERT_TRUE(CTransport::Start(&advise, &startTick));
    EXPECT_EQ(startTick, 0);
    const double clockMs = 60000.0 / 100 / 24;
    const int ticksPerClock = kPpq / 24;
    const int clocks = 30;
    const LONGLONG origin = Counter();
    for (int k = 1; k <= clocks; ++k)
    {
        WaitUntil(origin + Counts((k - 1) * clockMs));
        master.Send(0xF8);
    }
    EXPECT_EQ(CTransport::Idle(), CTransport::IdleNothing);
    EXPECT_TRUE(IdleUntilStopped()) << "the song waits for a master that is gone";
    EXPECT_LE(CTransport::GetPosition(), clocks * ticksPerClock);
    EXPECT_GE(CTransport::GetPosition(), (clocks - 1) * ticksPerClock);
}

TEST_F(TransportSync, TimeCodeThatJumpsMakesTheSongChaseTheNewTime)
{
    // 100 beats a minute at 25 frames a second, as above; the master jumps
    // five seconds forward or back while the song follows it.
    song->SetClockSource(CSeq::ClockSmpte);
    song->GetTempoMap()->SetSmpteFormat(CTempoMap::Smpte25);
    const CTempoMap* tempos = song->GetTempoMap();
    auto tickOf = [&](long quarterFrames) { return TickOfQuarterFrame(tempos, quarterFrames); };
    const double quarterFrameTicks = tickOf(4) / 4;
    struct Case
    {
        const char* name;
        long startFrame;
        long jumpFrames;
        bool fullFrame;  // the master announces its new time with a full frame
    } cases[] = {
        {"forward", 25, 125, false},
        {"back", 250, -125, false},
        {"forward, announced by a full frame", 25, 125, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(CTransport::SetPlaySeq(song));
        ASSERT_TRUE(CMidiInDev::StartAll());
        TimeCodeMaster code(master, c.startFrame, 10.0);
        MasterAdvise advise([&] { code.Pump(); });
        ASSERT_TRUE(CTransport::Start(&advise, nullptr));
        ExpectFollowsCode(code, 40);

        // After the jump the song stands, chases and runs on from the new
        // time; the bound only ends a failing test.
        code.JumpBy(c.jumpFrames);
        const long jumpedTo = (c.startFrame + c.jumpFrames) * 4 + code.Sent();
        if (c.fullFrame)
        {
            // The core takes the new time from the full frame alone.
            code.SendFullFrame();
            const DWORD waitStart = GetTickCount();
            while (CTransport::GetCore()->GetSyncQuarterFrames() != jumpedTo && GetTickCount() - waitStart < 500)
                Sleep(1);
            EXPECT_EQ(CTransport::GetCore()->GetSyncQuarterFrames(), jumpedTo) << "the full frame's time";
        }
        bool caughtUp = false;
        for (const long limit = code.Sent() + 400; code.Sent() < limit && !caughtUp;)
        {
            code.Pump();
            const double position = CTransport::GetPosition();
            caughtUp = position >= tickOf(jumpedTo)
                       && position <= tickOf(code.LastQuarterFrame() + 1) + 2 * quarterFrameTicks + 1;
            EXPECT_EQ(CTransport::Idle(), CTransport::IdleNothing);
            Sleep(1);
        }
        EXPECT_TRUE(caughtUp) << "the song runs from the new time, at " << CTransport::GetPosition() << " for "
                              << tickOf(code.LastQuarterFrame());

        // From there it follows the code as before.
        ExpectFollowsCode(code, 40);
        CTransport::Stop(0);
        ASSERT_TRUE(CTransport::SetPlaySeq(nullptr));
    }
}

TEST_F(TransportSync, NotesUnderTimeCodeThatJumpsPlayFromTheNewTime)
{
    // A note every 96 ticks (three frames at 100 beats a minute and 25
    // frames a second), its key telling which. When the master jumps, the
    // music plays on from the new time: a jump forward skips the notes in
    // between rather than sending them at once, a jump back plays the
    // notes after the new time again at once.
    song->SetClockSource(CSeq::ClockSmpte);
    song->GetTempoMap()->SetSmpteFormat(CTempoMap::Smpte25);
    const CTempoMap* tempos = song->GetTempoMap();
    auto tickOf = [&](long quarterFrames) { return TickOfQuarterFrame(tempos, quarterFrames); };
    const long spacing = 96;
    CTrack* track = CTrack::Create(song, 1);
    track->SetPort(0);
    CStream* stream = CStream::Create(track, 1, CStream::RecordInTrack);
    for (int i = 0; i < 120; ++i)
    {
        CEvent note(CEvent::Note);
        note.SetTime(i * spacing);
        note.SetKey(i);
        note.SetVel(100);
        note.SetDur(10);
        stream->InsertAt(stream->GetLength(), note);
    }
    vlwmidi_test::CaptureReader capture("VLW Capture 1");
    struct Case
    {
        const char* name;
        long startFrame;
        long jumpFrames;
    } cases[] = {{"forward", 25, 125}, {"back", 250, -125}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(CTransport::SetPlaySeq(song));
        ASSERT_TRUE(CMidiInDev::StartAll());
        TimeCodeMaster code(master, c.startFrame, 10.0);
        MasterAdvise advise([&] { code.Pump(); });
        ASSERT_TRUE(CTransport::Start(&advise, nullptr));
        ExpectFollowsCode(code, 40);
        // Time code tells a jump only with its next whole time: up to two
        // frames (16 quarter frames with the wait for a whole one) still
        // run on at the old place.
        const double jumpedFrom = tickOf(code.LastQuarterFrame());
        const double oldTail = jumpedFrom + tickOf(16) + 2 * spacing;
        code.JumpBy(c.jumpFrames);
        const long jumpedTo = (c.startFrame + c.jumpFrames) * 4 + code.Sent();
        capture.Clear();
        bool caughtUp = false;
        for (const long limit = code.Sent() + 400; code.Sent() < limit && !caughtUp;)
        {
            code.Pump();
            const double position = CTransport::GetPosition();
            caughtUp = position >= tickOf(jumpedTo)
                       && position <= tickOf(code.LastQuarterFrame() + 1) + 2 * tickOf(4) / 4 + 1;
            EXPECT_EQ(CTransport::Idle(), CTransport::IdleNothing);
            Sleep(1);
        }
        ASSERT_TRUE(caughtUp);
        ExpectFollowsCode(code, 40);
        const double after = tickOf(code.LastQuarterFrame());
        CTransport::Stop(0);
        ASSERT_TRUE(CTransport::SetPlaySeq(nullptr));

        // The notes played since the jump: the old place's last ones, then
        // from about the new time to about where the code stopped, each
        // once; none of those the jump passed over, nothing more of what was
        // cooked ahead for the old place.
        const double from = tickOf(jumpedTo);
        std::map<int, int> played;
        for (const auto& got : capture.Read())
            if (got.record.kind == vlwmidi::kShort && (got.record.shortMsg & 0xF0) == 0x90
                && ((got.record.shortMsg >> 16) & 0x7F) > 0)
                ++played[static_cast<int>((got.record.shortMsg >> 8) & 0x7F)];
        int heard = 0;
        for (const auto& p : played)
        {
            const long tick = p.first * spacing;
            EXPECT_EQ(p.second, 1) << "note at " << tick;
            const bool old = tick >= jumpedFrom - spacing && tick <= oldTail;
            const bool fresh = tick >= from - 2 * spacing && tick <= after + 2 * spacing;
            EXPECT_TRUE(old || fresh) << "note at " << tick << ": passed over by the jump, or ahead of the code";
            heard += tick >= from && tick <= after;
        }
        // The song follows the code a little behind it: the last note or
        // two before the code's time may still wait.
        EXPECT_GE(heard, static_cast<int>((after - from) / spacing) - 2) << "the notes from the new time on";
        EXPECT_GE(heard, 1);
    }
}

} // namespace

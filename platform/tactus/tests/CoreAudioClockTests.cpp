// When the audio leads, the song clock follows the audio position that the
// engine reports as the audio plays. A real device is heard only once it
// has started, which can be a second after the run, and reports a position
// that lags the time by its latency (or, unpaced, runs ahead of it). The
// clock waits for the audio's first report, starts where the audio is,
// stands at the reported position after every report however many came,
// and never goes back: a report behind the clock holds it until the audio
// gets there.
//
// The tests compute each report from the counter itself, so no time has to
// pass between reports: a clock that took the lag off again at every report
// would be off by four lags after five reports, far beyond the tolerance.
#include "platform/tactus/tests/CoreTestHost.h"

#include <cmath>
#include <cstdint>

using namespace tactus_test;

namespace {

const int kAudioClockPpq = 480;
const long kAudioClockRunTick = 9600;                 // 10 s into the song at 120 bpm
const unsigned long kAudioClockOrigin = 10000000;     // the run tick in microseconds
const double kAudioClockTicksPerMicrosecond = 960.0 / 1000000;
const double kAudioClockToleranceTicks = 96;          // 100 ms

// A run of the core on the audio clock, as the audio timer manager starts
// it, and the time since the run started.
class AudioRun {
public:
    // entries: what the engine's pump fills the first play buffer with (the
    // window from the run's tick on); none leaves the buffers empty.
    explicit AudioRun(CoreHost& core, const std::vector<Entry>& entries = {}) : core_(core)
    {
        core->SetTimebase(kAudioClockPpq);
        core->SetTempo(12000);
        core->SetLoop(0, 0, 0);
        core->StartClock(0, nullptr);
        core->SeekClock(kAudioClockRunTick);
        if (!entries.empty()) {
            core.Fill(0, kAudioClockRunTick, kAudioClockRunTick + 100 * kAudioClockPpq, entries, 0, true);
            core.Pair().playing = 1;
        }
        core->PrepareAudioClock();
        core->SetAudioClockOrigin(kAudioClockOrigin);
        core->SetAudioClockPosition(kAudioClockOrigin);
        QueryPerformanceFrequency(&frequency_);
        QueryPerformanceCounter(&start_);
        core->RunAudioClock();
        core->RunClock(kAudioClockRunTick);
    }
    ~AudioRun() { core_->StopClock(); }
    AudioRun(const AudioRun&) = delete;
    AudioRun& operator=(const AudioRun&) = delete;

    double MicrosecondsSinceStart() const
    {
        LARGE_INTEGER now;
        QueryPerformanceCounter(&now);
        return static_cast<double>(now.QuadPart - start_.QuadPart) * 1000000.0 / frequency_.QuadPart;
    }
    // Waits until the run has gone on for at least the time given.
    void WaitUntil(double microseconds) const
    {
        while (MicrosecondsSinceStart() < microseconds)
            Sleep(1);
    }
    // Reports the audio heard at the position that many microseconds into
    // the run.
    // The count is folded to 32 bits, as the audio engine reports it.
    void Report(double heard) const
    {
        core_->AdvanceAudioClock(static_cast<unsigned long>(
            static_cast<uint32_t>(static_cast<int64_t>(kAudioClockOrigin) + std::llround(heard))));
    }

private:
    CoreHost& core_;
    LARGE_INTEGER frequency_{};
    LARGE_INTEGER start_{};
};

double TickOf(double microsecondsIntoRun)
{
    return kAudioClockRunTick + microsecondsIntoRun * kAudioClockTicksPerMicrosecond;
}

struct AudioLag {
    const char* name;
    long microseconds;  // positive: the audio plays behind the time
};

void PrintTo(const AudioLag& lag, std::ostream* out)
{
    *out << lag.name;
}

class CoreAudioClock : public testing::TestWithParam<AudioLag> {};

TEST_P(CoreAudioClock, StandsAtTheReportedAudioPositionAfterEveryReport)
{
    CoreHost core;
    ASSERT_TRUE(core.IsReady());
    const long lag = GetParam().microseconds;
    AudioRun run(core);

    // Audio that plays behind the time reports only once it has played.
    if (lag > 0)
        run.WaitUntil(lag + 20000.0);
    for (int report = 1; report <= 5; ++report) {
        const double before = run.MicrosecondsSinceStart();
        run.Report(before - lag);
        const long position = core->GetPosition();
        const double after = run.MicrosecondsSinceStart();
        EXPECT_GE(position, TickOf(before - lag) - kAudioClockToleranceTicks) << "report " << report;
        EXPECT_LE(position, TickOf(after - lag) + kAudioClockToleranceTicks) << "report " << report;
    }
}

INSTANTIATE_TEST_SUITE_P(Lags, CoreAudioClock,
                         testing::Values(AudioLag{"BehindByItsLatency", 300000}, AudioLag{"AheadUnpaced", -500000}),
                         [](const testing::TestParamInfo<AudioLag>& info) { return std::string(info.param.name); });

// Before the audio has reported, nothing is heard: the clock stands at the
// run's tick. The first report starts it where the audio is.
TEST(CoreAudioClockStart, WaitsForTheAudioAndStartsWhereItIs)
{
    CoreHost core;
    ASSERT_TRUE(core.IsReady());
    AudioRun run(core);
    const double waited = 300000;
    while (run.MicrosecondsSinceStart() < waited) {
        ASSERT_EQ(kAudioClockRunTick, core->GetPosition()) << "the clock ran before the audio reported";
        Sleep(5);
    }
    // The audio has played 50 ms when it reports.
    run.Report(50000);
    const long position = core->GetPosition();
    EXPECT_GE(position, TickOf(50000) - 1);
    EXPECT_LE(position, TickOf(50000) + kAudioClockToleranceTicks);
}

// A report behind the clock (its device took longer to start than the clock
// ran on) holds the clock where it stands until the audio gets there: it
// never goes back, and then runs on with the audio.
TEST(CoreAudioClockStart, NeverGoesBackWhenTheAudioReportsBehindIt)
{
    CoreHost core;
    ASSERT_TRUE(core.IsReady());
    AudioRun run(core);
    run.Report(0);
    run.WaitUntil(600000);
    // The audio says it has played 200 ms where the clock ran 600 ms.
    const long before = core->GetPosition();
    run.Report(200000);
    const double reported = run.MicrosecondsSinceStart();
    long last = core->GetPosition();
    EXPECT_GE(last, before) << "the clock went back";
    // Until the audio reaches it, the clock stands.
    const double held = before - TickOf(200000);
    ASSERT_GT(held, 2 * kAudioClockToleranceTicks);
    const double holdEnds = reported + held / kAudioClockTicksPerMicrosecond;
    for (;;) {
        const long position = core->GetPosition();
        if (run.MicrosecondsSinceStart() > holdEnds - 10000)
            break;
        EXPECT_GE(position, last) << "the clock went back";
        EXPECT_LE(position, before + 1) << "the clock ran on ahead of the audio";
        last = position;
        Sleep(5);
    }
    // Then it runs with the audio: a report on time finds it there.
    run.WaitUntil(holdEnds + 300000);
    const double now = run.MicrosecondsSinceStart();
    const double heard = 200000 + (now - reported);
    const long position = core->GetPosition();
    EXPECT_GE(position, TickOf(heard) - kAudioClockToleranceTicks);
    EXPECT_LE(position, TickOf(run.MicrosecondsSinceStart() - reported + 200000) + kAudioClockToleranceTicks);
    run.Report(heard);
    EXPECT_GE(core->GetPosition(), position) << "the clock went back";
}

// The audio's first report can find it past a tempo change (a device that
// starts late reports what it has played by then): the clock starts where
// the audio is at the song's tempos. It must not run past the change at the
// tempo before it and then go back once it has played the change.
TEST(CoreAudioClockStart, StartsPastATempoChangeWhereTheAudioIsWithoutGoingBack)
{
    CoreHost core;
    ASSERT_TRUE(core.IsReady());
    // 120 beats a minute for half a second, then 60.
    const double change = kAudioClockRunTick + kAudioClockPpq;
    AudioRun run(core, {Tempo(kAudioClockRunTick, 12000), Tempo(static_cast<int32_t>(change), 6000)});
    const auto tickOf = [&](double us) {
        return us <= 500000 ? TickOf(us) : change + (us - 500000) * kAudioClockTicksPerMicrosecond / 2;
    };
    run.WaitUntil(100000);
    const double heard = 800000;
    run.Report(heard);
    const double reported = run.MicrosecondsSinceStart();
    long last = core->GetPosition();
    EXPECT_LE(last, tickOf(heard + run.MicrosecondsSinceStart() - reported) + kAudioClockToleranceTicks / 2)
        << "the clock ran past the tempo change at the tempo before it";
    while (run.MicrosecondsSinceStart() < reported + 200000) {
        const long position = core->GetPosition();
        const double after = run.MicrosecondsSinceStart();
        EXPECT_GE(position, last) << "the clock went back";
        EXPECT_LE(position, tickOf(heard + after - reported) + kAudioClockToleranceTicks / 2);
        last = position;
        Sleep(5);
    }
    // By now it has played the change and stands where the audio is.
    const double before = run.MicrosecondsSinceStart();
    const long position = core->GetPosition();
    const double after = run.MicrosecondsSinceStart();
    EXPECT_GE(position, tickOf(heard + before - reported) - kAudioClockToleranceTicks / 2);
    EXPECT_LE(position, tickOf(heard + after - reported) + kAudioClockToleranceTicks / 2);
}

// A long play: the audio's counts are microseconds of the song folded to
// 32 bits, so past 35.8 minutes from the run's start a count read as a
// distance from the origin turns negative, and past 71.6 minutes the count
// itself folds. The audio here steps 800 s on at each report (as if it had
// played that long between two reports), past both folds: after every
// report the clock stands where the audio is and plays on with it, and a
// note played after the folds is recorded at the tick the audio has
// reached.
TEST(CoreAudioClockFolds, FollowsTheAudioPastTheCountsFoldsAndRecordsThere)
{
    CoreHost core;
    ASSERT_TRUE(core.IsReady());
    Ring ring = Ring::Of(core);
    const unsigned long in = core.OpenIn("VLW Test In 1");
    ASSERT_EQ(core->StartMidiIn(in) & 0xFFFF, 0u);
    ring.Take();
    Injector inject("VLW Test In 1");
    const double kStepUs = 800000000;
    {
        AudioRun run(core);
        run.Report(0);
        for (int step = 1; step <= 6; ++step) {
            const double skipped = step * kStepUs;
            const double before = run.MicrosecondsSinceStart();
            run.Report(skipped + before);
            const double after = run.MicrosecondsSinceStart();
            const long reported = core->GetPosition();
            EXPECT_GE(reported, TickOf(skipped + before) - kAudioClockToleranceTicks) << "after " << skipped / 1e6 << " s";
            EXPECT_LE(reported, TickOf(skipped + after) + kAudioClockToleranceTicks) << "after " << skipped / 1e6 << " s";
            // It plays on from there with the audio.
            run.WaitUntil(after + 200000);
            const double from = run.MicrosecondsSinceStart();
            const long position = core->GetPosition();
            const double to = run.MicrosecondsSinceStart();
            EXPECT_GE(position, TickOf(skipped + from) - kAudioClockToleranceTicks) << "200 ms after " << skipped / 1e6 << " s";
            EXPECT_LE(position, TickOf(skipped + to) + kAudioClockToleranceTicks) << "200 ms after " << skipped / 1e6 << " s";
        }
        const double skipped = 6 * kStepUs;
        const double before = run.MicrosecondsSinceStart();
        inject.Short(0x00403C90);
        const std::vector<seqcore::RecordEntry> got = ring.TakeAtLeast(core, 1);
        ASSERT_FALSE(got.empty());
        const double after = run.MicrosecondsSinceStart();
        EXPECT_EQ(got[0].data, 0x00403C90u);
        EXPECT_GE(got[0].tick, TickOf(skipped + before) - kAudioClockToleranceTicks);
        EXPECT_LE(got[0].tick, TickOf(skipped + after) + kAudioClockToleranceTicks);
    }
    core->CloseMidiIn(in);
}

} // namespace

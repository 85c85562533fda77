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
    explicit AudioRun(CoreHost& core) : core_(core)
    {
        core->SetTimebase(kAudioClockPpq);
        core->SetTempo(12000);
        core->SetLoop(0, 0, 0);
        core->StartClock(0, nullptr);
        core->SeekClock(kAudioClockRunTick);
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
    void Report(double heard) const
    {
        core_->AdvanceAudioClock(static_cast<unsigned long>(static_cast<long>(kAudioClockOrigin) + static_cast<long>(heard)));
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

} // namespace

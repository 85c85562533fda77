// When the audio leads, the song clock follows the audio position that the
// engine reports after each played block. A real device reports a position
// that lags the time by its latency (or, unpaced, runs ahead of it); the
// clock must then stand at that position, however many reports came.
//
// The test computes each report from the counter itself, so no time has to
// pass between reports: a clock that takes the lag off again at every report
// is off by four lags after five reports, far beyond the tolerance.
#include "platform/tactus/tests/CoreTestHost.h"

#include <cmath>

using namespace tactus_test;

namespace {

const int kAudioClockPpq = 480;
const long kAudioClockRunTick = 9600;                 // 10 s into the song at 120 bpm
const unsigned long kAudioClockOrigin = 10000000;     // the run tick in microseconds
const double kAudioClockTicksPerMicrosecond = 960.0 / 1000000;
const double kAudioClockToleranceTicks = 96;          // 100 ms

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

    core->SetTimebase(kAudioClockPpq);
    core->SetTempo(12000);
    core->SetLoop(0, 0, 0);
    core->StartClock(0, nullptr);
    core->SeekClock(kAudioClockRunTick);
    core->PrepareAudioClock();
    core->SetAudioClockOrigin(kAudioClockOrigin);
    core->SetAudioClockPosition(kAudioClockOrigin);

    LARGE_INTEGER frequency, start;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&start);
    core->RunAudioClock();
    core->RunClock(kAudioClockRunTick);
    auto microsecondsSinceStart = [&] {
        LARGE_INTEGER now;
        QueryPerformanceCounter(&now);
        return static_cast<double>(now.QuadPart - start.QuadPart) * 1000000.0 / frequency.QuadPart;
    };

    // Audio that plays behind the time reports only once it has played: the
    // clock first runs on its own beyond the lag.
    const long lagTicks = static_cast<long>(lag * kAudioClockTicksPerMicrosecond);
    const DWORD waitBegin = GetTickCount();
    while (core->GetPosition() <= kAudioClockRunTick + lagTicks && GetTickCount() - waitBegin < 10000)
        Sleep(1);
    ASSERT_GT(core->GetPosition(), kAudioClockRunTick + lagTicks) << "the clock did not run";

    for (int report = 1; report <= 5; ++report) {
        const double before = microsecondsSinceStart();
        const long heard = static_cast<long>(before) - lag;
        core->AdvanceAudioClock(static_cast<unsigned long>(static_cast<long>(kAudioClockOrigin) + heard));
        const long position = core->GetPosition();
        const double after = microsecondsSinceStart();
        const double lowest = kAudioClockRunTick + (before - lag) * kAudioClockTicksPerMicrosecond - kAudioClockToleranceTicks;
        const double highest = kAudioClockRunTick + (after - lag) * kAudioClockTicksPerMicrosecond + kAudioClockToleranceTicks;
        EXPECT_GE(position, lowest) << "report " << report;
        EXPECT_LE(position, highest) << "report " << report;
    }
    core->StopClock();
}

INSTANTIATE_TEST_SUITE_P(Lags, CoreAudioClock,
                         testing::Values(AudioLag{"BehindByItsLatency", 300000}, AudioLag{"AheadUnpaced", -500000}),
                         [](const testing::TestParamInfo<AudioLag>& info) { return std::string(info.param.name); });

} // namespace

// The core plays the double buffers at the times their ticks, tempo changes,
// timebase and loop give, measured at a capture port of the driver.
//
// Tolerance: the core sleeps until a few milliseconds before an entry and
// then waits on the high-resolution counter, so on a quiet machine its error
// is far below a millisecond. Wine's own 1 ms timer was measured here at p99
// 1.4-2.5 ms and max 3.7-4.4 ms when quiet, and p99 4-8 ms with max 13 ms and
// more under heavy load from other jobs. The test allows 25 ms for any one
// message and 5 ms for the median: wrong tempo, timebase or loop handling
// moves messages by 60 ms or more in this song, so both limits still catch
// every such fault while a loaded machine does not fail the test.
#include "platform/tactus/tests/CoreTestHost.h"

#include <algorithm>
#include <cmath>

using namespace tactus_test;

namespace {

const int kPpq = 120;
const double kMaxErrorMs = 25.0;
const double kMaxMedianErrorMs = 5.0;

// Milliseconds from the start of a pass to tick: 120 beats per minute up to
// tick 120, 240 from there.
double PassTimeMs(double tick)
{
    const double slow = 60000.0 / (120.0 * kPpq);
    const double fast = 60000.0 / (240.0 * kPpq);
    return tick <= 120 ? tick * slow : 120 * slow + (tick - 120) * fast;
}

std::vector<Entry> FirstHalf(bool loopRestart)
{
    std::vector<Entry> entries;
    if (loopRestart)
        entries.push_back(Tempo(0, 12000));
    entries.push_back(Note(0, 60, 100, 30));
    entries.push_back(Tempo(120, 24000));
    entries.push_back(Note(120, 62, 100, 30));
    entries.push_back(Note(180, 64, 100, 30));
    return entries;
}

std::vector<Entry> SecondHalf()
{
    return {Note(300, 65, 100, 30), Note(420, 67, 100, 30)};
}

TEST(CorePlaybackTiming, NotesTempoChangesAndLoopPlayAtTheirTimes)
{
    CoreHost core;
    ASSERT_TRUE(core.IsReady());
    CaptureReader capture("VLW Capture 1");
    const unsigned long out = core.OpenOut("VLW Capture 1");
    ASSERT_NE(out, 0u);

    core->SetTimebase(kPpq);
    core->SetTempo(12000);
    core->SetLoop(1, 0, 480);
    core->StartClock(0, nullptr);
    core->SeekClock(0);
    core.Fill(0, 0, 240, FirstHalf(false), out, true);
    core.Fill(1, 240, 480, SecondHalf(), out, false, false, true);
    core.Pair().playing = 1;

    LARGE_INTEGER frequency, start;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&start);
    core->RunClock(0);

    // The pump: each buffer the core hands back is filled with the loop's
    // next pass; two passes in all.
    ASSERT_TRUE(core.WaitUntil([&] { return core.Buffer(0).ready == 0; }));
    core.Fill(0, 0, 240, FirstHalf(true), out, false, true);
    ASSERT_TRUE(core.WaitUntil([&] { return core.Buffer(1).ready == 0; }));
    core.Fill(1, 240, 480, SecondHalf(), out, false, false, true);
    ASSERT_TRUE(core.WaitUntil([&] { return capture.Read().size() >= 20; }));
    core->StopClock();

    struct Expected {
        DWORD message;
        double ms;
    };
    std::vector<Expected> expected;
    const int keys[] = {60, 62, 64, 65, 67};
    const int ticks[] = {0, 120, 180, 300, 420};
    for (int pass = 0; pass < 2; ++pass) {
        const double passStart = pass * PassTimeMs(480);
        for (int i = 0; i < 5; ++i) {
            expected.push_back({0x90u | (keys[i] << 8) | (100u << 16), passStart + PassTimeMs(ticks[i])});
            expected.push_back({0x80u | (keys[i] << 8), passStart + PassTimeMs(ticks[i] + 30)});
        }
    }
    std::sort(expected.begin(), expected.end(), [](const Expected& a, const Expected& b) { return a.ms < b.ms; });

    std::vector<Captured> log = capture.Read();
    ASSERT_EQ(log.size(), expected.size());
    std::vector<double> errors;
    for (size_t i = 0; i < log.size(); ++i) {
        EXPECT_EQ(log[i].record.shortMsg, expected[i].message) << "message " << i;
        const double ms = (log[i].record.time - start.QuadPart) * 1000.0 / frequency.QuadPart;
        const double error = ms - expected[i].ms;
        EXPECT_GT(error, -1.0) << "message " << i << " early";
        EXPECT_LT(std::fabs(error), kMaxErrorMs) << "message " << i << " at " << ms << " ms";
        errors.push_back(std::fabs(error));
    }
    std::sort(errors.begin(), errors.end());
    EXPECT_LT(errors[errors.size() / 2], kMaxMedianErrorMs);
}

} // namespace

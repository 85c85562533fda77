// The transport's rules that need no core: play-buffer windows with the
// loop, song position pointer bytes, thread pacing and priorities, the
// pauser's count.
#include "seqeng/realtime/entry/SeqOptions.h"
#include "seqeng/realtime/transport/EngineThread.h"
#include "seqeng/realtime/transport/Pauser.h"
#include "seqeng/realtime/transport/TimerManager.h"
#include "seqeng/realtime/transport/Transport.h"
#include "seqeng/tests/OptionsFileLock.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <mutex>
#include <string>
#include <vector>

namespace
{

TEST(PlayBufferWindows, ALoopStretchesTheBufferBeforeItsEndAndTheNextRestartsAtTheStart)
{
    // PPQ 120, loop end 1,000: [0,240), [240,480), [480,720), then
    // [720,1000) with the loop-end flag.
    struct Case
    {
        long first;
        int loop;
        long loopEnd;
        PlayBufferWindow expected;
    } cases[] = {
        {0, 1, 1000, {0, 240, 0}},
        {240, 1, 1000, {240, 480, 0}},
        {480, 1, 1000, {480, 720, 0}},
        {720, 1, 1000, {720, 1000, 1}},
        {720, 0, 1000, {720, 960, 0}},
        {1200, 1, 1000, {1000, 1000, 1}},  // a loop end below the first tick
    };
    for (const Case& c : cases)
    {
        const PlayBufferWindow w = PlanPlayBufferWindow(c.first, 120, c.loop, c.loopEnd);
        EXPECT_EQ(w.first, c.expected.first) << c.first;
        EXPECT_EQ(w.end, c.expected.end) << c.first;
        EXPECT_EQ(w.loopEnd, c.expected.loopEnd) << c.first;
    }
}

TEST(SongPositionPointer, NowInSixteenthsWithItsBytes)
{
    struct Case
    {
        long now;
        int ppq;
        int roundDown;
        DWORD message;
        long nowAfter;
    } cases[] = {
        {1000, 120, 1, 0x000021F2, 990},
        {1000, 120, 0, 0x000021F2, 1000},
        {0, 480, 1, 0x000000F2, 0},
        {480 * 40, 480, 1, 0x000120F2, 480 * 40},  // 160 sixteenths: 0x20, then 0x01
    };
    for (const Case& c : cases)
    {
        long now = c.now;
        EXPECT_EQ(CTransport::SongPositionMessage(&now, c.ppq, c.roundDown), c.message) << c.now;
        EXPECT_EQ(now, c.nowAfter) << c.now;
    }
}

// The option keys of this process's test threads (processes run side by
// side), written and read under the settings file's lock and removed again.
class TestThreadOptions
{
public:
    TestThreadOptions()
    {
        const unsigned long pid = GetCurrentProcessId();
        std::snprintf(m_priority, sizeof m_priority, "TestThreadPriority%lu", pid);
        std::snprintf(m_period, sizeof m_period, "TestThreadSleepTime%lu", pid);
    }
    ~TestThreadOptions() { Set(nullptr, nullptr); }

    // Null leaves the key out.
    void Set(const char* priority, const char* period)
    {
        OptionsFileLock lock;
        WritePrivateProfileStringA("Options", m_priority, priority, SeqGetOptionsPath());
        WritePrivateProfileStringA("Options", m_period, period, SeqGetOptionsPath());
    }
    CEngineThread::Settings For(int (*priorityFor)(int), int defaultPeriod) const
    {
        return {m_priority, m_period, defaultPeriod, priorityFor};
    }
    // The thread reads its options when it is made.
    static BOOL Create(CEngineThread& thread)
    {
        OptionsFileLock lock;
        return thread.Create();
    }

private:
    char m_priority[48];
    char m_period[48];
};

// What the passes of a test thread saw: the priority the system gave the
// thread, and the counter at the start and end of each pass.
struct PassLog
{
    static PassLog& Get()
    {
        static PassLog log;
        return log;
    }
    void Clear()
    {
        std::lock_guard<std::mutex> hold(lock);
        priorities.clear();
        starts.clear();
        ends.clear();
        thread = nullptr;
        longPass = -1;
        workMs = longWorkMs = 0;
    }
    size_t Passes()
    {
        std::lock_guard<std::mutex> hold(lock);
        return ends.size();
    }
    // Waits for the thread's passes; the limit only ends a failing test.
    bool WaitForPasses(size_t count)
    {
        const DWORD start = GetTickCount();
        while (Passes() < count)
        {
            if (GetTickCount() - start > 10000)
                return false;
            Sleep(1);
        }
        return true;
    }

    std::mutex lock;
    std::vector<int> priorities;
    std::vector<LONGLONG> starts;
    std::vector<LONGLONG> ends;
    HANDLE thread = nullptr;  // the thread's own handle, kept by the first pass
    int longPass = -1;        // this pass works for longWorkMs, the others for workMs
    double workMs = 0;
    double longWorkMs = 0;
};

LONGLONG Counter()
{
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    return now.QuadPart;
}

double CounterMs(LONGLONG counts)
{
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    return counts * 1000.0 / frequency.QuadPart;
}

int LoggedPass()
{
    PassLog& log = PassLog::Get();
    const LONGLONG start = Counter();
    double work;
    {
        std::lock_guard<std::mutex> hold(log.lock);
        log.priorities.push_back(GetThreadPriority(GetCurrentThread()));
        if (!log.thread)
            DuplicateHandle(GetCurrentProcess(), GetCurrentThread(), GetCurrentProcess(), &log.thread, SYNCHRONIZE, FALSE,
                            0);
        work = static_cast<int>(log.starts.size()) == log.longPass ? log.longWorkMs : log.workMs;
        log.starts.push_back(start);
    }
    // The pass's own work: the counter, not a sleep, so it really takes
    // that long.
    while (CounterMs(Counter() - start) < work)
    {
    }
    std::lock_guard<std::mutex> hold(log.lock);
    log.ends.push_back(Counter());
    return 1;
}

TEST(EngineThreads, TheOptionsGiveTheRunningPriorityAndASuspendedThreadIdles)
{
    struct Case
    {
        const char* name;
        int (*priorityFor)(int);
        const char* option;  // null: the key is missing
        int expected;
    } cases[] = {
        {"play, default", &PlayThreadPriorityFor, nullptr, THREAD_PRIORITY_TIME_CRITICAL},
        {"play, 1", &PlayThreadPriorityFor, "1", THREAD_PRIORITY_ABOVE_NORMAL},
        {"play, 2", &PlayThreadPriorityFor, "2", THREAD_PRIORITY_HIGHEST},
        {"play, 7", &PlayThreadPriorityFor, "7", THREAD_PRIORITY_TIME_CRITICAL},
        {"input, default", &InputThreadPriorityFor, nullptr, THREAD_PRIORITY_ABOVE_NORMAL},
        {"input, 1", &InputThreadPriorityFor, "1", THREAD_PRIORITY_ABOVE_NORMAL},
        {"input, 2", &InputThreadPriorityFor, "2", THREAD_PRIORITY_HIGHEST},
        {"input, 3", &InputThreadPriorityFor, "3", THREAD_PRIORITY_TIME_CRITICAL},
    };
    TestThreadOptions options;
    PassLog& log = PassLog::Get();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        options.Set(c.option, "1");
        log.Clear();
        CEngineThread thread(options.For(c.priorityFor, 100), &LoggedPass);
        ASSERT_TRUE(TestThreadOptions::Create(thread));
        EXPECT_EQ(thread.GetCurrentPriority(), THREAD_PRIORITY_IDLE);
        thread.Resume();
        ASSERT_TRUE(log.WaitForPasses(2));
        thread.Suspend();
        EXPECT_EQ(thread.GetCurrentPriority(), THREAD_PRIORITY_IDLE);
        {
            std::lock_guard<std::mutex> hold(log.lock);
            for (int seen : log.priorities)
                EXPECT_EQ(seen, c.expected) << "the priority a pass runs at";
        }
        thread.Stop();
        if (log.thread)
            CloseHandle(log.thread);
    }
}

TEST(EngineThreads, PassesComeOncePerPeriodAndAnOverlongPassIsFollowedAtOnce)
{
    // A period of 60 ms from the options; passes work 10 ms, the third
    // 150 ms. The thread sleeps what is left of its period, so passes never
    // come closer than the period (less the tick count's millisecond); the
    // overlong one leaves nothing, and the thread still sleeps a little and
    // goes on with its passes.
    //
    // A pass notes its start a moment after the thread read its clock: a
    // thread that loses its processor in that moment (a loaded machine)
    // makes the interval before look shorter than it was. So a run of
    // passes that shows a short interval is measured again, up to three
    // runs; a thread that really comes early does so in every run.
    TestThreadOptions options;
    options.Set("1", "60");
    PassLog& log = PassLog::Get();
    std::string seen;
    bool clean = false;
    for (int run = 1; run <= 3 && !clean; ++run)
    {
        log.Clear();
        log.workMs = 10;
        log.longPass = 2;
        log.longWorkMs = 150;
        CEngineThread thread(options.For(&PlayThreadPriorityFor, 5), &LoggedPass);
        ASSERT_TRUE(TestThreadOptions::Create(thread));
        EXPECT_EQ(thread.GetPeriod(), 60);
        thread.Resume();
        ASSERT_TRUE(log.WaitForPasses(6));
        thread.Stop();
        if (log.thread)
            CloseHandle(log.thread);

        std::lock_guard<std::mutex> hold(log.lock);
        std::string shortIntervals;
        for (size_t i = 0; i + 1 < log.starts.size(); ++i)
        {
            const double apart = CounterMs(log.starts[i + 1] - log.starts[i]);
            const double gap = CounterMs(log.starts[i + 1] - log.ends[i]);
            if (static_cast<int>(i) == log.longPass)
            {
                // Losing the processor only makes the gap longer.
                EXPECT_GT(gap, 0.2) << "a sleep after the overlong pass " << i;
            }
            else if (apart < 60 - 2)
            {
                shortIntervals += " pass " + std::to_string(i) + " " + std::to_string(apart) + " ms;";
            }
        }
        clean = shortIntervals.empty();
        seen += " run " + std::to_string(run) + ":" + (clean ? " none" : shortIntervals);
    }
    EXPECT_TRUE(clean) << "passes closer than the period, in each run:" << seen;
}

TEST(EngineThreads, StopEndsTheThreadBeforeItReturnsEvenWhenSuspended)
{
    // A long period: a stop that did not wait would return while the thread
    // still sleeps.
    TestThreadOptions options;
    options.Set(nullptr, "300");
    PassLog& log = PassLog::Get();
    log.Clear();
    CEngineThread thread(options.For(&PlayThreadPriorityFor, 300), &LoggedPass);
    ASSERT_TRUE(TestThreadOptions::Create(thread));
    EXPECT_FALSE(thread.Create()) << "one thread per object";
    thread.Resume();
    ASSERT_TRUE(log.WaitForPasses(1));
    thread.Suspend();
    const size_t passes = log.Passes();
    HANDLE handle = nullptr;
    {
        std::lock_guard<std::mutex> hold(log.lock);
        handle = log.thread;
    }
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(WaitForSingleObject(handle, 0), static_cast<DWORD>(WAIT_TIMEOUT)) << "running before the stop";
    thread.Stop();
    EXPECT_EQ(WaitForSingleObject(handle, 0), WAIT_OBJECT_0) << "ended when Stop returned";
    EXPECT_EQ(log.Passes(), passes) << "no pass after the suspension";
    EXPECT_FALSE(thread.Exists());
    CloseHandle(handle);
}

volatile LONG s_passes = 0;
int CountPass()
{
    InterlockedIncrement(&s_passes);
    return 1;
}

DWORD WINAPI Nothing(void*)
{
    return 0;
}

TEST(EngineThreads, ASuspendRightAfterResumeNeverBlocksAThreadStartingElsewhere)
{
    // A thread stopped by the system's suspension while it is still
    // starting would hold the loader's lock, and the next thread started in
    // the process would wait for it for ever (a hang here).
    for (int i = 0; i < 50; ++i)
    {
        CEngineThread thread({"TestThreadPriority", "TestThreadSleepTime", 1, &PlayThreadPriorityFor}, &CountPass);
        ASSERT_TRUE(thread.Create());
        thread.Resume();
        thread.Suspend();
        HANDLE other = CreateThread(nullptr, 0, &Nothing, nullptr, 0, nullptr);
        ASSERT_NE(other, nullptr);
        EXPECT_EQ(WaitForSingleObject(other, 10000), WAIT_OBJECT_0) << "pass " << i;
        CloseHandle(other);
        thread.Stop();
    }
}

TEST(Pauser, ForASongNotPlayingOnlyTheCountMovesAndItIsLoweredOnce)
{
    const int before = CTransport::GetPauseCount();
    {
        CPauser pauser(nullptr);
        EXPECT_EQ(CTransport::GetPauseCount(), before + 1);
        pauser.ResumeNow();
        EXPECT_EQ(CTransport::GetPauseCount(), before);
        pauser.ResumeNow();
        EXPECT_EQ(CTransport::GetPauseCount(), before);
    }
    EXPECT_EQ(CTransport::GetPauseCount(), before) << "the destructor lowers nothing more";
}

} // namespace

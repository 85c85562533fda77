// The transport's rules that need no core: play-buffer windows with the
// loop, song position pointer bytes, thread pacing and priorities, the
// pauser's count.
#include "seqeng/realtime/transport/EngineThread.h"
#include "seqeng/realtime/transport/Pauser.h"
#include "seqeng/realtime/transport/TimerManager.h"
#include "seqeng/realtime/transport/Transport.h"

#include <gtest/gtest.h>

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

TEST(EngineThreads, PacingAndPriorities)
{
    EXPECT_EQ(CEngineThread::SleepAfter(100, 30), 70);
    EXPECT_EQ(CEngineThread::SleepAfter(100, 150), 1);
    EXPECT_EQ(CEngineThread::SleepAfter(100, 100), 1);
    EXPECT_EQ(PlayThreadPriorityFor(-1), THREAD_PRIORITY_TIME_CRITICAL);
    EXPECT_EQ(PlayThreadPriorityFor(1), THREAD_PRIORITY_ABOVE_NORMAL);
    EXPECT_EQ(PlayThreadPriorityFor(2), THREAD_PRIORITY_HIGHEST);
    EXPECT_EQ(InputThreadPriorityFor(-1), THREAD_PRIORITY_ABOVE_NORMAL);
    EXPECT_EQ(InputThreadPriorityFor(1), THREAD_PRIORITY_ABOVE_NORMAL);
    EXPECT_EQ(InputThreadPriorityFor(2), THREAD_PRIORITY_HIGHEST);
    EXPECT_EQ(InputThreadPriorityFor(3), THREAD_PRIORITY_TIME_CRITICAL);
}

volatile LONG s_passes = 0;
int CountPass()
{
    InterlockedIncrement(&s_passes);
    return 1;
}

TEST(EngineThreads, StopEndsTheThreadBeforeItReturnsEvenWhenSuspended)
{
    CEngineThread thread({"TestThreadPriority", "TestThreadSleepTime", 1, &PlayThreadPriorityFor}, &CountPass);
    ASSERT_TRUE(thread.Create());
    EXPECT_FALSE(thread.Create()) << "one thread per object";
    EXPECT_EQ(thread.GetCurrentPriority(), THREAD_PRIORITY_IDLE);
    thread.Resume();
    EXPECT_EQ(thread.GetCurrentPriority(), THREAD_PRIORITY_TIME_CRITICAL);
    const DWORD start = GetTickCount();
    while (s_passes < 3 && GetTickCount() - start < 10000)
        Sleep(1);
    EXPECT_GE(s_passes, 3);
    thread.Suspend();
    EXPECT_EQ(thread.GetCurrentPriority(), THREAD_PRIORITY_IDLE);
    thread.Stop();
    EXPECT_FALSE(thread.Exists());
    const LONG after = s_passes;
    Sleep(20);
    EXPECT_EQ(s_passes, after) << "no pass after Stop returned";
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

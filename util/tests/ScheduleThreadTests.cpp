// The schedule thread against a clock the test moves on: order of calls,
// catching up, suspension, rescheduling, the tick wrap-around and ending the
// worker.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "util/schedule/ScheduleThread.h"
#include "util/tests/ScheduleTestClock.h"

namespace {

// Destroy is for the library's own use; tests reach it through a subclass.
class CTestScheduleThread : public CScheduleThread
{
public:
    using CScheduleThread::CScheduleThread;
    using CScheduleThread::Destroy;
};

// Every call of every client, in order, as "name@tick".
class CCallLog
{
public:
    // The tick is written as upper-case hex without a prefix, so name A at 0x100A gives "A@100A".
    // Calls after the first since the last Take get a space in front. The lock is needed because
    // both the worker and the test thread log here.
    void Add(char name, DWORD tick)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        char text[32];
        snprintf(text, sizeof(text), "%s%c@%lX", m_calls.empty() ? "" : " ", name, tick);
        m_calls += text;
    }
    // The calls logged since the last Take.
    std::string Take()
    {
        // Copying and emptying happen under one lock, so a call logged meanwhile lands either in
        // this result or in the next, not in both.
        std::lock_guard<std::mutex> lock(m_mutex);
        std::string calls;
        calls.swap(m_calls);
        return calls;
    }

private:
    std::mutex m_mutex;
    std::string m_calls;
};

// Keeps references to the log and the clock, so both have to outlive the client.
class CLoggingClient : public IScheduleClient
{
public:
    CLoggingClient(char name, CCallLog& log, IScheduleClock& clock)
        : m_name(name), m_log(log), m_clock(clock)
    {
    }

    int OnScheduleTick() override
    {
        // Logs the time of the call, not the due time. A call due at 1014 but made at 1023 shows
        // up as 1023.
        m_log.Add(m_name, m_clock.Now());
        if (m_onTick)
            m_onTick();
        return 0;
    }

    // Runs after the call is logged, on whatever thread calls the client.
    void OnTick(std::function<void()> action) { m_onTick = std::move(action); }

private:
    char m_name;
    CCallLog& m_log;
    IScheduleClock& m_clock;
    // Read without a lock on the worker, so a test sets it before it registers the client.
    std::function<void()> m_onTick;
};

class ScheduleThreadTest : public testing::Test
{
protected:
    // The start of 0x1000 is the base of the ticks expected in the tests: 10 ms later reads 100A,
    // 20 ms later 1014.
    ScheduleThreadTest() : m_clock(0x1000), m_thread(&m_clock) {}

    void SetUp() override { ASSERT_TRUE(m_thread.Create(THREAD_PRIORITY_NORMAL)); }

    // Registers client with period and forgets its immediate call.
    int Register(CLoggingClient& client, int period)
    {
        int id = 0;
        // Schedule calls the client before it returns, so that entry is already in the log when
        // Take drops it.
        EXPECT_TRUE(m_thread.Schedule(&id, &client, period));
        m_log.Take();
        return id;
    }

    // Moves the clock on and returns the calls the worker made for it.
    std::string AdvanceAndCollect(DWORD ms)
    {
        m_clock.Advance(ms);
        // Waits until the worker has dealt with the new time. Taking the log straight after
        // Advance would race with the worker's calls.
        EXPECT_TRUE(m_clock.Settle());
        return m_log.Take();
    }

    // Lets a client's action tell the call made inside Schedule, which runs on the test thread,
    // from the calls of the worker.
    const DWORD m_testThread = GetCurrentThreadId();
    // Declared before the thread that is given its address, so it is built first and destroyed
    // after it.
    CTestScheduleClock m_clock;
    CTestScheduleThread m_thread;
    CCallLog m_log;
    CLoggingClient m_a{'A', m_log, m_clock};
    CLoggingClient m_b{'B', m_log, m_clock};
    CLoggingClient m_c{'C', m_log, m_clock};
};

TEST_F(ScheduleThreadTest, ScheduleCallsTheClientOnceAtOnceAndThenEachPeriod)
{
    int id = 0;
    ASSERT_TRUE(m_thread.Schedule(&id, &m_a, 10));
    EXPECT_EQ(1, id);
    EXPECT_EQ("A@1000", m_log.Take());
    EXPECT_FALSE(m_thread.IsSuspended());

    ASSERT_TRUE(m_clock.Settle());
    EXPECT_EQ("", m_log.Take()) << "nothing before the first due time";
    // Due at 100A with the clock at 1000, so the worker asks for a wait of 10 ms.
    EXPECT_EQ(10u, m_clock.QuietTimeout()) << "the worker sleeps until the due time";
    EXPECT_EQ("A@100A", AdvanceAndCollect(10));
    EXPECT_EQ("A@1014", AdvanceAndCollect(10));
}

TEST_F(ScheduleThreadTest, EntriesAreServedByDueTimeAndEqualDueTimesInRegistrationOrder)
{
    struct Case
    {
        const char* what;
        // In milliseconds, one for each client in the order A, B, C; a 0 ends the list.
        int periods[3];
        DWORD advance;
        const char* expected;
    };
    // In the last row A is due at 1014 and B at 100A. The clock jumps to 1014 in one step: B is
    // served first, its next due time of 1014 goes in behind A's, then A and B again are served.
    // All three calls carry 1014, the time they were made.
    const Case cases[] = {
        {"same period, same moment", {10, 10, 0}, 10, "A@100A B@100A"},
        {"three alike, two rounds in one step", {10, 10, 10}, 20,
         "A@1014 B@1014 C@1014 A@1014 B@1014 C@1014"},
        // B's second due time equals A's first: A was there first.
        {"a rescheduled entry goes behind an equal due time", {20, 10, 0}, 20,
         "B@1014 A@1014 B@1014"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each row has its own clock and thread instead of the fixture's, so it starts at 1000
        // with no registrations.
        CTestScheduleClock clock(0x1000);
        CTestScheduleThread thread(&clock);
        ASSERT_TRUE(thread.Create(THREAD_PRIORITY_NORMAL));
        CCallLog log;
        CLoggingClient clients[3] = {{'A', log, clock}, {'B', log, clock}, {'C', log, clock}};
        for (int i = 0; i < 3 && c.periods[i] != 0; ++i) {
            int id = 0;
            ASSERT_TRUE(thread.Schedule(&id, &clients[i], c.periods[i]));
        }
        // Drops the calls made inside Schedule, leaving just those of the worker.
        log.Take();
        clock.Advance(c.advance);
        ASSERT_TRUE(clock.Settle());
        EXPECT_EQ(c.expected, log.Take());
    }
}

TEST_F(ScheduleThreadTest, ASlowClientIsCalledAgainAtOnceUntilItCatchesUp)
{
    // The first tick on the worker takes 25 ms of a 10 ms period.
    bool first = true;
    m_a.OnTick([&] {
        // The call inside Schedule comes first and on the test thread. Without the thread check it
        // would use up the flag and move the clock before the worker had begun.
        if (first && GetCurrentThreadId() != m_testThread) {
            first = false;
            m_clock.Advance(25);
        }
    });
    Register(m_a, 10);

    // Due at 100A (called, clock now 1023), 1014 and 101E (both at once).
    EXPECT_EQ("A@100A A@1023 A@1023", AdvanceAndCollect(10));
    // Due times advance by whole periods from 1000 and not from the late calls, so the fourth is
    // 1028. With the clock at 1023 that leaves 5 ms.
    EXPECT_EQ(5u, m_clock.QuietTimeout()) << "next due 1028, no drift";
    EXPECT_EQ("", AdvanceAndCollect(4));
    EXPECT_EQ("A@1028", AdvanceAndCollect(1));
}

TEST_F(ScheduleThreadTest, KillingTheLastRegistrationSuspendsAndScheduleResumes)
{
    int a = Register(m_a, 10);
    int b = Register(m_b, 10);
    EXPECT_TRUE(m_thread.KillSchedule(a));
    EXPECT_FALSE(m_thread.IsSuspended()) << "B is still registered";
    EXPECT_TRUE(m_thread.KillSchedule(b));
    EXPECT_TRUE(m_thread.IsSuspended());
    EXPECT_FALSE(m_thread.KillSchedule(b)) << "no longer registered";

    ASSERT_TRUE(m_clock.Settle());
    EXPECT_EQ(INFINITE, m_clock.QuietTimeout()) << "a suspended worker waits without a timeout";
    EXPECT_EQ("", AdvanceAndCollect(100));

    Register(m_c, 10);
    EXPECT_FALSE(m_thread.IsSuspended());
    // The clock stood at 1064 after the 100 ms above when C was registered, so its first due time
    // is 10 ms later.
    EXPECT_EQ("C@106E", AdvanceAndCollect(10));
}

TEST_F(ScheduleThreadTest, ReScheduleChangesThePeriodFromNowAndIgnoresTheSamePeriod)
{
    int a = Register(m_a, 10);

    EXPECT_TRUE(m_thread.ReSchedule(a, 10));
    EXPECT_EQ("", m_log.Take()) << "the same period changes nothing";
    EXPECT_EQ("", AdvanceAndCollect(5));

    // The new period counts from the clock's 1005, which puts the next call at 1019. The old due
    // time of 100A must go, as the next step moves exactly there and expects nothing.
    EXPECT_TRUE(m_thread.ReSchedule(a, 20));
    EXPECT_EQ("A@1005", m_log.Take()) << "a new period calls the client at once";
    EXPECT_EQ("", AdvanceAndCollect(5)) << "the old due time is gone";
    EXPECT_EQ("A@1019", AdvanceAndCollect(15));

    // No registration has this id, so the call is refused although the period is valid.
    EXPECT_FALSE(m_thread.ReSchedule(a + 100, 5));
}

TEST_F(ScheduleThreadTest, DueTimesKeepTheirOrderAcrossTheTickWrapAround)
{
    // Sixteen ticks before the counter returns to 0: adding 20 gives 4 in 32 bits.
    CTestScheduleClock clock(0xFFFFFFF0);
    CTestScheduleThread thread(&clock);
    ASSERT_TRUE(thread.Create(THREAD_PRIORITY_NORMAL));
    CCallLog log;
    CLoggingClient a('A', log, clock);
    CLoggingClient b('B', log, clock);
    int id = 0;
    ASSERT_TRUE(thread.Schedule(&id, &a, 10)); // due FFFFFFFA
    ASSERT_TRUE(thread.Schedule(&id, &b, 20)); // due 4, after the wrap
    log.Take();

    ASSERT_TRUE(clock.Settle());
    EXPECT_EQ("", log.Take()) << "B's due time 4 lies after now, not before";
    // As plain unsigned numbers 4 is below FFFFFFF0 and would look long overdue. The order holds
    // if the signed difference of the two ticks is what counts.
    EXPECT_EQ(10u, clock.QuietTimeout());

    clock.Advance(10);
    ASSERT_TRUE(clock.Settle());
    EXPECT_EQ("A@FFFFFFFA", log.Take());
    clock.Advance(10);
    ASSERT_TRUE(clock.Settle());
    // A's second due time, FFFFFFFA plus 10, is also 4. B was queued for that tick earlier and
    // goes first.
    EXPECT_EQ("B@4 A@4", log.Take());
}

TEST_F(ScheduleThreadTest, AClientMayKillItsOwnRegistrationFromItsTick)
{
    // Declared ahead of the action that captures it and filled once Register returns. The clock
    // stands still until then, so the worker cannot reach the action with the id still 0.
    int a = 0;
    m_a.OnTick([&] {
        if (GetCurrentThreadId() != m_testThread)
            m_thread.KillSchedule(a);
    });
    a = Register(m_a, 10);

    EXPECT_EQ("A@100A", AdvanceAndCollect(10));
    // Thirty ms would cover three more periods, so a registration that was still there would show.
    EXPECT_EQ("", AdvanceAndCollect(30)) << "never called again";
    EXPECT_FALSE(m_thread.KillSchedule(a));
    EXPECT_TRUE(m_thread.IsSuspended());
}

TEST_F(ScheduleThreadTest, BadArgumentsAreRefusedWithoutCallingTheClient)
{
    // An unlikely value for an id, so the check below can tell whether a refused call wrote to it.
    int id = -7;
    EXPECT_FALSE(m_thread.Schedule(nullptr, &m_a, 10));
    EXPECT_FALSE(m_thread.Schedule(&id, &m_a, 0));
    EXPECT_FALSE(m_thread.Schedule(&id, &m_a, -5));
    EXPECT_EQ(-7, id);
    // A valid registration, so that the period of 0 is what the next call refuses and not the id.
    int a = Register(m_a, 10);
    EXPECT_FALSE(m_thread.ReSchedule(a, 0));
    EXPECT_EQ("", m_log.Take());
}

TEST_F(ScheduleThreadTest, DestroyRightAfterCreateEndsTheWorkerWithinTheWait)
{
    EXPECT_TRUE(m_thread.IsAlive());
    m_thread.Destroy();
    EXPECT_FALSE(m_thread.IsAlive());
    EXPECT_EQ(0, m_clock.TimedOutWaits()) << "the worker ended before the wait ran out";

    // The object can start a new worker afterwards.
    ASSERT_TRUE(m_thread.Create(THREAD_PRIORITY_NORMAL));
    // The clock has not moved since the fixture's start, so the new worker's first call is due at
    // 100A again.
    Register(m_a, 10);
    EXPECT_EQ("A@100A", AdvanceAndCollect(10));
}

TEST_F(ScheduleThreadTest, DestroyWaitsForAClientThatOutlastsTheTimeout)
{
    // Manual reset and not signalled at first, so each event stays set once it is set, whichever
    // side gets there first.
    HANDLE entered = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    HANDLE release = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    bool clientReturned = false;
    m_a.OnTick([&] {
        // The call inside Schedule must return at once, or Register would block the test thread
        // itself.
        if (GetCurrentThreadId() == m_testThread)
            return;
        SetEvent(entered);
        // Bounded, so that a broken Destroy fails the test instead of hanging.
        WaitForSingleObject(release, 10000);
        clientReturned = true;
    });
    Register(m_a, 10);
    // Not followed by Settle: the worker is held inside the client and would not go back to
    // waiting on the clock. The event shows that it got there.
    m_clock.Advance(10);
    ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(entered, 10000));
    // The worker's own wait also ran out when the client came due, so the test compares with the
    // count at this point.
    int timedOutBefore = m_clock.TimedOutWaits();

    struct Destroyer
    {
        static DWORD WINAPI Run(void* thread)
        {
            static_cast<CTestScheduleThread*>(thread)->Destroy();
            return 0;
        }
    };
    // Destroy blocks until the worker is gone, so it needs a thread of its own while the test
    // moves the clock.
    HANDLE destroyer = CreateThread(nullptr, 0, Destroyer::Run, &m_thread, 0, nullptr);
    ASSERT_NE(nullptr, destroyer);

    // With the worker inside the client, the thread seen waiting on the clock here is the one in
    // Destroy.
    ASSERT_TRUE(m_clock.Settle());
    EXPECT_EQ(3000u, m_clock.QuietTimeout()) << "Destroy first waits 3000 ms";
    m_clock.Advance(3000);
    ASSERT_TRUE(m_clock.Settle());
    EXPECT_EQ(timedOutBefore + 1, m_clock.TimedOutWaits());
    EXPECT_EQ(INFINITE, m_clock.QuietTimeout()) << "then it keeps waiting for the worker";
    // A timeout of 0 just asks for the state, without giving the thread more time.
    EXPECT_NE(WAIT_OBJECT_0, WaitForSingleObject(destroyer, 0)) << "Destroy has not returned";
    EXPECT_FALSE(clientReturned);

    // Lets the client return. The worker can then end, which in turn ends the unlimited wait in
    // Destroy.
    SetEvent(release);
    ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(destroyer, 10000));
    EXPECT_TRUE(clientReturned);
    EXPECT_FALSE(m_thread.IsAlive());
    // The events are closed after the worker has ended, because the client's action uses them on
    // that thread.
    CloseHandle(destroyer);
    CloseHandle(entered);
    CloseHandle(release);
}

// The process-wide instance runs on the real tick count: its worker calls a
// client with a 1 ms period (observed through an event, not by sleeping).
TEST(ScheduleThreadProcessWide, TheSharedWorkerServesItsClients)
{
    CScheduleThread* thread = CScheduleThread::GetThread();
    ASSERT_NE(nullptr, thread);
    EXPECT_EQ(thread, CScheduleThread::GetThread());
    ASSERT_TRUE(thread->Create(THREAD_PRIORITY_NORMAL));
    EXPECT_TRUE(thread->IsAlive());

    struct CountingClient : IScheduleClient
    {
        // Set by the worker's first call and waited for by the test, up to 10 s of real time.
        HANDLE secondCall = CreateEventA(nullptr, TRUE, FALSE, nullptr);
        volatile LONG calls = 0;
        int OnScheduleTick() override
        {
            // The first call is the one inside Schedule, so reaching 2 proves that the worker
            // itself has called the client.
            if (InterlockedIncrement(&calls) == 2)
                SetEvent(secondCall);
            return 0;
        }
    } client;
    int id = 0;
    ASSERT_TRUE(thread->Schedule(&id, &client, 1));
    EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(client.secondCall, 10000));
    // The client is a local object, so it has to be unregistered before its event is closed and it
    // goes out of scope.
    EXPECT_TRUE(thread->KillSchedule(id));
    // It was the last registration on the shared thread, which therefore goes back to being
    // suspended.
    EXPECT_TRUE(thread->IsSuspended());
    CloseHandle(client.secondCall);
}

} // namespace

// The periodic worker thread, observed through the order of its calls: the
// test holds the worker inside OnTick while it changes the thread's state.
#include <gtest/gtest.h>

#include "audio/engine/settings/AudThread.h"

namespace {

const DWORD Patience = 10000;  // guards against a hang; never reached when correct

// Counts its ticks; with blocking on, each tick waits in OnTick until the
// test lets it go.
class CGateClient : public IAudThreadClient
{
public:
  CGateClient(bool blocking) : m_bBlocking(blocking)
  {
    m_hEntered = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    m_hProceed = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    m_hReturned = CreateEventA(nullptr, FALSE, FALSE, nullptr);
  }
  ~CGateClient()
  {
    CloseHandle(m_hEntered);
    CloseHandle(m_hProceed);
    CloseHandle(m_hReturned);
  }

  DWORD OnTick() override
  {
    LONG count = InterlockedIncrement(&m_lTicks);
    SetEvent(m_hEntered);
    if (m_bBlocking)
      WaitForSingleObject(m_hProceed, INFINITE);
    SetEvent(m_hReturned);
    return static_cast<DWORD>(count);
  }

  bool WaitEntered() { return WaitForSingleObject(m_hEntered, Patience) == WAIT_OBJECT_0; }
  bool WaitReturned() { return WaitForSingleObject(m_hReturned, Patience) == WAIT_OBJECT_0; }
  void Proceed() { SetEvent(m_hProceed); }
  LONG Ticks() const { return m_lTicks; }

private:
  bool m_bBlocking;
  volatile LONG m_lTicks = 0;
  HANDLE m_hEntered;
  HANDLE m_hProceed;
  HANDLE m_hReturned;
};

TEST(SettingsAudThread, StartsSuspendedAtTimeCriticalPriority)
{
  CAudThread thread;
  EXPECT_EQ(20u, thread.GetInterval());
  EXPECT_FALSE(thread.IsAlive());
  ASSERT_TRUE(thread.Create());
  EXPECT_TRUE(thread.IsAlive());
  EXPECT_TRUE(thread.IsSuspended());
  EXPECT_EQ(THREAD_PRIORITY_TIME_CRITICAL, thread.GetPriority());
  EXPECT_FALSE(thread.Create()) << "one thread per object";
  thread.Destroy();
  EXPECT_FALSE(thread.IsAlive());
}

TEST(SettingsAudThread, TicksWhileResumedAndNeverAfterSuspend)
{
  CGateClient client(true);
  CAudThread thread;
  thread.SetInterval(1);
  thread.SetClient(&client);
  ASSERT_TRUE(thread.Create());
  EXPECT_EQ(0, client.Ticks());

  thread.Resume();
  ASSERT_TRUE(client.WaitEntered());
  // Suspended while the tick runs: the thread must park after it.
  thread.Suspend();
  EXPECT_TRUE(thread.IsSuspended());
  client.Proceed();
  ASSERT_TRUE(client.WaitReturned());
  thread.Destroy();  // waits for the thread to end
  EXPECT_EQ(1, client.Ticks());
}

TEST(SettingsAudThread, ResumedAgainTicksAgain)
{
  CGateClient client(true);
  CAudThread thread;
  thread.SetInterval(1);
  thread.SetClient(&client);
  ASSERT_TRUE(thread.Create());
  for (int round = 1; round <= 2; ++round) {
    SCOPED_TRACE(round);
    thread.Resume();
    thread.Resume();  // already running: nothing changes
    EXPECT_FALSE(thread.IsSuspended());
    ASSERT_TRUE(client.WaitEntered());
    thread.Suspend();
    client.Proceed();
    ASSERT_TRUE(client.WaitReturned());
  }
  thread.Destroy();
  EXPECT_EQ(2, client.Ticks());
}

TEST(SettingsAudThread, ClientSetAfterCreateIsNotSeen)
{
  CGateClient first(true);
  CGateClient second(false);
  CAudThread thread;
  thread.SetInterval(1);
  thread.SetClient(&first);
  ASSERT_TRUE(thread.Create());
  thread.SetClient(&second);
  thread.Resume();
  ASSERT_TRUE(first.WaitEntered());
  thread.Suspend();
  first.Proceed();
  ASSERT_TRUE(first.WaitReturned());
  thread.Destroy();
  EXPECT_EQ(0, second.Ticks());
}

// Destroy gives up on a thread stuck in OnTick after its wait of 3 seconds;
// the thread then ends on its own without touching the deleted object.
TEST(SettingsAudThread, DestroyReturnsWhileOnTickBlocksAndTheThreadEndsLater)
{
  CGateClient client(true);
  CAudThread* thread = new CAudThread;
  thread->SetInterval(1);
  thread->SetClient(&client);
  ASSERT_TRUE(thread->Create());
  thread->Resume();
  ASSERT_TRUE(client.WaitEntered());
  thread->Destroy();
  EXPECT_FALSE(thread->IsAlive());
  delete thread;

  client.Proceed();
  ASSERT_TRUE(client.WaitReturned());
  EXPECT_EQ(1, client.Ticks());
}

} // namespace

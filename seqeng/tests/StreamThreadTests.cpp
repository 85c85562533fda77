// A reader on another thread while a take is appended to: the reader holds
// a CStreamReadLock and must always see a whole, valid array, never one
// that is being moved or reallocated.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "StreamTestHost.h"

using namespace StreamTest;

namespace
{
class StreamThreads : public StreamFixture
{
};
}

TEST_F(StreamThreads, ReaderSeesConsistentEventsWhileATakeGrowsAcrossReallocations)
{
    // Event i has time i and key i % 128, so a reader can check every event
    // it sees; 20,000 events grow the array through dozens of reallocations.
    const int kEvents = 20000;
    CStream* take = CStream::Create(AsTrack(&track), 1, CStream::RecordTake);
    ASSERT_NE(nullptr, take);
    std::atomic<int> written(0);
    std::atomic<bool> bad(false);
    std::atomic<int> passes(0);

    std::thread reader([&] {
        // Bounded: the reader ends once it has seen the last event, which the
        // writer appends in a bounded number of steps. Each pass checks the
        // whole array when it has moved (a new capacity) and otherwise the
        // events added since the last pass, so the reader's work stays linear
        // in the take's length and it never starves the writer.
        int seen = 0;
        int capacity = -1;
        while (seen < kEvents && !bad.load())
        {
            CStreamReadLock lock(*take);
            const int n = take->GetLength();
            if (n < seen)
                bad = true;
            const bool moved = take->GetCapacity() != capacity;
            capacity = take->GetCapacity();
            for (int i = moved ? 0 : seen; i < n; ++i)
            {
                long time;
                const CEvent& e = take->GetRefAt(i, &time);
                if (time != i || e.GetKey() != i % 128 || e.GetType() != CEvent::Note)
                {
                    bad = true;
                    break;
                }
            }
            seen = n;
            passes.fetch_add(1);
        }
    });

    for (int i = 0; i < kEvents; ++i)
    {
        if (!take->Append(NoteAt(i, i % 128)))
            break;
        written = i + 1;
    }
    reader.join();
    EXPECT_EQ(kEvents, written.load());
    EXPECT_FALSE(bad.load());
    EXPECT_GT(passes.load(), 0);
    EXPECT_GE(take->GetCapacity(), kEvents);
    CStream::Destroy(take);
}

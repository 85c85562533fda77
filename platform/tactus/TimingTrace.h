// A record of when the timer thread sent each play entry, kept only while a
// benchmark asks for it (through the library's trace exports): what the
// thread did before the pass that sent the entry and where that pass spent
// its time. Times are high-resolution counter values.
#pragma once

#include <cstdint>

namespace tactus {

// How the timer thread waited before a pass.
enum TimingWaitKind : int32_t {
    kTimingWaitNone = 0,   // the pass followed the previous one at once
    kTimingWaitEvent = 1,  // a timed wait on the core's wake-up event
    kTimingWaitSleep = 2,  // a plain sleep
    kTimingWaitSpin = 3,   // watching the counter
};

struct TimingRecord {
    int64_t due;        // the entry's time
    int64_t waitStart;  // the wait before the pass began
    int64_t passStart;  // the wait ended and the pass began
    int64_t locked;     // the pass got the core's state
    int64_t sendStart;  // the entry's messages began to go out
    int64_t sendEnd;    // and were out
    int32_t waitKind;   // TimingWaitKind
    int32_t waitAskedUs;
    uint32_t data;      // the entry's data word
    int32_t reserved;
};

// Filled by the timer thread under the core's state lock; the records are
// the caller's, and no record is written past the capacity.
class TimingTrace {
public:
    void Start(TimingRecord* records, long capacity)
    {
        records_ = capacity > 0 ? records : nullptr;
        capacity_ = records_ ? capacity : 0;
        count_ = 0;
    }
    long Stop()
    {
        records_ = nullptr;
        capacity_ = 0;
        return count_;
    }
    bool IsOn() const { return records_ != nullptr; }
    void Add(const TimingRecord& record)
    {
        if (records_ && count_ < capacity_)
            records_[count_++] = record;
    }

private:
    TimingRecord* records_ = nullptr;
    long capacity_ = 0;
    long count_ = 0;
};

} // namespace tactus

// The library's trace exports (undecorated names), for the benchmarks:
// start a trace into the caller's records, and stop it, which gives the
// number of records written.
extern "C" {
typedef void (*TactusStartTimingTraceProc)(tactus::TimingRecord* records, long capacity);
typedef long (*TactusStopTimingTraceProc)();
}

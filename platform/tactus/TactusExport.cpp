// The core library's exports: the process-wide core object, and the timing
// trace that the benchmarks read.
#include "platform/tactus/TactusCore.h"

namespace {

tactus::TactusCore& TheCore()
{
    static tactus::TactusCore core;
    return core;
}

} // namespace

extern "C" __declspec(dllexport) SeqCoreObject* SeqCoreGetObject()
{
    return &TheCore();
}

extern "C" __declspec(dllexport) void TactusStartTimingTrace(tactus::TimingRecord* records, long capacity)
{
    TheCore().StartTimingTrace(records, capacity);
}

extern "C" __declspec(dllexport) long TactusStopTimingTrace()
{
    return TheCore().StopTimingTrace();
}

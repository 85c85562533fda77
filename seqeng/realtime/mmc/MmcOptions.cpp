/*
 * Caches the machine-control options under a mutex: the first call reads them, and later calls
 * return the same object until it is told to forget them.
 */
#include "seqeng/realtime/mmc/MmcOptions.h"

#include "seqeng/realtime/entry/SeqOptions.h"

#include <mutex>

namespace
{
std::mutex s_lock;
bool s_bRead = false;
MmcOptions s_options{};
}

const MmcOptions& GetMmcOptions()
{
    std::lock_guard<std::mutex> hold(s_lock);
    if (!s_bRead)
    {
        s_options.delayMsecs = ReadSeqOption("MMCDelayMsecs", 100);
        // Without its own key the pre-roll follows "ChaseDelay", and without that it is 20 tenths,
        // or two seconds.
        s_options.preRoll = ReadSeqOption("MMCPreRoll", ReadSeqOption("ChaseDelay", 20));
        s_options.port = ReadSeqOption("MMCPort", -1);
        s_options.useEvent = ReadSeqOption("MMCUseEvent", 1);
        s_bRead = true;
    }
    return s_options;
}

void ForgetMmcOptions()
{
    std::lock_guard<std::mutex> hold(s_lock);
    s_bRead = false;
}

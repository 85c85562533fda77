// The machine-control options of "VLWSEQ.INI" (section "Options"), read
// once per process the first time a machine-control message is built.
#pragma once

#include "seqeng/SeqApi.h"

struct MmcOptions
{
    int delayMsecs; // "MMCDelayMsecs": least time between two messages
    int preRoll;    // "MMCPreRoll": tenths of a second before a locate target
    int port;       // "MMCPort": output port; negative for every MIDI port
    int useEvent;   // "MMCUseEvent": punch by events kept in the machine
};

SEQENG_API const MmcOptions& GetMmcOptions();
// The next call of GetMmcOptions reads the file again (tests change it).
SEQENG_API void ForgetMmcOptions();

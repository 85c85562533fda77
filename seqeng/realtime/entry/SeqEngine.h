// The engine's lifetime: SeqOpen at the host's start-up, SeqClose at its
// shut-down, and the core's callback into the engine.
#pragma once

#include "audio/engine/entry/AudLib.h"
#include "seqeng/SeqApi.h"
#include "seqeng/realtime/core/SeqCoreObject.h"

enum SeqOpenResult
{
    SeqOpenOk = 0,                // opened, with or without audio
    SeqOpenAlreadyOpen = 1,       // nothing was done
    SeqOpenNoAudioDriver = 2,     // opened; the audio driver library did not load
    SeqOpenBadAudioVersion = 3,   // opened; the audio driver lacks an interface
    SeqOpenAudioOutOfMemory = 4,  // opened; the audio engine ran out of memory
    SeqOpenAudioDeviceFailed = 5, // opened; the audio device failed to initialise
    SeqOpenFailed = 6             // see SeqOpen
};

// What SeqOpen and SeqClose work with: the bound core and the audio
// engine's entry points. Tests hand in their own.
struct SeqEngineServices
{
    SeqCoreObject* core;
    AudStatus (*audOpen)(const char* driverPath, int requireMultimediaDevice, int maxTracks);
    void (*audClose)();
    int (*audGetCoreAdvise)(CAudCoreAdvise** out);
};

extern "C" {
// Opens the core, the audio engine (driverPath; maxAudioTracks below
// 2147483647 also requires the standard wave device), the transport, the
// device lists, port tables, instrument map, name lists and instruments.
// 6 when the core or the transport did not open (then nothing stays open)
// or when the audio engine failed in a way the other results do not name
// (then the engine is open for MIDI).
SEQENG_API SeqOpenResult SeqOpen(const char* driverPath, int maxAudioTracks);
SEQENG_API void SeqClose();
// The core's activity bits (bit 0 input, bit 1 output), low 16 bits.
SEQENG_API unsigned long SeqGetMidiActivity(unsigned long residue);
// Handed to the core at open; the core calls it from its own context.
SEQENG_API unsigned long seq16CallbackProc(unsigned long message, unsigned long param1, unsigned long param2);
}

SEQENG_API SeqOpenResult SeqOpenWith(const SeqEngineServices& services, const char* driverPath, int maxAudioTracks);
SEQENG_API void SeqCloseWith(const SeqEngineServices& services);
SEQENG_API BOOL SeqIsOpen();
// The result SeqOpen gives for an audio status.
SEQENG_API SeqOpenResult SeqOpenResultFromAudStatus(AudStatus status);

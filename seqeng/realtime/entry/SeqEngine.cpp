#include "seqeng/realtime/entry/SeqEngine.h"

#include "seqeng/model/instruments/InstrumentGlobals.h"
#include "seqeng/model/instruments/TheInstrMap.h"
#include "seqeng/realtime/core/SeqCore.h"
#include "seqeng/realtime/devices/MidiDevLists.h"
#include "seqeng/realtime/entry/SeqAudioTrackLimit.h"
#include "seqeng/realtime/ports/TheInPorts.h"
#include "seqeng/realtime/ports/TheOutPorts.h"
#include "seqeng/realtime/sysx/SysxRecorder.h"
#include "seqeng/realtime/transport/Transport.h"

#include <climits>

namespace
{
BOOL s_bOpen = FALSE;

SeqEngineServices DefaultServices()
{
    return {SeqGetCore(), &AudOpen, &AudClose, &AudGetCoreAdvise};
}

// Every close hook of the parts that may have opened, in closing order.
void CloseHooks()
{
    CTheInstrMap::OnSeqClose();
    // The recorder's buffers belong to the input devices: they go first.
    CSysxRecorder::OnSeqClose();
    CTheInPorts::OnSeqClose();
    CTheOutPorts::OnSeqClose();
}
}

SeqOpenResult SeqOpenResultFromAudStatus(AudStatus status)
{
    switch (status)
    {
    case AudStatusOk:
    case AudStatusNoDevice:
        return SeqOpenOk;
    case AudStatusNoDriver:
        return SeqOpenNoAudioDriver;
    case AudStatusNoInterface:
        return SeqOpenBadAudioVersion;
    case AudStatusOutOfMemory:
        return SeqOpenAudioOutOfMemory;
    case AudStatusOpenFailed:
        return SeqOpenAudioDeviceFailed;
    default:
        return SeqOpenFailed;
    }
}

SeqOpenResult SeqOpenWith(const SeqEngineServices& services, const char* driverPath, int maxAudioTracks)
{
    if (s_bOpen)
        return SeqOpenAlreadyOpen;
    SeqCoreObject* core = services.core;
    if (!core || !core->Open(&seq16CallbackProc))
        return SeqOpenFailed;
    SeqSetMaxPlayingAudioTracks(maxAudioTracks);
    const AudStatus audio = services.audOpen(driverPath, maxAudioTracks < INT_MAX, maxAudioTracks);
    if (audio == AudStatusOk || audio == AudStatusNoDevice)
    {
        CAudCoreAdvise* advise = nullptr;
        if (services.audGetCoreAdvise(&advise) && advise)
            core->SetCoreAdvise(advise);
    }
    if (!CTransport::OnSeqOpen(core))
    {
        // Nothing stays open: the hooks, then the audio engine and the core
        // that opened above.
        CloseHooks();
        services.audClose();
        core->Close();
        return SeqOpenFailed;
    }
    MidiDevicesOnSeqOpen();
    CTheInPorts::OnSeqOpen();
    CTheOutPorts::OnSeqOpen();
    CSysxRecorder::OnSeqOpen();
    CTheInstrMap::OnSeqOpen();
    InstrumentsOnSeqOpen();
    s_bOpen = TRUE;
    return SeqOpenResultFromAudStatus(audio);
}

void SeqCloseWith(const SeqEngineServices& services)
{
    s_bOpen = FALSE;
    // The transport stops and its threads end before what they use closes.
    CTransport::OnSeqClose();
    services.audClose();
    CloseHooks();
    MidiDevicesOnSeqClose();
    InstrumentsOnSeqClose();
    if (services.core)
        services.core->Close();
}

BOOL SeqIsOpen()
{
    return s_bOpen;
}

SeqOpenResult SeqOpen(const char* driverPath, int maxAudioTracks)
{
    return SeqOpenWith(DefaultServices(), driverPath, maxAudioTracks);
}

void SeqClose()
{
    SeqCloseWith(DefaultServices());
}

unsigned long SeqGetMidiActivity(unsigned long residue)
{
    SeqCoreObject* core = SeqGetCore();
    return core ? (core->GetMidiActivity(residue) & 0xFFFF) : 0;
}

unsigned long seq16CallbackProc(unsigned long message, unsigned long param1, unsigned long param2)
{
    // Message 1: an SMPTE frame count (param1 points at it) to a song time
    // (param2 points at it), both rounded to the sixteenth note.
    try
    {
        if (message == 1 && param1 && param2)
            CTransport::TranslateFrameToTime(reinterpret_cast<long*>(static_cast<UINT_PTR>(param1)),
                                             reinterpret_cast<long*>(static_cast<UINT_PTR>(param2)));
    }
    catch (...)
    {
        // The core's context: nothing may escape.
    }
    return 0;
}

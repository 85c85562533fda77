// The five entry points through which Wine's audio device enumerator uses an
// audio driver. Our driver offers MIDI ports only, so wave audio is handed to
// Wine's ALSA driver unchanged.
#include "platform/midiport/WineAlsaDriver.h"

namespace {

template <typename Proc>
Proc Forward(const char* name)
{
    return reinterpret_cast<Proc>(reinterpret_cast<void*>(vlwmidi::WineAlsaExport(name)));
}

const LONG kNoInterface = static_cast<LONG>(0x80004002L); // E_NOINTERFACE

} // namespace

extern "C" {

__declspec(dllexport) int WINAPI GetPriority(void)
{
    auto proc = Forward<int(WINAPI*)(void)>("GetPriority");
    // Without ALSA the enumerator must not prefer us: lowest priority.
    return proc ? proc() : 0;
}

__declspec(dllexport) LONG WINAPI GetEndpointIDs(int flow, void* ids, void* guids, void* count, void* defaultIndex)
{
    auto proc = Forward<LONG(WINAPI*)(int, void*, void*, void*, void*)>("GetEndpointIDs");
    return proc ? proc(flow, ids, guids, count, defaultIndex) : kNoInterface;
}

__declspec(dllexport) LONG WINAPI GetAudioEndpoint(void* key, void* device, void* out)
{
    auto proc = Forward<LONG(WINAPI*)(void*, void*, void*)>("GetAudioEndpoint");
    return proc ? proc(key, device, out) : kNoInterface;
}

__declspec(dllexport) LONG WINAPI GetAudioSessionManager(void* device, void* out)
{
    auto proc = Forward<LONG(WINAPI*)(void*, void*)>("GetAudioSessionManager");
    return proc ? proc(device, out) : kNoInterface;
}

__declspec(dllexport) LONG WINAPI GetPropValue(void* guid, const void* key, void* out)
{
    auto proc = Forward<LONG(WINAPI*)(void*, const void*, void*)>("GetPropValue");
    return proc ? proc(guid, key, out) : kNoInterface;
}

} // extern "C"

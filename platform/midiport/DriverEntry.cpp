// Entry points of the MIDI port driver as the system's multimedia library
// calls them. Our ports come first; the MIDI ports of Wine's ALSA driver
// follow them, so a user's real ports stay visible.
#include "platform/midiport/CaptureOutPorts.h"
#include "platform/midiport/InputPorts.h"
#include "platform/midiport/WineAlsaDriver.h"

#include <mmsystem.h>
#include <mmddk.h>

#include <exception>

namespace {

using vlwmidi::DriverMessageProc;

// The result may be null, and Route checks for that before each use.
DriverMessageProc AlsaMessageProc(const char* name)
{
    return reinterpret_cast<DriverMessageProc>(reinterpret_cast<void*>(vlwmidi::WineAlsaExport(name)));
}

// Shared by output and input: the caller supplies its port count, its handler, the ALSA entry
// point's name and the message that asks for the number of devices. Device numbers below ownCount
// are ours and the rest are shifted down for ALSA; with 3 own ports, id 4 becomes ALSA's device 1.
DWORD Route(UINT id, UINT message, DWORD_PTR user, DWORD_PTR param1, DWORD_PTR param2, int ownCount,
            DWORD (*own)(UINT, UINT, DWORD_PTR, DWORD_PTR, DWORD_PTR), const char* alsaName, UINT numDevs)
{
    DriverMessageProc alsa = AlsaMessageProc(alsaName);
    // These concern the driver as a whole, so they are passed on whatever the id. ALSA's answer is
    // dropped, which keeps our ports usable if it fails to start.
    if (message == DRVM_INIT || message == DRVM_EXIT || message == DRVM_ENABLE || message == DRVM_DISABLE) {
        if (alsa)
            alsa(id, message, user, param1, param2);
        return MMSYSERR_NOERROR;
    }
    if (message == numDevs) {
        // Without ALSA only our own ports are counted.
        DWORD extra = alsa ? alsa(0, message, 0, 0, 0) : 0;
        return static_cast<DWORD>(ownCount) + extra;
    }
    if (id < static_cast<UINT>(ownCount))
        return own(id, message, user, param1, param2);
    if (!alsa)
        return MMSYSERR_BADDEVICEID;
    return alsa(id - static_cast<UINT>(ownCount), message, user, param1, param2);
}

} // namespace

extern "C" {

__declspec(dllexport) LRESULT WINAPI DriverProc(DWORD_PTR id, HDRVR driver, UINT message, LPARAM param1, LPARAM param2)
{
    switch (message) {
    case DRV_LOAD:
    case DRV_FREE:
    case DRV_OPEN:
    case DRV_CLOSE:
    case DRV_ENABLE:
    case DRV_DISABLE:
        // Nonzero means success here; a zero answer to DRV_LOAD or DRV_OPEN would make the driver
        // fail to load or open.
        return 1;
    case DRV_QUERYCONFIGURE:
        return 0;
    default:
        return DefDriverProc(id, driver, message, param1, param2);
    }
}

__declspec(dllexport) DWORD WINAPI modMessage(UINT id, UINT message, DWORD_PTR user, DWORD_PTR param1, DWORD_PTR param2)
{
    // An exception, such as a failed allocation in a log, must not pass into the C code that
    // called us; it becomes an error code instead. The port count is asked for on each call.
    try {
        return Route(id, message, user, param1, param2, vlwmidi::CaptureOutCount(), vlwmidi::CaptureOutMessage,
                     "modMessage", MODM_GETNUMDEVS);
    } catch (...) {
        return MMSYSERR_ERROR;
    }
}

__declspec(dllexport) DWORD WINAPI midMessage(UINT id, UINT message, DWORD_PTR user, DWORD_PTR param1, DWORD_PTR param2)
{
    try {
        return Route(id, message, user, param1, param2, vlwmidi::InputPortCount(), vlwmidi::InputPortMessage,
                     "midMessage", MIDM_GETNUMDEVS);
    } catch (...) {
        return MMSYSERR_ERROR;
    }
}

} // extern "C"

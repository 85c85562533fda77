#include "src32/kscape/logic/LoopbackPort.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#include <mmsystem.h>

#include <cstring>

namespace kscape {

const char kLoopbackPortName[] = "VLW Keyscape In";

namespace {

// The driver's first user message plus one: inject a short message.
const UINT kInjectShortMessage = 0x4001;

HMIDIIN g_port = nullptr;

bool SendOne(uint32_t packed)
{
    return ::midiInMessage(g_port, kInjectShortMessage, packed, 0) == MMSYSERR_NOERROR;
}

} // namespace

bool OpenLoopbackPort()
{
    if (g_port)
        return true;
    const UINT count = ::midiInGetNumDevs();
    for (UINT device = 0; device < count; ++device) {
        MIDIINCAPSA caps = {};
        if (::midiInGetDevCapsA(device, &caps, sizeof caps) != MMSYSERR_NOERROR)
            continue;
        if (std::strcmp(caps.szPname, kLoopbackPortName) != 0)
            continue;
        HMIDIIN port = nullptr;
        if (::midiInOpen(&port, device, 0, 0, CALLBACK_NULL) != MMSYSERR_NOERROR)
            return false;
        g_port = port;
        return true;
    }
    return false;
}

bool CloseLoopbackPort()
{
    if (!g_port)
        return true;
    if (::midiInClose(g_port) != MMSYSERR_NOERROR)
        return false;
    g_port = nullptr;
    return true;
}

bool LoopbackPortOpen()
{
    return g_port != nullptr;
}

uint32_t PackShortMsg(unsigned char channel, unsigned char status,
                      unsigned char data1, unsigned char data2)
{
    return static_cast<uint32_t>((status & 0xF0) | (channel & 0x0F))
           | static_cast<uint32_t>(data1) << 8 | static_cast<uint32_t>(data2) << 16;
}

bool SendShortMsg(unsigned char channel, unsigned char status,
                  unsigned char data1, unsigned char data2)
{
    if (!g_port)
        return false;
    if ((data1 & 0x80) || (data2 & 0x80))
        return false;
    status &= 0xF0;
    if (status < 0x80 || status > 0xE0)
        return false;
    if (channel == kAllChannels) {
        for (unsigned char each = 0; each < 16; ++each) {
            if (!SendOne(PackShortMsg(each, status, data1, data2)))
                return false;
        }
        return true;
    }
    if (channel >= 16)
        return false;
    return SendOne(PackShortMsg(channel, status, data1, data2));
}

} // namespace kscape

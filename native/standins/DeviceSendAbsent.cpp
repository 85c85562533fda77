// Sending to MIDI devices as a program without a sequencer core has it:
// there is no device to take a system-exclusive message or a bank, so
// nothing is sent and each send says so. The native build compiles this
// file in place of the output device and the bank sender.
#include "seqeng/model/sysx/SysxBank.h"
#include "seqeng/realtime/devices/MidiOutDev.h"

BOOL CMidiOutDev::SendSysx(const void*, unsigned long)
{
    return FALSE;
}

CSysxBank::SendResult CSysxBank::Send(ISysxSend*) const
{
    return SendNoDevice;
}

CSysxBank::SendResult CSysxBank::Send(ISysxSend*, const SendOptions&) const
{
    return SendNoDevice;
}

// Sending a Patch event's bank and patch to a MIDI output.
#include "seqeng/model/instruments/Instrument.h"

#include "seqeng/realtime/devices/MidiOutDev.h"

void CInstrument::SendBankAndPatch(const CEvent& patch, int channel, CMidiOutDev* device) const
{
    if (!device)
        return;
    unsigned long messages[3];
    const unsigned int count = GetBankAndPatchMessages(patch, channel, messages);
    for (unsigned int i = 0; i < count; ++i)
        device->Send(static_cast<DWORD>(messages[i]));
}

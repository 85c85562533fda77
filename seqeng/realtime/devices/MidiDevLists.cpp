/*
 * Builds and tears down the two global device lists. Opening creates both lists before the first
 * device, because a device's constructor looks its list up through the getters and adds itself.
 * Closing runs the other way round, since the destructors need the lists too.
 */
#include "seqeng/realtime/devices/MidiDevLists.h"

#include "seqeng/realtime/devices/MidiInDev.h"
#include "seqeng/realtime/devices/MidiOutDev.h"

#include <new>

namespace
{
CMidiOutDevPtrList* s_pOutDevices = nullptr;
CMidiInDevPtrList* s_pInDevices = nullptr;
}

CMidiOutDevPtrList* SeqGetTheMidiOutDevices()
{
    return s_pOutDevices;
}

CMidiInDevPtrList* SeqGetTheMidiInDevices()
{
    return s_pInDevices;
}

void MidiDevicesOnSeqOpen()
{
    s_pInDevices = new CMidiInDevPtrList;
    s_pOutDevices = new CMidiOutDevPtrList;
    // Each device adds itself to its list.
    MIDIOUTCAPSA caps;
    // The mapper's id lies outside the range counted from 0, so it is probed separately.
    if (midiOutGetDevCapsA(MIDI_MAPPER, &caps, sizeof caps) == MMSYSERR_NOERROR)
        new (std::nothrow) CMidiOutDev(MIDI_MAPPER);
    const UINT outs = CMidiOutDev::GetNumDevs();
    for (UINT id = 0; id < outs; ++id)
        new (std::nothrow) CMidiOutDev(id);
    const UINT ins = CMidiInDev::GetNumDevs();
    for (UINT id = 0; id < ins; ++id)
        new (std::nothrow) CMidiInDev(id);
}

void MidiDevicesOnSeqClose()
{
    // Each delete takes the device out of the list, so index 0 is then the next one and the loop
    // ends.
    while (s_pOutDevices && s_pOutDevices->GetCount() > 0)
        delete s_pOutDevices->GetAt(0);
    while (s_pInDevices && s_pInDevices->GetCount() > 0)
        delete s_pInDevices->GetAt(0);
    delete s_pOutDevices;
    delete s_pInDevices;
    s_pOutDevices = nullptr;
    s_pInDevices = nullptr;
}

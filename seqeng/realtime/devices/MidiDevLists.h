// The engine's two device lists, in the order the system numbers its
// devices. They hold the devices but do not own them: destroying a device
// removes it from its list.
#pragma once

#include "seqeng/SeqApi.h"
#include "util/containers/TypedList.h"

class CMidiOutDev;
class CMidiInDev;

class SEQENG_API CMidiOutDevPtrList : public CList<CMidiOutDev*>
{
public:
    virtual ~CMidiOutDevPtrList() {}
};

class SEQENG_API CMidiInDevPtrList : public CList<CMidiInDev*>
{
public:
    virtual ~CMidiInDevPtrList() {}
};

extern "C" {
// Null before the engine opens and after it closes.
SEQENG_API CMidiOutDevPtrList* SeqGetTheMidiOutDevices();
SEQENG_API CMidiInDevPtrList* SeqGetTheMidiInDevices();
}

// Engine open: both lists, filled with the system's devices (the MIDI
// mapper first when the system describes it). Engine close: every device
// destroyed (closing the open ones), then the lists.
void MidiDevicesOnSeqOpen();
void MidiDevicesOnSeqClose();

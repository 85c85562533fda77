// CTheInPorts: the system's input port numbers. Input port i is entry i of a
// table of opened input devices, configured in "VLWSEQ.INI", section "MIDI
// Input Devices" ("MaxInPort" and the device name of each port).
#pragma once

#include "seqeng/SeqApi.h"

class CMidiInDev;

class SEQENG_API CTheInPorts
{
public:
    // Engine open: the table and the configured devices, opened (and so
    // started). 0 when the table cannot be made.
    static int OnSeqOpen();
    static void OnSeqClose();
    // Writes the table: key i = device name for each entry, then
    // "MaxInPort" = entries - 1.
    static int SaveConfig();
    // The first input device of that name opened and appended as the next
    // port; 0 when there is none, it does not open, or the table cannot
    // grow. The system-exclusive recorder, whose core buffers belong to the
    // devices, is stopped while the table changes and started again.
    static int AddMidiInPort(const char* name);
    // Empties the table and closes every open input device, the recorder
    // stopped around it.
    static void RemoveAllMidiInPorts();
    static int GetMidiPortCount();
    static int GetMidiConfigCount();
    // Null for a port outside the table.
    static CMidiInDev* GetMidiInDev(int port);
};

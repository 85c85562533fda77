// CTheInstrMap: which instrument plays each MIDI output port and channel.
// A port and channel without an entry play through the default instrument.
// The map exists from engine open to engine close and is stored in the
// assignment file "INSTRMAP.INI", which the host reads and writes; the
// engine never opens that file by itself.
//
// Threads: Get is called wherever events are rendered, read, written or
// cooked; the other members run on the host's main thread. No lock guards
// the map.
#pragma once

#include "seqeng/SeqApi.h"

class CInstrument;
class CWordToInstrPtrDict;

class SEQENG_API CTheInstrMap
{
public:
    // Makes the empty map; nonzero when it was made.
    static int OnSeqOpen();
    // Deletes the map; until the next open OnInstrumentDeleted does nothing.
    static void OnSeqClose();

    // Port 0-255 as tracks hold it, channel 0-15.
    static void Set(int port, int channel, CInstrument* instrument);
    // The assigned instrument, else the default instrument.
    static CInstrument* Get(int port, int channel);
    static int IsInstrumentInUse(CInstrument* instrument);
    // Every entry of the instrument gets the default instrument; the entries
    // stay.
    static void OnInstrumentDeleted(CInstrument* instrument);

    // Applies the file's entries over the map (entries it does not mention
    // stay); 0 when the file cannot be opened.
    static int ReadFile(const char* path);
    // Writes the whole map in ascending key order; 0 when the file cannot be
    // created or written.
    static int WriteFile(const char* path);

    // The key of a port and channel: (port & 255) * 256 + channel.
    static unsigned short KeyOf(int port, int channel);

private:
    CTheInstrMap() = delete;

    static CWordToInstrPtrDict* s_pMap;
};

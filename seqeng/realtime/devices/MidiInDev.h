// CMidiInDev: one MIDI input device of the system, opened and started
// through the sequencer core.
#pragma once

#include "seqeng/SeqApi.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#include <mmsystem.h>

class SEQENG_API CMidiInDev
{
public:
    explicit CMidiInDev(UINT id);
    ~CMidiInDev();

    static UINT GetNumDevs();
    // Every open device of the list, in list order; TRUE only when every
    // start succeeded (all are tried).
    static BOOL StartAll();
    static void StopAll();

    const char* GetName() const { return m_szName; }
    UINT GetID() const { return m_uID; }
    BOOL IsOpen() const { return m_hCore != 0; }
    HMIDIIN GetMidiInHandle() const { return reinterpret_cast<HMIDIIN>(static_cast<UINT_PTR>(m_hCore)); }
    unsigned long GetCoreHandle() const { return m_hCore; }

    // Opens and starts the device.
    BOOL Open();
    // Stops and closes it.
    void Close();
    BOOL Start();
    BOOL Stop();

private:
    UINT m_uID;
    char m_szName[32];
    unsigned long m_hCore;
};

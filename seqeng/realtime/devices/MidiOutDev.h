// CMidiOutDev: one MIDI output device of the system. The engine never drives
// the device itself: it opens, sends to and resets it through the sequencer
// core, which owns the real handle.
#pragma once

#include "seqeng/SeqApi.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#include <mmsystem.h>

class SEQENG_API CMidiOutDev
{
public:
    // Reads the device's capabilities and appends itself to the output list.
    explicit CMidiOutDev(UINT id);
    // Closes the device when open and leaves the output list.
    ~CMidiOutDev();

    static UINT GetNumDevs();

    const char* GetName() const { return m_szName; }
    UINT GetID() const { return m_uID; }
    BOOL IsOpen() const { return m_hCore != 0; }
    HMIDIOUT GetMidiOutHandle() const { return reinterpret_cast<HMIDIOUT>(static_cast<UINT_PTR>(m_hCore)); }
    unsigned long GetCoreHandle() const { return m_hCore; }
    BOOL NeedsPatchCaching() const { return m_bNeedsPatchCaching; }
    BOOL IsInternalSynth() const { return m_bIsInternalSynth; }
    int GetNumVoices() const { return m_nVoices; }

    BOOL Open();
    void Close();
    // A packed short message: status, then data1, then data2, lowest first.
    BOOL Send(DWORD message);
    BOOL Send(DWORD status, BYTE data1);
    BOOL Send(DWORD status, BYTE data1, BYTE data2);
    BOOL Reset();
    // The core's answer as it comes: non-zero for success.
    BOOL SendSysx(const void* data, unsigned long length);
    // patches: 128 words, one per patch, each the channels that want it.
    BOOL CachePatches(UINT bank, WORD* patches, UINT flags);
    BOOL CacheDrumPatches(UINT patch, WORD* keys, UINT flags);

private:
    UINT m_uID;
    char m_szName[32];
    unsigned long m_hCore;
    int m_bNeedsPatchCaching;
    int m_bIsInternalSynth;
    int m_nVoices;
};

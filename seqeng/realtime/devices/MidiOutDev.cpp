/*
 * Wraps one system MIDI output, including the mapper: capabilities come from Windows once, at
 * construction, and everything sent goes through the bound core with the handle Open stored.
 * Without a core, the sending and caching calls return FALSE. The shorter Send forms pack their
 * bytes and end in the one-argument Send.
 */
#include "seqeng/realtime/devices/MidiOutDev.h"

#include "seqeng/realtime/core/SeqCore.h"
#include "seqeng/realtime/devices/MidiDevLists.h"

#include <cstring>

namespace
{
// The core takes 16-bit device numbers: the mapper's id is 0xFFFF there.
unsigned long CoreDeviceNumber(UINT id)
{
    return id == MIDI_MAPPER ? 0xFFFF : (id & 0xFFFF);
}

bool MidiOutDevOk16(unsigned long result)
{
    return (result & 0xFFFF) == 0;
}
}

CMidiOutDev::CMidiOutDev(UINT id)
    : m_uID(id), m_hCore(0), m_bNeedsPatchCaching(0), m_bIsInternalSynth(0), m_nVoices(0)
{
    m_szName[0] = '\0';
    MIDIOUTCAPSA caps;
    if (midiOutGetDevCapsA(id, &caps, sizeof caps) == MMSYSERR_NOERROR)
    {
        // At most 31 characters of the system's name are kept.
        std::memcpy(m_szName, caps.szPname, sizeof m_szName - 1);
        m_szName[sizeof m_szName - 1] = '\0';
        // The mapper is no particular synthesizer, so it keeps the zeros set above.
        if (id != MIDI_MAPPER)
        {
            m_bNeedsPatchCaching = (caps.dwSupport & MIDICAPS_CACHE) ? 1 : 0;
            m_bIsInternalSynth = caps.wTechnology == MOD_FMSYNTH ? 1 : 0;
            // Voices are counted for FM synthesizers alone; other devices report 0.
            m_nVoices = m_bIsInternalSynth ? caps.wVoices + caps.wNotes : 0;
        }
    }
    if (CMidiOutDevPtrList* list = SeqGetTheMidiOutDevices())
        list->InsertAt(-1, this);
}

CMidiOutDev::~CMidiOutDev()
{
    Close();
    if (CMidiOutDevPtrList* list = SeqGetTheMidiOutDevices())
        list->Remove(this);
}

UINT CMidiOutDev::GetNumDevs()
{
    return midiOutGetNumDevs();
}

BOOL CMidiOutDev::Open()
{
    SeqCoreObject* core = SeqGetCore();
    if (!core || IsOpen())
        return IsOpen();
    unsigned long handle = 0;
    if (!MidiOutDevOk16(core->OpenMidiOut(&handle, CoreDeviceNumber(m_uID))))
        return FALSE;
    m_hCore = handle;
    return TRUE;
}

void CMidiOutDev::Close()
{
    SeqCoreObject* core = SeqGetCore();
    if (IsOpen() && core)
        core->CloseMidiOut(m_hCore);
    m_hCore = 0;
}

BOOL CMidiOutDev::Send(DWORD message)
{
    SeqCoreObject* core = SeqGetCore();
    return core && MidiOutDevOk16(core->SendMidiOut(m_hCore, message));
}

BOOL CMidiOutDev::Send(DWORD status, BYTE data1)
{
    // Bits 8-15 are cleared first, so data1 replaces what status held there: 0xC0 with 5 gives
    // 0x05C0.
    return Send((status & ~0x0000FF00u) | (static_cast<DWORD>(data1) << 8));
}

BOOL CMidiOutDev::Send(DWORD status, BYTE data1, BYTE data2)
{
    // Note on 0x90 with key 60 and velocity 100 gives 0x643C90.
    return Send((status & ~0x00FFFF00u) | (static_cast<DWORD>(data1) << 8) | (static_cast<DWORD>(data2) << 16));
}

BOOL CMidiOutDev::Reset()
{
    SeqCoreObject* core = SeqGetCore();
    return core && MidiOutDevOk16(core->ResetMidiOut(m_hCore));
}

BOOL CMidiOutDev::SendSysx(const void* data, unsigned long length)
{
    SeqCoreObject* core = SeqGetCore();
    // Nonzero low 16 bits mean success here, so MidiOutDevOk16 does not apply.
    return core ? static_cast<BOOL>(core->SendSysx(m_hCore, data, length) & 0xFFFF) : FALSE;
}

BOOL CMidiOutDev::CachePatches(UINT bank, WORD* patches, UINT flags)
{
    SeqCoreObject* core = SeqGetCore();
    if (!core || !patches)
        return FALSE;
    if (flags != MIDI_CACHE_BESTFIT)
        return MidiOutDevOk16(core->CacheMidiOutPatches(m_hCore, bank, patches, flags));
    // Best fit: the core clears what it cannot hold; success is every
    // request kept, the percussion channel's apart.
    WORD asked[128];
    // Copied before the call because the core changes patches in place. The caller's array must
    // hold 128 words.
    std::memcpy(asked, patches, sizeof asked);
    core->CacheMidiOutPatches(m_hCore, bank, patches, flags);
    // Each word has one bit per MIDI channel; bit 9 is channel 10, the percussion channel.
    const WORD percussion = 1 << 9;
    // Asked 0x0203 and left with 0x0003, a patch passes, as just the percussion bit went; left
    // with 0x0002 it fails, since channel 1 was lost.
    for (int i = 0; i < 128; ++i)
        if ((asked[i] & ~percussion) != (patches[i] & ~percussion))
            return FALSE;
    return TRUE;
}

BOOL CMidiOutDev::CacheDrumPatches(UINT patch, WORD* keys, UINT flags)
{
    SeqCoreObject* core = SeqGetCore();
    return core && keys && MidiOutDevOk16(core->CacheMidiOutDrumPatches(m_hCore, patch, keys, flags));
}

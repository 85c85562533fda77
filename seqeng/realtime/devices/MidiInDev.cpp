/*
 * Wraps one system MIDI input: the name comes from Windows, while opening, starting and stopping
 * go through the bound core. A nonzero m_hCore is the mark of an open device, and every core call
 * passes it on. Devices join the global list on construction and leave it on destruction, which is
 * how StartAll and StopAll reach them.
 */
#include "seqeng/realtime/devices/MidiInDev.h"

#include "seqeng/realtime/core/SeqCore.h"
#include "seqeng/realtime/devices/MidiDevLists.h"

#include <cstring>

namespace
{
// Bits above the low 16 are noise: 0x00010000 still counts as success.
bool Ok16(unsigned long result)
{
    return (result & 0xFFFF) == 0;
}
}

CMidiInDev::CMidiInDev(UINT id) : m_uID(id), m_hCore(0)
{
    m_szName[0] = '\0';
    MIDIINCAPSA caps;
    if (midiInGetDevCapsA(id, &caps, sizeof caps) == MMSYSERR_NOERROR)
    {
        // At most 31 characters of the system's name are kept.
        std::memcpy(m_szName, caps.szPname, sizeof m_szName - 1);
        m_szName[sizeof m_szName - 1] = '\0';
    }
    if (CMidiInDevPtrList* list = SeqGetTheMidiInDevices())
        list->InsertAt(-1, this);
}

CMidiInDev::~CMidiInDev()
{
    Close();
    if (CMidiInDevPtrList* list = SeqGetTheMidiInDevices())
        list->Remove(this);
}

UINT CMidiInDev::GetNumDevs()
{
    return midiInGetNumDevs();
}

BOOL CMidiInDev::Open()
{
    SeqCoreObject* core = SeqGetCore();
    // Opening twice returns TRUE without taking a second handle; a closed device without a core
    // gives FALSE.
    if (!core || IsOpen())
        return IsOpen();
    unsigned long handle = 0;
    if (!Ok16(core->OpenMidiIn(&handle, m_uID & 0xFFFF)))
        return FALSE;
    // Stored before Start, which passes m_hCore to the core.
    m_hCore = handle;
    Start();
    return TRUE;
}

void CMidiInDev::Close()
{
    SeqCoreObject* core = SeqGetCore();
    if (!IsOpen())
        return;
    Stop();
    if (core)
        core->CloseMidiIn(m_hCore);
    // Cleared even when no core is bound, so that IsOpen turns false either way.
    m_hCore = 0;
}

BOOL CMidiInDev::Start()
{
    SeqCoreObject* core = SeqGetCore();
    return core && Ok16(core->StartMidiIn(m_hCore));
}

BOOL CMidiInDev::Stop()
{
    SeqCoreObject* core = SeqGetCore();
    return core && Ok16(core->StopMidiIn(m_hCore));
}

BOOL CMidiInDev::StartAll()
{
    CMidiInDevPtrList* list = SeqGetTheMidiInDevices();
    BOOL all = TRUE;
    for (int i = 0; list && i < list->GetCount(); ++i)
    {
        CMidiInDev* device = list->GetAt(i);
        if (device->IsOpen() && !device->Start())
            all = FALSE;
    }
    return all;
}

void CMidiInDev::StopAll()
{
    CMidiInDevPtrList* list = SeqGetTheMidiInDevices();
    for (int i = 0; list && i < list->GetCount(); ++i)
    {
        CMidiInDev* device = list->GetAt(i);
        if (device->IsOpen())
            device->Stop();
    }
}

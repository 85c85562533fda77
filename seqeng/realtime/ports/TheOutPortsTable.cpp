// The output port table: loading and saving its configuration, opening the
// configured devices, lookups by port number and sending to a port.
#include "seqeng/realtime/ports/TheOutPorts.h"
#include "seqeng/realtime/ports/PortConfigFile.h"

#include "audio/engine/transport/AudChannels.h"
#include "seqeng/realtime/devices/MidiDevLists.h"
#include "seqeng/realtime/devices/MidiOutDev.h"
#include "seqeng/model/song/Seq.h"
#include "seqeng/realtime/entry/SeqOptions.h"
#include "seqeng/realtime/ports/HighestPortKey.h"
#include "seqeng/realtime/send/PlayState.h"
#include "util/containers/PtrArray.h"

#include <cstdio>
#include <vector>
#include <cstring>
#include <new>

namespace
{
const char TheOutPortsTableSection[] = "MIDI Output Devices";

// Device pointers in port order; null before OnSeqOpen and after OnSeqClose, which the port
// lookups treat as an empty table.
CPtrArray* s_outPortsTable = nullptr;
int s_nAudioPorts = 0;
// Counts configured ports whose device exists, including those that did not open, so it can exceed
// the number of table entries.
int s_theOutPortsTableNConfigured = 0;

// Exact, case-sensitive match; of several devices with the same name the first in the list wins.
CMidiOutDev* TheOutPortsTableFindByName(const char* name)
{
    CMidiOutDevPtrList* list = SeqGetTheMidiOutDevices();
    for (int i = 0; list && i < list->GetCount(); ++i)
        if (std::strcmp(list->GetAt(i)->GetName(), name) == 0)
            return list->GetAt(i);
    return nullptr;
}

void CloseAllOutputs()
{
    CMidiOutDevPtrList* list = SeqGetTheMidiOutDevices();
    for (int i = 0; list && i < list->GetCount(); ++i)
        list->GetAt(i)->Close();
}

// The core holds device handles for the play song's echo and sync ports:
// whenever the table changes they are looked up again, so that it never
// keeps sending to a device that was closed or that is no longer the port's.
void TellCoreThePlaySongsPorts()
{
    CSeq* song = SendPlayState::GetPlaySong();
    if (!song)
        return;
    song->GetMidiEcho()->Update();
    song->GetOutputProps()->Update();
}

// Controller 122 (Local Control) with value on every channel of every open
// output device, device by device in list order.
void SendLocalControl(BYTE value)
{
    CMidiOutDevPtrList* list = SeqGetTheMidiOutDevices();
    for (int i = 0; list && i < list->GetCount(); ++i)
    {
        CMidiOutDev* device = list->GetAt(i);
        if (!device->IsOpen())
            continue;
        for (DWORD chan = 0; chan < 16; ++chan)
            device->Send(0xB0 | chan, 122, value);
    }
}
}

int CTheOutPorts::OnSeqOpen()
{
    if (!s_outPortsTable)
        s_outPortsTable = new CPtrArray(16, 0);
    if (!s_outPortsTable)
        return 0;
    // Must come before SendLocalControl: it opens the devices, and closed ones are skipped there.
    loadConfig();
    s_nAudioPorts = CAudChannels::GetOutputCount();
    if (ReadSeqOption("SendLocalOff", 1))
        SendLocalControl(0);
    return 1;
}

void CTheOutPorts::OnSeqClose()
{
    if (ReadSeqOption("SendLocalOn", 0))
        SendLocalControl(127);
    delete s_outPortsTable;
    s_outPortsTable = nullptr;
}

// Rebuilds the table from the options file: drops the old entries, closes every output, then opens
// the configured devices one by one. Keys without a name or a known device are passed over. The
// result is 1 even when no device opened.
int CTheOutPorts::loadConfig()
{
    if (s_outPortsTable)
        s_outPortsTable->RemoveAll();
    // With the table empty the core gets no handles, before they close.
    TellCoreThePlaySongsPorts();
    CloseAllOutputs();
    s_theOutPortsTableNConfigured = 0;
    const char* ini = SeqGetOptionsPath();
    const int maxPort = ReadHighestPortKey(TheOutPortsTableSection, "MaxOutPort", ini);
    for (int port = 0; port <= maxPort; ++port)
    {
        char key[16];
        std::snprintf(key, sizeof key, "%d", port);
        char name[32];
        GetPrivateProfileStringA(TheOutPortsTableSection, key, "", name, sizeof name, ini);
        if (!name[0])
            continue;
        CMidiOutDev* device = TheOutPortsTableFindByName(name);
        if (!device)
            continue;
        ++s_theOutPortsTableNConfigured;
        // Appending closes gaps: when key 1 names an absent device, key 2's device becomes port 1,
        // and a later SaveConfig writes it under that number.
        if (device->Open() && s_outPortsTable)
            s_outPortsTable->InsertAt(s_outPortsTable->GetCount(), device);
    }
    return 1;
}

int CTheOutPorts::SaveConfig()
{
    std::vector<const char*> names;
    const int count = GetMidiPortCount();
    for (int i = 0; i < count; ++i)
    {
        auto* device = static_cast<CMidiOutDev*>(s_outPortsTable->GetAt(i));
        // A closed device yields null so that later entries keep their index: with the middle one
        // of three closed, keys 0 and 2 are written and MaxOutPort is 2.
        names.push_back(device->IsOpen() ? device->GetName() : nullptr);
    }
    SavePortSection(TheOutPortsTableSection, "MaxOutPort", names);
    return 1;
}

int CTheOutPorts::AddMidiOutPort(const char* name)
{
    CMidiOutDev* device = name ? TheOutPortsTableFindByName(name) : nullptr;
    // Open is tested last, so nothing is opened when there is no table to hold it.
    if (!device || !s_outPortsTable || !device->Open())
        return 0;
    if (!s_outPortsTable->InsertAt(s_outPortsTable->GetCount(), device))
    {
        device->Close();
        return 0;
    }
    // A longer table changes the wrap as well: port 3 was entry 1 of two devices and is entry 0 of
    // three, so the handles must be looked up again.
    TellCoreThePlaySongsPorts();
    return 1;
}

void CTheOutPorts::RemoveAllMidiOutPorts()
{
    // The same order as in loadConfig: empty the table, tell the core, and only then close the
    // devices.
    if (s_outPortsTable)
        s_outPortsTable->RemoveAll();
    TellCoreThePlaySongsPorts();
    CloseAllOutputs();
}

int CTheOutPorts::GetMidiPortCount()
{
    return s_outPortsTable ? s_outPortsTable->GetCount() : 0;
}

int CTheOutPorts::GetAudioPortCount()
{
    return s_nAudioPorts;
}

int CTheOutPorts::GetMidiConfigCount()
{
    return s_theOutPortsTableNConfigured;
}

CMidiOutDev* CTheOutPorts::GetMidiOutDev(int port)
{
    const int count = GetMidiPortCount();
    // The test for an empty table also keeps the modulo below from dividing by zero.
    if (port < 0 || count == 0)
        return nullptr;
    return static_cast<CMidiOutDev*>(s_outPortsTable->GetAt(port % count));
}

const char* CTheOutPorts::GetName(int port)
{
    if (port < 0)
    {
        const int chan = GetAudioOutChan(port);
        // A port below the lowest output gives a negative channel too: with 2 outputs, port -3
        // gives -1, and the name is empty.
        const char* description = chan >= 0 ? CAudChannels::GetOutputDescription(chan) : nullptr;
        return description ? description : "";
    }
    CMidiOutDev* device = GetMidiOutDev(port);
    return device ? device->GetName() : "";
}

void CTheOutPorts::Send(int port, DWORD message)
{
    if (CMidiOutDev* device = GetMidiOutDev(port))
        device->Send(message);
}

void CTheOutPorts::Send(int port, DWORD status, BYTE data1)
{
    // Only the second byte is replaced; a third byte already in status is sent along.
    Send(port, (status & ~0x0000FF00u) | (static_cast<DWORD>(data1) << 8));
}

void CTheOutPorts::Send(int port, DWORD status, BYTE data1, BYTE data2)
{
    // Status 0x92 with data 60 and 64 makes 0x00403C92; old bits in those two bytes are cleared
    // first.
    Send(port, (status & ~0x00FFFF00u) | (static_cast<DWORD>(data1) << 8) | (static_cast<DWORD>(data2) << 16));
}

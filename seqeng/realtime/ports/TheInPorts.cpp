/*
 * Keeps the table that turns an input port number into an opened device. OnSeqOpen fills it from
 * the options file, and the other methods work on it until OnSeqClose deletes it; without a table
 * the port count is 0 and lookups return null. The table holds only pointers to entries of the
 * global device list, so emptying or deleting it closes nothing.
 */
#include "seqeng/realtime/ports/TheInPorts.h"
#include "seqeng/realtime/ports/PortConfigFile.h"

#include "seqeng/realtime/devices/MidiDevLists.h"
#include "seqeng/realtime/devices/MidiInDev.h"
#include "seqeng/realtime/entry/SeqOptions.h"
#include "seqeng/realtime/ports/HighestPortKey.h"
#include "seqeng/realtime/sysx/SysxRecorder.h"
#include "util/containers/PtrArray.h"

#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

namespace
{
const char Section[] = "MIDI Input Devices";

CPtrArray* s_pTable = nullptr;
// Configured ports whose device exists, counted even when the device does not open; AddMidiInPort
// leaves it alone.
int s_nConfigured = 0;

CMidiInDev* FindByName(const char* name)
{
    CMidiInDevPtrList* list = SeqGetTheMidiInDevices();
    for (int i = 0; list && i < list->GetCount(); ++i)
        if (std::strcmp(list->GetAt(i)->GetName(), name) == 0)
            return list->GetAt(i);
    return nullptr;
}
}

int CTheInPorts::OnSeqOpen()
{
    if (!s_pTable)
        s_pTable = new CPtrArray(16, 0);
    if (!s_pTable)
        return 0;
    s_pTable->RemoveAll();
    s_nConfigured = 0;
    const char* ini = SeqGetOptionsPath();
    const int maxPort = ReadHighestPortKey(Section, "MaxInPort", ini);
    for (int port = 0; port <= maxPort; ++port)
    {
        char key[16];
        std::snprintf(key, sizeof key, "%d", port);
        char name[32];
        GetPrivateProfileStringA(Section, key, "", name, sizeof name, ini);
        CMidiInDev* device = name[0] ? FindByName(name) : nullptr;
        if (!device)
            continue;
        ++s_nConfigured;
        // Appending closes gaps: if keys 0, 1 and 2 name devices and the second does not open, key
        // 2's device becomes port 1.
        if (device->Open())
            s_pTable->InsertAt(s_pTable->GetCount(), device);
    }
    return 1;
}

void CTheInPorts::OnSeqClose()
{
    delete s_pTable;
    s_pTable = nullptr;
}

int CTheInPorts::SaveConfig()
{
    std::vector<const char*> names;
    // With no table the count is 0, so s_pTable is not dereferenced and MaxInPort is written as
    // -1.
    for (int i = 0; i < GetMidiPortCount(); ++i)
        names.push_back(static_cast<CMidiInDev*>(s_pTable->GetAt(i))->GetName());
    SavePortSection(Section, "MaxInPort", names);
    return 1;
}

int CTheInPorts::AddMidiInPort(const char* name)
{
    CMidiInDev* device = name ? FindByName(name) : nullptr;
    // Checked before the recorder is stopped, so a failed lookup leaves it undisturbed.
    if (!device || !s_pTable)
        return 0;
    CSysxRecorder::Stop();
    int added = 0;
    if (device->Open())
    {
        added = s_pTable->InsertAt(s_pTable->GetCount(), device) ? 1 : 0;
        if (!added)
            device->Close();
    }
    CSysxRecorder::Start();
    return added;
}

void CTheInPorts::RemoveAllMidiInPorts()
{
    CSysxRecorder::Stop();
    // Emptied before the devices close, so no port number leads to a device closed below.
    if (s_pTable)
        s_pTable->RemoveAll();
    CMidiInDevPtrList* list = SeqGetTheMidiInDevices();
    for (int i = 0; list && i < list->GetCount(); ++i)
        if (list->GetAt(i)->IsOpen())
            list->GetAt(i)->Close();
    CSysxRecorder::Start();
}

int CTheInPorts::GetMidiPortCount()
{
    return s_pTable ? s_pTable->GetCount() : 0;
}

int CTheInPorts::GetMidiConfigCount()
{
    return s_nConfigured;
}

CMidiInDev* CTheInPorts::GetMidiInDev(int port)
{
    if (port < 0 || port >= GetMidiPortCount())
        return nullptr;
    return static_cast<CMidiInDev*>(s_pTable->GetAt(port));
}

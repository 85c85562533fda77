/*
 * Fills the engine's port tables when neither has a configuration. DescribeOutputDevices gathers
 * the facts of each output device, ChooseFirstRunOutputs puts the names in order, and
 * FirstRunPortSetup tries them in turn.
 */
#include "src32/wnx/shell/ports/FirstRunPortSetup.h"

#include "seqeng/realtime/devices/MidiDevLists.h"
#include "seqeng/realtime/devices/MidiInDev.h"
#include "seqeng/realtime/devices/MidiOutDev.h"
#include "seqeng/realtime/ports/TheInPorts.h"
#include "seqeng/realtime/ports/TheOutPorts.h"

std::vector<OutputDeviceFacts> DescribeOutputDevices()
{
    std::vector<OutputDeviceFacts> facts;
    CMidiOutDevPtrList* devices = SeqGetTheMidiOutDevices();
    for (int i = 0; devices && i < devices->GetCount(); ++i)
    {
        const CMidiOutDev* device = devices->GetAt(i);
        OutputDeviceFacts f;
        f.name = device->GetName();
        f.mapper = device->GetID() == MIDI_MAPPER;
        f.internalSynth = device->IsInternalSynth() != 0;
        f.voices = device->GetNumVoices();
        f.portDriver = IsPortDriverOutput(device->GetName());
        facts.push_back(f);
    }
    return facts;
}

int FirstRunPortSetup()
{
    // A configuration in either table leaves both alone, so ports already set up are not changed.
    if (CTheInPorts::GetMidiConfigCount() != 0 || CTheOutPorts::GetMidiConfigCount() != 0)
        return 0;

    CMidiInDevPtrList* inputs = SeqGetTheMidiInDevices();
    if (inputs && inputs->GetCount() > 0)
    {
        for (int i = 0; i < inputs->GetCount(); ++i)
            CTheInPorts::AddMidiInPort(inputs->GetAt(i)->GetName());
        CTheInPorts::SaveConfig();
    }

    for (const std::string& name : ChooseFirstRunOutputs(DescribeOutputDevices()))
    {
        // The first device accepted ends the loop, and only then is the output table saved. When
        // none is accepted, the result is still 1.
        if (CTheOutPorts::AddMidiOutPort(name.c_str()))
        {
            CTheOutPorts::SaveConfig();
            break;
        }
    }
    return 1;
}

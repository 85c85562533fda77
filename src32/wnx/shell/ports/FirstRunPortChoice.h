// Which output device the first run of the program makes its one MIDI
// output port. The machine's synthesizer comes first: on Wine the machine's
// ports (a synthesizer card, or a software synthesizer on the ALSA
// sequencer) are listed after those of the project's own MIDI port driver,
// whose capture ports make no sound.
#pragma once

#include <string>
#include <vector>

struct OutputDeviceFacts
{
    std::string name;
    bool mapper = false;         // the system's MIDI mapper
    bool internalSynth = false;  // CMidiOutDev::IsInternalSynth
    int voices = 0;              // CMidiOutDev::GetNumVoices
    bool portDriver = false;     // one of the project's own capture ports
};

// True for the ports of the project's MIDI port driver, by their names.
bool IsPortDriverOutput(const char* name);

// The devices to try, in order; the first one that opens becomes output
// port 1 and the rest are left alone. Among the machine's devices: the
// internal synthesizer with the most voices, then the one with the
// second-most (the first of equals). A machine without one (Wine lists a
// software synthesizer as a plain MIDI port) offers its first output
// device that reaches an instrument: neither the mapper nor a pass-through
// port. Last come the port driver's synthesizers by the same rule.
std::vector<std::string> ChooseFirstRunOutputs(const std::vector<OutputDeviceFacts>& devices);

// The "MIDI Ports" dialog (command 411): which MIDI devices the engine
// opens as input and output ports, and in which order the output ports are
// numbered; and the two warnings about having none.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <string>
#include <vector>

// Runs the dialog until a pass ends it; after OK it warns about a side
// without ports and offers the dialog again. Nonzero (the number of input
// ports) when the user kept a configuration with ports of both kinds.
int MidiPortsCommand();

// 1 when the user chose to pick ports now, 0 to go on without them (or
// when Windows offers no such device at all).
int NoMidiInPortsWarning();
int NoMidiOutPortsWarning();

// The application start's check: the output warning when there is no
// output port, then the input warning, each offering the dialog.
void AskForMissingPorts();

// The lines of a list reordered by "Move Selected Devices to Top": the
// selected ones first, both groups in their order.
std::vector<int> SelectedFirstOrder(const std::vector<bool>& selected);

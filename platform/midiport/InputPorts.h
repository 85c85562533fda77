// The driver's input ports: the loopback port, whose injected messages reach
// every process that has it open, and test ports, whose injected messages
// reach the injecting process only. A reader thread of the process hands
// what arrives to each open, started handle as ordinary MIDI input.
#pragma once

#include <windows.h>

namespace vlwmidi {

int InputPortCount();
DWORD InputPortMessage(UINT port, UINT message, DWORD_PTR user, DWORD_PTR param1, DWORD_PTR param2);

} // namespace vlwmidi

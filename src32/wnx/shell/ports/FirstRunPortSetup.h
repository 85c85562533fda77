// The port set-up of the program's first run: when neither port table has a
// configuration, every input device becomes an input port and one output
// device (FirstRunPortChoice.h) the output port, and both are saved for the
// next start.
#pragma once

#include <vector>

#include "src32/wnx/shell/ports/FirstRunPortChoice.h"

// The engine's output devices as the choice sees them.
std::vector<OutputDeviceFacts> DescribeOutputDevices();

// Runs the set-up when both tables have no configuration; 1 when it ran.
int FirstRunPortSetup();

// Whether the prefix's driver settings list the ports that only tests use
// (the tests' prefix): the test input ports and the logging output ports
// "VLW Capture 1" and "VLW Capture 2". A person's programs see neither.
#pragma once

namespace vlwmidi {

// Read once, when the process first counts its devices.
bool TestPortsListed();

} // namespace vlwmidi

// A log of the capture ports that other processes can read: when the
// environment variable VLWMIDI_CAPTURE_LOG names a file, every record of a
// capture port is also appended to it as one text line, "port name<TAB>
// kind<TAB>short message in hex<TAB>byte count<TAB>time", the time being the
// high-resolution counter's when the driver got it (one counter for every
// process of the machine). The in-process log
// (MidiPortProtocol.h) belongs to the process that opened the port; this
// one lets a check outside it see what a program played.
#pragma once

#include <cstdint>

namespace vlwmidi {

void AppendToCaptureFile(const char* portName, uint32_t kind, uint32_t shortMsg, uint32_t length, int64_t time);

} // namespace vlwmidi

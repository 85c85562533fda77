// The one way MIDI leaves the program: injected into the input side of the
// loopback port "VLW Keyscape In", which every program that has that port
// open receives as input.
#pragma once

#include <cstdint>

namespace kscape {

extern const char kLoopbackPortName[];

// Every channel at once, in channel order.
const unsigned char kAllChannels = 255;

bool OpenLoopbackPort();
bool CloseLoopbackPort();
bool LoopbackPortOpen();

// The value the driver gets: status OR channel, data1, data2, lowest first.
uint32_t PackShortMsg(unsigned char channel, unsigned char status,
                      unsigned char data1, unsigned char data2);

// Sends one channel message; false when no port is open, a byte is out of
// range or the status is no channel message (the channel in the status
// byte is ignored).
bool SendShortMsg(unsigned char channel, unsigned char status,
                  unsigned char data1, unsigned char data2);

} // namespace kscape

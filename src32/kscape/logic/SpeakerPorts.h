// The tone on Windows 95, where a program may reach the PC's timer and the
// speaker gate itself: channel 2 of the timer is set to the frequency's
// divisor of its 1,193,180 Hz clock, and the gate's two low bits switch the
// speaker on or off.
#pragma once

#include <cstdint>

namespace kscape {

// The I/O ports the tone goes through. The program hands it the machine's;
// the tests one that records.
class PortAccess {
public:
    virtual ~PortAccess() = default;
    virtual uint8_t In(uint16_t port) = 0;
    virtual void Out(uint16_t port, uint8_t value) = 0;
};

// A tone of the frequency until the next call; 0 silences.
void SpeakerPortsTone(PortAccess& ports, unsigned short frequency);

} // namespace kscape

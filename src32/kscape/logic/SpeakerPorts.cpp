#include "src32/kscape/logic/SpeakerPorts.h"

namespace kscape {

namespace {

const uint16_t kTimerChannel2 = 0x42;
const uint16_t kTimerControl = 0x43;
const uint16_t kSpeakerGate = 0x61;
// Channel 2, low byte then high byte, square wave, binary count.
const uint8_t kChannel2SquareWave = 0xB6;
// Gate of channel 2 and speaker data.
const uint8_t kSpeakerOn = 0x03;
const unsigned long kTimerClockHz = 0x1234DC;

} // namespace

void SpeakerPortsTone(PortAccess& ports, unsigned short frequency)
{
    if (frequency == 0) {
        ports.Out(kSpeakerGate, static_cast<uint8_t>(ports.In(kSpeakerGate) & ~kSpeakerOn));
        return;
    }
    // Below 19 Hz the divisor would not fit the counter's 16 bits; the
    // monitor's lowest tone is 32 Hz.
    unsigned long divisor = kTimerClockHz / frequency;
    if (divisor > 0xFFFF)
        divisor = 0xFFFF;
    ports.Out(kTimerControl, kChannel2SquareWave);
    ports.Out(kTimerChannel2, static_cast<uint8_t>(divisor & 0xFF));
    ports.Out(kTimerChannel2, static_cast<uint8_t>(divisor >> 8));
    ports.Out(kSpeakerGate, static_cast<uint8_t>(ports.In(kSpeakerGate) | kSpeakerOn));
}

} // namespace kscape

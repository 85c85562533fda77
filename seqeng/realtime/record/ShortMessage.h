// A MIDI short message as the input delivers it: status in the low byte,
// data 1 and data 2 in the next two bytes.
#pragma once

#include <cstdint>

struct ShortMessage
{
    explicit ShortMessage(uint32_t message)
        : status(static_cast<int>(message & 0xFF)), kind(status & 0xF0), channel(status & 0x0F),
          data1(static_cast<int>((message >> 8) & 0x7F)), data2(static_cast<int>((message >> 16) & 0x7F))
    {
    }
    // A channel message (0x80 to 0xEF): no system message, never a data
    // byte without its status.
    bool IsChannelMessage() const { return status >= 0x80 && status < 0xF0; }

    int status;
    int kind; // the high nibble of the status
    int channel;
    int data1;
    int data2;
};

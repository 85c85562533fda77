// Machine-control messages as the tests expect them, and the system-exclusive
// messages a capture port logged.
#pragma once

#include "platform/midiport/tests/MidiPortTestSupport.h"

#include <cstdint>
#include <vector>

namespace mmc_capture
{
typedef std::vector<uint8_t> Bytes;

// F0 7F dd 06 <command> F7
inline Bytes Mmc(Bytes command, uint8_t device = 0x7F)
{
    command.insert(command.begin(), {0xF0, 0x7F, device, 0x06});
    command.push_back(0xF7);
    return command;
}

inline std::vector<Bytes> Sysex(const vlwmidi_test::CaptureReader& reader)
{
    std::vector<Bytes> messages;
    for (const auto& c : reader.Read())
        if (c.record.kind == vlwmidi::kSysex)
            messages.push_back(c.data);
    return messages;
}
} // namespace mmc_capture

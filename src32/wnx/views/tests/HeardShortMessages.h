// The short messages read at a capture port, each as "SS D1 D2" in hex, in
// the order they came: what the views' audition tests compare.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "platform/midiport/tests/MidiPortTestSupport.h"

inline std::vector<std::string> HeardShortMessages(const vlwmidi_test::CaptureReader& capture)
{
    std::vector<std::string> heard;
    for (const auto& c : capture.Read())
    {
        if (c.record.kind != vlwmidi::kShort)
            continue;
        const unsigned long m = c.record.shortMsg;
        char text[16];
        std::snprintf(text, sizeof text, "%02X %02X %02X", static_cast<unsigned>(m & 0xFF),
                      static_cast<unsigned>((m >> 8) & 0xFF), static_cast<unsigned>((m >> 16) & 0xFF));
        heard.push_back(text);
    }
    return heard;
}

// The short messages a capture port received, each as "status data1 data2"
// in hexadecimal, for tests that compare what was heard with a list.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "platform/midiport/tests/MidiPortTestSupport.h"

inline std::vector<std::string> HeardShorts(const vlwmidi_test::CaptureReader& capture)
{
    std::vector<std::string> heard;
    for (const auto& c : capture.Read())
    {
        if (c.record.kind != vlwmidi::kShort)
            continue;
        const DWORD m = c.record.shortMsg;
        char text[16];
        std::snprintf(text, sizeof text, "%02X %02X %02X", static_cast<unsigned>(m & 0xFF),
                      static_cast<unsigned>((m >> 8) & 0xFF), static_cast<unsigned>((m >> 16) & 0xFF));
        heard.push_back(text);
    }
    return heard;
}

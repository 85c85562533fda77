// The speaker monitor against a tone, timer and clock of the test's own;
// the tones of the beep service and of the Windows 95 ports.
#include "src32/kscape/logic/SpeakerMonitor.h"
#include "src32/kscape/logic/SpeakerPorts.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

using kscape::BeepTone;
using kscape::SpeakerMonitor;

namespace {

// Records what the monitor does as text: "tone 1046", "tone 0", "start",
// "stop".
class RecordedSpeaker : public kscape::SpeakerOutput {
public:
    void Tone(unsigned short frequency) override { log.push_back("tone " + std::to_string(frequency)); }
    void StartTimer() override { log.push_back("start"); }
    void StopTimer() override { log.push_back("stop"); }
    uint32_t Now() override { return now; }

    uint32_t now = 1000;
    std::vector<std::string> log;
};

using Log = std::vector<std::string>;

TEST(SpeakerMonitor, ASecondNoteReplacesTheFirstAndAnyReleaseSilences)
{
    RecordedSpeaker speaker;
    SpeakerMonitor monitor(speaker);
    EXPECT_TRUE(monitor.PlayNote(60, 0));
    EXPECT_TRUE(monitor.PlayNote(62, 0));
    EXPECT_FALSE(monitor.PlayNote(-1, 0));
    EXPECT_FALSE(monitor.PlayNote(-1, 0));
    EXPECT_EQ(speaker.log, (Log{"tone 1046", "tone 0", "tone 1174", "tone 0"}));
}

// A 250 ms tone ends at the first timer tick at or after its end; the
// timer runs on until a release.
TEST(SpeakerMonitor, ATimedToneEndsAtTheFirstTickAfterItsDuration)
{
    RecordedSpeaker speaker;
    SpeakerMonitor monitor(speaker);
    monitor.PlayNote(48, 250);
    for (uint32_t tick : {1100u, 1200u})
        monitor.OnTimer(tick);
    EXPECT_TRUE(monitor.Sounding());
    monitor.OnTimer(1300);
    EXPECT_FALSE(monitor.Sounding());
    monitor.PlayNote(-1, 0);
    EXPECT_EQ(speaker.log, (Log{"start", "tone 523", "tone 0", "stop"}));
}

// The tick count wraps around during a tone: it still lasts its duration.
TEST(SpeakerMonitor, ATimedToneOutlastsTheTickCountsWrap)
{
    RecordedSpeaker speaker;
    speaker.now = 0xFFFFFF00u;
    SpeakerMonitor monitor(speaker);
    monitor.PlayNote(60, 500);
    monitor.OnTimer(0xFFFFFFF0u);
    monitor.OnTimer(0x00000050u);
    EXPECT_TRUE(monitor.Sounding());
    monitor.OnTimer(0x00000100u);
    EXPECT_FALSE(monitor.Sounding());
}

// A tone until the next call is not ended by the timer of an earlier
// timed one; notes outside 0 to 127 only silence.
TEST(SpeakerMonitor, AnUntimedToneIgnoresTheTimer)
{
    RecordedSpeaker speaker;
    SpeakerMonitor monitor(speaker);
    monitor.PlayNote(60, 100);
    monitor.PlayNote(62, 0);
    monitor.OnTimer(5000);
    EXPECT_TRUE(monitor.Sounding());
    EXPECT_FALSE(monitor.PlayNote(128, 0));
    EXPECT_EQ(speaker.log, (Log{"start", "tone 1046", "tone 0", "tone 1174", "tone 0"}));
}

std::vector<std::string> g_beeps;

int RecordBeep(unsigned long frequency, unsigned long duration)
{
    g_beeps.push_back(std::to_string(frequency) + "/" + std::to_string(duration));
    return 1;
}

// The beep service starts a tone until it is called again with the same
// frequency: a second tone while one sounds is not started.
TEST(BeepTone, StartsOnceAndStopsWithTheSameFrequency)
{
    g_beeps.clear();
    BeepTone tone(&RecordBeep);
    tone.Tone(0);
    tone.Tone(1046);
    tone.Tone(1174);
    tone.Tone(0);
    tone.Tone(0);
    EXPECT_EQ(g_beeps, (Log{"1046/4294967295", "1046/4294967295"}));
}

// Records the port reads and writes of the Windows 95 tone as text:
// "out 43 b6", "in 61"; a read of the speaker gate answers gate.
class RecordedPorts : public kscape::PortAccess {
public:
    uint8_t In(uint16_t port) override
    {
        log.push_back("in " + Hex(port));
        return gate;
    }
    void Out(uint16_t port, uint8_t value) override { log.push_back("out " + Hex(port) + " " + Hex(value)); }

    static std::string Hex(unsigned value)
    {
        char text[8];
        std::snprintf(text, sizeof text, "%x", value);
        return text;
    }
    uint8_t gate = 0x30;
    std::vector<std::string> log;
};

struct PortsCase {
    const char* name;
    unsigned short frequency;
    uint8_t gate;
    Log expected;
};

void PrintTo(const PortsCase& c, std::ostream* os) { *os << c.name; }

class SpeakerPorts : public ::testing::TestWithParam<PortsCase> {};

// On Windows 95 the tone programs the timer's channel 2 with the divisor
// of its 1,193,180 Hz clock, low byte first, then sets the two gate bits
// keeping the others; silence clears only those two.
TEST_P(SpeakerPorts, ProgramTheTimerAndTheGate)
{
    const PortsCase& c = GetParam();
    RecordedPorts ports;
    ports.gate = c.gate;
    kscape::SpeakerPortsTone(ports, c.frequency);
    EXPECT_EQ(ports.log, c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Tones, SpeakerPorts,
    ::testing::Values(
        // 1193180 / 523 = 2281 = 0x8e9.
        PortsCase{"Note48", 523, 0x30, {"out 43 b6", "out 42 e9", "out 42 8", "in 61", "out 61 33"}},
        // 1193180 / 50176 = 23.
        PortsCase{"Note127", 50176, 0x31, {"out 43 b6", "out 42 17", "out 42 0", "in 61", "out 61 33"}},
        // 1193180 / 32 = 37286 = 0x91a6.
        PortsCase{"Note0", 32, 0x00, {"out 43 b6", "out 42 a6", "out 42 91", "in 61", "out 61 3"}},
        PortsCase{"Silence", 0, 0xb3, {"in 61", "out 61 b0"}}),
    [](const ::testing::TestParamInfo<PortsCase>& info) { return std::string(info.param.name); });

} // namespace

// The first run's port set-up: which output device becomes port 1 (a table
// of the machines it may meet), and the set-up on the real engine in the
// test prefix, where only the project's MIDI port driver offers ports.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "seqeng/realtime/devices/MidiDevLists.h"
#include "seqeng/realtime/devices/MidiInDev.h"
#include "seqeng/realtime/entry/SeqEngine.h"
#include "seqeng/realtime/entry/SeqOptions.h"
#include "seqeng/realtime/ports/TheInPorts.h"
#include "seqeng/realtime/ports/TheOutPorts.h"
#include "src32/wnx/shell/nxinit/Application.h"
#include "src32/wnx/shell/nxinit/Engine.h"
#include "src32/wnx/shell/ports/FirstRunPortSetup.h"
#include "src32/wnx/shell/tests/PortSectionsKept.h"

namespace {

// The application starts of this program share the engine options file
// with every other test program of the build: they make no port set-up of
// their own, and the tests below run it where they hold the file's lock.
// Nor do they ask for missing ports or offer the settings migration, which
// would wait for an answer (the migration is tested in a prefix of its own).
class NoFirstRunPortSetup : public ::testing::Environment
{
public:
    void SetUp() override
    {
        FirstRunPortSetupStep = nullptr;
        MissingPortsStep = nullptr;
        MigrationWizardStep = nullptr;
    }
};
::testing::Environment* const g_noFirstRunPortSetup =
    ::testing::AddGlobalTestEnvironment(new NoFirstRunPortSetup);

OutputDeviceFacts Device(const char* name, bool synth = false, int voices = 0, bool mapper = false)
{
    OutputDeviceFacts d;
    d.name = name;
    d.internalSynth = synth;
    d.voices = synth ? voices : 0;
    d.mapper = mapper;
    d.portDriver = IsPortDriverOutput(name);
    return d;
}

TEST(FirstRunPortChoice, ATableOfMachines)
{
    const OutputDeviceFacts mapper = Device("Wine midi mapper", false, 0, true);
    const OutputDeviceFacts capture1 = Device("VLW Capture 1");
    const OutputDeviceFacts capture2 = Device("VLW Capture 2");
    const OutputDeviceFacts ourSynth = Device("VLW Capture Synth", true, 32);
    const OutputDeviceFacts through = Device("Midi Through Port-0");
    const OutputDeviceFacts fluid = Device("Synth input port (4242:0)");
    const OutputDeviceFacts usb = Device("USB MIDI Interface MIDI 1");
    const OutputDeviceFacts fm32 = Device("OPL3 FM synth", true, 32);
    const OutputDeviceFacts wave64 = Device("Emu WaveTable", true, 64);
    const OutputDeviceFacts wave64b = Device("Emu WaveTable 2", true, 64);
    const std::vector<OutputDeviceFacts> ours = {mapper, capture1, capture2, ourSynth};

    struct Case
    {
        const char* machine;
        std::vector<OutputDeviceFacts> extra;
        std::vector<std::string> expected;
    } cases[] = {
        {"only the port driver", {}, {"VLW Capture Synth"}},
        {"pass-through port only", {through}, {"VLW Capture Synth"}},
        {"a software synthesizer behind the pass-through port", {through, fluid},
         {"Synth input port (4242:0)", "VLW Capture Synth"}},
        {"an interface to an outboard synthesizer, then a software one", {usb, fluid},
         {"USB MIDI Interface MIDI 1", "VLW Capture Synth"}},
        {"two internal synthesizers: the most voices first", {fm32, wave64},
         {"Emu WaveTable", "OPL3 FM synth", "VLW Capture Synth"}},
        {"equal voices: the first of them", {wave64, fluid, wave64b},
         {"Emu WaveTable", "Emu WaveTable 2", "VLW Capture Synth"}},
        {"an internal synthesizer beside a plain port", {fluid, fm32}, {"OPL3 FM synth", "VLW Capture Synth"}},
    };
    for (const Case& c : cases)
    {
        std::vector<OutputDeviceFacts> devices = ours;
        devices.insert(devices.end(), c.extra.begin(), c.extra.end());
        EXPECT_EQ(c.expected, ChooseFirstRunOutputs(devices)) << c.machine;
    }
    // Without the port driver and without any device that plays, nothing.
    EXPECT_TRUE(ChooseFirstRunOutputs({mapper, through}).empty());
}

// The engine open on the test prefix's devices with no port configuration;
// the options file's port sections are removed before and after.
class FirstRunPortSetupOnEngine : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_LE(SeqOpen("", INT_MAX), SeqOpenNoAudioDriver);
    }
    void TearDown() override
    {
        SeqClose();
    }
    static std::string option(const char* section, const char* key)
    {
        char text[64] = "";
        GetPrivateProfileStringA(section, key, "", text, sizeof text, SeqGetOptionsPath());
        return text;
    }

    PortSectionsKept m_ports;
};

TEST_F(FirstRunPortSetupOnEngine, OpensEveryInputAndThePortDriversSynthAndSavesThemOnce)
{
    ASSERT_EQ(0, CTheOutPorts::GetMidiConfigCount());
    ASSERT_EQ(0, CTheInPorts::GetMidiConfigCount());
    const int inputs = SeqGetTheMidiInDevices()->GetCount();
    ASSERT_GT(inputs, 0);

    EXPECT_EQ(1, FirstRunPortSetup());
    ASSERT_EQ(1, CTheOutPorts::GetMidiPortCount());
    EXPECT_STREQ("VLW Capture Synth", CTheOutPorts::GetName(0));
    EXPECT_EQ(inputs, CTheInPorts::GetMidiPortCount());
    EXPECT_EQ("VLW Capture Synth", option("MIDI Output Devices", "0"));
    EXPECT_EQ("0", option("MIDI Output Devices", "MaxOutPort"));
    EXPECT_EQ(std::to_string(inputs - 1), option("MIDI Input Devices", "MaxInPort"));
    EXPECT_EQ(SeqGetTheMidiInDevices()->GetAt(0)->GetName(), option("MIDI Input Devices", "0"));

    // The next start finds the configuration and leaves it alone.
    SeqClose();
    ASSERT_LE(SeqOpen("", INT_MAX), SeqOpenNoAudioDriver);
    EXPECT_EQ(1, CTheOutPorts::GetMidiConfigCount());
    EXPECT_EQ(0, FirstRunPortSetup());
    ASSERT_EQ(1, CTheOutPorts::GetMidiPortCount());
    EXPECT_STREQ("VLW Capture Synth", CTheOutPorts::GetName(0));
}

} // namespace

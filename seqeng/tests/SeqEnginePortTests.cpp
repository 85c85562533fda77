// The engine with its own sequencer core and the test prefix's MIDI port
// driver: the driver's ports are listed like any hardware port, and the
// port tables open, wrap and send as configured.
#include "seqeng/model/song/Seq.h"
#include "seqeng/realtime/core/SeqCore.h"
#include "seqeng/realtime/devices/MidiDevLists.h"
#include "seqeng/realtime/devices/MidiInDev.h"
#include "seqeng/realtime/devices/MidiOutDev.h"
#include "seqeng/realtime/entry/SeqEngine.h"
#include "seqeng/realtime/entry/SeqOptions.h"
#include "seqeng/realtime/ports/TheInPorts.h"
#include "seqeng/realtime/ports/TheOutPorts.h"
#include "seqeng/realtime/echo/MidiEcho.h"
#include "seqeng/realtime/metronome/Metronome.h"
#include "seqeng/realtime/transport/Transport.h"
#include "seqeng/tests/EnginePortConfig.h"
#include "platform/midiport/tests/MidiPortTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <string>
#include <vector>

namespace
{
std::vector<std::string> OutNames()
{
    std::vector<std::string> names;
    CMidiOutDevPtrList* list = SeqGetTheMidiOutDevices();
    // While the engine is closed there is no list, and the result is empty.
    for (int i = 0; list && i < list->GetCount(); ++i)
        names.push_back(list->GetAt(i)->GetName());
    return names;
}

std::vector<std::string> InNames()
{
    std::vector<std::string> names;
    CMidiInDevPtrList* list = SeqGetTheMidiInDevices();
    for (int i = 0; list && i < list->GetCount(); ++i)
        names.push_back(list->GetAt(i)->GetName());
    return names;
}

bool Has(const std::vector<std::string>& names, const char* name)
{
    for (const std::string& n : names)
        if (n == name)
            return true;
    return false;
}

// One message for each channel in ascending order, packed as status, controller 122 and value from
// the lowest byte up. Value 0 on channel 0 gives 0x00007AB0, value 127 gives 0x007F7AB0. Comparing
// with the whole list checks the order too.
std::vector<DWORD> LocalControl(DWORD value)
{
    std::vector<DWORD> messages;
    for (DWORD chan = 0; chan < 16; ++chan)
        messages.push_back(0xB0 | chan | (122u << 8) | (value << 16));
    return messages;
}

std::vector<DWORD> Shorts(const vlwmidi_test::CaptureReader& reader)
{
    std::vector<DWORD> messages;
    // Other kinds of records in the log are skipped, so an empty result means no short message,
    // not an untouched port.
    for (const auto& c : reader.Read())
        if (c.record.kind == vlwmidi::kShort)
            messages.push_back(c.record.shortMsg);
    return messages;
}

TEST(SeqEnginePorts, TheEngineListsTheDriversPortsByName)
{
    ASSERT_NE(SeqGetCore(), nullptr);
    // No audio driver library at an empty path: the engine opens for MIDI
    // and reports the missing driver.
    EXPECT_EQ(SeqOpen("", INT_MAX), SeqOpenNoAudioDriver);
    // The return value above reports only the audio side; MIDI must be usable all the same.
    ASSERT_TRUE(SeqIsOpen());
    const std::vector<std::string> outs = OutNames();
    for (const char* name : vlwmidi::kCaptureOutNames)
        EXPECT_TRUE(Has(outs, name)) << name;
    const std::vector<std::string> ins = InNames();
    EXPECT_TRUE(Has(ins, vlwmidi::kLoopbackInName));
    // The devices report what the system says of them.
    CMidiOutDevPtrList* list = SeqGetTheMidiOutDevices();
    for (int i = 0; i < list->GetCount(); ++i)
    {
        CMidiOutDev* device = list->GetAt(i);
        if (std::string(device->GetName()) == "VLW Capture Synth")
        {
            EXPECT_TRUE(device->IsInternalSynth());
            EXPECT_EQ(device->GetNumVoices(), 32);
        }
        if (std::string(device->GetName()) == "VLW Capture 2")
        {
            EXPECT_TRUE(device->NeedsPatchCaching());
        }
    }
    SeqClose();
    EXPECT_FALSE(SeqIsOpen());
    // Closing takes the device list away, so a list or device pointer fetched earlier must not be
    // used after this point.
    EXPECT_EQ(SeqGetTheMidiOutDevices(), nullptr);
}

TEST(SeqEnginePorts, PortTablesOpenTheConfiguredDevicesWrapAndSendLocalControl)
{
    // The configuration has to be written before the engine opens, since opening fills the port
    // tables from it.
    PortConfig config;
    vlwmidi_test::CaptureReader first("VLW Capture 1");
    vlwmidi_test::CaptureReader second("VLW Capture 2");
    SeqOpen("", INT_MAX);
    ASSERT_TRUE(SeqIsOpen());

    EXPECT_EQ(CTheOutPorts::GetMidiPortCount(), 2);
    EXPECT_EQ(CTheOutPorts::GetMidiConfigCount(), 2);
    EXPECT_STREQ(CTheOutPorts::GetName(0), "VLW Capture 1");
    EXPECT_STREQ(CTheOutPorts::GetName(1), "VLW Capture 2");
    // Port 3 of two is taken modulo the count: 3 % 2 = 1.
    EXPECT_STREQ(CTheOutPorts::GetName(3), "VLW Capture 2");  // wraps
    // Negative ports are not wrapped. They belong to audio outputs and have no MIDI device.
    EXPECT_EQ(CTheOutPorts::GetMidiOutDev(-1), nullptr);
    EXPECT_EQ(CTheInPorts::GetMidiPortCount(), 1);
    ASSERT_NE(CTheInPorts::GetMidiInDev(0), nullptr);
    EXPECT_TRUE(CTheInPorts::GetMidiInDev(0)->IsOpen());

    // Local Control Off went to every channel of both devices at open.
    EXPECT_EQ(Shorts(first), LocalControl(0));
    EXPECT_EQ(Shorts(second), LocalControl(0));
    // The messages from opening are dropped, so the comparisons below see only what Send delivers.
    first.Clear();
    second.Clear();

    CTheOutPorts::Send(2, 0x90, 60, 100);       // port 2 wraps to port 0
    CTheOutPorts::Send(1, 0xC3, 5);
    CTheOutPorts::Send(-2, 0x90, 60, 100);      // an audio port: no MIDI
    // 0x90, key 60 (0x3C) and velocity 100 (0x64) pack to 0x00643C90. The exact one-element list
    // also shows that the message for port -2 did not end up here.
    EXPECT_EQ(Shorts(first), std::vector<DWORD>{0x00643C90});
    EXPECT_EQ(Shorts(second), std::vector<DWORD>{0x000005C3});
    first.Clear();

    SeqClose();
    // Closing turns Local Control back on, with value 127, on all sixteen channels.
    EXPECT_EQ(Shorts(first), LocalControl(127));
}

TEST(SeqEnginePorts, TheHighestPortKeysReadAreBounded)
{
    // Any number may stand in the file: the tables read the keys 0..255 and
    // no further, however high the number (the largest int would never end
    // the loop that reads them).
    PortConfig config;
    const char* ini = SeqGetOptionsPath();
    WritePrivateProfileStringA("MIDI Output Devices", "MaxOutPort", "2147483647", ini);
    WritePrivateProfileStringA("MIDI Output Devices", "255", "VLW Capture Synth", ini);
    WritePrivateProfileStringA("MIDI Output Devices", "256", "VLW Capture 1", ini);
    WritePrivateProfileStringA("MIDI Input Devices", "MaxInPort", "2147483647", ini);
    SeqOpen("", INT_MAX);
    ASSERT_TRUE(SeqIsOpen());
    // The two configured ports and key 255 make three. Reading key 256 as well would make four.
    EXPECT_EQ(CTheOutPorts::GetMidiConfigCount(), 3);
    ASSERT_EQ(CTheOutPorts::GetMidiPortCount(), 3);
    EXPECT_STREQ(CTheOutPorts::GetName(2), "VLW Capture Synth");
    EXPECT_EQ(CTheInPorts::GetMidiPortCount(), 1);
    SeqClose();

    // Negative limits, down to the lowest int, must give empty tables even though the device keys
    // are still in the file.
    WritePrivateProfileStringA("MIDI Output Devices", "MaxOutPort", "-2147483648", ini);
    WritePrivateProfileStringA("MIDI Input Devices", "MaxInPort", "-7", ini);
    SeqOpen("", INT_MAX);
    ASSERT_TRUE(SeqIsOpen());
    EXPECT_EQ(CTheOutPorts::GetMidiConfigCount(), 0);
    EXPECT_EQ(CTheInPorts::GetMidiPortCount(), 0);
    SeqClose();
}

TEST(SeqEnginePorts, EchoAndMetronomeReachTheCoreWithTheirPortsDevices)
{
    PortConfig config;
    vlwmidi_test::CaptureReader second("VLW Capture 2");
    SeqOpen("", INT_MAX);
    ASSERT_TRUE(SeqIsOpen());
    // Opening sent Local Control messages to this port; the wait further down ends at the first
    // message it sees, so they must be gone.
    second.Clear();

    CMetronome metronome;
    metronome.SetPort(3);  // wraps to port 1
    // The block starts zeroed, so the nonzero values checked below were put there by the
    // metronome.
    seqcore::MetronomeBlock block{};
    metronome.FillCoreBlock(&block);
    // Channels count from 0, so 9 is MIDI channel 10, the usual one for percussion.
    EXPECT_EQ(block.chan, 9);
    EXPECT_EQ(block.hiKey, 42);
    EXPECT_EQ(block.loVel, 100);
    EXPECT_EQ(block.durationClocks, 6);
    ASSERT_NE(block.device, 0);
    // The core is given the device's handle and not a port number, so the wrap from 3 to 1 has to
    // happen before the block is filled.
    EXPECT_EQ(static_cast<unsigned long>(block.device), CTheOutPorts::GetMidiOutDev(1)->GetCoreHandle());

    // Input on the configured input port comes back on the echo's port,
    // moved to its channel and key.
    CMidiEcho echo;
    echo.SetMode(CMidiEcho::ModeManual);
    echo.SetPort(1);
    echo.SetChan(2);
    echo.SetKeyPlus(12);
    // The settings are handed to the core once mode, port, channel and key are all in place.
    echo.Update();
    HMIDIIN inject;
    // The test opens the driver's input port for itself and uses this handle only to inject
    // messages, as if they had been played.
    ASSERT_EQ(midiInOpen(&inject, vlwmidi_test::FindInPort("VLW Test In 1"), 0, 0, CALLBACK_NULL), MMSYSERR_NOERROR);
    EXPECT_EQ(midiInMessage(inject, vlwmidi::kInjectShort, 0x00643C90, 0), MMSYSERR_NOERROR);
    const DWORD start = GetTickCount();
    // The echo does not have to be there when the injecting call returns, so the log is polled,
    // for at most five seconds.
    while (Shorts(second).empty() && GetTickCount() - start < 5000)
        Sleep(1);
    midiInClose(inject);
    // Channel 0 becomes 2, so 0x90 turns into 0x92, and key 0x3C plus 12 is 0x48. The velocity
    // 0x64 is unchanged.
    EXPECT_EQ(Shorts(second), std::vector<DWORD>{0x00644892});
    SeqClose();
}

// Looks for the message anywhere in the log, for cases where clocks and other messages may
// surround it.
bool Holds(const vlwmidi_test::CaptureReader& reader, DWORD message)
{
    const std::vector<DWORD> got = Shorts(reader);
    return std::find(got.begin(), got.end(), message) != got.end();
}

// Waits until the port has logged the message; the limit only ends a
// failing test.
bool WaitFor(const vlwmidi_test::CaptureReader& reader, DWORD message)
{
    const DWORD start = GetTickCount();
    while (!Holds(reader, message))
    {
        // The unsigned difference stays right even when the tick counter wraps past zero during
        // the wait.
        if (GetTickCount() - start > 3000)
            return false;
        Sleep(1);
    }
    return true;
}

TEST(SeqEnginePorts, ThePortTablesChangedWhileASongIsSetMoveItsEchoAndClockToTheNewPorts)
{
    PortConfig config;
    // Only "VLW Capture 1" to begin with: port 1 wraps to it.
    WritePrivateProfileStringA("MIDI Output Devices", "2", nullptr, SeqGetOptionsPath());
    vlwmidi_test::CaptureReader first("VLW Capture 1");
    vlwmidi_test::CaptureReader second("VLW Capture 2");
    SeqOpen("", INT_MAX);
    ASSERT_TRUE(SeqIsOpen());
    ASSERT_EQ(CTheOutPorts::GetMidiPortCount(), 1);

    CSeq* song = CSeq::Create();
    ASSERT_NE(song, nullptr);
    CMidiEcho* echo = song->GetMidiEcho();
    echo->SetMode(CMidiEcho::ModeManual);
    // With one port in the table, port 1 means the first device for now. Echo and sync keep the
    // number 1 throughout, and only the device behind it changes.
    echo->SetPort(1);
    echo->SetChan(0);
    CSeqOutputProps props = *song->GetOutputProps();
    props.m_bSendMidiSync = 1;
    props.m_nSyncPort = 1;
    props.m_bZeroCtrlsOnStop = 0;
    song->SetOutputProps(props);
    // The song is set before the tables change, so the core already holds devices for its echo and
    // clock that each change has to replace.
    ASSERT_TRUE(CTransport::SetPlaySeq(song));
    HMIDIIN inject;
    ASSERT_EQ(midiInOpen(&inject, vlwmidi_test::FindInPort("VLW Test In 1"), 0, 0, CALLBACK_NULL), MMSYSERR_NOERROR);

    struct Case
    {
        const char* name;
        std::function<void()> change;
        const vlwmidi_test::CaptureReader* now;    // port 1's device after the change
        const vlwmidi_test::CaptureReader* other;
    };
    // The order matters, since the second case starts with the two ports left by the first. After
    // it there is one port again, and port 1 wraps back to "VLW Capture 1".
    const Case cases[] = {
        {"a second port added", [] { EXPECT_TRUE(CTheOutPorts::AddMidiOutPort("VLW Capture 2")); }, &second, &first},
        {"all ports removed and one added again",
         []
         {
             CTheOutPorts::RemoveAllMidiOutPorts();
             EXPECT_TRUE(CTheOutPorts::AddMidiOutPort("VLW Capture 1"));
         },
         &first, &second},
    };
    const DWORD note = 0x00643C90;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        c.change();
        // The logs are cleared after the change, because opening and closing ports can send
        // messages of their own, which would spoil the check for an empty log.
        first.Clear();
        second.Clear();
        // The echo is tried while the transport is stopped, so it has to follow the new table
        // without waiting for a start.
        EXPECT_EQ(midiInMessage(inject, vlwmidi::kInjectShort, note, 0), MMSYSERR_NOERROR);
        EXPECT_TRUE(WaitFor(*c.now, note)) << "the echo";
        ASSERT_TRUE(CTransport::Start(nullptr, nullptr));
        // 0xF8 is the MIDI timing clock, and 0xFA, checked after the stop, is the Start message
        // that goes out before it.
        EXPECT_TRUE(WaitFor(*c.now, 0xF8)) << "the clock";
        EXPECT_TRUE(CTransport::Stop(0));
        EXPECT_TRUE(Holds(*c.now, 0xFA));
        // The device that port 1 no longer means must get neither the echo nor any sync message.
        EXPECT_TRUE(Shorts(*c.other).empty());
    }
    midiInClose(inject);
    // The transport lets go of the song before it is destroyed, so that it does not keep a pointer
    // to it.
    CTransport::SetPlaySeq(nullptr);
    CSeq::Destroy(song);
    SeqClose();
}

TEST(SeqEnginePorts, RemovingEveryOutputPortLeavesTheCoreNoHandleOfAClosedDevice)
{
    PortConfig config;
    vlwmidi_test::CaptureReader first("VLW Capture 1");
    vlwmidi_test::CaptureReader second("VLW Capture 2");
    SeqOpen("", INT_MAX);
    ASSERT_TRUE(SeqIsOpen());
    CSeq* song = CSeq::Create();
    ASSERT_NE(song, nullptr);
    CMidiEcho* echo = song->GetMidiEcho();
    echo->SetMode(CMidiEcho::ModeManual);
    echo->SetPort(0);
    echo->SetChan(0);
    ASSERT_TRUE(CTransport::SetPlaySeq(song));
    HMIDIIN inject;
    ASSERT_EQ(midiInOpen(&inject, vlwmidi_test::FindInPort("VLW Test In 1"), 0, 0, CALLBACK_NULL), MMSYSERR_NOERROR);

    // With no port left the echo has nowhere to go, not even to a device
    // opened meanwhile in the place of a closed one.
    CTheOutPorts::RemoveAllMidiOutPorts();
    CMidiOutDev* outside = nullptr;
    CMidiOutDevPtrList* list = SeqGetTheMidiOutDevices();
    // The device is found by name in the system's list, because the port table is now empty and
    // can no longer lead to it.
    for (int i = 0; list && i < list->GetCount(); ++i)
        if (std::string(list->GetAt(i)->GetName()) == "VLW Capture 2")
            outside = list->GetAt(i);
    ASSERT_NE(outside, nullptr);
    // Opened directly and not as a port, this device could receive the note only through a handle
    // the core should have dropped.
    ASSERT_TRUE(outside->Open());
    first.Clear();
    second.Clear();
    EXPECT_EQ(midiInMessage(inject, vlwmidi::kInjectShort, 0x00643C90, 0), MMSYSERR_NOERROR);

    // The core echoes a note before it notes its key as the last pressed.
    const DWORD start = GetTickCount();
    // No MIDI key is negative, so -1 cannot be mistaken for the injected key 0x3C.
    int key = -1;
    while (!(CTransport::GetLastMidiKeyPressed(&key) && key == 0x3C) && GetTickCount() - start < 3000)
        Sleep(1);
    // Once the key is known the echo would already have been sent, so the two checks below prove
    // its absence without a fixed delay.
    ASSERT_EQ(key, 0x3C);
    EXPECT_FALSE(Holds(second, 0x00643C90));
    EXPECT_FALSE(Holds(first, 0x00643C90));
    // The test opened this device outside the port tables, so it also closes it before the engine
    // shuts down.
    outside->Close();
    midiInClose(inject);
    CTransport::SetPlaySeq(nullptr);
    CSeq::Destroy(song);
    SeqClose();
}

} // namespace

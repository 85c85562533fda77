// Synthesizer ports a test process declares for itself: the driver lists
// them after its own ports with their voice counts, a busy one refuses to
// open, and a malformed entry is left out. The suite runs in a process of
// its own, which declares the ports before it first counts its devices.
#include "platform/midiport/tests/MidiPortTestSupport.h"

#include <gtest/gtest.h>

#include <string>

using namespace vlwmidi_test;

namespace {

class DeclaredSynthPorts : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        HKEY key;
        ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, vlwmidi::kDeclaredSynthsKey, 0, nullptr, 0, KEY_WRITE, nullptr,
                                  &key, nullptr), ERROR_SUCCESS);
        const std::string text = "VLW Test Synth A=32;no voices=0;=12;VLW Test Synth B=64,busy";
        RegSetValueExA(key, ValueName().c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                       static_cast<DWORD>(text.size() + 1));
        RegCloseKey(key);
    }
    static void TearDownTestSuite()
    {
        HKEY key;
        if (RegOpenKeyExA(HKEY_CURRENT_USER, vlwmidi::kDeclaredSynthsKey, 0, KEY_WRITE, &key) == ERROR_SUCCESS) {
            RegDeleteValueA(key, ValueName().c_str());
            RegCloseKey(key);
        }
    }
    static std::string ValueName() { return std::to_string(GetCurrentProcessId()); }
};

TEST_F(DeclaredSynthPorts, AreListedAfterTheDriversOwnWithTheirVoices)
{
    const int synth = FindOutPort("VLW Capture Synth");
    const int a = FindOutPort("VLW Test Synth A");
    const int b = FindOutPort("VLW Test Synth B");
    ASSERT_GE(synth, 0);
    EXPECT_EQ(synth + 1, a);
    EXPECT_EQ(synth + 2, b);
    EXPECT_LT(FindOutPort("no voices"), 0);

    MIDIOUTCAPSA caps;
    ASSERT_EQ(midiOutGetDevCapsA(a, &caps, sizeof(caps)), MMSYSERR_NOERROR);
    EXPECT_EQ(caps.wTechnology, MOD_FMSYNTH);
    EXPECT_EQ(caps.wVoices + caps.wNotes, 32);
    ASSERT_EQ(midiOutGetDevCapsA(b, &caps, sizeof(caps)), MMSYSERR_NOERROR);
    EXPECT_EQ(caps.wVoices + caps.wNotes, 64);
}

TEST_F(DeclaredSynthPorts, CaptureWhatTheyAreSentAndABusyOneRefusesToOpen)
{
    CaptureReader reader("VLW Test Synth A");
    ASSERT_TRUE(reader.IsOpen());
    HMIDIOUT out;
    ASSERT_EQ(midiOutOpen(&out, FindOutPort("VLW Test Synth A"), 0, 0, CALLBACK_NULL), MMSYSERR_NOERROR);
    EXPECT_EQ(midiOutShortMsg(out, 0x00403C90), MMSYSERR_NOERROR);
    midiOutClose(out);
    const std::vector<Captured> log = reader.Read();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].record.shortMsg, 0x00403C90u);

    EXPECT_EQ(midiOutOpen(&out, FindOutPort("VLW Test Synth B"), 0, 0, CALLBACK_NULL), MMSYSERR_ALLOCATED);
}

} // namespace

// The loopback input port across processes: what one program hands the
// driver with midiInMessage arrives as ordinary input at another program
// that has the port open.
#include "platform/midiport/InputRing.h"
#include "platform/midiport/tests/MidiPortTestSupport.h"
#include "tests/support/process/ThisProgram.h"

#include <gtest/gtest.h>

#include <string>

using namespace vlwmidi_test;

namespace {

const int kMessages = 20;

DWORD NoteOn(int i)
{
    return 0x90u | (static_cast<DWORD>(30 + i) << 8) | (static_cast<DWORD>(100) << 16);
}

// The sending side, run only as the second process of the test below: it
// opens the port with no callback, as a keyboard program does, and hands
// the driver its messages.
TEST(Loopback, DISABLED_SenderProcess)
{
    HMIDIIN in;
    ASSERT_EQ(midiInOpen(&in, FindInPort(vlwmidi::kLoopbackInName), 0, 0, CALLBACK_NULL), MMSYSERR_NOERROR);
    for (int i = 0; i < kMessages; ++i)
        ASSERT_EQ(midiInMessage(in, vlwmidi::kInjectShort, NoteOn(i), 0), MMSYSERR_NOERROR);
    EXPECT_EQ(midiInClose(in), MMSYSERR_NOERROR);
}

TEST(Loopback, MessagesOfAnotherProcessArriveAsInput)
{
    InputCollector got;
    HMIDIIN in;
    ASSERT_EQ(OpenCollecting(&in, vlwmidi::kLoopbackInName, got), MMSYSERR_NOERROR);
    ASSERT_EQ(midiInStart(in), MMSYSERR_NOERROR);

    std::string command = vlwtest::ThisProgramRunning("Loopback.DISABLED_SenderProcess");
    STARTUPINFOA startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process{};
    ASSERT_TRUE(CreateProcessA(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process));
    WaitForSingleObject(process.hProcess, 30000);
    DWORD exitCode = 1;
    GetExitCodeProcess(process.hProcess, &exitCode);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    EXPECT_EQ(exitCode, 0u);

    // Other programs may use the port at the same time: only ours count.
    auto ours = [](InputCollector& c) {
        std::vector<DWORD> mine;
        for (DWORD m : c.shortMessages)
            if ((m & 0xFF) == 0x90 && ((m >> 16) & 0xFF) == 100)
                mine.push_back(m);
        return mine;
    };
    ASSERT_TRUE(got.WaitFor([&](InputCollector& c) { return ours(c).size() >= kMessages; }));
    std::vector<DWORD> expected;
    for (int i = 0; i < kMessages; ++i)
        expected.push_back(NoteOn(i));
    {
        std::lock_guard<std::mutex> hold(got.lock);
        EXPECT_EQ(ours(got), expected);
    }
    midiInStop(in);
    EXPECT_EQ(midiInClose(in), MMSYSERR_NOERROR);
}

// Any process can write the loopback ring's shared memory: an entry whose
// length is past what an entry holds must be passed over by every reader,
// not copied.
TEST(Loopback, AnEntryWithADamagedLengthIsPassedOverAndCounted)
{
    InputCollector got;
    HMIDIIN in;
    ASSERT_EQ(OpenCollecting(&in, vlwmidi::kLoopbackInName, got), MMSYSERR_NOERROR);
    ASSERT_EQ(midiInStart(in), MMSYSERR_NOERROR);

    const std::string name = vlwmidi::kLoopbackRingName;
    HANDLE mapping = OpenFileMappingA(FILE_MAP_ALL_ACCESS, FALSE, (name + ".ring").c_str());
    ASSERT_NE(mapping, nullptr);
    auto* ring = static_cast<vlwmidi::InputRingData*>(
        MapViewOfFile(mapping, FILE_MAP_ALL_ACCESS, 0, 0, sizeof(vlwmidi::InputRingData)));
    ASSERT_NE(ring, nullptr);
    HANDLE lock = OpenMutexA(SYNCHRONIZE, FALSE, (name + ".lock").c_str());
    ASSERT_NE(lock, nullptr);
    WaitForSingleObject(lock, INFINITE);
    vlwmidi::InputRingEntry& entry =
        ring->entries[static_cast<uint32_t>(ring->written) % vlwmidi::kRingEntries];
    entry.shortMsg = 0;
    entry.length = 0x7FFFFFF0;
    InterlockedIncrement(&ring->written);
    ReleaseMutex(lock);

    // A message of this process after it still arrives.
    const DWORD after = 0x00653D91;
    EXPECT_EQ(midiInMessage(in, vlwmidi::kInjectShort, after, 0), MMSYSERR_NOERROR);
    ASSERT_TRUE(got.WaitFor([&](InputCollector& c) {
        for (DWORD m : c.shortMessages)
            if (m == after)
                return true;
        return false;
    }));
    EXPECT_GE(midiInMessage(in, vlwmidi::kInputLostCount, 0, 0), 1u);

    CloseHandle(lock);
    UnmapViewOfFile(ring);
    CloseHandle(mapping);
    midiInStop(in);
    EXPECT_EQ(midiInClose(in), MMSYSERR_NOERROR);
}

} // namespace

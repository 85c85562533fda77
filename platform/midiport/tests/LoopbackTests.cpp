// The loopback input port across processes: what one program hands the
// driver with midiInMessage arrives as ordinary input at another program
// that has the port open.
#include "platform/midiport/tests/MidiPortTestSupport.h"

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
    ASSERT_EQ(midiInOpen(&in, FindInPort(vlwmidi::kLoopbackInName),
                         reinterpret_cast<DWORD_PTR>(&InputCollector::Callback),
                         reinterpret_cast<DWORD_PTR>(&got), CALLBACK_FUNCTION), MMSYSERR_NOERROR);
    ASSERT_EQ(midiInStart(in), MMSYSERR_NOERROR);

    char path[MAX_PATH];
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string command = std::string("\"") + path +
                          "\" --gtest_also_run_disabled_tests --gtest_filter=Loopback.DISABLED_SenderProcess";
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

} // namespace

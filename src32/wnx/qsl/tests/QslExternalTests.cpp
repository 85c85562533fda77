// "sendMIDI" through the engine to the port driver's capture ports, and
// "DLL": the library lookup everywhere, the call where the program can
// make it.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "seqeng/tests/CapturePortEngine.h"
#include "src32/wnx/qsl/core/QslHost.h"
#include "src32/wnx/qsl/core/QslRunState.h"
#include "src32/wnx/qsl/program/QslProcedureCall.h"
#include "src32/wnx/qsl/tests/core/QslTestHost.h"
#include "src32/wnx/qsl/view/QslViewFactory.h"
#include "src32/wnx/shell/dde/QslEvaluator.h"
#include "src32/wnx/shell/tests/ShellSandbox.h"

namespace {

using capture_engine::CapturePortEngine;
using capture_engine::Shorts;
using capture_engine::Sysex;

// Sends QSL programs through the global EvalQslText entry and checks what comes out of the capture
// ports, or which error the host was given. SetUp prepares the language on top of the port engine
// and then puts m_host in place; TearDown undoes this before the engine goes down. A test passes
// its program to run(), compares the result text, then reads the ports, which it clears between
// programs. QslDll is the same fixture under a second name, used for library calls. The packed
// procedure call is also tested directly, without the interpreter.
class QslSendMidi : public CapturePortEngine
{
protected:
    void SetUp() override
    {
        CapturePortEngine::SetUp();
        PrepareQslLanguage();
        // Set after the preparation, so that m_host is the host in place when a program runs,
        // whatever the preparation installed.
        qsl::SetQslHost(&m_host);
    }
    void TearDown() override
    {
        // One test turns this shared setting on. Resetting it here keeps later tests on framed
        // system exclusive, even after a failed check.
        qsl::QslLanguageSettings().sendMidiRaw = 0;
        // The host is a member of this fixture and dies with it, so the pointer must not outlive
        // the test.
        qsl::SetQslHost(nullptr);
        ::EvalQslText = EvalQslTextNotAvailable;
        ::IsQslRunning = IsQslRunningNever;
        CapturePortEngine::TearDown();
    }
    std::string run(const char* program)
    {
        char buffer[64] = "unset";
        // The call returns 1 for a failing program too; the failure shows only in the text, as
        // "#ERROR#".
        EXPECT_EQ(1, ::EvalQslText(program, buffer, sizeof buffer, 0, nullptr));
        return buffer;
    }
    std::vector<uint8_t> sysex(int port)
    {
        const auto packets = Sysex(Port(port));
        // With nothing captured the result is an empty vector, which fails the comparison; back()
        // on no packets would be undefined.
        if (packets.empty())
            return {};
        return std::vector<uint8_t>(packets.back().data.begin(), packets.back().data.end());
    }

    // Error boxes are kept, not shown.
    CQslTestHost m_host;
};

TEST_F(QslSendMidi, ChannelMessagesArriveAsPacked)
{
    struct Case
    {
        const char* program;
        // Each value holds the status in its low byte, then the data bytes: 0x643C90 is 0x90, key
        // 0x3C (60), velocity 0x64 (100). A wheel value is moved up by 8192 and split into two
        // 7-bit halves: 0 becomes 8192, sent as 0x00 and 0x40, and 8191 becomes 16383, sent as
        // 0x7F twice.
        std::vector<DWORD> first, second;
    } cases[] = {
        {"(sendMIDI 0 0 NOTE 60 100)", {0x643C90}, {}},
        {"(sendMIDI 1 3 PATCH 5)", {}, {0x05C3}},
        {"(sendMIDI 0 0 WHEEL 0)", {0x4000E0}, {}},
        {"(sendMIDI 0 0 WHEEL -8192)", {0x0000E0}, {}},
        {"(sendMIDI 0 0 WHEEL 8191)", {0x7F7FE0}, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.program);
        ClearPorts();
        EXPECT_EQ("1 ", run(c.program)) << (m_host.errorBoxes.empty() ? "" : m_host.errorBoxes.back());
        EXPECT_EQ(c.first, Shorts(Port(0)));
        EXPECT_EQ(c.second, Shorts(Port(1)));
    }
}

TEST_F(QslSendMidi, EveryPortAndEveryChannelPortsOutermost)
{
    EXPECT_EQ("1 ", run("(sendMIDI -1 -1 CONTROL 7 100)"));
    std::vector<DWORD> expected;
    // The channel is the low half of the status byte, so adding it to 0x6407B0 runs from 0xB0 to
    // 0xBF and leaves controller 7 and value 100 alone.
    for (DWORD channel = 0; channel < 16; ++channel)
        expected.push_back(0x6407B0 + channel);
    EXPECT_EQ(expected, Shorts(Port(0)));
    EXPECT_EQ(expected, Shorts(Port(1)));
}

TEST_F(QslSendMidi, RefusedCallsSendNothing)
{
    // In turn: a kind of 0x91, a note without its velocity, a velocity past the 7-bit maximum of
    // 127, a system exclusive data byte with its high bit set, and port 16.
    for (const char* program : {"(sendMIDI 0 0 0x91 60 100)", "(sendMIDI 0 0 NOTE 60)", "(sendMIDI 0 0 NOTE 60 128)",
                                "(sendMIDI 0 0 SYSX 0x41 0x90 0x42)", "(sendMIDI 16 0 NOTE 60 1)"})
    {
        SCOPED_TRACE(program);
        ClearPorts();
        EXPECT_EQ("#ERROR#", run(program));
        EXPECT_TRUE(Port(0).Read().empty());
    }
}

TEST_F(QslSendMidi, SystemExclusiveFramedAndRaw)
{
    EXPECT_EQ("1 ", run("(sendMIDI 0 0 SYSX 0x41 0x10 0x42)"));
    EXPECT_EQ((std::vector<uint8_t>{0xF0, 0x41, 0x10, 0x42, 0xF7}), sysex(0));
    ClearPorts();
    // Bytes that already carry 0xF0 and 0xF7 must not be framed a second time.
    EXPECT_EQ("1 ", run("(sendMIDI 0 0 SYSX 0xF0 0x41 0xF7)"));
    EXPECT_EQ((std::vector<uint8_t>{0xF0, 0x41, 0xF7}), sysex(0));
    ClearPorts();
    // With the raw setting on, the same program as the first one sends its three bytes without the
    // frame.
    qsl::QslLanguageSettings().sendMidiRaw = 1;
    EXPECT_EQ("1 ", run("(sendMIDI 0 0 SYSX 0x41 0x10 0x42)"));
    EXPECT_EQ((std::vector<uint8_t>{0x41, 0x10, 0x42}), sysex(0));
}

using QslDll = QslSendMidi;

TEST_F(QslDll, AMissingLibraryOrProcedureIsError18WithTheTextAsWritten)
{
    EXPECT_EQ("#ERROR#", run("(DLL \"no-such-library\" \"f\")"));
    // Stops the test here when no box was kept, since back() below needs one.
    ASSERT_FALSE(m_host.errorBoxes.empty());
    EXPECT_NE(std::string::npos, m_host.errorBoxes.back().find("\"no-such-library\"")) << m_host.errorBoxes.back();
    EXPECT_EQ("#ERROR#", run("(DLL \"kernel32\" \"NoSuchProcedure\")"));
    EXPECT_NE(std::string::npos, m_host.errorBoxes.back().find("\"NoSuchProcedure\"")) << m_host.errorBoxes.back();
    EXPECT_EQ("#ERROR#", run("(DLL \"kernel32\")"));
}

#if defined(__i386__)
// Six bytes: a 16-bit entry followed directly by a 32-bit one, with no padding.
uint8_t g_seen[6];
// The second parameter is never named, but it makes the copy possible: the parameters lie next to
// each other on the stack, so six bytes from the address of the first reach two bytes into the
// second.
uint32_t __cdecl peekCdecl(uint32_t first, uint32_t)
{
    std::memcpy(g_seen, &first, sizeof g_seen);
    return 42;
}
// Here the callee removes its 8 bytes of parameters itself, where peekCdecl leaves that to its
// caller. CallPackedProcedure isn't told which kind it has, so it must cope with both.
uint32_t __stdcall peekStdcall(uint32_t first, uint32_t)
{
    std::memcpy(g_seen, &first, sizeof g_seen);
    return 43;
}
#endif

TEST(QslProcedureCall, PassesTheListAsPackedWhateverTheConvention)
{
#if defined(__i386__)
    // 1 as a 16-bit entry, then 70000 as a 32-bit one.
    const uint8_t list[6] = {0x01, 0x00, 0x70, 0x11, 0x01, 0x00};
    EXPECT_EQ(42u, CallPackedProcedure(reinterpret_cast<FARPROC>(peekCdecl), list, sizeof list));
    EXPECT_EQ(0, std::memcmp(list, g_seen, sizeof list));
    // Cleared so that the second comparison can't pass on bytes left by the first call.
    std::memset(g_seen, 0, sizeof g_seen);
    EXPECT_EQ(43u, CallPackedProcedure(reinterpret_cast<FARPROC>(peekStdcall), list, sizeof list));
    EXPECT_EQ(0, std::memcmp(list, g_seen, sizeof list));
#else
    EXPECT_FALSE(CanCallPackedProcedure());
    GTEST_SKIP() << "only the 32-bit x86 program can pass a packed list, and this machine runs no 32-bit programs";
#endif
}

TEST_F(QslDll, The64BitProgramRefusesTheCallAndSaysWhy)
{
    if (CanCallPackedProcedure())
        GTEST_SKIP() << "this program can make the call";
    // The procedure exists in kernel32, so the lookup succeeds and the error comes from the call
    // itself.
    EXPECT_EQ("#ERROR#", run("(DLL \"kernel32\" \"GetTickCount\" 1 70000)"));
    EXPECT_NE(std::string::npos, m_host.errorBoxes.back().find("32-bit")) << m_host.errorBoxes.back();
}

} // namespace

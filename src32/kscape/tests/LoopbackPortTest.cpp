/*
 * Sends MIDI short messages through the loopback port and reads back what arrives at a
 * LoopbackListener on its input side. The tests that expect messages open the listener first, then
 * the port, and close the port at the end. The port is state shared by the process, so one left
 * open would fail the closed-port test if that ran later. PackShortMsg is checked alone, without a
 * device.
 */
#include "src32/kscape/logic/LoopbackPort.h"
#include "src32/kscape/tests/LoopbackListener.h"

#include <gtest/gtest.h>

#include <ostream>

#include <windows.h>
#include <mmsystem.h>

#include <cstring>
#include <mutex>
#include <vector>

using namespace kscape;
using kscape_test::LoopbackListener;

namespace {

class LoopbackPort : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_listener.Open()) << "the prefix has no \"VLW Keyscape In\" port";
        ASSERT_TRUE(OpenLoopbackPort());
    }
    void TearDown() override { EXPECT_TRUE(CloseLoopbackPort()); }

    // Destroyed with the fixture, after TearDown, so the sending side closes before the input
    // side.
    LoopbackListener m_listener;
};

// Closing with nothing open counts as success, so TearDown's check also holds when SetUp stopped
// before opening the port.
TEST(LoopbackPortClosed, SendsNothingWithoutAPort)
{
    ASSERT_FALSE(LoopbackPortOpen());
    EXPECT_FALSE(SendShortMsg(0, 0x90, 60, 100));
    EXPECT_TRUE(CloseLoopbackPort());
}

struct PackCase {
    unsigned char channel, status, data1, data2;
    uint32_t packed;
};

void PrintTo(const PackCase& c, std::ostream* os) { *os << std::hex << c.packed; }

class PackShort : public ::testing::TestWithParam<PackCase> {};

TEST_P(PackShort, StatusChannelAndDataLowestFirst)
{
    const PackCase& c = GetParam();
    EXPECT_EQ(PackShortMsg(c.channel, c.status, c.data1, c.data2), c.packed);
}

// The channel replaces the status byte's low four bits: 0x95 on channel 3 packs as 0x93, where
// merging the bits would give 0x97.
INSTANTIATE_TEST_SUITE_P(Messages, PackShort,
                         ::testing::Values(PackCase{0, 0x90, 60, 100, 0x00643C90u},
                                           PackCase{3, 0x95, 60, 0, 0x00003C93u},
                                           PackCase{15, 0xE0, 0x00, 0x40, 0x004000EFu}));

TEST_F(LoopbackPort, TheListenerGetsTheNotesAsInput)
{
    EXPECT_TRUE(SendShortMsg(0, 0x90, 60, 100));
    EXPECT_TRUE(SendShortMsg(3, 0x95, 60, 0));
    const std::vector<uint32_t> got = m_listener.WaitFor(2);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0], 0x00643C90u);
    EXPECT_EQ(got[1], 0x00003C93u);
}

struct RefusedCase {
    const char* name;
    unsigned char channel, status, data1, data2;
};

void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.name; }

class RefusedMessage : public ::testing::TestWithParam<RefusedCase> {};

// A refused message sends nothing: the next good one is the first to arrive.
TEST_P(RefusedMessage, SendsNothingAndSaysSo)
{
    // A new listener for each case starts with an empty list, so got[0] can only come from this
    // case.
    LoopbackListener listener;
    ASSERT_TRUE(listener.Open());
    ASSERT_TRUE(OpenLoopbackPort());
    const RefusedCase& c = GetParam();
    EXPECT_FALSE(SendShortMsg(c.channel, c.status, c.data1, c.data2));
    EXPECT_TRUE(SendShortMsg(0, 0xB0, 1, 0));
    const std::vector<uint32_t> got = listener.WaitFor(1);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0], 0x000001B0u);
    EXPECT_TRUE(CloseLoopbackPort());
}

// The limits are tried just past their ends: 0xF0 follows the last channel status 0xEF, 0x70 lacks
// a status byte's high bit, and data bytes stop at 127.
INSTANTIATE_TEST_SUITE_P(
    Messages, RefusedMessage,
    ::testing::Values(RefusedCase{"SystemStatus", 0, 0xF0, 1, 2},
                      RefusedCase{"DataByteStatus", 0, 0x70, 1, 2},
                      RefusedCase{"ChannelSixteen", 16, 0x90, 60, 100},
                      RefusedCase{"Data1Of128", 0, 0x90, 128, 100},
                      RefusedCase{"Data2Of128", 0, 0x90, 60, 128}),
    [](const ::testing::TestParamInfo<RefusedCase>& info) { return std::string(info.param.name); });

TEST_F(LoopbackPort, ChannelTwoFiftyFiveSendsToEverySixteenInOrder)
{
    EXPECT_TRUE(SendShortMsg(kAllChannels, 0xB0, 64, 0));
    const std::vector<uint32_t> got = m_listener.WaitFor(16);
    ASSERT_EQ(got.size(), 16u);
    // The channel sits in the lowest four bits, so channel 15 arrives as 0x000040BF.
    for (uint32_t channel = 0; channel < 16; ++channel)
        EXPECT_EQ(got[channel], 0x000040B0u | channel) << channel;
}

} // namespace

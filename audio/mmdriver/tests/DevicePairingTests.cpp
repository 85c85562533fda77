// Pairing wave outputs with the inputs of the same card.
#include <gtest/gtest.h>

#include "audio/mmdriver/device/DevicePairing.h"
#include "audio/mmdriver/tests/MMTestSupport.h"

namespace {

TEST(MMDevicePairing, TwoCardsOfOneMakePairInOrder)
{
  CFakeWaveDevices devices;
  // Outputs and inputs differ in the second number and still pair, so only the first and third
  // have to agree.
  devices.outputs = {{7, 1, 0x300, "Out 1", 0, 0}, {7, 1, 0x300, "Out 2", 0, 0}};
  devices.inputs = {{9, 1, 0x300, "Other", 0, 0}, {7, 2, 0x300, "In 1", 0, 0},
                    {7, 2, 0x300, "In 2", 0, 0}};
  DevicePairing p = PairWaveDevices(devices, false);
  EXPECT_EQ(2, p.outputs);
  EXPECT_EQ(3, p.inputs);
  // Partners are indices into the full input list: the foreign input 0 is passed over but still
  // counted, which makes them 1 and 2.
  EXPECT_EQ(1, p.partner[0]);
  EXPECT_EQ(2, p.partner[1]);
}

TEST(MMDevicePairing, WithoutAFreeInputTheFirstMatchingIsShared)
{
  CFakeWaveDevices devices;
  devices.outputs = {{7, 1, 0x300, "Out 1", 0, 0}, {7, 1, 0x300, "Out 2", 0, 0}};
  devices.inputs = {{7, 2, 0x300, "In", 0, 0}};
  DevicePairing p = PairWaveDevices(devices, false);
  EXPECT_EQ(0, p.partner[0]);
  EXPECT_EQ(0, p.partner[1]);
}

TEST(MMDevicePairing, SynchronousUnreadableAndForeignOutputsGetNoPartner)
{
  CFakeWaveDevices devices;
  // Each of the first three outputs fails for one reason: the sync flag, a failing capability
  // query, or a different third number. They stand before the good one to show that a rejected
  // output does not use up the only input.
  devices.outputs = {{7, 1, 0x300, "Sync", WAVECAPS_SYNC, 0},
                     {7, 1, 0x300, "Broken", 0, MMSYSERR_NODRIVER},
                     {7, 1, 0x301, "Other version", 0, 0},
                     {7, 1, 0x300, "Good", 0, 0}};
  devices.inputs = {{7, 2, 0x300, "In", 0, 0}};
  DevicePairing p = PairWaveDevices(devices, false);
  EXPECT_EQ(-1, p.partner[0]);
  EXPECT_EQ(-1, p.partner[1]);
  EXPECT_EQ(-1, p.partner[2]);
  EXPECT_EQ(0, p.partner[3]);
}

TEST(MMDevicePairing, OneDeviceOnlyCountsOneEachWay)
{
  CFakeWaveDevices devices;
  devices.outputs = {{7, 1, 0x300, "A", 0, 0}, {7, 1, 0x300, "B", 0, 0}};
  devices.inputs = {{7, 2, 0x300, "A", 0, 0}, {7, 2, 0x300, "B", 0, 0}};
  // The second argument limits both counts to one, although two matching devices exist each way.
  DevicePairing p = PairWaveDevices(devices, true);
  EXPECT_EQ(1, p.outputs);
  EXPECT_EQ(1, p.inputs);
}

} // namespace

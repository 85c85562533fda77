/*
 * Drives the encoder library through its flat calls and checks the result codes, the flavor
 * records and the container a finished run leaves on disk. The fixture gives each test an open
 * package, one fresh instance and an output path of its own. A full run initializes with a flavor
 * and input format, sets the destination and output file, starts, encodes and ends with
 * RAenc_Done. The last test walks that path and reads the result back with ReadEncodedFile; the
 * others stay short of a started encoder and look at what is offered or refused.
 */
#include "platform/raenc/RaEncoder.h"
#include "platform/raenc/tests/ContainerReader.h"
#include <windows.h>
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Opens the package and one instance for a test; releases both.
class EncoderLibraryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A failed assertion here skips the test body, but TearDown still runs, possibly with
        // instance still 0 and output empty.
        ASSERT_EQ(RAenc_PackageInit(3), 0);
        instance = RAenc_Create();
        ASSERT_NE(instance, 0u);
        char temp[MAX_PATH];
        ::GetTempPathA(MAX_PATH, temp);
        // The process id and test name keep concurrent runs and different tests off each other's
        // file. GetTempPathA ends its result with a backslash, so the name follows directly.
        output = std::string(temp) + "raenc-" + std::to_string(::GetCurrentProcessId()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".out";
    }

    void TearDown() override
    {
        RAenc_Destroy(instance);
        RAenc_PackageRelease();
        ::DeleteFileA(output.c_str());
    }

    // Turns a position in the flavor list into the value the other calls take. It uses EXPECT
    // because gtest's ASSERT macros cannot be used in a function that returns a value, so the test
    // goes on after a failure.
    RAencFlavor Flavor(uint16_t index)
    {
        RAencFlavor flavor = 0;
        EXPECT_EQ(RAenc_GetFlavorByIndex(instance, index, &flavor), 0);
        return flavor;
    }

    RAencInstance instance = 0;
    std::string output;
};

TEST_F(EncoderLibraryTest, FlavorsHaveTaggedNamesAndFormatRecords)
{
    const uint16_t count = RAenc_GetNumFlavors(instance);
    ASSERT_EQ(count, 10u);
    for (uint16_t index = 0; index < count; ++index) {
        const RAencFlavor flavor = Flavor(index);
        const void* data = nullptr;
        uint16_t size = 0;
        ASSERT_EQ(RAenc_GetFlavorProperty(instance, flavor, RAencPropertyName, &data, &size), 0);
        const char* name = static_cast<const char*>(data);
        // The reported size counts the terminator, and no earlier zero may cut the name short: a
        // name of 35 characters must report 36.
        EXPECT_EQ(strnlen(name, size), size - 1u) << index;  // terminated at its size
        EXPECT_GT(size, 11u) << name;                        // more than the tag
        ASSERT_EQ(RAenc_GetFlavorProperty(instance, flavor, RAencPropertyFormat, &data, &size), 0);
        ASSERT_GE(size, 10u);
        uint16_t channels = 0;
        // The channel count occupies bytes 8 and 9, hence the minimum size of 10 above. Copying it
        // out avoids assuming that the record is aligned.
        std::memcpy(&channels, static_cast<const uint8_t*>(data) + 8, 2);
        EXPECT_TRUE(channels == 1 || channels == 2) << name;
    }
    RAencFlavor flavor = 0;
    // Indexes run from 0 to count - 1, so count itself is the first one refused.
    EXPECT_NE(RAenc_GetFlavorByIndex(instance, count, &flavor), 0);
}

struct InputCase
{
    const char* what;
    RAencInputFormat input;
    int32_t code;
};

TEST_F(EncoderLibraryTest, InitializeTakesOnlyComplete16BitInput)
{
    const InputCase cases[] = {
        {"16-bit stereo", {1, 44100, 16, 2}, 0},
        {"incomplete header", {0, 44100, 16, 2}, RAencBadInputFormat},
        {"8-bit", {1, 44100, 8, 1}, RAencBadInputFormat},
        {"24-bit", {1, 44100, 24, 1}, RAencBadInputFormat},
        {"no rate", {1, 0, 16, 1}, RAencBadInputFormat},
        {"no channels", {1, 8000, 16, 0}, RAencBadInputFormat},
    };
    // All cases share one instance, and the accepted format comes first, so an earlier success
    // must not let a later bad format through.
    for (const InputCase& c : cases)
        EXPECT_EQ(RAenc_InitializeEncoder(instance, Flavor(0), &c.input), c.code) << c.what;
    const RAencInputFormat good{1, 8000, 16, 1};
    // A raw 7 is refused although index 7 exists: flavors are values obtained through Flavor(),
    // not positions.
    EXPECT_EQ(RAenc_InitializeEncoder(instance, 7, &good), RAencBadFlavor);
}

TEST_F(EncoderLibraryTest, BadInstancesAndAClosedPackageAreRefused)
{
    const RAencInstance stranger = instance + 1000;
    RAencFlavor flavor = 0;
    EXPECT_EQ(RAenc_GetNumFlavors(stranger), 0u);
    EXPECT_EQ(RAenc_GetFlavorByIndex(stranger, 0, &flavor), RAencBadInstance);
    EXPECT_EQ(RAenc_SetOutputFile(stranger, output.c_str()), RAencBadInstance);
    EXPECT_EQ(RAenc_Start(stranger), RAencBadInstance);
    EXPECT_EQ(RAenc_Destroy(stranger), RAencBadInstance);
    // Starting without an input format or output file writes nothing.
    EXPECT_EQ(RAenc_Start(instance), RAencNotOpen);
    // SetUp already opened the package with 3; asking for 2 is refused even so.
    EXPECT_EQ(RAenc_PackageInit(2), RAencNotOpen);

    // This undoes SetUp's one PackageInit, so no instance can be created until the package is
    // opened again.
    RAenc_PackageRelease();
    EXPECT_EQ(RAenc_Create(), 0u);
    ASSERT_EQ(RAenc_PackageInit(3), 0);  // for TearDown
    // Replaces the handle from before the release, so that TearDown destroys an instance of the
    // reopened package.
    instance = RAenc_Create();
}

TEST_F(EncoderLibraryTest, WritesTheContainerAndNothingAfterAnAbort)
{
    const RAencInputFormat input{1, 22050, 16, 2};
    ASSERT_EQ(RAenc_InitializeEncoder(instance, Flavor(7), &input), 0);
    ASSERT_EQ(RAenc_SetDestination(instance, 1), 0);
    ASSERT_EQ(RAenc_SetOutputFile(instance, output.c_str()), 0);
    uint32_t sizes[3] = {};
    ASSERT_EQ(RAenc_GetBufferSizes(instance, &sizes[0], &sizes[1], &sizes[2]), 0);
    EXPECT_EQ(sizes[0], 4096u);
    RAenc_Title(instance, "Title");
    RAenc_Author(instance, "");
    RAenc_Copyright(instance, "(c) us");
    // Both switches are on, and together they must read back as flags 3.
    RAenc_SelRecBit(instance, 1);
    RAenc_PerfPlayBit(instance, 1);
    ASSERT_EQ(RAenc_Start(instance), 0);

    const std::vector<int16_t> first{1, -1, 2, -2, 3, -3};
    const std::vector<int16_t> second{9, 9};
    uint32_t unused = 7, next = 0;
    // The length is in bytes: 12 bytes are 6 samples, or 3 stereo frames, which is the frame count
    // expected below.
    EXPECT_EQ(RAenc_Encode(instance, first.data(), 12, 0, &unused, 0, &next), 0);
    EXPECT_EQ(next, 4096u);
    RAenc_Abort(instance, 0);
    // After the abort the call still reports success, but its 4 bytes must not reach the file:
    // frames stays 3 and the samples equal first alone.
    EXPECT_EQ(RAenc_Encode(instance, second.data(), 4, 0, &unused, 0, &next), 0);
    ASSERT_EQ(RAenc_Done(instance), 0);

    const raenctest::EncodedFile file = raenctest::ReadEncodedFile(output);
    ASSERT_TRUE(file.valid);
    EXPECT_EQ(file.flavorIndex, 7u);
    EXPECT_EQ(file.flavorName, "RAE-07.50 3.0 - ISDN Stereo - Music");
    EXPECT_EQ(file.flags, 3u);
    EXPECT_EQ(file.rate, 22050u);
    EXPECT_EQ(file.channels, 2u);
    EXPECT_EQ(file.bits, 16u);
    EXPECT_EQ(file.frames, 3u);
    EXPECT_EQ(file.title, "Title");
    EXPECT_EQ(file.author, "");
    EXPECT_EQ(file.copyright, "(c) us");
    EXPECT_EQ(file.samples, first);
}

} // namespace

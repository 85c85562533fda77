// Where the engine looks for its sequencer core: a bare name or a relative
// path only below the engine library's folder, never below the current
// folder or on the search path.
#include "seqeng/realtime/core/SeqCore.h"

#include <gtest/gtest.h>

namespace
{
TEST(SeqCorePath, ANameWithoutARootIsTakenBelowTheEngineFolderOnly)
{
    const struct
    {
        const char* name;
        const char* expected;
    } cases[] = {
        {"Tactus32.DLL", "D:\\bin\\Tactus32.DLL"},
        {"C:\\cores\\Other.DLL", "C:\\cores\\Other.DLL"},
        {"C:/cores/Other.DLL", "C:/cores/Other.DLL"},
        {"\\\\server\\cores\\Other.DLL", "\\\\server\\cores\\Other.DLL"},
        {"\\cores\\Other.DLL", "\\cores\\Other.DLL"},
        // Folders that start nowhere in particular lie below the engine's.
        {"cores/Other.DLL", "D:\\bin\\cores/Other.DLL"},
        {"cores\\Other.DLL", "D:\\bin\\cores\\Other.DLL"},
        {"..\\cores\\Other.DLL", "D:\\bin\\..\\cores\\Other.DLL"},
    };
    for (const auto& c : cases)
    {
        char path[MAX_PATH];
        ASSERT_TRUE(SeqResolveCorePath("D:\\bin", c.name, path, sizeof path)) << c.name;
        EXPECT_STREQ(path, c.expected);
    }
    char path[MAX_PATH];
    EXPECT_FALSE(SeqResolveCorePath("D:\\bin", "", path, sizeof path));
    // Below a drive's current folder, which the engine cannot know.
    EXPECT_FALSE(SeqResolveCorePath("D:\\bin", "X:Other.DLL", path, sizeof path));
    char tiny[8];
    EXPECT_FALSE(SeqResolveCorePath("D:\\bin", "Tactus32.DLL", tiny, sizeof tiny));
    EXPECT_FALSE(SeqResolveCorePath("D:\\bin", "C:\\x\\Tactus32.DLL", tiny, sizeof tiny));
}

TEST(SeqCorePath, TheEngineBoundItsCoreWhenItLoaded)
{
    ASSERT_NE(SeqGetCore(), nullptr);
    // The core's object hands out flat addresses unchanged.
    int probe = 0;
    EXPECT_EQ(SeqGetCore()->MapPointer(reinterpret_cast<SeqCoreAddress>(&probe), sizeof probe, 1), &probe);
}
} // namespace

// The names a file dialog's hook lets through: full paths on drives that
// exist and on network shares; not a drive that does not exist, a drive
// without a folder after it, a name without a drive, or a share without
// its share name.
#include <gtest/gtest.h>

#include <string>

#include "util/window/FileDialogNames.h"

namespace {

TEST(FileDialogNames, OnlyAFullPathOnADriveThatExistsIsTaken)
{
    // A drive letter the test prefix does not map.
    std::string missing;
    for (char letter = 'Z'; letter >= 'E' && missing.empty(); --letter)
    {
        const char root[4] = {letter, ':', '\\', '\0'};
        if (::GetDriveTypeA(root) == DRIVE_NO_ROOT_DIR)
            missing = std::string(1, letter) + ":";
    }
    ASSERT_FALSE(missing.empty()) << "every drive letter is mapped";
    const struct
    {
        std::string path;
        BOOL taken;
    } cases[] = {
        {"C:\\song.wrk", 1},
        {"c:\\windows\\song.wrk", 1},
        {"c:/windows/song.wrk", 1},
        {"\\\\server\\share\\song.wrk", 1},
        {missing + "\\song.wrk", 0},
        {missing + "song.wrk", 0},
        {"c:song.wrk", 0},
        {"song.wrk", 0},
        {"\\song.wrk", 0},
        {"\\\\server\\song.wrk", 0},
        {"\\\\\\share\\song.wrk", 0},
        {"", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.taken, IsFullPathOnDrive(c.path.c_str())) << c.path;
    EXPECT_EQ(0, IsFullPathOnDrive(nullptr));
}

} // namespace

// BackupFile: the next free number among the copies of a file, and paths
// too long for its name buffers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "util/module/BackupFile.h"
#include "util/tests/FileTestFolder.h"

namespace {

struct BackupCase
{
    const char* name;
    std::vector<std::string> existing; // files in the folder before
    const char* path;                  // relative to the folder
    BOOL expectedResult;
    const char* expectedCopy;          // relative; null when none
};

const BackupCase kBackupCases[] = {
    { "next after 001 and 007", { "song.wrk", "song.001", "song.007" }, "song.wrk", 1, "song.008" },
    { "first copy", { "song.wrk" }, "song.wrk", 1, "song.001" },
    { "file without extension", { "song" }, "song", 1, "song.001" },
    { "numbered file itself", { "song.007" }, "song.007", 1, "song.008" },
    { "four digits from 1000 on", { "song.wrk", "song.999" }, "song.wrk", 1, "song.1000" },
    { "other names do not count", { "song.wrk", "songs.005", "other.009" }, "song.wrk", 1, "song.001" },
    { "dotted folder", { "dir.x\\song" }, "dir.x\\song", 1, "dir.x\\song.001" },
    { "missing file", {}, "song.wrk", 0, nullptr },
};

TEST(ModuleBackupTest, CopiesToTheNextFreeNumber)
{
    for (const BackupCase& c : kBackupCases) {
        SCOPED_TRACE(c.name);
        CTestFolder folder("backup");
        folder.MakeFolders("dir.x");
        for (const std::string& name : c.existing)
            ASSERT_TRUE(CTestFolder::WriteBytes(folder.Path(name), "content of " + name));

        EXPECT_EQ(c.expectedResult, BackupFile(folder.Path(c.path).c_str()));
        if (c.expectedCopy) {
            EXPECT_EQ("content of " + std::string(c.path), CTestFolder::ReadBytes(folder.Path(c.expectedCopy)));
        }
        // Nothing else appeared in the top folder: no copy beside a dotted
        // folder either.
        size_t expectedFiles = 0;
        for (const std::string& name : c.existing)
            expectedFiles += name.find('\\') == std::string::npos ? 1 : 0;
        if (c.expectedCopy && std::string(c.expectedCopy).find('\\') == std::string::npos)
            ++expectedFiles;
        EXPECT_EQ(expectedFiles, folder.FileNames().size());
    }
}

TEST(ModuleBackupTest, PathsTooLongForTheNameBuffersFail)
{
    const std::string tooLong = "C:\\" + std::string(300, 'n') + ".wrk";
    EXPECT_EQ(0, BackupFile(tooLong.c_str()));
    EXPECT_EQ(0, BackupFile(""));
    EXPECT_EQ(0, BackupFile(nullptr));
}

} // namespace

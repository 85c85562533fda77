// CRawDiskFile: every call goes to the platform.
#include <gtest/gtest.h>

#include <string>

#include "util/files/RawDiskFile.h"
#include "util/tests/FileTestFolder.h"

namespace {

TEST(RawDiskFileTest, WriteSeekAndReadBack)
{
    CTestFolder folder("rawdisk");
    const std::string path = folder.Path("raw.bin");
    CRawDiskFile file;
    ASSERT_EQ(1, file.Open(path.c_str(), CFile::OpenCreate));
    EXPECT_EQ(6, file.Write("abcdef", 6));
    EXPECT_EQ(6, file.GetPosition());
    // Here an offset from the end is added, so going back takes a negative one: 6 - 4 = 2.
    // CMemFile counts the other way.
    EXPECT_EQ(2, file.Seek(-4, CFile::FromEnd));
    char buffer[8] = {};
    EXPECT_EQ(4, file.Read(buffer, 8)); // short read at the end is no error
    EXPECT_EQ(std::string("cdef"), std::string(buffer, 4));
    EXPECT_EQ(0, file.Read(buffer, 1));
    // The reads stopped at 6, so three back is 3.
    EXPECT_EQ(3, file.Seek(-3, CFile::FromCurrent));
    // A seek before the start fails with -1 and is not clamped to 0 as in CMemFile.
    EXPECT_EQ(-1, file.Seek(-1, CFile::FromStart));
    EXPECT_EQ(0, file.Write(buffer, 0));
    EXPECT_EQ(0, file.Read(buffer, 0));
    EXPECT_EQ(1, file.Close());
    // A second Close returns 0, and a read on the closed file gives -1 rather than the 0 of an end
    // of file.
    EXPECT_EQ(0, file.Close());
    EXPECT_EQ(-1, file.Read(buffer, 1));
}

// The mode is an int so that the values 2 and -1 can be listed and cast at the call.
struct OpenCase
{
    const char* name;
    int mode;
    bool fileExists;
    BOOL expected;
};

const OpenCase kOpenCases[] = {
    { "read an existing file", CFile::OpenRead, true, 1 },
    { "read a missing file", CFile::OpenRead, false, 0 },
    { "create a missing file", CFile::OpenCreate, false, 1 },
    { "create over an existing file", CFile::OpenCreate, true, 1 },
    { "unknown mode", 2, true, 0 },
    { "negative mode", -1, true, 0 },
};

TEST(RawDiskFileTest, OpenModes)
{
    for (const OpenCase& c : kOpenCases) {
        SCOPED_TRACE(c.name);
        // Made inside the loop because the missing-file cases need f.bin to be absent, whatever
        // the case before created.
        CTestFolder folder("rawopen");
        const std::string path = folder.Path("f.bin");
        if (c.fileExists) {
            ASSERT_TRUE(CTestFolder::WriteBytes(path, "old"));
        }
        CRawDiskFile file;
        EXPECT_EQ(c.expected, file.Open(path.c_str(), static_cast<CFile::OpenMode>(c.mode)));
        // Close succeeds just when Open did, so a refused Open must not leave a file attached.
        EXPECT_EQ(c.expected, file.Close());
        // Creating replaces the old content.
        if (c.expected && c.mode == CFile::OpenCreate) {
            EXPECT_EQ(0, CTestFolder::SizeOnDisk(path));
        }
    }
}

} // namespace

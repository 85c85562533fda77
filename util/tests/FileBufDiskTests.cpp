// CBufDiskFile: switching between reading and writing through its one
// buffer, positions with pending bytes, requests larger than the buffer,
// and reopening.
#include <gtest/gtest.h>

#include <string>

#include "util/files/BufDiskFile.h"
#include "util/tests/FileTestFolder.h"

namespace {

std::string digits(size_t count)
{
    std::string bytes;
    for (size_t i = 0; i < count; ++i)
        bytes += static_cast<char>('0' + i % 10);
    return bytes;
}

// Bytes whose value gives their position, to see where a read started.
std::string counting(size_t count)
{
    std::string bytes;
    for (size_t i = 0; i < count; ++i)
        bytes += static_cast<char>(i * 7 + i / 251);
    return bytes;
}

class BufDiskFileTest : public testing::Test
{
protected:
    CTestFolder m_folder{ "bufdisk" };
};

TEST_F(BufDiskFileTest, ReadThenWriteThenReadKeepsTheLogicalPosition)
{
    const std::string path = m_folder.Path("ten.bin");
    CBufDiskFile file;
    ASSERT_EQ(1, file.Open(path.c_str(), CFile::OpenCreate));
    ASSERT_EQ(10, file.Write("0123456789", 10));
    ASSERT_EQ(0, file.Seek(0, CFile::FromStart));

    char buffer[16] = {};
    EXPECT_EQ(3, file.Read(buffer, 3));
    EXPECT_EQ(std::string("012"), std::string(buffer, 3));
    EXPECT_EQ(3, file.GetPosition());
    EXPECT_EQ(2, file.Write("ab", 2));
    EXPECT_EQ(5, file.GetPosition());
    EXPECT_EQ(5, file.Read(buffer, 10));
    EXPECT_EQ(std::string("56789"), std::string(buffer, 5));
    EXPECT_EQ(0, file.Read(buffer, 1));
    ASSERT_EQ(1, file.Close());

    EXPECT_EQ("012ab56789", CTestFolder::ReadBytes(path));
}

TEST_F(BufDiskFileTest, PendingBytesCountInThePosition)
{
    const std::string path = m_folder.Path("pending.bin");
    CBufDiskFile file;
    ASSERT_EQ(1, file.Open(path.c_str(), CFile::OpenCreate));
    ASSERT_EQ(3, file.Write("abc", 3));
    const long before = file.GetPosition();
    ASSERT_EQ(5, file.Write("defgh", 5));
    EXPECT_EQ(before + 5, file.GetPosition());
    // Still in the buffer: nothing has reached the file yet.
    EXPECT_EQ(0, CTestFolder::SizeOnDisk(path));
    // A seek from the end sees the pending bytes, which it writes first.
    EXPECT_EQ(8, file.Seek(0, CFile::FromEnd));
    EXPECT_EQ(8, CTestFolder::SizeOnDisk(path));
    ASSERT_EQ(1, file.Close());
}

TEST_F(BufDiskFileTest, ReopeningTenTimesKeepsTheFullBuffer)
{
    const std::string path = m_folder.Path("again.bin");
    const std::string bytes = digits(8191);
    CBufDiskFile file;
    for (int round = 0; round < 10; ++round) {
        SCOPED_TRACE(round);
        ASSERT_EQ(1, file.Open(path.c_str(), CFile::OpenCreate));
        ASSERT_EQ(8191, file.Write(bytes.data(), 8191));
        // The whole write is held by the 8192-byte buffer.
        EXPECT_EQ(0, CTestFolder::SizeOnDisk(path));
        ASSERT_EQ(1, file.Close());
        EXPECT_EQ(8191, CTestFolder::SizeOnDisk(path));
    }
}

TEST_F(BufDiskFileTest, ReadsLargerThanTheBufferGoStraightToTheFile)
{
    const std::string path = m_folder.Path("big.bin");
    const std::string bytes = counting(10000);
    ASSERT_TRUE(CTestFolder::WriteBytes(path, bytes));

    CBufDiskFile file(1024);
    ASSERT_EQ(1, file.Open(path.c_str(), CFile::OpenRead));
    std::string buffer(20000, '\0');
    // One byte fills the buffer; the big read gives the rest of it back and
    // reads from the logical position.
    ASSERT_EQ(1, file.Read(&buffer[0], 1));
    EXPECT_EQ(5000, file.Read(&buffer[0], 5000));
    EXPECT_EQ(bytes.substr(1, 5000), buffer.substr(0, 5000));
    EXPECT_EQ(5001, file.GetPosition());
    // Beyond the end: what the platform read.
    EXPECT_EQ(4999, file.Read(&buffer[0], 20000));
    EXPECT_EQ(bytes.substr(5001), buffer.substr(0, 4999));
    EXPECT_EQ(0, file.Read(&buffer[0], 1));
    ASSERT_EQ(1, file.Close());
}

TEST_F(BufDiskFileTest, WritesLargerThanTheBufferFollowThePendingBytes)
{
    const std::string path = m_folder.Path("bigwrite.bin");
    const std::string big = counting(3000);
    CBufDiskFile file(1024);
    ASSERT_EQ(1, file.Open(path.c_str(), CFile::OpenCreate));
    ASSERT_EQ(2, file.Write("ab", 2));
    EXPECT_EQ(3000, file.Write(big.data(), 3000));
    EXPECT_EQ(3002, CTestFolder::SizeOnDisk(path));
    EXPECT_EQ(3002, file.GetPosition());
    ASSERT_EQ(1, file.Close());
    EXPECT_EQ("ab" + big, CTestFolder::ReadBytes(path));
}

struct RequestCase
{
    const char* name;
    bool write;
    long count;
    long expected;
};

const RequestCase kRequestCases[] = {
    { "read of nothing", false, 0, 0 },
    { "write of nothing", true, 0, 0 },
    { "read of a negative count", false, -1, -1 },
    { "write of a negative count", true, -1, -1 },
};

TEST_F(BufDiskFileTest, EmptyAndNegativeRequests)
{
    const std::string path = m_folder.Path("requests.bin");
    for (const RequestCase& c : kRequestCases) {
        SCOPED_TRACE(c.name);
        CBufDiskFile file;
        ASSERT_EQ(1, file.Open(path.c_str(), CFile::OpenCreate));
        char buffer[4] = {};
        EXPECT_EQ(c.expected, c.write ? file.Write(buffer, c.count) : file.Read(buffer, c.count));
        EXPECT_EQ(0, file.GetPosition());
        ASSERT_EQ(1, file.Close());
    }
}

TEST_F(BufDiskFileTest, OpenAndCloseResults)
{
    const std::string path = m_folder.Path("open.bin");
    CBufDiskFile file;
    EXPECT_EQ(0, file.Close());
    EXPECT_EQ(0, file.Open(path.c_str(), CFile::OpenRead)); // missing
    EXPECT_EQ(0, file.Open(path.c_str(), static_cast<CFile::OpenMode>(2)));
    EXPECT_EQ(-1, file.GetPosition());

    ASSERT_EQ(1, file.Open(path.c_str(), CFile::OpenCreate));
    // An open object refuses to open again and keeps its file.
    EXPECT_EQ(0, file.Open(m_folder.Path("other.bin").c_str(), CFile::OpenCreate));
    EXPECT_EQ(1, file.Write("x", 1));
    EXPECT_EQ(1, file.Close());
    EXPECT_EQ(0, file.Close());
    EXPECT_EQ("x", CTestFolder::ReadBytes(path));
    EXPECT_FALSE(CTestFolder::Exists(m_folder.Path("other.bin")));
}

} // namespace

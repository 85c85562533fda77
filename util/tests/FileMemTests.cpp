// CMemFile over movable global memory: growth by the grow step, clamped
// seeks, and handing the block back.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "util/files/MemFile.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

namespace {

// A locked 1-byte global block, as the callers make them.
unsigned char* allocLocked(SIZE_T size)
{
    // Movable memory has a usable address only while it is locked, so the block is handed out
    // locked. The result is nullptr when allocating or locking fails.
    HGLOBAL handle = ::GlobalAlloc(GMEM_MOVEABLE, size);
    return handle ? static_cast<unsigned char*>(::GlobalLock(handle)) : nullptr;
}

// Takes the address alone and looks up the handle from it, so a block that CMemFile has grown, and
// perhaps moved, can be freed without the original handle. The unlock undoes the lock under which
// the block is held.
void freeLocked(unsigned char* block)
{
    HGLOBAL handle = ::GlobalHandle(block);
    ::GlobalUnlock(handle);
    ::GlobalFree(handle);
}

TEST(MemFileTest, GrowsAOneByteBlockByTheGrowStep)
{
    unsigned char* block = allocLocked(1);
    ASSERT_NE(nullptr, block);
    CMemFile file(256);
    ASSERT_EQ(1, file.Open(block, 1));

    // Ten bytes do not fit the 1-byte block, so it grows by one step: 1 + 256 = 257. The position
    // follows the bytes written, not the block size.
    EXPECT_EQ(10, file.Write("0123456789", 10));
    EXPECT_EQ(257, file.GetMemorySize());
    EXPECT_EQ(10, file.GetPosition());
    // The end is the end of the block, slack included, not the last byte written.
    EXPECT_EQ(257, file.Seek(0, CFile::FromEnd));
    EXPECT_EQ(0, file.Seek(-5, CFile::FromStart));

    // Two more than the ten digits, to reach into the grown part.
    char buffer[12] = {};
    EXPECT_EQ(12, file.Read(buffer, 12));
    EXPECT_EQ(0, std::memcmp(buffer, "0123456789\0\0", 12)); // growth reads as zero

    unsigned char* handedBack = nullptr;
    long size = 0;
    // Close passes the block to the caller, who must free it. Use the returned address from here
    // on: growth may have moved the block, so the first pointer may be stale.
    EXPECT_EQ(1, file.Close(&handedBack, &size));
    EXPECT_EQ(257, size);
    ASSERT_NE(nullptr, handedBack);
    EXPECT_EQ(0, std::memcmp(handedBack, "0123456789", 10));
    EXPECT_EQ(nullptr, file.GetMemoryPtr());
    freeLocked(handedBack);
}

TEST(MemFileTest, WritesLargerThanTheGrowStepGrowByTheirCount)
{
    unsigned char* block = allocLocked(1);
    ASSERT_NE(nullptr, block);
    CMemFile file(16);
    ASSERT_EQ(1, file.Open(block, 1));
    const std::string bytes(100, 'z');
    // The count of 100 exceeds the step of 16, so the block grows by the count: 1 + 100 = 101. It
    // is neither rounded to a multiple of 16 nor cut to the 100 bytes needed.
    EXPECT_EQ(100, file.Write(bytes.data(), 100));
    EXPECT_EQ(101, file.GetMemorySize());
    // Within the block: no growth.
    EXPECT_EQ(0, file.Seek(0, CFile::FromStart));
    EXPECT_EQ(50, file.Write(bytes.data(), 50));
    EXPECT_EQ(101, file.GetMemorySize());
    unsigned char* handedBack = nullptr;
    long size = 0;
    file.Close(&handedBack, &size);
    freeLocked(handedBack);
}

// A large image written in small pieces (as a song is saved into memory):
// the block size stays the one the grow step gives, whatever memory lies
// beneath, and Close hands back that size with a block of that size holding
// every byte written.
TEST(MemFileTest, ALargeImageIsHandedBackAtTheBlockSizeTheGrowStepGives)
{
    unsigned char* block = allocLocked(1);
    ASSERT_NE(nullptr, block);
    CMemFile file(256);
    ASSERT_EQ(1, file.Open(block, 1));
    const long records = 100000;
    for (long i = 0; i < records; ++i)
    {
        // Each record begins with the low 24 bits of its number. 100000 is below 2^24, so no two
        // records are alike and a lost or misplaced one shows.
        const unsigned char record[7] = {static_cast<unsigned char>(i), static_cast<unsigned char>(i >> 8),
                                         static_cast<unsigned char>(i >> 16), 'r', 'e', 'c', '.'};
        ASSERT_EQ(7, file.Write(record, 7)) << i;
    }
    // 100000 records of 7 bytes make 700000. The growth below rounds up: (699999 + 255) / 256 =
    // 2735 steps, so the block is 1 + 2735 * 256 = 700161 bytes with 161 of slack.
    const long written = file.GetPosition();
    ASSERT_EQ(7 * records, written);
    // 1 byte, then 256 more each time a record did not fit.
    const long size = 1 + 256 * ((written - 1 + 255) / 256);
    EXPECT_EQ(size, file.GetMemorySize());
    EXPECT_EQ(size, file.Seek(0, CFile::FromEnd));

    unsigned char* handedBack = nullptr;
    long handedSize = 0;
    ASSERT_EQ(1, file.Close(&handedBack, &handedSize));
    ASSERT_NE(nullptr, handedBack);
    EXPECT_EQ(size, handedSize);
    // Asks the system for the real size of the block, so a larger reserve left beneath the
    // reported size would fail.
    EXPECT_EQ(static_cast<SIZE_T>(size), ::GlobalSize(::GlobalHandle(handedBack)));
    // Mismatches are counted and checked once, so a broken image gives one failure instead of one
    // per record.
    long wrong = 0;
    for (long i = 0; i < records; ++i)
    {
        const unsigned char* record = handedBack + 7 * i;
        wrong += record[0] != static_cast<unsigned char>(i) || record[1] != static_cast<unsigned char>(i >> 8) ||
                 record[2] != static_cast<unsigned char>(i >> 16) || std::memcmp(record + 3, "rec.", 4) != 0;
    }
    EXPECT_EQ(0, wrong);
    for (long i = written; i < size; ++i)
        wrong += handedBack[i] != 0;
    EXPECT_EQ(0, wrong) << "the slack reads as zero";
    freeLocked(handedBack);
}

// The origin is held as an int so that the table can list 7, which is no SeekFrom value; the test
// casts it at the call.
struct SeekCase
{
    const char* name;
    long start;
    long offset;
    int from;
    long expected;
};

// Over a block of 20 bytes.
const SeekCase kSeekCases[] = {
    { "from the start", 0, 7, CFile::FromStart, 7 },
    { "before the start is clamped", 0, -5, CFile::FromStart, 0 },
    { "past the end is clamped", 0, 25, CFile::FromStart, 20 },
    { "forward from the current position", 5, 3, CFile::FromCurrent, 8 },
    { "back from the current position", 5, -3, CFile::FromCurrent, 2 },
    { "from the end counts backwards", 0, 4, CFile::FromEnd, 16 },
    { "beyond the end from the end is clamped", 0, -4, CFile::FromEnd, 20 },
    { "unknown origin", 5, 0, 7, -1 },
};

TEST(MemFileTest, SeeksAreClampedToTheBlock)
{
    // An array on the stack will do because these files only seek: nothing makes the block grow,
    // and Close with null results leaves it with the test.
    unsigned char block[20] = {};
    for (const SeekCase& c : kSeekCases) {
        SCOPED_TRACE(c.name);
        CMemFile file;
        file.Open(block, 20);
        file.Seek(c.start, CFile::FromStart);
        // From the end the offset is subtracted: 4 gives 20 - 4 = 16, while -4 would give 24 and
        // is clamped to 20.
        EXPECT_EQ(c.expected, file.Seek(c.offset, static_cast<CFile::SeekFrom>(c.from)));
        file.Close(nullptr, nullptr);
    }
}

TEST(MemFileTest, ReadsStopAtTheEndAndDetachedFilesRefuse)
{
    unsigned char block[4] = { 1, 2, 3, 4 };
    CMemFile file;
    char buffer[8] = {};
    // Without a block the answer is -1, distinct from the 0 that a read at the end gives.
    EXPECT_EQ(-1, file.Read(buffer, 1));
    EXPECT_EQ(-1, file.Write(buffer, 1));
    ASSERT_EQ(1, file.Open(block, 4));
    EXPECT_EQ(3, file.Seek(3, CFile::FromStart));
    // Eight bytes are asked for at position 3 of 4, so one arrives, the last byte with the value
    // 4.
    EXPECT_EQ(1, file.Read(buffer, 8));
    EXPECT_EQ(4, buffer[0]);
    EXPECT_EQ(0, file.Read(buffer, 8));
    EXPECT_EQ(-1, file.Read(buffer, -1));
    EXPECT_EQ(0, file.Write(buffer, 0));
}

} // namespace

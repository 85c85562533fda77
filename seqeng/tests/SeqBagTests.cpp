// Song bags: named blobs kept unique by name, copied, read and written as
// work-file records.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ByteFile.h"
#include "seqeng/model/song/SeqBagSet.h"

namespace
{
// The caller owns the returned bag until a set accepts it; a bag that is refused, or was never
// added, has to be destroyed by the caller.
CSeqBag* NewBag(const char* name, const std::string& data)
{
    CSeqBag* bag = CSeqBag::Create();
    bag->SetName(name);
    bag->SetData(data.data(), static_cast<long>(data.size()));
    return bag;
}
std::string DataOf(const CSeqBag* bag)
{
    // The length is passed along, so data need not end with a zero and may contain one.
    return std::string(reinterpret_cast<const char*>(bag->GetDataPtr()), bag->GetDataLength());
}
}

TEST(SeqBagSet, NamesAreUniqueAndCompareExactly)
{
    CSeqBagSet set;
    CSeqBag* faders = NewBag("FADERS", "first");
    ASSERT_EQ(1, set.Add(faders));
    CSeqBag* second = NewBag("FADERS", "second");
    // The refused bag neither replaces the first one nor passes to the set, hence the destruction
    // that follows.
    EXPECT_EQ(0, set.Add(second));
    CSeqBag::Destroy(second);
    CSeqBag* found = nullptr;
    ASSERT_EQ(1, set.Find("FADERS", &found));
    EXPECT_EQ("first", DataOf(found));
    EXPECT_EQ(0, set.Find("faders", nullptr));

    // Remove by a bag that only supplies the name.
    CSeqBag* key = NewBag("FADERS", "");
    // The key is a different object from the stored bag and remains the caller's, which is why it
    // can be used again and is destroyed below.
    EXPECT_EQ(1, set.Remove(key, 1));
    EXPECT_EQ(0, set.Remove(key, 1));
    CSeqBag::Destroy(key);
    EXPECT_TRUE(set.IsEmpty());
}

TEST(SeqBagSet, CopyFromReversesTheOrderAndCopiesTheData)
{
    CSeqBagSet source;
    source.Add(NewBag("FADERS", "ff"));
    source.Add(NewBag("FILESTATS", "stats"));
    // A new bag goes to the front, so the one added last is at index 0.
    ASSERT_STREQ("FILESTATS", source.GetAt(0)->GetName());

    CSeqBagSet copy;
    // Walking the source from its front and adding each bag at the front of the copy turns the
    // order round.
    ASSERT_EQ(1, copy.CopyFrom(source));
    ASSERT_EQ(2, copy.GetCount());
    EXPECT_STREQ("FADERS", copy.GetAt(0)->GetName());
    EXPECT_STREQ("FILESTATS", copy.GetAt(1)->GetName());
    EXPECT_EQ("ff", DataOf(copy.GetAt(0)));
    EXPECT_EQ("stats", DataOf(copy.GetAt(1)));
    // Index 1 in the source and index 0 in the copy are both FADERS, and each must have its own
    // buffer.
    EXPECT_NE(source.GetAt(1)->GetDataPtr(), copy.GetAt(0)->GetDataPtr());
}

TEST(SeqBag, ALongNameIsCutToItsField)
{
    CSeqBag* bag = CSeqBag::Create();
    const std::string longName(40, 'n');
    bag->SetName(longName.c_str());
    // 31 characters and the closing zero fill the 32-byte name field.
    EXPECT_EQ(std::string(31, 'n'), bag->GetName());
    CSeqBag::Destroy(bag);
}

TEST(SeqBag, ReadFromFileTakesOnlyLengthsTheFileHolds)
{
    ByteFile file(std::vector<uint8_t>{'a', 'b', 'c', 'd', 'e'});
    file.Seek(1, CFile::FromStart);
    const struct
    {
        long length;
        int result;
        // From position 1 the five-byte file has four bytes left: length 4 just fits, 5 is one too
        // many.
        std::string data;
    } cases[] = {{0, 0, ""}, {-3, 0, ""}, {5, 0, ""}, {0x7FFFFFF0, 0, ""}, {4, 1, "bcde"}};
    for (const auto& c : cases)
    {
        CSeqBag* bag = NewBag("X", "old");
        file.Seek(1, CFile::FromStart);
        EXPECT_EQ(c.result, bag->ReadFromFile(file, c.length)) << c.length;
        // A refused length also empties the bag; the old data does not survive.
        EXPECT_EQ(c.data, DataOf(bag)) << c.length;
        if (!c.result)
        {
            EXPECT_EQ(1, file.GetPosition()) << "nothing read for a refused length";
        }
        CSeqBag::Destroy(bag);
    }
}

TEST(SeqBagSet, WritesBagRecordsAndTheFaderRecordOnlyWithData)
{
    CSeqBagSet set;
    set.Add(NewBag("FILESTATS", ""));
    set.Add(NewBag("FADERS", ""));
    ByteFile file;
    // The call succeeds although the empty FADERS bag is left out.
    ASSERT_EQ(1, set.WriteAllToFile(file));
    // Only the empty FILESTATS bag: id 26, length 32, the name field.
    ASSERT_EQ(1u + 4 + 32, file.data.size());
    EXPECT_EQ(26, file.data[0]);
    EXPECT_EQ(32, file.data[1]);
    EXPECT_EQ(std::string("FILESTATS"), reinterpret_cast<const char*>(&file.data[5]));

    CSeqBag* faders = nullptr;
    set.Find("FADERS", &faders);
    faders->SetData("xy", 2);
    ByteFile second;
    ASSERT_EQ(1, set.WriteAllToFile(second));
    // FADERS was added last and so is written first: id 25, the length 2 in four bytes, then the
    // data. Unlike id 26, this record carries no name.
    const std::vector<uint8_t> faderRecord = {25, 2, 0, 0, 0, 'x', 'y'};
    ASSERT_GE(second.data.size(), faderRecord.size());
    EXPECT_EQ(faderRecord, std::vector<uint8_t>(second.data.begin(), second.data.begin() + 7));

    ByteFile full;
    // The seven-byte fader record fits within ten bytes, but the 37-byte record after it does not,
    // so the failure comes in the middle of the set.
    full.writeLimit = 10;
    EXPECT_EQ(0, set.WriteAllToFile(full));
}

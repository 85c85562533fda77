// The staff view's saved record: the round trip, records of a wrong length,
// values out of range, and stored tracks that the song lacks.
#include <gtest/gtest.h>

#include <memory>

#include "seqeng/model/song/SeqDicts.h"
#include "src32/wnx/views/staff/view/StaffViewRecord.h"
#include "src32/wnx/views/tests/staff/engine/StaffEngineSong.h"

namespace {

// Checks that a staff view record survives encoding and decoding, that a length at odds with the
// stored track count is refused, and that out-of-range fields are replaced. The tests start from
// this one sample and change single fields or bytes of it. The last test turns the record's track
// numbers into a dictionary of tracks the song really has.
StaffViewRecord sampleRecord()
{
    StaffViewRecord r;
    r.head.placement.showCmd = SW_SHOWNORMAL;
    r.head.placement.rcNormalPosition = {10, 20, 610, 420};
    r.head.snapOn = 1;
    r.head.fillRests = 0;
    r.head.trimNotes = 1;
    r.head.resolution = 3;
    r.head.toolId = StaffToolEraseId;
    r.tracks = {2, 5, 7};
    return r;
}

TEST(StaffViewRecord, RoundTripIsSixtyEightPlusFourBytesATrack)
{
    const std::vector<uint8_t> bytes = EncodeStaffViewRecord(sampleRecord());
    // A 68-byte head plus four bytes for each of three tracks; the reads below index into these
    // bytes, so a wrong size must end the test here.
    ASSERT_EQ(68u + 12u, bytes.size());
    EXPECT_EQ(44, bytes[0]); // the placement's length field
    EXPECT_EQ(3, bytes[60]); // n
    EXPECT_EQ(8, bytes[64]); // the Erase tool
    EXPECT_EQ(5, bytes[72]); // the second track number

    StaffViewRecord back;
    ASSERT_TRUE(DecodeStaffViewRecord(bytes.data(), static_cast<long>(bytes.size()), &back));
    EXPECT_EQ(1, back.head.snapOn);
    EXPECT_EQ(0, back.head.fillRests);
    EXPECT_EQ(1, back.head.trimNotes);
    EXPECT_EQ(3, back.head.resolution);
    EXPECT_EQ(StaffToolEraseId, back.head.toolId);
    EXPECT_EQ(610, back.head.placement.rcNormalPosition.right);
    EXPECT_EQ((std::vector<int32_t>{2, 5, 7}), back.tracks);
}

TEST(StaffViewRecord, RecordsOfAnotherLengthAreRejected)
{
    std::vector<uint8_t> bytes = EncodeStaffViewRecord(sampleRecord());
    StaffViewRecord back;
    // The stored count stays 3, so only 80 would fit; 76 and 84 hold whole tracks, two and four,
    // and must still fail.
    const long lengths[] = {0, 40, 67, 68, 76, 79, 81, 84};
    for (long length : lengths)
    {
        // The buffer only grows, so the claimed length never exceeds the memory behind it.
        bytes.resize(std::max<size_t>(bytes.size(), static_cast<size_t>(length)));
        EXPECT_FALSE(DecodeStaffViewRecord(bytes.data(), length, &back)) << length;
    }
    EXPECT_FALSE(DecodeStaffViewRecord(nullptr, 80, &back));

    StaffViewRecord negative = sampleRecord();
    negative.tracks.clear();
    std::vector<uint8_t> head = EncodeStaffViewRecord(negative);
    head[60] = 0xFF;
    head[61] = 0xFF;
    head[62] = 0xFF;
    head[63] = 0xFF; // n = -1
    // With n = -1 the sum 68 + 4 * n gives 64, so comparing lengths alone would accept this
    // record.
    EXPECT_FALSE(DecodeStaffViewRecord(head.data(), 64, &back));
    EXPECT_FALSE(DecodeStaffViewRecord(head.data(), 68, &back));
}

TEST(StaffViewRecord, OutOfRangeValuesBecomeDefaults)
{
    StaffViewRecord odd = sampleRecord();
    odd.head.snapOn = 7;
    odd.head.resolution = 9;
    odd.head.toolId = 12;
    const std::vector<uint8_t> bytes = EncodeStaffViewRecord(odd);
    StaffViewRecord back;
    ASSERT_TRUE(DecodeStaffViewRecord(bytes.data(), static_cast<long>(bytes.size()), &back));
    // A flag of 7 reads back as 1, while resolution 9 becomes 2, not the sample's 3.
    EXPECT_EQ(1, back.head.snapOn);
    EXPECT_EQ(2, back.head.resolution);
    EXPECT_EQ(StaffNoToolId, back.head.toolId);
}

class StaffViewRecordSong : public StaffEngineSong
{
};

TEST_F(StaffViewRecordSong, StoredTracksTheSongLacksAreSkipped)
{
    Track(2);
    Track(7);
    StaffViewRecord record = sampleRecord(); // 2, 5, 7
    record.tracks.push_back(-4);
    // Taken before the call to show that looking up track 5 adds nothing to the song.
    const int before = song->GetTracks()->GetCount();
    std::unique_ptr<CIntToTrackPtrDict> dict(StaffTracksFromRecord(record, song));
    ASSERT_EQ(2, dict->GetCount());
    EXPECT_TRUE(dict->Lookup(2, nullptr));
    EXPECT_TRUE(dict->Lookup(7, nullptr));
    EXPECT_EQ(before, song->GetTracks()->GetCount());
}

} // namespace

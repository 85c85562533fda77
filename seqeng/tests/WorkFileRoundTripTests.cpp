// Work files: a song that uses every record of the current writer saves,
// loads with the same maps and events, and saves again to the same bytes.
#include <gtest/gtest.h>

#include <algorithm>

#include "WorkFileAudioSupport.h"
#include "WorkSongDump.h"

using namespace WorkTest;

namespace
{
class WorkFileRoundTrip : public AudioFixture
{
};
}

TEST_F(WorkFileRoundTrip, ASongOfEveryRecordLoadsWithItsMapsAndEventsAndSavesToTheSameBytes)
{
    CSeq* song = NewSong();
    FillWithEveryRecord(song);
    const Bytes first = Save(song);
    std::vector<int> ids = RecordIds(first);
    for (int id : {3, 8, 10, 11, 15, 16, 21, 23, 25, 26, 28, 31, 33, 36, 44, 45, 46, 47, 49, 50, 51, 52, 54, 55})
        EXPECT_NE(ids.end(), std::find(ids.begin(), ids.end(), id)) << "record " << id;

    CSeq::FileResult result;
    CSeq* loaded = LoadSong(first, &result);
    ASSERT_EQ(CSeq::Ok, result);
    // Faults that cancel out between reading and writing again show here.
    // The piano's patch with its bank goes out as the messages of the
    // track's bank-select method and is read back as those messages (no
    // instrument here folds them into the patch again).
    std::vector<std::string> expected = DumpSong(song);
    const auto patch = std::find(expected.begin(), expected.end(), "  3840 kind C0 07 00 0002");
    ASSERT_NE(expected.end(), patch);
    *patch = "  3840 kind C0 07 00 FFFF";
    expected.insert(patch, {"  3840 kind B0 00 00 0000", "  3840 kind B0 20 02 0000"});
    const std::vector<std::string> read = DumpSong(loaded);
    EXPECT_EQ(expected.size(), read.size());
    for (size_t i = 0; i < expected.size() && i < read.size(); ++i)
        EXPECT_EQ(expected[i], read[i]) << "line " << i;
    const Bytes second = Save(loaded);
    EXPECT_TRUE(SameImages(WithBodiesNumbered(first), WithBodiesNumbered(second)));
}

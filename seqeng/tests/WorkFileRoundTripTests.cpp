// Work files: a song that uses every record of the current writer saves,
// loads and saves again to the same bytes.
#include <gtest/gtest.h>

#include <algorithm>

#include "WorkFileAudioSupport.h"

using namespace WorkTest;

namespace
{
class WorkFileRoundTrip : public AudioFixture
{
};
}

TEST_F(WorkFileRoundTrip, ASongOfEveryRecordSavesLoadsAndSavesToTheSameBytes)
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
    const Bytes second = Save(loaded);
    EXPECT_TRUE(SameImages(WithBodiesNumbered(first), WithBodiesNumbered(second)));
}

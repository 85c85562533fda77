// The audio view's saved record checked field by field: a damaged record
// keeps the view's values, the snap length follows the song's PPQ.
#include <gtest/gtest.h>

#include "src32/wnx/views/audio/frame/AudioViewRecord.h"

namespace {

// The baseline record that each test starts from: the read must accept every field of it, so a
// test that damages one field knows that field alone caused the result.
AudioViewRecordHead GoodHead()
{
    AudioViewRecordHead head = {};
    head.placement.length = sizeof(WINDOWPLACEMENT);
    head.timeFormat = 2;
    head.timeZoomNum = 1;
    head.timeZoomDen = 256;
    head.rowZoomNum = 1;
    head.rowZoomDen = 1024;
    // The snap length counts ticks at the PPQ saved beside it: 1920 at 480 is four quarter notes.
    head.snapTicks = 1920;
    head.snapPpq = 480;
    head.flags = AudioRecordSnapOn;
    head.trackCount = 3;
    head.toolId = 6;
    return head;
}

TEST(AudioViewRecord, AGoodHeadIsTakenAndTheGridRescaled)
{
    AudioViewLoaded loaded;
    ASSERT_TRUE(ReadAudioViewRecordHead(GoodHead(), 240, &loaded));
    EXPECT_TRUE(loaded.formatValid);
    EXPECT_EQ(2, loaded.timeFormat);
    EXPECT_TRUE(loaded.timeZoomValid);
    EXPECT_EQ(256, loaded.timeZoomDen);
    EXPECT_TRUE(loaded.gridValid);
    // Four quarter notes at the song's 240 PPQ: 1920 * 240 / 480 = 960.
    EXPECT_EQ(960, loaded.grid);
    EXPECT_TRUE(loaded.snapOn);
    EXPECT_FALSE(loaded.snapToZero);
    EXPECT_EQ(6, loaded.toolId);
}

// One bad field does not refuse the record: the read still succeeds and only clears that field's
// valid flag.
TEST(AudioViewRecord, DamagedFieldsKeepTheViewsValues)
{
    struct Case
    {
        const char* name;
        void (*damage)(AudioViewRecordHead&);
        // The flag in the result that must come back false for this damage.
        bool AudioViewLoaded::*valid;
    };
    const Case cases[] = {
        {"PPQ 0", [](AudioViewRecordHead& h) { h.snapPpq = 0; }, &AudioViewLoaded::gridValid},
        {"negative PPQ", [](AudioViewRecordHead& h) { h.snapPpq = -480; }, &AudioViewLoaded::gridValid},
        {"huge snap", [](AudioViewRecordHead& h) { h.snapTicks = 999999; }, &AudioViewLoaded::gridValid},
        {"snap below -1", [](AudioViewRecordHead& h) { h.snapTicks = -7; }, &AudioViewLoaded::gridValid},
        {"format 3", [](AudioViewRecordHead& h) { h.timeFormat = 3; }, &AudioViewLoaded::formatValid},
        {"zero time zoom", [](AudioViewRecordHead& h) { h.timeZoomDen = 0; }, &AudioViewLoaded::timeZoomValid},
        {"negative row zoom", [](AudioViewRecordHead& h) { h.rowZoomNum = -1; }, &AudioViewLoaded::rowZoomValid},
        {"stray flag bits", [](AudioViewRecordHead& h) { h.flags = 0x104; }, &AudioViewLoaded::flagsValid},
    };
    for (const Case& c : cases)
    {
        AudioViewRecordHead head = GoodHead();
        c.damage(head);
        // A fresh result for each case, so no flag carries over from the case before.
        AudioViewLoaded loaded;
        ASSERT_TRUE(ReadAudioViewRecordHead(head, 480, &loaded)) << c.name;
        EXPECT_FALSE(loaded.*(c.valid)) << c.name;
    }
    AudioViewRecordHead head = GoodHead();
    // The tool has no valid flag; an id that is not accepted reads as -1 instead.
    head.toolId = 12;
    AudioViewLoaded loaded;
    ASSERT_TRUE(ReadAudioViewRecordHead(head, 480, &loaded));
    EXPECT_EQ(-1, loaded.toolId);
    // The track count is the exception: a count out of range fails the whole read.
    for (int count : {-1, 257})
    {
        head = GoodHead();
        head.trackCount = count;
        EXPECT_FALSE(ReadAudioViewRecordHead(head, 480, &loaded)) << count;
    }
}

// -1, 0 and 1 pass through unscaled; plain scaling would turn 1 into 1 * 96 / 480, which is 0 in
// whole ticks.
TEST(AudioViewRecord, SpecialSnapLengthsSurviveRescaling)
{
    struct Case
    {
        long ticks, savedPpq, songPpq, grid;
    };
    const Case cases[] = {
        {1920, 480, 240, 960}, {-1, 480, 96, -1}, {0, 480, 96, 0}, {1, 480, 96, 1},
        {480 * 4000, 480, 96, 96 * 4000}, {120, 96, 480, 600},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.grid, RescaleSnapTicks(c.ticks, c.savedPpq, c.songPpq)) << c.ticks;
}

} // namespace

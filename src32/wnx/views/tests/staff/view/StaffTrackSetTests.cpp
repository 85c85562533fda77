// How the tracks collected for a staff view become staves: the automatic
// clef, split pairs, percussion staves and their default layouts, the order
// of the staves and the 24-staff limit.
#include <gtest/gtest.h>

#include <vector>

#include "seqeng/model/instruments/Instrument.h"
#include "seqeng/model/instruments/TheInstrMap.h"
#include "seqeng/model/song/SeqDicts.h"
#include "seqeng/model/tracks/PercLayout.h"
#include "src32/wnx/views/staff/view/StaffTrackSet.h"
#include "src32/wnx/views/tests/staff/engine/StaffEngineSong.h"

namespace {

// Fills a dictionary with song tracks, has BuildStaffTracks turn it into the track and staff
// entries of view.page, and checks the result; clef choice is also checked directly through
// AutoStaveConfig. Notes, channel and stored clef must be set before the build, because it decides
// from them. The dictionary is an output too: tracks that find no room are gone from it
// afterwards. A drum kit goes into the shared instrument map, so TearDown has to close that map
// again.
class StaffTrackSet : public StaffEngineSong
{
protected:
    void TearDown() override
    {
        // Set only once UseDrumKit has opened the instrument map, so the close below pairs with
        // that open and cases without drums leave the map alone.
        if (drums)
        {
            delete drums;
            CTheInstrMap::OnSeqClose();
        }
        StaffEngineSong::TearDown();
    }
    // Port 0, channel 9 plays a drum kit.
    void UseDrumKit(int track)
    {
        if (!drums)
        {
            // A failing ASSERT leaves only this helper, not the calling test: drums stays null and
            // the track keeps its port and channel.
            ASSERT_TRUE(CTheInstrMap::OnSeqOpen());
            drums = new CInstrument("Kit");
            drums->SetIsDrum(CInstrument::Any, CInstrument::Any, 1);
            CTheInstrMap::Set(0, 9, drums);
        }
        Track(track)->SetPort(0);
        Track(track)->SetChan(9);
    }
    // A track with automatic clef and notes at the keys.
    void AutoTrack(int number, std::vector<int> keys)
    {
        Track(number)->SetStaveConfig(CStaveConfig());
        long t = 0;
        // The time is raised before each note, so {40, 80} lands at 120 and 240; a repeated key
        // becomes a further note.
        for (int key : keys)
            Note(number, t += 120, key, 100);
    }
    int Build(CIntToTrackPtrDict& dict) { return BuildStaffTracks(view.page, dict, MiddleCStep, nullptr); }
    void Collect(CIntToTrackPtrDict& dict, std::vector<int> numbers)
    {
        for (int n : numbers)
            dict.Add(n, Track(n));
    }

    CInstrument* drums = nullptr;
};

struct ClefCase
{
    std::vector<int> keys;
    int clef;
    int splitKey;
};

TEST_F(StaffTrackSet, AutomaticClefFollowsTheRangeOfTheNotes)
{
    // The rows sit on both sides of each limit. Keys 48 and 72 still make a pair, 49 and 72 do
    // not. A single staff goes by lowest plus highest key: 120 or more is treble, less is bass.
    const ClefCase cases[] = {
        {{}, ClefTreble, 0},
        {{40, 80}, StaffClefAutomatic, 60}, // a wide range: treble/bass pair split at middle C
        {{48, 72}, StaffClefAutomatic, 60},
        {{49, 72}, ClefTreble, 0},          // 49 + 72 >= 120
        {{50, 69}, ClefBass, 0},            // 50 + 69 = 119
        {{50, 70}, ClefTreble, 0},
        {{30, 40}, ClefBass, 0},
    };
    // Each row gets a track of its own, since the clef chosen for one row stays stored on its
    // track.
    int number = 1;
    for (const ClefCase& c : cases)
    {
        AutoTrack(number, c.keys);
        // No key is -1, so finding it again below shows that these tracks leave the out parameter
        // untouched.
        int defaultKey = -1;
        const CStaveConfig config = AutoStaveConfig(Track(number), &defaultKey);
        EXPECT_EQ(c.clef, config.GetClef()) << "track " << number;
        EXPECT_EQ(c.splitKey, config.GetSplitKey()) << "track " << number;
        EXPECT_EQ(-1, defaultKey);
        // The choice is stored: asking again gives the same without a scan.
        EXPECT_EQ(c.clef, Track(number)->GetStaveConfig().GetClef());
        ++number;
    }
}

TEST_F(StaffTrackSet, StoredClefIsKept)
{
    Track(1)->GetStaveConfig();
    CStaveConfig alto;
    alto.SetClef(ClefAlto);
    Track(1)->SetStaveConfig(alto);
    // Key 30 alone would lead to a bass clef (30 + 30 = 60), so an alto result can only come from
    // the stored config.
    Note(1, 0, 30, 100);
    EXPECT_EQ(ClefAlto, AutoStaveConfig(Track(1), nullptr).GetClef());
}

TEST_F(StaffTrackSet, DrumTrackOfOneKeyGetsAOneLineStaffWithThatKeyAsDefault)
{
    UseDrumKit(3);
    AutoTrack(3, {39, 39, 39});
    CIntToTrackPtrDict dict;
    Collect(dict, {3});
    ASSERT_EQ(1, Build(dict));
    ASSERT_EQ(1, view.page.staffCount);
    EXPECT_EQ(ClefPercussionOneLine, view.page.staves[0].clef);
    EXPECT_EQ(MiddleCStep + 2, view.page.staves[0].topLineStep);
    const CPercLayout* layout = Track(3)->GetPercLayout();
    ASSERT_NE(nullptr, layout);
    EXPECT_EQ(39, layout->GetDefaultRealPitch());
    // Key 64 is two scale steps above middle C, the same +2 as the top line, so the notes sit on
    // the single line.
    EXPECT_EQ(64, layout->GetDefaultDisplayPitch(nullptr, nullptr, nullptr));
}

TEST_F(StaffTrackSet, DrumTrackOfManyKeysGetsAFiveLineStaffWithTheDrumSet)
{
    UseDrumKit(4);
    AutoTrack(4, {36, 38, 42});
    CIntToTrackPtrDict dict;
    Collect(dict, {4});
    ASSERT_EQ(1, Build(dict));
    EXPECT_EQ(ClefPercussionFiveLine, view.page.staves[0].clef);
    EXPECT_EQ(MiddleCStep + 10, view.page.staves[0].topLineStep);
    const CPercLayout* layout = Track(4)->GetPercLayout();
    ASSERT_NE(nullptr, layout);
    int head = -1, artic = -1, circled = -1;
    // The top line, ten steps above middle C, is key 77; display pitch 79 therefore lies just
    // above the staff and 76 in its top space.
    EXPECT_EQ(79, layout->GetDisplayPitch(46, &head, &artic, &circled));
    EXPECT_EQ(1, head);
    EXPECT_EQ(1, circled);
    EXPECT_EQ(76, layout->GetDisplayPitch(56, &head, nullptr, nullptr));
    EXPECT_EQ(2, head);
    EXPECT_EQ(58, layout->GetDefaultRealPitch());
    EXPECT_EQ(60, layout->GetDefaultDisplayPitch(&head, nullptr, nullptr));
    EXPECT_EQ(2, head);
}

TEST_F(StaffTrackSet, StavesFollowAscendingTrackNumbersWithSplitPairs)
{
    AutoTrack(7, {60});
    AutoTrack(2, {40, 80});
    AutoTrack(5, {40});
    CIntToTrackPtrDict dict;
    Collect(dict, {7, 2, 5});
    ASSERT_EQ(1, Build(dict));
    const StaffPage& page = view.page;
    ASSERT_EQ(3, page.trackCount);
    ASSERT_EQ(4, page.staffCount);
    EXPECT_EQ(2, page.tracks[0].track);
    // firstStaff is a running sum: the pair of track 2 takes staves 0 and 1, so track 5 starts at
    // 2 and track 7 at 3.
    EXPECT_EQ(0, page.tracks[0].firstStaff);
    EXPECT_EQ(60, page.tracks[0].splitKey);
    EXPECT_EQ(ClefTreble, page.staves[0].clef);
    EXPECT_EQ(ClefBass, page.staves[1].clef);
    EXPECT_EQ(MiddleCStep - 2, page.staves[1].topLineStep);
    EXPECT_EQ(5, page.tracks[1].track);
    EXPECT_EQ(2, page.tracks[1].firstStaff);
    EXPECT_EQ(ClefBass, page.staves[2].clef);
    EXPECT_EQ(7, page.tracks[2].track);
    EXPECT_EQ(3, page.tracks[2].firstStaff);
    EXPECT_EQ(ClefTreble, page.staves[3].clef);
    // The treble clef's value doubles as the distance in steps from middle C to its top line.
    EXPECT_EQ(MiddleCStep + ClefTreble, page.staves[3].topLineStep);
}

TEST_F(StaffTrackSet, TracksBeyondTwentyFourStavesLeaveTheView)
{
    CIntToTrackPtrDict dict;
    for (int n = 1; n <= 13; ++n)
    {
        AutoTrack(n, {40, 80});
        dict.Add(n, Track(n));
    }
    // Thirteen pairs would need 26 staves; twelve fill the 24. Running out of room still counts as
    // success, and track 13 is dropped from the dictionary.
    ASSERT_EQ(1, Build(dict));
    EXPECT_EQ(12, view.page.trackCount);
    EXPECT_EQ(24, view.page.staffCount);
    ASSERT_EQ(12, dict.GetCount());
    EXPECT_FALSE(dict.Lookup(13, nullptr));
}

TEST_F(StaffTrackSet, UnknownStoredClefIsShownAsTreble)
{
    CStaveConfig odd;
    odd.SetClef(55);
    Track(1)->SetStaveConfig(odd);
    CIntToTrackPtrDict dict;
    Collect(dict, {1});
    ASSERT_EQ(1, Build(dict));
    EXPECT_EQ(ClefTreble, view.page.staves[0].clef);
}

bool refuseTrackTwo(int number)
{
    return number != 2;
}

TEST_F(StaffTrackSet, RefusedTrackFailsTheBuildAndKeepsTheRest)
{
    CIntToTrackPtrDict dict;
    Collect(dict, {1, 2, 3});
    // The build stops at track 2: track 1 is already on the page and track 3 is not placed. Unlike
    // at the staff limit, the dictionary keeps its three tracks.
    EXPECT_EQ(0, BuildStaffTracks(view.page, dict, MiddleCStep, &refuseTrackTwo));
    EXPECT_EQ(1, view.page.trackCount);
    EXPECT_EQ(3, dict.GetCount());
}

} // namespace

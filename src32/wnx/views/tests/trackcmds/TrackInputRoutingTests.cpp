// Routing the audio inputs to tracks for recording, with the hints that
// redraw the Source cells, and the switch to the audio clock that follows.
#include <gtest/gtest.h>

#include "src32/wnx/shell/hints/UpdateHints.h"
#include "src32/wnx/views/tests/trackcmds/AudioClockCases.h"
#include "src32/wnx/views/tests/trackcmds/TrackCmdsFixture.h"
#include "src32/wnx/views/track/TrackInputRouting.h"

namespace {

using TrackInputRouting = TrackCmdsTest;

int Destination(int input)
{
    return CAudioRecordMapper::GetDestinationTrackForInput(input);
}

TEST_F(TrackInputRouting, RoutesAndMovesInputsBetweenTracks)
{
    MakeTracks({1, 4, 6});
    View();
    // Each step: a route, its result, where inputs 0 and 1 record
    // afterwards and the tracks the hints name.
    const struct
    {
        int track, input, result, input0, input1;
        std::vector<std::string> hints;
    } steps[] = {
        {1, 0, -1, 1, -1, {"6 1"}},
        {4, 1, -1, 1, 4, {"6 4"}},
        {6, 0, 1, 6, 4, {"6 1", "6 6"}},   // input 0 leaves track 1 for 6
        {4, 0, 6, 4, -1, {"6 6", "6 4"}},  // track 4 gives up input 1 first
        {4, -1, -1, -1, -1, {}},           // unrouted
        {1, -1, -1, -1, -1, {}},           // nothing routed: nothing to do
    };
    for (const auto& step : steps)
    {
        SCOPED_TRACE(std::to_string(step.input) + " to " + std::to_string(step.track));
        View()->TakeHints();
        EXPECT_EQ(step.result, RouteInputToTrack(step.track, step.input));
        EXPECT_EQ(step.input0, Destination(0));
        EXPECT_EQ(step.input1, Destination(1));
        std::vector<std::string> hints;
        for (const std::string& hint : View()->TakeHints())
            if (std::stoi(hint) == HINT_TRACK_PROPS)
                hints.push_back(hint);
        EXPECT_EQ(step.hints, hints);
    }
}

TEST_F(TrackInputRouting, GivesTheFirstInputRoutedToATrack)
{
    MakeTracks({2});
    EXPECT_EQ(-1, GetInputRoutedToTrack(2));
    RouteInputToTrack(2, 3);
    EXPECT_EQ(3, GetInputRoutedToTrack(2));
    EXPECT_EQ(-1, GetInputRoutedToTrack(5));
}

TEST_F(TrackInputRouting, ARouteSwitchesAnInternalClockToAudio)
{
    MakeTracks({1});
    for (const AudioClockCase& c : kAudioClockCases)
    {
        SCOPED_TRACE(std::to_string(c.clock) + (c.playing ? " playing" : " stopped"));
        Song()->SetClockSource(c.clock);
        g_bPlaying = c.playing;
        ChangeCounter = 0;
        SwitchToAudioClock();
        g_bPlaying = 0;
        EXPECT_EQ(c.after, Song()->GetClockSource());
        EXPECT_EQ(c.after != c.clock ? 1u : 0u, ChangeCounter);
    }
    Song()->SetClockSource(CSeq::ClockInternal);
    RouteInputToTrack(1, 0);
    EXPECT_EQ(CSeq::ClockAudio, Song()->GetClockSource());
}

} // namespace

// Following playback without a window: what has played on each track up to
// Now sets the widgets bound to it, a jump back reads again from the start,
// and a second panel keeps its own previous time.
#include "src32/wnx/panels/tests/model/PanelTestHost.h"

#include <cstdio>

#include "seqeng/model/streams/MultiStream.h"
#include "src32/wnx/panels/model/PanelPlayback.h"
#include "src32/wnx/panels/tests/model/ControlEvents.h"
#include "src32/wnx/panels/widgets/Cluster.h"
#include "src32/wnx/panels/widgets/WidgetFactory.h"

namespace {

// A panel that answers the question of what has played from its own playback object. As the
// playback is a member, each panel keeps a previous time of its own.
class FollowingPanel : public CPanelModel
{
public:
    int GetTrackPlayback(int track, CMultiStream** stream, int* played) override
    {
        return playback.GetTrackPlayback(track, stream, played);
    }
    CPanelPlayback playback;
};

class PanelPlaybackTest : public PanelTestHost
{
protected:
    // The action and the value formula share one alias, Cc7 for controller 7. Track numbers count
    // from 1, so 1 is the track the tests fill at index 0.
    CWidget* Fader(CPanelModel& on, int controller)
    {
        CWidget* fader = CreateWidgetOfKind(WidgetSlider, &on, on.GetRootCluster());
        char number[8], alias[16];
        std::snprintf(number, sizeof number, "%d", controller);
        std::snprintf(alias, sizeof alias, "Cc%d", controller);
        fader->mainAction.Compile(ActionControl, nullptr, number, alias, 0, 0);
        fader->SetValueFormula(alias);
        fader->SetTrackNumber(1);
        return fader;
    }
};

TEST_F(PanelPlaybackTest, WidgetsTakeTheNewestPlayedValueAndAJumpBackStartsOver)
{
    CTrack* track = Track(0, 0);
    AddControlEvent(track, 0, 7, 100);
    AddControlEvent(track, 240, 10, 20);
    AddControlEvent(track, 480, 7, 50);
    FollowingPanel panel;
    panel.SetLive(0);
    CWidget* volume = Fader(panel, 7);
    CWidget* pan = Fader(panel, 10);
    panel.playback.Rebuild(song);
    // By 300 the events at 0 and 240 have played; the one at 480 follows in the next step and
    // takes volume to 50.
    panel.playback.Update(panel, 300, 0);
    EXPECT_EQ(100, volume->GetValueRaw());
    EXPECT_EQ(20, pan->GetValueRaw());
    panel.playback.Update(panel, 600, 0);
    EXPECT_EQ(50, volume->GetValueRaw());
    // 100 lies before the last time, 600, so the track is read again from its start and the event
    // at 0 gives 100 once more.
    panel.playback.Update(panel, 100, 0);
    EXPECT_EQ(100, volume->GetValueRaw());
    EXPECT_EQ(100, panel.playback.GetLastFollowTime());
    // Nothing new played: the widgets are not asked to look again.
    CMultiStream* stream = nullptr;
    int played = 0;
    panel.playback.Update(panel, 100, 0);
    // The track is still known, so the call returns 1, with -1 as played for nothing new. Index 7
    // has no track and gives 0.
    ASSERT_EQ(1, panel.playback.GetTrackPlayback(0, &stream, &played));
    EXPECT_EQ(-1, played);
    EXPECT_EQ(0, panel.playback.GetTrackPlayback(7, &stream, &played));
}

TEST_F(PanelPlaybackTest, ASecondPanelOnTheSameHintScansFromItsOwnTime)
{
    CTrack* track = Track(0, 0);
    AddControlEvent(track, 100, 7, 30);
    AddControlEvent(track, 500, 7, 90);
    FollowingPanel first, second;
    first.SetLive(0);
    second.SetLive(0);
    CWidget* a = Fader(first, 7);
    CWidget* b = Fader(second, 7);
    first.playback.Rebuild(song);
    second.playback.Rebuild(song);
    first.playback.Update(first, 200, 0);
    second.playback.Update(second, 200, 0);
    first.playback.Update(first, 600, 0);
    // The first panel has already moved on to 600. Measured from there, the event at 500 would be
    // past and b would stay at 30; from this panel's own 200 it is still to come.
    second.playback.Update(second, 600, 0);
    EXPECT_EQ(90, a->GetValueRaw());
    EXPECT_EQ(90, b->GetValueRaw());
}

} // namespace

// Widgets: setting the value (clamps, force, equal values, a reversed
// range), the alias written back, conditional clusters, target numbers,
// linked groups, radio rings, factories and the track binding.
#include <gtest/gtest.h>

#include <cstdint>

#include "seqeng/model/streams/MultiStream.h"
#include "src32/wnx/panels/model/Variable.h"
#include "src32/wnx/panels/tests/model/PanelTestHost.h"
#include "src32/wnx/panels/widgets/Cluster.h"
#include "src32/wnx/panels/widgets/WidgetFactory.h"
#include "src32/wnx/panels/widgets/WidgetGroups.h"

namespace {

// Builds widgets on a test panel, changes a value, alias, formula, group or track, and checks what
// reaches the widgets, the aliases, the sent messages and the song. A value travels in a loop:
// SetValue runs the widget's action and writes the alias named there, and a changed alias moves
// the widgets whose value formula uses it. StoreValueRaw stays outside that loop, so tests use it
// to set a starting value without a message or an alias write. The fixture's panel, song and list
// of sent messages are the state the checks read. An alias nobody has set stands at 0, and several
// expected results rest on that.
class WidgetTest : public PanelTestHost
{
protected:
    // Without a parent the widget goes into the panel's root cluster.
    CWidget* Make(int kind, CWCluster* parent = nullptr)
    {
        return CreateWidgetOfKind(kind, panel.get(), parent ? parent : panel->GetRootCluster());
    }
    // A slider on track 0 sending controller 7 from its alias Vol.
    CWidget* VolumeSlider(const char* alias = "Vol")
    {
        // The track has to exist for the slider to be available: track numbers count from 1 and
        // indexes from 0, so number 1 below addresses this track 0.
        Track(0);
        CWidget* slider = Make(WidgetSlider);
        slider->SetTrackNumber(1);
        // The alias is named twice to tie it both ways: as the action's value it receives what the
        // slider is set to, and as the value formula it moves the slider when something else
        // changes it.
        slider->mainAction.Compile(ActionControl, nullptr, "7", alias, 0, 0);
        slider->SetValueFormula(alias);
        return slider;
    }
};

// One call of SetValue: the range, the value held before, the request and its force flag, then the
// expected return value, stored value, alias value and number of messages sent.
struct SetCase
{
    int low;
    int high;
    int start;
    int requested;
    int force;
    int result;
    int value;
    int alias;
    size_t sends;
};

class WidgetSetValues : public WidgetTest, public ::testing::WithParamInterface<SetCase>
{
};

TEST_P(WidgetSetValues, ClampTheValueAndWriteTheRequestIntoTheAlias)
{
    const SetCase& c = GetParam();
    CWidget* slider = VolumeSlider();
    slider->low = c.low;
    slider->high = c.high;
    // The start must be stored raw. Through SetValue it would send a message and fill the alias,
    // and the unforced equal case expects no message and an alias still at 0.
    slider->StoreValueRaw(c.start);
    EXPECT_EQ(c.result, slider->SetValue(c.requested, 1, nullptr, c.force));
    EXPECT_EQ(c.value, slider->GetValueRaw());
    EXPECT_EQ(c.alias, panel->FindAlias("Vol")->GetValue());
    EXPECT_EQ(c.sends, sent.size());
}

INSTANTIATE_TEST_SUITE_P(Table, WidgetSetValues,
                         ::testing::Values(SetCase{0, 127, 0, 64, 0, 1, 64, 64, 1},
                                           // Outside the range: clamped, the alias gets the request.
                                           SetCase{0, 127, 0, 200, 0, 1, 127, 200, 1},
                                           SetCase{0, 127, 5, -3, 0, 1, 0, -3, 1},
                                           // low above high clamps all the same.
                                           SetCase{127, 0, 5, 300, 0, 1, 127, 300, 1},
                                           // The value it has: nothing, unless forced.
                                           SetCase{0, 127, 64, 64, 0, 0, 64, 0, 0},
                                           SetCase{0, 127, 64, 64, 1, 1, 64, 64, 1}));

TEST_F(WidgetTest, AnAliasMovesItsWidgetsAndTheirActions)
{
    CWidget* first = VolumeSlider();
    CWidget* second = VolumeSlider();
    // The lower-case name finds the alias made as Vol, so alias names are matched without regard
    // to case. Both sliders share that one alias.
    panel->FindAlias("vol")->SetValue(99, 1, nullptr, 0);
    EXPECT_EQ(99, first->GetValueRaw());
    EXPECT_EQ(99, second->GetValueRaw());
    // Each slider's action sends once.
    EXPECT_EQ(2u, sent.size());
}

TEST_F(WidgetTest, AWidgetFollowsAnExpressionOfAnotherWidgetsAlias)
{
    CWidget* master = VolumeSlider("Master");
    CWidget* meter = Make(WidgetMeter);
    // The meter has no action of its own and follows only through its formula: Master at 100 gives
    // 100 / 2 = 50.
    meter->SetValueFormula("Master / 2");
    master->SetValue(100, 1, nullptr, 0);
    EXPECT_EQ(50, meter->GetValueRaw());
}

// A track text is a formula whose result is held to 1..256, and the index is one less: "300" gives
// number 256 and index 255, "-5" gives number 1 and index 0. In "T + 1" the unset alias T counts
// as 0, so the result is 1.
TEST_F(WidgetTest, ATrackTextAddressesTrackOneToTwoHundredFiftySix)
{
    CWidget* widget = Make(WidgetKnob);
    widget->mainAction.Compile(ActionControl, nullptr, "10", "1", 0, 0);
    const struct
    {
        const char* text;
        int number;
        int index;
    } cases[] = {{"0", 1, 0}, {"-5", 1, 0}, {"3", 3, 2}, {"300", 256, 255}, {"T + 1", 1, 0}};
    for (const auto& c : cases)
    {
        widget->SetTrackText(c.text);
        EXPECT_EQ(c.number, widget->GetTrackNumber()) << c.text;
        EXPECT_EQ(c.index, widget->GetTrackIndex()) << c.text;
    }
    // A port takes the place of the track as the target. The index becomes -1, and the widget is
    // available although this test has made no track.
    widget->SetPortNumber(2);
    EXPECT_EQ(-1, widget->GetTrackIndex());
    EXPECT_EQ(2, widget->GetTargetPort());
    EXPECT_EQ(1, widget->IsAvailable());
}

TEST_F(WidgetTest, AvailabilityFollowsTheTrackFormula)
{
    Track(0);
    CWCluster* cluster = static_cast<CWCluster*>(Make(WidgetCluster));
    EXPECT_EQ(0, cluster->UpdateAvailability()) << "an empty cluster is unavailable";
    CWidget* knob = Make(WidgetKnob, cluster);
    knob->mainAction.Compile(ActionControl, nullptr, "10", "1", 0, 0);
    // The unset alias gives 0, which is raised to track number 1, the one track that exists. The
    // cluster becomes available through its child, with no further call to UpdateAvailability
    // here.
    knob->SetTrackText("Which");
    EXPECT_EQ(1, knob->IsAvailable());
    EXPECT_EQ(1, cluster->IsAvailable());
    // Number 5 means index 4, where there is no track, so the knob becomes unavailable.
    panel->FindAlias("Which")->SetValue(5, 1, nullptr, 0);
    EXPECT_EQ(0, knob->IsAvailable());
}

// The unset x leaves the cluster at its low value, which hides it and the led inside it. A hit
// test at a point within both then falls through to the root cluster.
TEST_F(WidgetTest, AClusterWithAValueFormulaShowsWhileItsValueIsNotLow)
{
    panel->GetRootCluster()->SetBounds(0, 0, 200, 200);
    CWCluster* cluster = static_cast<CWCluster*>(Make(WidgetCluster));
    CWidget* inside = Make(WidgetLed, cluster);
    cluster->SetBounds(10, 10, 50, 50);
    // SetBounds takes left, top, width and height in panel coordinates, not relative to the
    // cluster: the led covers 20..30 both ways, so the point 25,25 lies in it.
    inside->SetBounds(20, 20, 10, 10);
    cluster->SetValueFormula("x");
    EXPECT_EQ(0, cluster->IsShown());
    EXPECT_EQ(0, inside->IsShown());
    EXPECT_EQ(panel->GetRootCluster(), panel->GetRootCluster()->HitTest(25, 25));
    panel->FindAlias("x")->SetValue(1, 1, nullptr, 0);
    EXPECT_EQ(1, cluster->IsShown());
    EXPECT_EQ(1, cluster->dropShadow);
    EXPECT_EQ(inside, panel->GetRootCluster()->HitTest(25, 25));
}

TEST_F(WidgetTest, AMovedClusterMovesItsChildrenAndTheRootStartsAtTheOrigin)
{
    CWCluster* cluster = static_cast<CWCluster*>(Make(WidgetCluster));
    CWidget* child = Make(WidgetKnob, cluster);
    cluster->SetBounds(10, 10, 100, 100);
    child->SetBounds(15, 20, 30, 40);
    // The cluster moves by 20 across and 5 down and the child by the same: 15 becomes 35 and 20
    // becomes 25, while its size stays.
    cluster->SetBounds(30, 15, 100, 100);
    EXPECT_EQ(35, child->bounds.left);
    EXPECT_EQ(25, child->bounds.top);
    EXPECT_EQ(30, child->bounds.right - child->bounds.left);
    // The root's left edge is held at 0 but its right edge stays where it was asked for, 5 + 100 =
    // 105, so the root grows wider instead of shifting.
    panel->GetRootCluster()->SetBounds(5, 5, 100, 100);
    EXPECT_EQ(0, panel->GetRootCluster()->bounds.left);
    EXPECT_EQ(105, panel->GetRootCluster()->bounds.right);
}

// The face lies one pixel inside the bounds, here 4 wide and 10 high. The 6 pixels of extra height
// are taken off in equal halves, so the top goes from 1 to 4 and the bottom from 11 to 8.
TEST_F(WidgetTest, ASquareFaceKeepsItsWidthAndMovesInTopAndBottom)
{
    CWidget* led = Make(WidgetLed);
    led->SetBounds(0, 0, 6, 12);
    EXPECT_EQ(4, led->faceRect.right - led->faceRect.left);
    EXPECT_EQ(1 + 3, led->faceRect.top);
    EXPECT_EQ(11 - 3, led->faceRect.bottom);
    char text[64];
    led->Describe(text, sizeof text);
    EXPECT_STREQ(" = Led( 0 )", text);
}

struct GroupCase
{
    int moverValue;
    int followerLow;
    int followerHigh;
    int expected;
};

class GroupMoves : public WidgetTest, public ::testing::WithParamInterface<GroupCase>
{
};

// The follower takes the same share of its window as the mover has of its own: 64 of 0..127 is
// about 0.504, which gives 50 in 0..100. In the reversed window 100..0 it counts down from 100 and
// also lands on 50, and a window of 20..20 can only give 20.
TEST_P(GroupMoves, MapTheMoverIntoEachMembersWindow)
{
    const GroupCase& c = GetParam();
    Track(0);
    CWidget* mover = VolumeSlider("A");
    CWidget* follower = VolumeSlider("B");
    follower->low = c.followerLow;
    follower->high = c.followerHigh;
    follower->linkLow = c.followerLow;
    follower->linkHigh = c.followerHigh;
    JoinGroup(mover, follower, 0);
    MoveGroup(mover, c.moverValue, 0, 0);
    EXPECT_EQ(c.moverValue, mover->GetValueRaw());
    EXPECT_EQ(c.expected, follower->GetValueRaw());
}

INSTANTIATE_TEST_SUITE_P(Table, GroupMoves,
                         ::testing::Values(GroupCase{64, 0, 127, 64}, GroupCase{64, 0, 100, 50},
                                           GroupCase{127, 0, 100, 100}, GroupCase{64, 100, 0, 50},
                                           GroupCase{127, 20, 20, 20}));

// After a Shift-drag the dragged widget's window is fitted so that it stands
// at the same share of its window as the other member does of its own; at
// the ends of the int range the products leave 64 bits.
struct DragFitCase
{
    int low, high;     // both widgets' range
    int otherValue;    // the other member, over low..high
    int draggedValue;  // the dragged widget, saved window low..high
    int fittedLow, fittedHigh;
};

class GroupDragFits : public WidgetTest, public ::testing::WithParamInterface<DragFitCase>
{
};

// Only the high end of the dragged widget's window moves. The other member at 80 of 0..100 stands
// at 0.8, and 40 is 0.8 of 0..50, so the fitted high is 50. In the second case the other member
// stands at its very end, so the dragged window must end at the dragged value, 0.
TEST_P(GroupDragFits, TheDraggedWindowKeepsTheOtherMembersShare)
{
    const DragFitCase& c = GetParam();
    CWidget* dragged = VolumeSlider("A");
    CWidget* other = VolumeSlider("B");
    JoinGroup(dragged, other, 0);
    for (CWidget* w : {dragged, other})
    {
        w->low = w->linkLow = c.low;
        w->high = w->linkHigh = c.high;
    }
    other->StoreValueRaw(c.otherValue);
    dragged->StoreValueRaw(c.draggedValue);
    FitDraggedGroupWindow(dragged, other, c.low, c.high);
    EXPECT_EQ(c.fittedLow, dragged->linkLow);
    EXPECT_EQ(c.fittedHigh, dragged->linkHigh);
    EXPECT_EQ(c.low, other->linkLow);
    EXPECT_EQ(c.high, other->linkHigh);
}

INSTANTIATE_TEST_SUITE_P(Table, GroupDragFits,
                         ::testing::Values(DragFitCase{0, 100, 80, 40, 0, 50},
                                           DragFitCase{INT32_MIN, INT32_MAX, INT32_MAX, 0, INT32_MIN, 0}));

// A window of 10..10 has no length to take a share of, so the member goes to its own linkLow, 30,
// whatever the mover's value. The last argument of 1 leaves the mover itself out, which is why it
// stays at 0 and not 90.
TEST_F(WidgetTest, AMoverWithoutTravelSendsEveryMemberToItsStart)
{
    CWidget* mover = VolumeSlider("A");
    CWidget* member = VolumeSlider("B");
    mover->linkLow = mover->linkHigh = 10;
    member->linkLow = 30;
    JoinGroup(mover, member, 0);
    MoveGroup(mover, 90, 0, 1);
    EXPECT_EQ(30, member->GetValueRaw());
    EXPECT_EQ(0, mover->GetValueRaw()) << "the mover was skipped";
}

TEST_F(WidgetTest, UnavailableMembersDoNotFollow)
{
    CWidget* mover = VolumeSlider("A");
    CWidget* member = VolumeSlider("B");
    // Number 40 addresses index 39, where the song has no track.
    member->SetTrackNumber(40);
    EXPECT_EQ(0, member->IsAvailable());
    JoinGroup(mover, member, 0);
    MoveGroup(mover, 90, 0, 0);
    EXPECT_EQ(0, member->GetValueRaw());
}

// A group is a ring through nextLinked. A widget in no group points to itself and counts as a
// group of one, so leaving must restore that self link. LeaveGroup returns 0 when the widget is
// not in the ring.
TEST_F(WidgetTest, LeavingAGroupThatDoesNotHoldTheWidgetChangesNothing)
{
    CWidget* a = VolumeSlider("A");
    CWidget* b = VolumeSlider("B");
    CWidget* c = VolumeSlider("C");
    JoinGroup(a, b, 0);
    EXPECT_EQ(0, LeaveGroup(a, c, 1));
    EXPECT_EQ(2, GroupSize(a));
    EXPECT_EQ(1, LeaveGroup(a, b, 1));
    EXPECT_EQ(1, GroupSize(a));
    EXPECT_EQ(b, b->nextLinked);
    // A deleted member leaves its group.
    JoinGroup(a, c, 0);
    // Deleting a member has to close the ring around it, or the remaining widget would keep a
    // pointer to freed memory.
    delete c;
    EXPECT_EQ(a, a->nextLinked);
}

TEST_F(WidgetTest, ARadioRingRestoresTheOthersAtDepthOneOnly)
{
    Track(0);
    CWidget* buttons[3];
    for (CWidget*& button : buttons)
    {
        button = Make(WidgetButton);
        button->SetTrackNumber(1);
        button->mainAction.Compile(ActionNote, "1", "60", "100", 0, 0);
        button->radioRestValue = 0;
        button->StoreValueRaw(127);
    }
    // The links must close into a ring, the last button pointing back to the first, so that the
    // others can be reached from whichever button is set.
    buttons[0]->nextRadio = buttons[1];
    buttons[1]->nextRadio = buttons[2];
    buttons[2]->nextRadio = buttons[0];
    // The button already holds 127, and setting an equal value without force does nothing. It is
    // put to 0 first so that the next call is a real change and restores the others to their
    // radioRestValue of 0.
    buttons[0]->StoreValueRaw(0);
    buttons[0]->SetValue(127, 1, nullptr, 0);
    EXPECT_EQ(127, buttons[0]->GetValueRaw());
    EXPECT_EQ(0, buttons[1]->GetValueRaw());
    EXPECT_EQ(0, buttons[2]->GetValueRaw());

    // Set from inside another widget's change (a slider outside the ring
    // bound to the same alias): the ring is not restored.
    CWidget* slider = VolumeSlider("Shared");
    buttons[2]->SetValueFormula("Shared");
    // The third button goes to 127 through the alias, inside the slider's own change. Had the ring
    // been restored, the first button would have fallen from 127 to 0.
    slider->SetValue(127, 1, nullptr, 0);
    EXPECT_EQ(127, buttons[2]->GetValueRaw());
    EXPECT_EQ(127, buttons[0]->GetValueRaw());
}

TEST_F(WidgetTest, TheFactoriesKnowTheirGuidsAndGenerations)
{
    for (int kind = 0; kind < WidgetKindCount; ++kind)
    {
        const CWidgetFactory* factory = GetWidgetFactory(kind);
        ASSERT_NE(nullptr, factory);
        PanelGuid current;
        factory->GetGuid(&current);
        EXPECT_EQ(factory, FindWidgetFactoryByGuid(current));
        // Generation 0 stands for the current GUID but is also the answer for an unknown one, as
        // the end of this test shows. Only the factory lookup tells the two apart.
        EXPECT_EQ(0, WidgetGuidGeneration(current));
        CWidget* widget = CreateWidgetOfKind(kind, panel.get(), panel->GetRootCluster());
        ASSERT_NE(nullptr, widget);
        EXPECT_EQ(kind, widget->GetKind());
        delete widget;
    }
    // The loop above has already found the factories, so this also checks that registering does
    // not add them a second time.
    RegisterWidgetFactories();
    EXPECT_EQ(8, GetWidgetFactoryCount());
    const uint8_t bbf2[8] = {0xBB, 0xF2, 0x00, 0xAA, 0x00, 0xA8, 0x65, 0x9C};
    // GUIDs of earlier generations still lead to today's factory: this one is of generation 1 and
    // finds the led's.
    EXPECT_EQ(1, WidgetGuidGeneration(MakePanelGuid(0xD9BC6784, 0x2139, 0x11D0, bbf2)));
    EXPECT_EQ(GetWidgetFactory(WidgetLed), FindWidgetFactoryByGuid(MakePanelGuid(0xD9BC6784, 0x2139, 0x11D0, bbf2)));
    EXPECT_EQ(3, WidgetGuidGeneration(MakePanelGuid(0xD9BC6797, 0x2139, 0x11D0, bbf2)));
    // Texts and images had no first generation: {D9BC6786-...} is nobody's.
    EXPECT_EQ(nullptr, FindWidgetFactoryByGuid(MakePanelGuid(0xD9BC6786, 0x2139, 0x11D0, bbf2)));
    EXPECT_EQ(0, WidgetGuidGeneration(MakePanelGuid(0xD9BC6786, 0x2139, 0x11D0, bbf2)));
    // Kinds run from 0 to 7, and one outside that range gives null instead of a widget.
    EXPECT_EQ(nullptr, CreateWidgetOfKind(8, panel.get(), nullptr));
    EXPECT_EQ(nullptr, CreateWidgetOfKind(-1, panel.get(), nullptr));
}

// The loader and colour source below are lambdas without captures, so what they share with the
// test has to stand outside it.
unsigned g_colours = 0;
int g_loads = 0;

// The limit is tried from both sides: 255 colours load no face and 256 load all six. Each round
// ends with TermWidgetFactories, which must drop the images so that the next round starts without
// them.
TEST_F(WidgetTest, TheFacesLoadOnlyFromTwoHundredFiftySixColoursOn)
{
    SetPanelFaceLoader([](const char*, CSharedBitmap* face) {
        ++g_loads;
        return face->SetDib(std::vector<uint8_t>(48, 1));
    });
    SetPanelColourCountSource([] { return g_colours; });
    for (unsigned colours : {16u, 255u, 256u})
    {
        g_colours = colours;
        g_loads = 0;
        EXPECT_EQ(1, InitWidgetFactories());
        EXPECT_EQ(colours >= 256 ? 6 : 0, g_loads) << colours;
        EXPECT_EQ(colours >= 256, GetPanelFace(FaceWallpaper).HasImage()) << colours;
        EXPECT_EQ(1, TermWidgetFactories());
        EXPECT_FALSE(GetPanelFace(FaceWallpaper).HasImage());
    }
    // Both hooks outlive the test, so they are put back for the tests that follow.
    SetPanelFaceLoader(nullptr);
    SetPanelColourCountSource(nullptr);
}

// The track binding: a snapshot into the track, and following playback.
TEST_F(WidgetTest, ASnapshotAtTimeZeroSetsTheTrackVolumeAndLaterInsertsAnEvent)
{
    CWidget* slider = VolumeSlider();
    slider->SetValue(100, 1, nullptr, 0);
    // At time 0 the value becomes the track's volume property and no event is written, so the
    // stream stays empty.
    slider->WriteValueToTrack(song, 0);
    EXPECT_EQ(100, Existing(0)->GetVolume());
    CStream* stream = Existing(0)->GetStreams()->GetAt(0);
    EXPECT_EQ(0, stream->GetLength());

    CEvent old(CEvent::Control);
    old.SetTime(480);
    old.SetCtrlNum(7);
    old.SetCtrlVal(20);
    stream->InsertAt(0, old);
    CEvent other(CEvent::Control);
    other.SetTime(480);
    other.SetCtrlNum(10);
    other.SetCtrlVal(5);
    stream->InsertAt(1, other);
    // The stream already has a volume event of 20 and an event of controller 10 at this time. The
    // snapshot must leave a single volume event, now with 100, and keep the other controller's, so
    // the length stays 2.
    slider->WriteValueToTrack(song, 480);
    ASSERT_EQ(2, stream->GetLength());
    int volumes = 0;
    for (int i = 0; i < stream->GetLength(); ++i)
    {
        const CEvent event = stream->GetAt(i);
        if (event.GetCtrlNum() == 7)
        {
            ++volumes;
            EXPECT_EQ(100, event.GetCtrlVal());
            EXPECT_EQ(480, event.GetTime());
        }
    }
    EXPECT_EQ(1, volumes);
}

TEST_F(WidgetTest, ASnapshotOfAControllerWithoutANumberChangesNothing)
{
    CWidget* slider = VolumeSlider();
    // Compiling again replaces the slider's action with one that has no controller number. The
    // snapshot then has nothing to address, and the volume stays at -1, its unset value.
    slider->mainAction.Compile(ActionControl, nullptr, nullptr, "Vol", 0, 0);
    slider->StoreValueRaw(50);
    slider->WriteValueToTrack(song, 0);
    EXPECT_EQ(-1, Existing(0)->GetVolume());
    EXPECT_EQ(0, Existing(0)->GetStreams()->GetAt(0)->GetLength());
}

// Plays the track's events to the panel: the merged events and a count.
class PlayingPanel : public CPanelModel
{
public:
    // The track index is ignored, so whichever track is asked for gets the same events. The stream
    // is only lent: the test owns it and must keep it alive while the panel uses it.
    int GetTrackPlayback(int, CMultiStream** stream, int* played) override
    {
        *stream = events;
        *played = playedCount;
        return events != nullptr;
    }
    CMultiStream* events = nullptr;
    int playedCount = -1;
};

// Both events count as played, so the times decide: with now at 1000 and since at 480, the event
// at 1200 is still ahead and the one at 960 gives its 33.
TEST_F(WidgetTest, FollowingPlaybackTakesTheNewestMatchingEventAfterSince)
{
    PlayingPanel playing;
    CTrack* track = Track(0);
    // The knob is made on the playing panel, not the fixture's, because it asks its own panel for
    // the playback. The track still comes from the fixture's song.
    CWidget* knob = CreateWidgetOfKind(WidgetKnob, &playing, playing.GetRootCluster());
    knob->SetTrackNumber(1);
    knob->mainAction.Compile(ActionControl, nullptr, "10", "Pan", 0, 0);
    knob->SetValueFormula("Pan");
    CStream* stream = track->GetStreams()->GetAt(0);
    for (long time : {960L, 1200L})
    {
        CEvent pan(CEvent::Control);
        pan.SetTime(time);
        pan.SetCtrlNum(10);
        pan.SetCtrlVal(time == 960 ? 33 : 99);
        stream->InsertAt(stream->GetLength(), pan);
    }
    CDict<int, CTrack*> tracks;
    tracks.Add(0, track);
    CMultiStream events(tracks);
    // The merged stream is built only after both pan events are in the track, since it has to
    // contain them.
    events.Rebuild(0);
    playing.events = &events;
    playing.playedCount = 2;
    knob->FollowTrack(1000, 480);
    EXPECT_EQ(33, knob->GetValueRaw());
    // After a jump back with nothing played, the track's pan property.
    track->SetPan(77);
    playing.playedCount = 0;
    knob->FollowTrack(0, 0);
    EXPECT_EQ(77, knob->GetValueRaw());
    // While it is dragged, playback leaves it alone.
    playing.SetCaptureWidget(knob);
    track->SetPan(5);
    knob->FollowTrack(0, 0);
    EXPECT_EQ(77, knob->GetValueRaw());
    playing.SetCaptureWidget(nullptr);
    // Locals are destroyed in reverse order, so the merged events go before the panel that points
    // to them. The panel is cleared here while they still exist, after the capture has been
    // released.
    playing.ClearPanel();
}

} // namespace

// Actions: each kind's events with the fills' clamps, system-exclusive
// templates with checksums and several messages, MCI lines as formats,
// bank references, command bindings, track parameters, and the incoming
// side (matching and applying events).
#include <gtest/gtest.h>

#include <vector>

#include "src32/wnx/panels/actions/Action.h"
#include "src32/wnx/panels/model/Variable.h"
#include "src32/wnx/panels/tests/model/PanelTestHost.h"
#include "src32/wnx/panels/widgets/Cluster.h"
#include "src32/wnx/panels/widgets/WidgetFactory.h"

namespace {

// Checks actions against a recording host instead of an engine. Button() compiles an action on a
// widget, SetValue() makes it send, and the test reads what the host noted: events in sent, track
// changes in hints, and also commands, routes, beeps and soloTrack. Two tables run one test body
// over many rows, for the fields of events and for track parameters. The last tests go the other
// way, where MatchesEvent() decides whether an incoming event fits and ApplyEvent() then moves the
// aliases and the widget.
class ActionTest : public PanelTestHost
{
protected:
    // A button on track 0 (channel 2) whose main action is compiled from
    // the texts; the test then sets its value to send.
    CWidget* Button(int kind, const char* channel, const char* data1, const char* data2, int parameter = 0)
    {
        // The track must exist before the widget is pointed to it. Its channel 2 counts from 0, so
        // an action without a channel text sends on 0xB2.
        Track(0, 2);
        CWidget* button = CreateWidgetOfKind(WidgetButton, panel.get(), panel->GetRootCluster());
        button->SetTrackNumber(1);
        EXPECT_EQ(CAction::CompileOk, button->mainAction.Compile(kind, channel, data1, data2, 0, parameter));
        return button;
    }
    CVariable* Alias(const char* name) { return panel->FindAlias(name); }
    // An Arm button on track 0 (-1 unarmed) with two audio inputs.
    CWidget* ArmButton()
    {
        // Two inputs make the wrap visible: input number 3 becomes 3 % 2 = 1.
        audioInputs = 2;
        CWidget* widget = Button(ActionTrackParameter, nullptr, nullptr, "Arm", TrackParamArm);
        // The range has to reach down to -1, the value that disarms.
        widget->low = -1;
        widget->SetValueFormula("Arm");
        return widget;
    }
};

// One row of the event table. The status includes the channel in its low four bits; a and b are
// the kind's two fields, such as controller number and value, or the wheel's high and low parts.
// For channel aftertouch and bank references only a is compared.
struct FillCase
{
    int kind;
    const char* channel;
    const char* data1;
    const char* data2;
    uint8_t status;
    int a;
    int b;
};

// Each row gets a fixture of its own, so no alias or sent event carries over from one row to the
// next.
class ActionFills : public ActionTest, public ::testing::WithParamInterface<FillCase>
{
};

// The value of the event's fields the engine sends: the status byte and
// the kind's two fields.
TEST_P(ActionFills, SendOneEventWithTheFieldsClamped)
{
    const FillCase& c = GetParam();
    CWidget* button = Button(c.kind, c.channel, c.data1, c.data2);
    // The 100 only sets off the send. No value formula is given here, so the event's fields come
    // from the row's texts alone.
    button->SetValue(100, 1, nullptr, 0);
    ASSERT_EQ(1u, sent.size());
    const CEvent& event = sent[0].event;
    EXPECT_EQ(0, sent[0].track);
    EXPECT_EQ(c.status, event.GetMidiStatusByte());
    // Each kind keeps its fields behind its own accessors, so a new kind in the table needs a case
    // here; without one only its status would be checked.
    switch (c.kind)
    {
    case ActionRpn:
    case ActionNrpn:
    case ActionControl:
        EXPECT_EQ(c.a, event.GetCtrlNum());
        EXPECT_EQ(c.b, event.GetCtrlVal());
        break;
    case ActionNote:
        EXPECT_EQ(c.a, event.GetKey());
        EXPECT_EQ(c.b, event.GetVel());
        break;
    case ActionKeyAft:
        EXPECT_EQ(c.a, event.GetKey());
        EXPECT_EQ(c.b, event.GetPressure());
        break;
    case ActionPatch:
        EXPECT_EQ(c.a, event.GetBank());
        EXPECT_EQ(c.b, event.GetPatch());
        break;
    case ActionChanAft:
        EXPECT_EQ(c.a, event.GetPressure());
        break;
    case ActionWheel:
        EXPECT_EQ(c.a, event.GetWheelMSB());
        EXPECT_EQ(c.b, event.GetWheelLSB());
        break;
    case ActionSysxBank:
        EXPECT_EQ(c.a, event.GetSysxBank());
        break;
    }
}

// Channel "40" becomes 39 and is held at 15, giving 0xBF; "0" becomes -1 and is held at 0.
// Seven-bit fields are held to 0..127, bank, RPN and NRPN fields to 0..16383, and a bank reference
// to 255. Wheel 8191 becomes 16383, which is 127 and 127, while -9000 becomes -808 and is held at
// 0. RPN and NRPN stay one event at this level, with statuses 0x60 and 0x71; the split into
// controllers does not show here.
INSTANTIATE_TEST_SUITE_P(
    Table, ActionFills,
    ::testing::Values(
        // Channel formula minus 1, clamped; without one, the track's channel.
        FillCase{ActionControl, "1", "7", "V = 0", 0xB0, 7, 0}, FillCase{ActionControl, nullptr, "7", "99", 0xB2, 7, 99},
        FillCase{ActionControl, "40", "300", "-5", 0xBF, 127, 0}, FillCase{ActionControl, "0", "-1", "128", 0xB0, 0, 127},
        FillCase{ActionNote, "3", "60", "200", 0x92, 60, 127}, FillCase{ActionKeyAft, "16", "61", "33", 0xAF, 61, 33},
        FillCase{ActionPatch, "1", "20000", "5", 0xC0, 16383, 5}, FillCase{ActionChanAft, "1", "-9", nullptr, 0xD0, 0, 0},
        // The wheel's 0 is its centre 8192: high 7 bits 64, low 0.
        FillCase{ActionWheel, "1", "0", nullptr, 0xE0, 64, 0}, FillCase{ActionWheel, "1", "8191", nullptr, 0xE0, 127, 127},
        FillCase{ActionWheel, "1", "-9000", nullptr, 0xE0, 0, 0},
        FillCase{ActionRpn, "1", "0x2001", "16383", 0x60, 0x2001, 16383},
        FillCase{ActionNrpn, "2", "20000", "-1", 0x71, 16383, 0},
        // A bank reference stays one whatever its channel text gives.
        FillCase{ActionSysxBank, "5", "300", nullptr, 0xF0, 255, 0}));

// The sum starts at index 5: 0x40 + 0x7F is 0xBF, and 0x41 brings it to 0x100, a multiple of 128.
// The template has eleven elements and gives eleven bytes, with the checksum at index 9 just
// before the closing 0xF7.
TEST_F(ActionTest, AChecksumTemplateSendsItsChecksum)
{
    CWidget* button = Button(ActionSysx, nullptr, "0xF0 0x41 0x10 0x42 0x12 0x40 0x00 0x7F 0x00 Checksum_5 0xF7", nullptr);
    button->SetValue(1, 1, nullptr, 0);
    ASSERT_EQ(1u, sent.size());
    const CEvent& event = sent[0].event;
    ASSERT_EQ(11, event.GetSysxDataLength());
    EXPECT_EQ(0x41, event.GetSysxData()[9]);
    EXPECT_EQ(0xF7, event.GetSysxData()[10]);
}

TEST_F(ActionTest, ATemplateReadsItsAliasesAndTwoInnerEndsMakeTwoMessages)
{
    CWidget* button = Button(ActionSysx, nullptr, "0xF0 (Dev + 0x10) Value 0xF7 0xF0 0x7E Value Checksum_1 0xF7", nullptr);
    button->SetValueFormula("Value");
    // Dev is set after the compile and before the button, which shows that the bytes are worked
    // out when sending: 3 + 0x10 gives 0x13. Setting Dev must not send anything itself, since
    // exactly two events are expected.
    Alias("Dev")->SetValue(3, 0, nullptr, 0);
    button->SetValue(0x22, 1, nullptr, 0);
    ASSERT_EQ(2u, sent.size());
    const std::vector<uint8_t> first(sent[0].event.GetSysxData(), sent[0].event.GetSysxData() + 4);
    const std::vector<uint8_t> second(sent[1].event.GetSysxData(), sent[1].event.GetSysxData() + 5);
    EXPECT_EQ((std::vector<uint8_t>{0xF0, 0x13, 0x22, 0xF7}), first);
    // The checksum counts from the second message's own first byte.
    EXPECT_EQ((std::vector<uint8_t>{0xF0, 0x7E, 0x22, static_cast<uint8_t>((0u - (0x7E + 0x22)) & 0x7F), 0xF7}), second);
}

TEST_F(ActionTest, ATemplateOfMoreThan255BytesSendsNothing)
{
    std::string text = "0xF0";
    for (int i = 0; i < 255; ++i)
        text += " 1";
    CWidget* button = Button(ActionSysx, nullptr, text.c_str(), nullptr);
    // The overlong template still compiles, with 0xF0 and 255 further bytes counted, so the limit
    // is applied when sending and not by Compile().
    EXPECT_EQ(256, button->mainAction.GetByteCount());
    button->SetValue(5, 1, nullptr, 0);
    EXPECT_TRUE(sent.empty());
}

TEST_F(ActionTest, ATemplateWithAFailingElementHasNoBytes)
{
    Track(0);
    // Made without Button(), because that helper expects the compile to succeed.
    CWidget* button = CreateWidgetOfKind(WidgetButton, panel.get(), panel->GetRootCluster());
    // A lone + cannot be an element. The failure comes back as CompileBadData2 although a template
    // is passed as the first data text.
    EXPECT_EQ(CAction::CompileBadData2, button->mainAction.Compile(ActionSysx, nullptr, "0xF0 + 0xF7", nullptr, 0, 0));
    EXPECT_EQ(0, button->mainAction.GetByteCount());
}

TEST_F(ActionTest, MciLinesAreFormatsOfTheValueCutToTheLine)
{
    // Each non-empty line becomes one event, and the blank line between them gives none. Each
    // number format takes the same value: 42 is 42 for %d and 2a in five places for %5x, and %%
    // gives one percent sign. %s, %n and %*d are copied as plain text, so they never reach for an
    // argument that is not there.
    CWidget* button = Button(ActionMci, nullptr, "play cd %d%%\r\n\r\nvol %5x %s %n %*d end", nullptr);
    button->SetValueFormula("Level");
    button->SetValue(42, 1, nullptr, 0);
    ASSERT_EQ(2u, sent.size());
    EXPECT_STREQ("play cd 42%", sent[0].event.GetText());
    EXPECT_STREQ("vol    2a %s %n %*d end", sent[1].event.GetText());
    char line[8];
    // Four times 1234 would need 16 characters; the 8-byte buffer keeps seven and the terminator.
    FormatPanelLine("%d%d%d%d", 1234, line, sizeof line);
    EXPECT_STREQ("1234123", line);
}

// What is sent is a reference holding the bank's number, not the bank's bytes.
TEST_F(ActionTest, ABankReferenceSendsItsBank)
{
    CWidget* button = Button(ActionSysxBank, nullptr, "Bank", nullptr);
    button->SetValueFormula("Bank");
    button->SetValue(12, 1, nullptr, 0);
    ASSERT_EQ(1u, sent.size());
    EXPECT_EQ(CEvent::SysxBank, sent[0].event.GetType());
    EXPECT_EQ(12, sent[0].event.GetSysxBank());
}

TEST_F(ActionTest, APortWidgetSendsToItsPortAndADeletedTrackGetsNothing)
{
    CWidget* onPort = Button(ActionControl, "1", "1", "V");
    onPort->SetValueFormula("V");
    // The port takes over from the track that Button() assigned. Port numbers are used as they
    // are, so 3 arrives as 3, while track numbers count from 1.
    onPort->SetPortNumber(3);
    onPort->SetValue(5, 1, nullptr, 0);
    ASSERT_EQ(1u, sent.size());
    EXPECT_EQ(3, sent[0].port);
    EXPECT_EQ(5, sent[0].event.GetCtrlVal());
    CWidget* onTrack = Button(ActionControl, "1", "1", "W");
    onTrack->SetValueFormula("W");
    onTrack->SetTrackNumber(9); // track index 8, which the song lacks
    // Forces the widget available, so the missing track is what has to stop the event.
    onTrack->SetAvailableRaw(1);
    onTrack->SetValue(6, 1, nullptr, 0);
    // The count still stands at the first widget's event. The second widget uses its own alias W,
    // so moving it does not move the first.
    EXPECT_EQ(1u, sent.size());
}

TEST_F(ActionTest, NothingIsSentWhileThePanelIsNotLive)
{
    CWidget* button = Button(ActionNote, "1", "60", "100");
    panel->SetLive(0);
    button->SetValue(100, 1, nullptr, 0);
    EXPECT_TRUE(sent.empty());
    panel->SetLive(1);
    // 101 differs from the 100 stored while the panel was not live, so this is a change. One event
    // in total also means that the earlier value is not sent late.
    button->SetValue(101, 1, nullptr, 0);
    EXPECT_EQ(1u, sent.size());
}

TEST_F(ActionTest, TheOffActionStandsForTheLowValue)
{
    CWidget* button = Button(ActionNote, "1", "60", "100");
    // Both actions play key 60, so the velocity tells which one ran: 100 for the main action, 0
    // for the off action that the value 0 selects.
    button->offAction.Compile(ActionNote, "1", "60", "0", 0, 0);
    button->SetValue(127, 1, nullptr, 0);
    button->SetValue(0, 1, nullptr, 0);
    ASSERT_EQ(2u, sent.size());
    EXPECT_EQ(100, sent[0].event.GetVel());
    EXPECT_EQ(0, sent[1].event.GetVel());
}

TEST_F(ActionTest, ACommandBindingRunsItsCommand)
{
    CWidget* button = Button(ActionCommand, nullptr, nullptr, nullptr);
    // Button() compiles with command 0, so the action is compiled again with the number that the
    // host should receive.
    button->mainAction.Compile(ActionCommand, nullptr, nullptr, nullptr, 57601, 0);
    button->SetValue(1, 1, nullptr, 0);
    EXPECT_EQ((std::vector<unsigned>{57601}), commands);
}

// One row of the parameter table. The read function takes the value from the track itself, so the
// check does not depend on what the widget or alias holds.
struct ParameterCase
{
    int parameter;
    int value;
    int (*read)(const CTrack*);
};

class TrackParameters : public ActionTest, public ::testing::WithParamInterface<ParameterCase>
{
};

// The same alias P is the action's data and the widget's value, so setting the widget hands the
// row's value to the track. The change must also reach the host as a hint that carries the track's
// index, 0.
TEST_P(TrackParameters, ChangeTheTrackAndNameItInAHint)
{
    const ParameterCase& c = GetParam();
    CWidget* widget = Button(ActionTrackParameter, nullptr, nullptr, "P", c.parameter);
    // Wide enough for each row, the negative offsets included; a new row outside -200..200 needs a
    // wider range.
    widget->low = -200;
    widget->high = 200;
    widget->SetValueFormula("P");
    widget->SetValue(c.value, 1, nullptr, 0);
    EXPECT_EQ(c.value, c.read(Existing(0)));
    ASSERT_FALSE(hints.empty());
    EXPECT_EQ(6u, hints.back().first);
    EXPECT_EQ(0, hints.back().second);
}

// Port and channel are stored as given, so channel 9 reads back as 9, without the minus 1 that a
// channel text gets. The lambdas capture nothing, which lets them convert to the plain function
// pointer in ParameterCase.
INSTANTIATE_TEST_SUITE_P(
    Table, TrackParameters,
    ::testing::Values(ParameterCase{TrackParamMute, 1, [](const CTrack* t) { return t->GetIsMute(); }},
                      ParameterCase{TrackParamArchive, 1, [](const CTrack* t) { return t->GetIsArchived(); }},
                      ParameterCase{TrackParamPort, 1, [](const CTrack* t) { return t->GetPort(); }},
                      ParameterCase{TrackParamChannel, 9, [](const CTrack* t) { return t->GetChan(); }},
                      ParameterCase{TrackParamVolume, 90, [](const CTrack* t) { return t->GetVolume(); }},
                      ParameterCase{TrackParamPan, 30, [](const CTrack* t) { return t->GetPan(); }},
                      ParameterCase{TrackParamTimePlus, -12, [](const CTrack* t) { return static_cast<int>(t->GetTimePlus()); }},
                      ParameterCase{TrackParamKeyPlus, 7, [](const CTrack* t) { return t->GetKeyPlus(); }},
                      ParameterCase{TrackParamVelPlus, -20, [](const CTrack* t) { return t->GetVelPlus(); }}));

// soloTrack holds a track index, or -1 for none, so 1 on this widget gives 0 and 0 gives -1.
TEST_F(ActionTest, SoloFollowsTheValueAndIsReadBack)
{
    CWidget* widget = Button(ActionTrackParameter, nullptr, nullptr, "S", TrackParamSolo);
    widget->SetValueFormula("S");
    widget->SetValue(1, 1, nullptr, 0);
    EXPECT_EQ(0, soloTrack);
    widget->SetValue(0, 1, nullptr, 0);
    EXPECT_EQ(-1, soloTrack);
    // Changes the solo state behind the panel's back. The widget stands at 0 at this point, so the
    // 1 read below can only come from the refresh.
    soloTrack = 0;
    panel->RefreshTrackProperties(0);
    EXPECT_EQ(1, Alias("S")->GetValue());
    EXPECT_EQ(1, widget->GetValueRaw());
}

TEST_F(ActionTest, ATrackParameterOfADeletedTrackSendsNothing)
{
    CWidget* widget = Button(ActionTrackParameter, nullptr, nullptr, "Pan", TrackParamPan);
    widget->SetValueFormula("Pan");
    CTrack::Destroy(Track(0));
    // With the widget forced available, the deleted track is left as the reason for sending
    // nothing.
    widget->SetAvailableRaw(1);
    // Cleared after the track is destroyed, so only hints from the SetValue() below would count.
    hints.clear();
    widget->SetValue(40, 1, nullptr, 0);
    EXPECT_TRUE(hints.empty());
}

// routes maps an input to the index of the track it feeds. Input number 3 with two inputs is input
// 1, which goes to track 0. While playing, the new value gives one beep and input 1 keeps its
// track.
TEST_F(ActionTest, ArmRoutesAnInputAndIsRefusedWhilePlaying)
{
    CWidget* widget = ArmButton();
    widget->SetValue(3, 1, nullptr, 0);
    EXPECT_EQ(0, routes[1]);
    playing = 1;
    widget->SetValue(0, 1, nullptr, 0);
    EXPECT_EQ(1, beeps);
    EXPECT_EQ(0, routes[1]);
}

// The Arm button's value: an input number to route to the track (taken
// modulo the inputs), or -1 to take the track's input away and route none.
TEST_F(ActionTest, DisarmingTakesTheTracksInputAwayAndRoutesNoOther)
{
    CWidget* widget = ArmButton();
    widget->SetValue(0, 1, nullptr, 0);
    ASSERT_EQ(0, routes[0]);
    widget->SetValue(-1, 1, nullptr, 0);
    EXPECT_EQ(-1, routes[0]);
    // Looks the entry up with find(), because reading routes[1] would create it. Input 1 is the
    // one to watch: the remainder of -1 by 2 would be 1 in unsigned arithmetic.
    EXPECT_EQ(routes.end(), routes.find(1)) << "input 1 was routed to track " << routes[1];
    // A number beyond the inputs wraps onto one.
    widget->SetValue(3, 1, nullptr, 0);
    EXPECT_EQ(0, routes[1]);
    // Input 0 keeps the -1 from the disarming; arming again touches only the input that was
    // chosen.
    EXPECT_EQ(-1, routes[0]);
}

// A data text that is just an alias accepts any value when matching, and ApplyEvent() writes the
// event's value into it. The key "60" is a constant and has to be equal. The widget follows
// because Vel is also its value formula.
TEST_F(ActionTest, ANoteActionWithAnAliasMatchesAnyVelocityAndSetsIt)
{
    CWidget* button = Button(ActionNote, nullptr, "60", "Vel");
    button->SetValueFormula("Vel");
    CEvent note(CEvent::Note);
    note.SetKey(60);
    note.SetVel(77);
    note.SetMidiChan(0);
    EXPECT_EQ(1, button->mainAction.MatchesEvent(note, -1));
    button->mainAction.ApplyEvent(note);
    EXPECT_EQ(77, Alias("Vel")->GetValue());
    EXPECT_EQ(77, button->GetValueRaw());
    // Channel 0 always passes; the track's channel 2 too; others do not.
    note.SetMidiChan(2);
    EXPECT_EQ(1, button->mainAction.MatchesEvent(note, -1));
    note.SetMidiChan(5);
    EXPECT_EQ(0, button->mainAction.MatchesEvent(note, -1));
    // With the constant "100" as velocity the same note at 77 is refused, and it fits only once
    // its velocity is 100.
    CWidget* fixed = Button(ActionNote, nullptr, "60", "100");
    note.SetMidiChan(0);
    EXPECT_EQ(0, fixed->mainAction.MatchesEvent(note, -1));
    note.SetVel(100);
    EXPECT_EQ(1, fixed->mainAction.MatchesEvent(note, -1));
}

TEST_F(ActionTest, ASysexTemplateMatchesItsConstantsAndBindsItsAliases)
{
    CWidget* button = Button(ActionSysx, nullptr, "0xF0 0x41 Value Checksum_2 0xF7", nullptr);
    button->SetValueFormula("Value");
    // The checksum of 0x33 would be 0x4D, yet the message with 0x55 matches: the checksum position
    // is not compared with a computed value. Value takes the 0x33 in its place.
    const uint8_t incoming[] = {0xF0, 0x41, 0x33, 0x55, 0xF7};
    CEvent sysx(CEvent::SysxData);
    sysx.SetSysxData(incoming, 5);
    ASSERT_EQ(1, button->mainAction.MatchesEvent(sysx, -1));
    button->mainAction.ApplyEvent(sysx);
    EXPECT_EQ(0x33, button->GetValueRaw());
    // Only the constant at index 1 differs, 0x42 instead of 0x41, and that is enough to refuse the
    // message.
    const uint8_t other[] = {0xF0, 0x42, 0x33, 0x55, 0xF7};
    sysx.SetSysxData(other, 5);
    EXPECT_EQ(0, button->mainAction.MatchesEvent(sysx, -1));
}

TEST_F(ActionTest, AWheelMatchesTheCentredValue)
{
    CWidget* button = Button(ActionWheel, nullptr, "Bend", nullptr);
    // The wheel's values lie around 0, so the range has to include the negative half for -8192 to
    // be stored.
    button->low = -8192;
    button->high = 8191;
    button->SetValueFormula("Bend");
    CEvent wheel(CEvent::Wheel);
    // Both parts 0 make the raw value 0, and taking off the centre 8192 gives -8192, the reverse
    // of what sending does.
    wheel.SetWheelMSB(0);
    wheel.SetWheelLSB(0);
    ASSERT_EQ(1, button->mainAction.MatchesEvent(wheel, -1));
    button->mainAction.ApplyEvent(wheel);
    EXPECT_EQ(-8192, button->GetValueRaw());
}

// One action is compiled again and again, so a failed compile must not hinder the next one. The
// texts fail on an open bracket, a missing operand, a second number left over and a lone operator.
TEST_F(ActionTest, CompileReportsWhichTextFailed)
{
    Track(0);
    CAction action(panel.get(), nullptr);
    EXPECT_EQ(CAction::CompileBadKind, action.Compile(99, nullptr, nullptr, nullptr, 0, 0));
    EXPECT_EQ(CAction::CompileBadChannel, action.Compile(ActionNote, "(", "1", "2", 0, 0));
    EXPECT_EQ(CAction::CompileBadData1, action.Compile(ActionNote, "1", "1 +", "2", 0, 0));
    EXPECT_EQ(CAction::CompileBadData2, action.Compile(ActionNote, "1", "1", "2 2", 0, 0));
    // Channel aftertouch reports its only text as CompileBadData2 although it is passed first,
    // while the wheel below reports the same text as CompileBadData1.
    EXPECT_EQ(CAction::CompileBadData2, action.Compile(ActionChanAft, "1", "*", nullptr, 0, 0));
    EXPECT_EQ(CAction::CompileBadData1, action.Compile(ActionWheel, "1", "*", nullptr, 0, 0));
    EXPECT_EQ(CAction::CompileOk, action.Compile(ActionNote, "1", "Key", "Vel", 0, 0));
    char text[64];
    action.Describe(text, sizeof text);
    // The description writes the constant channel as two hex digits, still counted from 1, and the
    // aliases by name, with a space after each part, the last one included.
    EXPECT_STREQ("0x01 Key Vel ", text);
}

} // namespace

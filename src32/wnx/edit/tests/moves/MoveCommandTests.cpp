// Slide, Transpose and Length on a song built through the song model, run
// as scripts run them: the clip's events afterwards, then Undo back to the
// song as it was.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "seqeng/model/maps/MarkerMap.h"
#include "seqeng/model/maps/MeterMap.h"
#include "seqeng/model/maps/TempoMap.h"
#include "src32/wnx/edit/EditIds.h"
#include "src32/wnx/edit/controllers/CmdInsertControllers.h"
#include "src32/wnx/edit/controllers/ControllerIds.h"
#include "src32/wnx/edit/moves/CmdLength.h"
#include "src32/wnx/edit/moves/CmdSlide.h"
#include "src32/wnx/edit/moves/CmdTranspose.h"
#include "src32/wnx/edit/quantize/CmdQuantize.h"
#include "src32/wnx/edit/selection/TrkEvtSelection.h"
#include "src32/wnx/edit/tests/EditTestFrame.h"
#include "src32/wnx/edit/tests/SongDump.h"
#include "src32/wnx/edit/tests/filter/FilterTestSong.h"
#include "src32/wnx/edit/timing/CmdFitToTime.h"
#include "src32/wnx/edit/timing/TimingIds.h"
#include "src32/wnx/shell/ui/DialogField.h"
#include "src32/wnx/shell/values/ValueSong.h"
#include "src32/wnx/shell/tests/DialogScript.h"
#include "src32/wnx/shell/tests/ShellSandbox.h"
#include "src32/wnx/shell/ui/MessageBoxes.h"

using namespace filtertest;

namespace {

// One row of the table that drives MoveCommands. The test puts events into a clip on track 1,
// selects from to thru, has make build the command, runs it with args and compares the clip with
// expected; then Undo must bring back the first dump.
struct MoveCase
{
    const char* name;
    NamedEvents events;
    // Slide and Length also measure from here. With from 400, a slide of -1000 ticks shrinks to
    // -400, so 400 and 500 become 0 and 100. Length at 50 percent from 1000 keeps the event at
    // 1000 and brings 3000 to 1000 + 2000 / 2 = 2000.
    long from, thru;               // the selection's range on track 1
    // Builds a new command for the row; the test holds it in a unique_ptr, so a row can run
    // without sharing state with another.
    std::function<CCommand*()> make;
    // These follow the script name in the argument vector. For Slide the first is the amount and,
    // in the four-value form, the second is its unit: 0 measures, 1 ticks, 2 seconds, 3 frames. In
    // the two-value form {1, 0} the amount still comes first and counts measures, so 480 becomes
    // 480 + 1920 = 2400. For Length they are the percentage, then whether times and whether
    // durations are scaled.
    std::vector<long> args;        // the script's values
    // Compared as one string, so the order of the events counts as well as their values. Events
    // that the command leaves alone must be listed too, such as the controller that Transpose
    // passes over.
    std::string expected;          // the clip's events afterwards
};

// gtest finds this overload by argument-dependent lookup and prints the row's name in a failure;
// without it the struct would appear as raw bytes.
void PrintTo(const MoveCase& c, std::ostream* os)
{
    *os << c.name;
}

// A plain function, so that its name can stand in the tables as a std::function. The caller owns
// the command it returns.
CCommand* Slide()
{
    return new CCmdSlide;
}
CCommand* Transpose()
{
    return new CCmdTranspose;
}
CCommand* Length()
{
    return new CCmdLength;
}

// Must match DumpStream's text character for character, since whole dumps are compared. The
// default velocity of 64 is the one that the Note helper's events show when none is given.
std::string Line(long time, int key, int dur, int vel = 64)
{
    return "    " + std::to_string(time) + " kind 90 key " + std::to_string(key) + " vel " + std::to_string(vel) +
           " dur " + std::to_string(dur) + "\n";
}

// Controller 7 with value 100, which the dump shows in hex as "data 07 64". It serves as an event
// without a key, to show what a command does with events that are not notes.
CEvent Control(long time)
{
    CEvent c(CEvent::Control, 7, 100);
    c.SetTime(time);
    return c;
}

// 4/4 at 480 ticks a quarter note: measure 2 beat 3 is tick 2880.
const MoveCase kMoveCases[] = {
    {"SlideBackThreeMeasuresStopsAtMeasureOne", {{"a", Note(2880, 60)}, {"b", Note(3000, 62)}}, 2880, 3839, Slide,
     {-3, 0, 1, 0}, Line(960, 60, 120) + Line(1080, 62, 120)},
    {"SlideBackPastZeroStopsAtZero", {{"a", Note(400, 60)}, {"b", Note(500, 62)}}, 400, 900, Slide, {-1000, 1, 1, 0},
     Line(0, 60, 120) + Line(100, 62, 120)},
    {"SlideTwoSecondsAt120Bpm", {{"a", Note(0, 60)}}, 0, 100, Slide, {2, 2, 1, 0}, Line(1920, 60, 120)},
    {"SlideByMeasuresFromTheTwoValueForm", {{"a", Note(480, 60)}}, 480, 500, Slide, {1, 0}, Line(2400, 60, 120)},
    {"TransposeFoldsKeysIntoRange", {{"a", Note(0, 120)}, {"b", Note(10, 3)}, {"c", Control(20)}}, 0, 100, Transpose,
     {12, 0}, Line(0, 120, 120) + Line(10, 15, 120) + "    20 kind b0 data 07 64 00 00\n"},
    {"TransposeDownFoldsToTheLowestOctave", {{"a", Note(0, 3)}}, 0, 100, Transpose, {-5, 0}, Line(0, 10, 120)},
    {"TransposeDiatonicSevenStepsIsAnOctave", {{"a", Note(0, 60)}, {"b", Note(10, 64)}}, 0, 100, Transpose, {7, 1},
     Line(0, 72, 120) + Line(10, 76, 120)},
    {"TransposeDiatonicTwoStepsStaysInTheScale", {{"a", Note(0, 60)}}, 0, 100, Transpose, {2, 1},
     Line(0, 64, 120)},
    {"LengthHalvesTimesAndDurationsFromFrom", {{"a", Note(1000, 60, 0, 5)}, {"b", Note(3000, 62, 0, 120)}}, 1000, 4000,
     Length, {50, 1, 1}, Line(1000, 60, 3) + Line(2000, 62, 60)},
    {"LengthDoublesDurationsOnly", {{"a", Note(1500, 60, 0, 100)}}, 1000, 4000, Length, {200, 0, 1},
     Line(1500, 60, 200)},
    {"LengthKeepsALongDurationAtTheFieldsLimit", {{"a", Note(0, 60, 0, 40000)}}, 0, 100, Length, {200, 0, 1},
     Line(0, 60, 65535)},
};

// A song of 480 ticks a quarter note in the test's own frame.
class MoveFixture : public ShellSandbox
{
protected:
    // The sandbox is set up before the frame is made in it. At 480 ticks a quarter note a 4/4
    // measure has 1920 ticks, and the expected times in the tables rest on that.
    void SetUp() override
    {
        ShellSandbox::SetUp();
        frame.reset(new CEditTestFrame);
        frame->m_song->SetPPQ(480);
    }
    // Runs in the reverse order of SetUp: the frame goes while the sandbox still stands.
    void TearDown() override
    {
        frame.reset();
        ShellSandbox::TearDown();
    }
    // Owns the frame and, through it, the song the tests use. A test may replace it, but pointers
    // taken from the old song are then dead.
    std::unique_ptr<CEditTestFrame> frame;
};

// Takes WithParamInterface rather than TestWithParam, because ShellSandbox already brings in
// testing::Test and a second copy of that base would make the fixture ambiguous.
class MoveCommands : public MoveFixture, public testing::WithParamInterface<MoveCase>
{
};

// Drops the dump's first line, so that expected lists just the events. If the dump had no line
// break, find would give npos, npos + 1 wraps to 0, and the whole text would come back.
std::string EventsOf(const CStream* stream)
{
    const std::string dump = DumpStream(stream);
    return dump.substr(dump.find('\n') + 1);
}

// The order matters: the clip must exist before the selection is made, and the first dump must be
// taken after the setup but before the command, or Undo would be compared with the wrong state.
TEST_P(MoveCommands, ChangeTheSelectedEventsAndUndoBack)
{
    const MoveCase& c = GetParam();
    // Just the row that slides by seconds needs a tempo of its own. At 120 beats a minute two
    // seconds are four quarter notes, 4 * 480 = 1920 ticks, which is the time that row expects.
    if (std::string(c.name) == "SlideTwoSecondsAt120Bpm")
        frame->m_song->GetTempoMap()->Add(CTempo(0, 12000));
    AddClip(frame->m_song, 1, c.events);
    CTrack* track = nullptr;
    ASSERT_TRUE(frame->m_song->GetTracks()->Lookup(1, &track));
    CTrkEvtSelection selection(frame->m_song, frame->m_song->GetTracks());
    selection.SelectTrack(1, 1);
    selection.SetTickRange(c.from, c.thru);
    // The rows depend on the exact start of the range, so the test stops here if the selection has
    // changed it.
    ASSERT_EQ(c.from, selection.GetFrom());
    const std::string dump0 = DumpSong(frame->m_song);

    std::unique_ptr<CCommand> command(c.make());
    // A script call carries the command's name as value 0 and its arguments after it;
    // RunFromScript is given the same layout here.
    std::vector<ScriptValue> values{ScriptValue::OfText(command->GetScriptName())};
    for (long v : c.args)
        values.push_back(ScriptValue::OfNumber(v));
    command->RunFromScript(&selection, CScriptArgVector(values));
    // An assertion, not an expectation: the comparison and the Undo below mean nothing if the
    // command did not finish.
    ASSERT_EQ(CCommand::StateDone, command->GetState());
    // The stream is looked up again through the track after the edit, not kept from AddClip, so
    // the comparison holds even if the command puts another stream in its place.
    EXPECT_EQ(c.expected, EventsOf(track->GetStreams()->GetAt(0)));

    // Undo is judged by the dump of the whole song, which also catches a change left behind
    // outside the edited clip.
    ASSERT_TRUE(command->Undo());
    EXPECT_EQ(dump0, DumpSong(frame->m_song));
}

// The row's name becomes the last part of the test's name, so names in the table must be unique
// and made of letters, digits and underscores, or gtest rejects them.
INSTANTIATE_TEST_SUITE_P(Moves, MoveCommands, testing::ValuesIn(kMoveCases),
                         [](const testing::TestParamInfo<MoveCase>& info) { return std::string(info.param.name); });

// An amount that would move an event before time 0 or past the last tick an
// event can hold (times have 24 bits) refuses the whole edit with a message;
// the song stays as it was.
class MoveLimits : public MoveFixture
{
};

// All rows share one song, which works because each must leave it as it found it.
TEST_F(MoveLimits, AMovePastTheLastTickIsRefusedWithAMessageAndChangesNothing)
{
    // With 24 bits the last tick is 16777215. The slide by ticks would take 1000 to 16778000. A
    // million percent is a factor of 10000: 1000 would still fit at 10000000, but 3000 would land
    // on 30000000, so one event out of range is enough to refuse the edit for both. 2147483647
    // measures of 1920 ticks do not even fit in 32 bits, so the check must hold for amounts whose
    // tick count would overflow.
    const struct
    {
        const char* name;
        std::function<CCommand*()> make;
        std::vector<long> args;
    } cases[] = {
        {"Slide by ticks", Slide, {16777000, 1, 1, 0}},
        {"Slide by as many measures as the dialog takes", Slide, {2147483647, 0, 1, 0}},
        {"Slide by frames", Slide, {2147483647, 3, 1, 0}},
        {"Length of a million percent", Length, {1000000, 1, 1}},
    };
    AddClip(frame->m_song, 1, {{"a", Note(1000, 60)}, {"b", Note(3000, 62)}});
    for (const auto& c : cases)
    {
        // Names the row in any failure below, since the loop runs within a single test.
        SCOPED_TRACE(c.name);
        CTrkEvtSelection selection(frame->m_song, frame->m_song->GetTracks());
        selection.SelectTrack(1, 1);
        selection.SetTickRange(0, 4000);
        const std::string dump0 = DumpSong(frame->m_song);
        // Forgets the boxes of earlier rows; otherwise the message shown for the first one would
        // satisfy the check for the rest.
        s_boxes.clear();
        std::unique_ptr<CCommand> command(c.make());
        std::vector<ScriptValue> values{ScriptValue::OfText(command->GetScriptName())};
        for (long v : c.args)
            values.push_back(ScriptValue::OfNumber(v));
        command->RunFromScript(&selection, CScriptArgVector(values));
        // Expectations here let the loop go on, so one failing row does not hide the others.
        EXPECT_NE(CCommand::StateDone, command->GetState());
        EXPECT_EQ(dump0, DumpSong(frame->m_song));
        EXPECT_TRUE(Shown(IDS_EVENT_TIME_OUT_OF_RANGE));
    }
}

// Insert Series of Controllers, Quantize and Fit to Time refuse the same
// way when a time they would write lies past the last tick, each run as a
// user runs it: the series and the fit through their dialogs (a script's
// times stop at the last tick), Quantize from a script.
TEST_F(MoveLimits, SeriesQuantizeAndFitPastTheLastTickAreRefusedWithAMessageAndChangeNothing)
{
    // Hides how a command is started, so that the loop below treats dialog and script rows alike.
    typedef std::function<void(CCommand*, CTrkEvtSelection*)> Run;
    // Builds a Run that prompts, fills the dialog with the given caption and presses OK. The
    // returned lambda outlives this call, so it copies caption and fill; the inner one may hold
    // references, because it is used while Prompt runs.
    auto typed = [](const char* caption, std::function<void(HWND)> fill) -> Run {
        return [=](CCommand* command, CTrkEvtSelection* selection) {
            DialogScript script({{caption, [&](HWND dialog) {
                                      fill(dialog);
                                      DialogScript::Command(dialog, IDOK);
                                  }}});
            command->Prompt(selection);
            // Checks that the dialog step ran. Without this a dialog that never opened would also
            // leave the song unchanged.
            EXPECT_EQ(1u, script.Done()) << "the dialog took the values";
        };
    };
    // Builds a Run that passes the numbers as script arguments after the command's name, and
    // copies them for the same reason as typed does.
    auto scripted = [](std::vector<long> args) -> Run {
        return [=](CCommand* command, CTrkEvtSelection* selection) {
            std::vector<ScriptValue> values{ScriptValue::OfText(command->GetScriptName())};
            for (long v : args)
                values.push_back(ScriptValue::OfNumber(v));
            command->RunFromScript(selection, CScriptArgVector(values));
        };
    };
    // At 1920 ticks a measure, 20000:01:000 is 19999 * 1920 = 38398080, far past the last tick of
    // 16777215. In the Quantize row the second note lies at 16777210, between the grid points
    // 16776960 and 16777440; the later one is nearer by 230 to 250 and lies past the end.
    const struct
    {
        const char* name;
        NamedEvents events;
        long from, thru; // the selection's range on track 1
        std::function<CCommand*()> make;
        Run run;
    } cases[] = {
        {"Series of controllers thru 20000:01:000",
         {{"a", Note(1000, 60)}, {"b", Control(2000)}},
         0,
         4000,
         [] { return new CCmdInsertControllers; },
         typed("Insert Series of Controllers",
               [](HWND dialog) {
                   ::CheckRadioButton(dialog, IDC_FILL_WHEEL, IDC_FILL_NRPN, IDC_FILL_CONTROLLER);
                   // CheckRadioButton sets the marks but sends the dialog no notification, so the
                   // choice is announced here as a click would do it, before the other fields are
                   // filled.
                   DialogScript::Command(dialog, IDC_FILL_CONTROLLER);
                   ::SetDlgItemTextA(dialog, IdThruTime, "20000:01:000");
                   ::SetDlgItemTextA(dialog, IDC_FILL_NUMBER, "7");
                   ::SetDlgItemTextA(dialog, IDC_FILL_BEGIN, "0");
                   ::SetDlgItemTextA(dialog, IDC_FILL_END, "127");
               })},
        {"Quantize onto the grid point after the last tick",
         {{"a", Note(1000, 60)}, {"b", Note(CEvent::MaxTime - 5, 62)}},
         0,
         CEvent::MaxTime,
         [] { return new CCmdQuantize; },
         scripted({480, 100, 1, 0, 0, 0})},
        {"Fit event times to a Thru of 20000:01:000",
         {{"a", Note(1000, 60)}, {"b", Note(3000, 62)}},
         0,
         4000,
         [] { return new CCmdFitToTime; },
         typed("Fit to Time",
               [](HWND dialog) {
                   ::CheckRadioButton(dialog, IDC_FIT_TEMPO_MAP, IDC_FIT_EVENT_TIMES, IDC_FIT_EVENT_TIMES);
                   // Needed for the same reason as in the series row: the dialog learns of the
                   // choice from this command, not from the mark.
                   DialogScript::Command(dialog, IDC_FIT_EVENT_TIMES);
                   // The New Thru box in measures, beats and ticks.
                   DialogScript::Command(dialog, IDC_FIT_FORMAT);
                   ::SetDlgItemTextA(dialog, IdSingleTime, "20000:01:000");
               })},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Must be a step of its own: reset(new CEditTestFrame) alone would build the new frame
        // before deleting the old one.
        frame.reset(); // one frame at a time
        frame.reset(new CEditTestFrame);
        // Belongs to the new song and must be set before the clip is added and the dialogs turn
        // measures into ticks.
        frame->m_song->SetPPQ(480);
        // The dialogs' time fields read times in this song's measures.
        SetValueSong(frame->m_song);
        AddClip(frame->m_song, 1, c.events);
        CTrkEvtSelection selection(frame->m_song, frame->m_song->GetTracks());
        selection.SelectTrack(1, 1);
        selection.SetTickRange(c.from, c.thru);
        const std::string dump0 = DumpSong(frame->m_song);
        s_boxes.clear();
        std::unique_ptr<CCommand> command(c.make());
        c.run(command.get(), &selection);
        // Lets go of the song before the next round or TearDown destroys it, so that the dialog
        // fields are not left with a dangling pointer.
        SetValueSong(nullptr);
        EXPECT_NE(CCommand::StateDone, command->GetState());
        EXPECT_EQ(dump0, DumpSong(frame->m_song));
        EXPECT_TRUE(Shown(IDS_EVENT_TIME_OUT_OF_RANGE));
    }
}

// Both durations are 16 bits wide like the event's field, so 65535 is the largest result there is.
struct DurationCase
{
    unsigned short duration;
    long percent;
    unsigned short expected;
};

// 5 at 50 percent is 2.5 and becomes 3; 1 at 1 percent is 0.01 and becomes 0, so a note may end up
// with no length. 40000 at 200 percent would be 80000 and stops at 65535. 65535 times 2147483647
// is about 1.4e14, which the calculation must hold before it is limited.
TEST(ScaleNoteDuration, RoundsHalvesAwayFromZeroAndStopsAtTheFieldsLimit)
{
    const DurationCase cases[] = {{5, 50, 3},          {4, 50, 2},         {100, 200, 200},   {40000, 200, 65535},
                                  {65535, 2147483647, 65535}, {65535, 100, 65535}, {1, 1, 0}, {0, 300, 0}};
    for (const DurationCase& c : cases)
        EXPECT_EQ(c.expected, ScaleNoteDuration(c.duration, c.percent)) << c.duration << " x " << c.percent << "%";
}

// Works on a single event, with the song passed along as the fourth argument. A key out of range
// is folded by octaves: 120 + 12 = 132 goes back to 120, and 3 - 5 = -2 goes up to 10. Seven
// diatonic steps make an octave, so 60 becomes 72.
TEST(TransposeNote, ChromaticAndDiatonicRules)
{
    CSeq* song = CSeq::Create();
    CEvent note = Note(0, 120);
    TransposeNote(note, 12, false, song);
    EXPECT_EQ(120, note.GetKey());
    note = Note(0, 3);
    TransposeNote(note, -5, false, song);
    EXPECT_EQ(10, note.GetKey());
    note = Note(0, 60);
    // Starts from a spelling other than SpellFromKey, so that the check below proves the
    // transposition resets it.
    note.SetEnharmonicSpelling(CEvent::SpellAlternate2);
    TransposeNote(note, 7, true, song);
    EXPECT_EQ(72, note.GetKey());
    EXPECT_EQ(CEvent::SpellFromKey, note.GetEnharmonicSpelling());
    CSeq::Destroy(song);
}

} // namespace

namespace {

// Slide from its dialog: the units, events and markers, and the question
// about locked markers answered each way.
struct LockedCase
{
    // The id of the button pressed in the message box.
    int answer;
    bool done;
    // Both markers start at 480, so 1440 means moved by 960 and 480 means left in place. The
    // Cancel row's zeros are not read, as the test returns before comparing them.
    long freeMarker, lockedMarker; // tick times afterwards
};

void PrintTo(const LockedCase& c, std::ostream* os)
{
    *os << "answer " << c.answer;
}

class SlideLockedMarkers : public ShellSandbox, public testing::WithParamInterface<LockedCase>
{
};

// The notes move by 960 after Yes and after No; the answer decides about the locked marker alone,
// and Cancel calls off the whole slide.
TEST_P(SlideLockedMarkers, AnswerDecidesWhetherLockedMarkersMove)
{
    CEditTestFrame frame;
    frame.m_song->SetPPQ(480);
    AddClip(frame.m_song, 1, {{"a", Note(0, 60)}, {"b", Note(480, 62)}});
    CMarkerMap* markers = frame.m_song->GetMarkerMap();
    // Created at 0 and then placed by the marker map, which takes the tick. With both markers on
    // tick 480 before the slide, a difference afterwards comes from the lock.
    CMarker locked(0, TRUE, "Lock");
    markers->SetTickTime(locked, 480);
    markers->Add(CMarker(480, FALSE, "Free"));
    markers->Add(locked);
    CTrkEvtSelection selection(frame.m_song, frame.m_song->GetTracks());
    selection.SelectTrack(1, 1);
    selection.SetTickRange(0, 1000);
    const std::string dump0 = DumpSong(frame.m_song);

    // A local copy, because the message box lambda has to capture the value.
    const int answer = GetParam().answer;
    // The steps are in the order the windows open: first the dialog, then the question that its OK
    // brings up. The amount counts as ticks with button 901 chosen, which is why the notes at 0
    // and 480 are expected at 960 and 1440.
    DialogScript script({{"Slide", [](HWND dialog) {
                              ::SetDlgItemTextA(dialog, 1552, "960");
                              ::CheckRadioButton(dialog, 900, 903, 901);
                              ::CheckDlgButton(dialog, 116, BST_CHECKED);
                              DialogScript::Command(dialog, IDOK);
                          }},
                         {AppMessageCaption, [answer](HWND box) { DialogScript::Command(box, answer); }}});
    CCmdSlide command;
    EXPECT_EQ(GetParam().done, command.Prompt(&selection));
    EXPECT_FALSE(script.Stalled());
    // Both windows must have been answered, in the Cancel case too; a count of 1 would mean the
    // question was never asked.
    EXPECT_EQ(2u, script.Done());
    // Cancel comes after OK in the dialog, so this shows that nothing was written to the song
    // before the question was answered.
    if (!GetParam().done)
    {
        EXPECT_EQ(dump0, DumpSong(frame.m_song));
        return;
    }
    // No marker can lie at -1, so one lost in the slide shows up as a failed comparison.
    long freeTime = -1, lockedTime = -1;
    // Tells the markers apart by their lock, not by position, since their order in the map may
    // differ after the move.
    for (int i = 0; i < markers->GetLength(); ++i)
        (markers->GetAt(i).GetIsLocked() ? lockedTime : freeTime) = markers->GetTickTime(markers->GetAt(i));
    EXPECT_EQ(GetParam().freeMarker, freeTime);
    EXPECT_EQ(GetParam().lockedMarker, lockedTime);
    CTrack* track = nullptr;
    ASSERT_TRUE(frame.m_song->GetTracks()->Lookup(1, &track));
    EXPECT_EQ(Line(960, 60, 120) + Line(1440, 62, 120), EventsOf(track->GetStreams()->GetAt(0)));
    // One Undo has to put back the notes and the markers together.
    ASSERT_TRUE(command.Undo());
    EXPECT_EQ(dump0, DumpSong(frame.m_song));
}

INSTANTIATE_TEST_SUITE_P(Answers, SlideLockedMarkers,
                         testing::Values(LockedCase{IDYES, true, 1440, 1440}, LockedCase{IDNO, true, 1440, 480},
                                         LockedCase{IDCANCEL, false, 0, 0}),
                         [](const testing::TestParamInfo<LockedCase>& info) {
                             // Names the tests by the answer, so that a failure reads Cancel
                             // instead of a button number.
                             return std::string(info.param.answer == IDYES  ? "Yes"
                                                : info.param.answer == IDNO ? "No"
                                                                            : "Cancel");
                         });

} // namespace

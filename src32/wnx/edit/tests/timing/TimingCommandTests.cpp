// Velocity scale, fit to time, fit to reference and reverse times: the
// numbers of their rules on small songs, the song before, after and after
// Undo, and the refusals with their messages.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "seqeng/model/maps/MeterMap.h"
#include "seqeng/model/maps/TempoMap.h"
#include "src32/wnx/edit/selection/TrkEvtSelection.h"
#include "src32/wnx/edit/tests/tracks/TrackTestFixture.h"
#include "src32/wnx/edit/timing/CmdFitToReference.h"
#include "src32/wnx/edit/timing/CmdFitToTime.h"
#include "src32/wnx/edit/timing/CmdReverseTimes.h"
#include "src32/wnx/edit/timing/CmdVelocityScale.h"
#include "src32/wnx/edit/timing/TimingIds.h"
#include "src32/wnx/shell/tests/DialogScript.h"
#include "src32/wnx/shell/ui/DialogField.h"
#include "src32/wnx/shell/values/ValueSong.h"

using namespace filtertest;

namespace {

// Turns the events of the track's first clip into "time/duration/velocity " groups. A space
// follows each group, so the expected strings end in one too. The key is left out, and the track
// must have at least one clip.
std::string Notes(const CTrack* track)
{
    std::string text;
    const CStream* clip = track->GetStreams()->GetAt(0);
    for (int i = 0; i < clip->GetLength(); ++i)
    {
        const CEvent& e = clip->GetAt(i);
        text += std::to_string(e.GetTime()) + "/" + std::to_string(e.GetDur()) + "/" + std::to_string(e.GetVel()) + " ";
    }
    return text;
}

// Lists the tempo map in index order as "time:tempo " groups. The tempo is printed in the map's
// own integer units, so a test that sets 12000 reads 12000 back.
std::string Tempos(const CSeq* song)
{
    std::string text;
    const CTempoMap* map = song->GetTempoMap();
    for (int i = 0; i < map->GetLength(); ++i)
        text += std::to_string(map->GetAt(i).GetTime()) + ":" + std::to_string(map->GetAt(i).GetBPM()) + " ";
    return text;
}

// Keeps the selection, the command and both song dumps as members, so that a test can inspect the
// command after Run and then hand over to ExpectUndoBack. Members are destroyed in reverse order,
// the command before the selection.
class TimingCommands : public TrackCommandTest
{
protected:
    // Runs a command with script values on track 1 over from..thru; the
    // song after it is dump1.
    void Run(CCommand* command, long from, long thru, std::vector<long> args)
    {
        selection.reset(new CTrkEvtSelection(Song(), Song()->GetTracks()));
        selection->SelectTrack(1, 1);
        selection->SetTickRange(from, thru);
        dump0 = DumpSong(Song());
        // The fixture takes ownership of the command here. The parameter hides the member of the
        // same name, hence this->.
        this->command.reset(command);
        // Script arguments start with the command's own script name, and the numbers follow in the
        // order the test gives them.
        std::vector<ScriptValue> values{ScriptValue::OfText(command->GetScriptName())};
        for (long v : args)
            values.push_back(ScriptValue::OfNumber(v));
        // Without arguments the command is executed directly, as the reverse times test does;
        // otherwise it goes through its script entry.
        if (args.empty())
            command->Execute(selection.get());
        else
            command->RunFromScript(selection.get(), CScriptArgVector(values));
        dump1 = DumpSong(Song());
    }
    // Needs a Run before it, since it compares with that run's dumps. A failed ASSERT leaves only
    // this helper, not the test that called it.
    void ExpectUndoBack()
    {
        ASSERT_EQ(CCommand::StateDone, command->GetState());
        ASSERT_TRUE(command->Undo());
        EXPECT_EQ(dump0, DumpSong(Song()));
        ASSERT_TRUE(command->Redo());
        EXPECT_EQ(dump1, DumpSong(Song()));
    }
    std::unique_ptr<CTrkEvtSelection> selection;
    std::unique_ptr<CCommand> command;
    std::string dump0, dump1;
};

struct VelocityCase
{
    // Becomes the suffix of the test's name, so it must be unique and made of letters, digits or
    // underscores.
    const char* name;
    std::vector<long> args; // begin, end, percentages
    std::string expected;
};

class VelocityScale : public TimingCommands, public testing::WithParamInterface<VelocityCase>
{
};

TEST_P(VelocityScale, ScalesOrRampsTheNotesVelocities)
{
    // The last two arguments of Note are duration and velocity. The odd 101 makes rounding
    // visible, and the middle note lies halfway along the range, where a ramp has reached the mean
    // of its two ends.
    MakeTrack(1, "t", {{"a", Note(0, 60, 0, 120, 101)}, {"b", Note(480, 62, 0, 120, 80)}, {"c", Note(960, 64, 0, 120, 80)}});
    Run(new CCmdVelocityScale, 0, 960, GetParam().args);
    EXPECT_EQ(GetParam().expected, Notes(Track(1)));
    ExpectUndoBack();
}

// With the last argument 1 the values are percentages: 101 at 50 percent is 50.5 and is cut to 50,
// and a fade from 100 to 0 leaves 50 percent at tick 480, so 80 becomes 40. With 0 they are
// velocities: a ramp from 0 to 400 gives 200 at tick 480 and 400 at 960, both held to 127.
const VelocityCase kVelocityCases[] = {
    {"HalfPercentHalves", {50, 50, 1}, "0/120/50 480/120/40 960/120/40 "},
    {"PercentFadeToZeroAtThru", {100, 0, 1}, "0/120/101 480/120/40 960/120/0 "},
    {"ValuesSetEveryNoteTo127", {127, 127, 0}, "0/120/127 480/120/127 960/120/127 "},
    {"ValueRampIsClamped", {0, 400, 0}, "0/120/0 480/120/127 960/120/127 "},
};

INSTANTIATE_TEST_SUITE_P(Cases, VelocityScale, testing::ValuesIn(kVelocityCases),
                         [](const testing::TestParamInfo<VelocityCase>& info) { return std::string(info.param.name); });

TEST_F(TimingCommands, FitToTimeEventTimesHalvesTimesAndDurations)
{
    // The range 0..960 shrinks to 0..480, a factor of one half. Time 480 becomes 240, the default
    // duration 120 becomes 60 and the last note's 240 becomes 120. That note starts exactly on
    // Thru and still moves, so the range includes its end.
    MakeTrack(1, "t", {{"a", Note(0, 60)}, {"b", Note(480, 62)}, {"c", Note(960, 64, 0, 240)}});
    Run(new CCmdFitToTime, 0, 960, {480, CCmdFitToTime::ModeEventTimes});
    EXPECT_EQ("0/60/64 240/60/64 480/120/64 ", Notes(Track(1)));
    ExpectUndoBack();
}

TEST_F(TimingCommands, FitToTimeWithTheSameThruChangesNothingButIsDone)
{
    MakeTrack(1, "t", {{"a", Note(480, 62)}});
    Run(new CCmdFitToTime, 0, 960, {960, CCmdFitToTime::ModeEventTimes});
    // StateDone tells this case from a refusal, which also leaves the song alone but keeps the
    // command at StateNew.
    EXPECT_EQ(CCommand::StateDone, command->GetState());
    EXPECT_EQ(dump0, dump1);
}

TEST_F(TimingCommands, FitToTimeTempoModeHalvingTheSpanDoublesItsTempos)
{
    MakeTrack(1, "t", {{"a", Note(480, 62)}});
    Song()->GetTempoMap()->Clear(CTempo(0, 12000));
    Song()->GetTempoMap()->Add(CTempo(480, 9000));
    Song()->GetTempoMap()->Recalc(0);
    Run(new CCmdFitToTime, 0, 960, {480, CCmdFitToTime::ModeTempoMap});
    // Half the time for the same ticks means twice the tempo: 12000 becomes 24000 and 9000 becomes
    // 18000. The entry at 961, one tick past Thru, brings back the old 9000 for the rest of the
    // song. The notes keep their ticks in this mode.
    EXPECT_EQ("0:24000 480:18000 961:9000 ", Tempos(Song()));
    EXPECT_EQ("480/120/64 ", Notes(Track(1)));
    ExpectUndoBack();
}

TEST_F(TimingCommands, FitToTimeRefusesATempoBeyondTheRangeWithMessage39)
{
    MakeTrack(1, "t", {{"a", Note(480, 62)}});
    Song()->GetTempoMap()->Clear(CTempo(0, 13000));
    Song()->GetTempoMap()->Recalc(0);
    // Halving the span would need 26000, which is refused, while the 24000 of the test before is
    // accepted.
    Run(new CCmdFitToTime, 0, 960, {480, CCmdFitToTime::ModeTempoMap});
    EXPECT_EQ(CCommand::StateNew, command->GetState());
    EXPECT_TRUE(Shown(IDS_TEMPO_OUT_OF_RANGE));
    EXPECT_EQ(dump0, DumpSong(Song()));
}

TEST_F(TimingCommands, FitToTimeRefusesAnEmptyNewSpan)
{
    MakeTrack(1, "t", {{"a", Note(480, 62)}});
    // The new Thru equals From, so the new span would be zero ticks long.
    Run(new CCmdFitToTime, 100, 960, {100, CCmdFitToTime::ModeEventTimes});
    EXPECT_EQ(CCommand::StateNew, command->GetState());
    EXPECT_TRUE(Shown(IDS_INVALID_VALUE));
}

TEST_F(TimingCommands, FitToReferenceDerivesTheTempoAndMovesTheOtherEvents)
{
    Song()->GetTempoMap()->Clear(CTempo(0, 12000));
    Song()->GetTempoMap()->Recalc(0);
    // The reference notes are 500 ticks apart and are to count as 480, a factor of 0.96. The tempo
    // follows as 12000 * 480 / 500 = 11520. On the other track 250 becomes 240, 750 becomes 720,
    // duration 100 becomes 96, and 120 becomes 115.2, cut to 115.
    MakeTrack(1, "ref", {{"a", Note(0, 36)}, {"b", Note(500, 36)}, {"c", Note(1000, 36)}});
    MakeTrack(2, "other", {{"x", Note(250, 60, 0, 100)}, {"y", Note(750, 62)}});
    CTrkEvtSelection chosen(Song(), Song()->GetTracks());
    chosen.SelectTrack(1, 1);
    chosen.SetTickRange(0, 2000);
    const std::string before = DumpSong(Song());
    CCmdFitToReference fit;
    ASSERT_TRUE(fit.Prompt(&chosen));
    EXPECT_EQ("0:11520 ", Tempos(Song()));
    EXPECT_EQ("240/96/64 720/115/64 ", Notes(Track(2)));
    // The reference itself keeps its times.
    EXPECT_EQ("0/120/64 500/120/64 1000/120/64 ", Notes(Track(1)));
    ASSERT_TRUE(fit.Undo());
    EXPECT_EQ(before, DumpSong(Song()));
}

TEST_F(TimingCommands, FitToReferenceRefusals)
{
    // One note gives no distance to measure, two notes on one tick give a distance of zero, and
    // two notes 10 ticks apart would call for 480 / 10 = 48 times the tempo.
    const struct
    {
        NamedEvents reference;
        UINT message;
    } cases[] = {{{{"a", Note(0, 36)}}, IDS_REFERENCE_TOO_SHORT},
                 {{{"a", Note(0, 36)}, {"b", Note(0, 38)}}, IDS_REFERENCE_SAME_TICK},
                 {{{"a", Note(0, 36)}, {"b", Note(10, 38)}}, IDS_TEMPO_OUT_OF_RANGE}};
    for (const auto& c : cases)
    {
        // The cases share one song, so the tracks of the case before are removed first and slots 1
        // and 2 are free again.
        for (int i = 0; i < 256; ++i)
            if (CTrack* t = Track(i))
                CTrack::Destroy(t);
        // Forgets the messages of earlier cases; otherwise Shown could be satisfied by an old one.
        s_boxes.clear();
        MakeTrack(1, "ref", c.reference);
        MakeTrack(2, "other", {{"x", Note(250, 60)}});
        CTrkEvtSelection chosen(Song(), Song()->GetTracks());
        chosen.SelectTrack(1, 1);
        chosen.SetTickRange(0, 2000);
        const std::string before = DumpSong(Song());
        CCmdFitToReference fit;
        EXPECT_FALSE(fit.Prompt(&chosen));
        EXPECT_TRUE(Shown(c.message)) << c.message;
        EXPECT_EQ(before, DumpSong(Song()));
    }
}

TEST_F(TimingCommands, ReverseTimesMirrorsEventsInTheRange)
{
    MakeTrack(1, "t", {{"a", Note(0, 60, 0, 240)}, {"b", Note(480, 62, 0, 100)}});
    Run(new CCmdReverseTimes, 0, 960, {});
    // A note's new start is From + Thru minus its old end: 960 - 240 = 720 and 960 - 580 = 380.
    // The durations stay, and the clip is in time order again, with the second note now first.
    EXPECT_EQ("380/100/64 720/240/64 ", Notes(Track(1)));
    ExpectUndoBack();
}

TEST_F(TimingCommands, VelocityScaleDialog)
{
    MakeTrack(1, "t", {{"a", Note(0, 60, 0, 120, 100)}});
    CTrkEvtSelection chosen(Song(), Song()->GetTracks());
    chosen.SelectTrack(1, 1);
    chosen.SetTickRange(0, 100);
    // The script answers the dialog while Prompt is running, so it has to exist before Prompt is
    // called. With the percent box checked, 25 to 25 turns velocity 100 into 25.
    DialogScript script({{"Velocity Scale", [](HWND dialog) {
                              ::SetDlgItemTextA(dialog, IDC_VELSCALE_BEGIN, "25");
                              ::SetDlgItemTextA(dialog, IDC_VELSCALE_END, "25");
                              ::CheckDlgButton(dialog, IDC_VELSCALE_PERCENT, BST_CHECKED);
                              DialogScript::Command(dialog, IDOK);
                          }}});
    CCmdVelocityScale scale;
    ASSERT_TRUE(scale.Prompt(&chosen));
    EXPECT_EQ("0/120/25 ", Notes(Track(1)));
}

TEST_F(TimingCommands, FitToTimeDialogFormatKeepsTheValue)
{
    MakeTrack(1, "t", {{"a", Note(480, 62)}});
    CTrkEvtSelection chosen(Song(), Song()->GetTracks());
    chosen.SelectTrack(1, 1);
    chosen.SetTickRange(0, 1920);
    // Times in the dialog read against the song.
    SetValueSong(Song());
    // Clears the value song on every way out of the test, including an ASSERT that returns early,
    // so that it doesn't go on pointing at this test's song.
    struct ValueSongBack
    {
        ~ValueSongBack() { SetValueSong(nullptr); }
    } valueSongBack;
    std::string smpte, mbt, from;
    // Two entries for one dialog title: the format button ends the first showing, and the dialog
    // comes up again in the other format. The texts are kept in outer strings because the checks
    // run after Prompt has returned.
    DialogScript script({{"Fit to Time",
                          [&](HWND dialog) {
                              char text[64] = "";
                              ::GetDlgItemTextA(dialog, IdSingleTime, text, sizeof text);
                              smpte = text;
                              DialogScript::Command(dialog, IDC_FIT_FORMAT);
                          }},
                         {"Fit to Time", [&](HWND dialog) {
                              char text[64] = "";
                              ::GetDlgItemTextA(dialog, IdSingleTime, text, sizeof text);
                              mbt = text;
                              ::GetDlgItemTextA(dialog, IdFromTime, text, sizeof text);
                              from = text;
                              ::SetDlgItemTextA(dialog, IdSingleTime, "1:3:000");
                              ::CheckRadioButton(dialog, IDC_FIT_TEMPO_MAP, IDC_FIT_EVENT_TIMES, IDC_FIT_EVENT_TIMES);
                              DialogScript::Command(dialog, IDOK);
                          }}});
    CCmdFitToTime fit;
    ASSERT_TRUE(fit.Prompt(&chosen));
    EXPECT_EQ(2u, script.Done());
    // The same Thru in the other format.
    EXPECT_NE(smpte, mbt);
    // Thru is 1920, which reads as measure 2 beat 1: four beats of 480 ticks after the start.
    EXPECT_EQ("2:01:000", mbt);
    EXPECT_EQ("1:1:000", from);
    // Measure 1 beat 3 of the song's meter map.
    const long newThru = Song()->GetMeterMap()->Mbt2Tick(1, 3, 0);
    EXPECT_EQ(newThru, fit.m_newThru);
    // The old span is 1920 ticks from 0, so time and duration scale by newThru / 1920. Multiplying
    // before dividing keeps the integer arithmetic from cutting the factor to 0. With newThru 960
    // the note would be 240/60.
    EXPECT_EQ(std::to_string(480 * newThru / 1920) + "/" + std::to_string(120 * newThru / 1920) + "/64 ",
              Notes(Track(1)));
}

} // namespace

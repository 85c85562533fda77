// The Track menu's property commands, Kill, Wipe, Solo and Un-Solo: the
// song before, after and after Undo, through the script forms and the
// prompt boxes, with the hints each sends.
#include <gtest/gtest.h>

#include <climits>
#include <functional>

#include "src32/wnx/edit/selection/TrkEvtSelection.h"
#include "src32/wnx/edit/tests/tracks/TrackTestFixture.h"
#include "src32/wnx/edit/quantize/CmdQuantize.h"
#include "src32/wnx/edit/tracks/CmdTrackKill.h"
#include "src32/wnx/edit/tracks/CmdTrackWipe.h"
#include "src32/wnx/edit/tracks/TrackIds.h"
#include "src32/wnx/edit/tracks/TrackKillWipeMenu.h"
#include "src32/wnx/edit/tracks/TrackPortDialog.h"
#include "src32/wnx/edit/tracks/TrackPropertyCommands.h"
#include "src32/wnx/edit/tracks/TrackSolo.h"
#include "src32/wnx/edit/undo/UndoHistory.h"
#include "seqeng/realtime/entry/SeqEngine.h"
#include "util/files/BufDiskFile.h"
#include "seqeng/realtime/ports/TheOutPorts.h"
#include "seqeng/tests/EnginePortConfig.h"
#include "src32/wnx/shell/program/ProgramGlobals.h"
#include "src32/wnx/shell/views/AppViews.h"
#include "src32/wnx/shell/tests/DialogScript.h"
#include "src32/wnx/shell/ui/PromptBox.h"

using namespace filtertest;

namespace {

// Runs the track property, Kill, Wipe and Solo commands on a small test song and judges them by
// song dumps, undo counts and the hints the view receives. A test makes its tracks first, then
// Open() creates the view and selection on first use. RunScript and RunTrackKillWipe empty the
// pending hints, run one command and leave the new hints for Hints(). Most tests then step through
// Undo and Redo and compare dumps taken before and after. The port dialog and port wrapping tests
// stand apart from this fixture: one opens the engine itself, the other checks a plain
// calculation.
class TrackPropertyTest : public TrackCommandTest
{
protected:
    void SetUp() override
    {
        TrackCommandTest::SetUp();
        // The prompts take their captions from the frame's menu.
        m_menu = ::LoadMenuA(::GetModuleHandleA(nullptr), "NORVBRIX");
        ::SetMenu(frame->m_frame, m_menu);
    }
    // The view, opened once the test's tracks exist: its selection's scope
    // is the song's tracks at that time.
    void Open()
    {
        // Repeated calls keep the first view, so a selection made earlier in the test survives the
        // Open() inside RunScript, RunTrackKillWipe and Hints.
        if (view)
            return;
        view = frame->OpenView();
        sel = view->m_selection.get();
        // The commands started by menu id get only null and the id from these tests, no selection,
        // so the view the test works on is made the active one here.
        ActiveViewWindow = view->m_window;
    }
    void TearDown() override
    {
        // Runs after every test, soloed or not, and before the base class resets the frame, so a
        // solo ends while its song still exists.
        UnsoloTracks();
        ::SetMenu(frame->m_frame, nullptr);
        ::DestroyMenu(m_menu);
        // Comes last because it resets the frame whose window is used above. The menu is detached
        // before that, since Windows destroys a menu together with the window it is attached to,
        // and this one is destroyed by hand.
        TrackCommandTest::TearDown();
    }
    // Runs a built-in with numeric arguments (the first may be a text).
    void RunScript(const char* builtin, std::vector<ScriptValue> args)
    {
        // The built-in's name travels as argument 0: RunScript("TrackVolume", {N(90), N(2)})
        // passes "TrackVolume", 90, 2.
        args.insert(args.begin(), ScriptValue::OfText(builtin));
        Open();
        // The result is dropped on purpose: hints from opening the view or from an earlier command
        // must not show up in the next Hints().
        view->TakeHints();
        RunTrackPropertyScript(sel, builtin, CScriptArgVector(args));
    }
    void RunTrackKillWipe(UINT id)
    {
        Open();
        view->TakeHints();
        // 386 runs Kill; any other id falls through to Wipe, for which the tests pass 387.
        if (id == 386)
            RunTrackKillCommand(nullptr, id);
        else
            RunTrackWipeCommand(nullptr, id);
    }
    static ScriptValue N(long v) { return ScriptValue::OfNumber(v); }
    // The hints of the last step, without selection changes.
    std::string Hints()
    {
        std::string text;
        Open();
        // rfind with position 0 matches only at the start of the text, so "12 1" is left out while
        // "11 -1" stays. The rest are joined in the order sent, for example "6 -1;6 1;".
        for (const std::string& hint : view->TakeHints())
            if (hint.rfind("12 ", 0) != 0)
                text += hint + ";";
        return text;
    }

    // Null until Open(); the fixture never deletes it.
    CLoggingView* view = nullptr;
    // Points into the view's own selection, so it is null until Open() and good only as long as
    // the view is.
    CTrkEvtSelection* sel = nullptr;

private:
    // Owned by the fixture: loaded in SetUp, destroyed in TearDown.
    HMENU m_menu = nullptr;
};

// One row of the script table: a built-in, its arguments and what track 1 and the view must show
// afterwards.
struct ScriptCase
{
    const char* name;
    const char* builtin;
    std::vector<long> args;                // after the value: the track, when given
    std::function<long(const CTrack*)> get; // the property read back from track 1
    long expected;
    const char* hints;                     // the hints sent: the command's, then the swap's
};

// GoogleTest finds this overload by argument type and prints the case's name in place of the
// struct's raw bytes.
void PrintTo(const ScriptCase& c, std::ostream* os)
{
    *os << c.name;
}

class TrackPropertyScripts : public TrackPropertyTest, public testing::WithParamInterface<ScriptCase>
{
};

// Each row must make exactly one undo step, give the expected value and hints, and return to the
// first dump on Undo.
TEST_P(TrackPropertyScripts, SetTheCurrentTrackAndUndoBack)
{
    const ScriptCase& c = GetParam();
    MakeTrack(1, "One", {{"a", Note(0, 60)}});
    // Most rows give no track number, so the command has to fall back on the current track, which
    // is the one read back.
    s_current = 1;
    const std::string dump0 = DumpSong(Song());
    std::vector<ScriptValue> args;
    for (long v : c.args)
        args.push_back(N(v));
    RunScript(c.builtin, args);
    ASSERT_EQ(1, GetUndoActionCount());
    EXPECT_EQ(c.expected, c.get(Track(1)));
    // Read before Undo, so that only the command's own hints are compared.
    EXPECT_EQ(c.hints, Hints());
    ASSERT_TRUE(UndoOneStep());
    EXPECT_EQ(dump0, DumpSong(Song()));
}

// Readers for the get column. Each widens one property to long, so getters of different types fit
// the same std::function.
long Mute(const CTrack* t) { return t->GetIsMute(); }
long Archived(const CTrack* t) { return t->GetIsArchived(); }
long Chan(const CTrack* t) { return t->GetChan(); }
long KeyPlus(const CTrack* t) { return t->GetKeyPlus(); }
long VelPlus(const CTrack* t) { return t->GetVelPlus(); }
long TimePlus(const CTrack* t) { return t->GetTimePlus(); }
long Bank(const CTrack* t) { return t->GetBank(); }
long Patch(const CTrack* t) { return t->GetPatch(); }
long Volume(const CTrack* t) { return t->GetVolume(); }
long Pan(const CTrack* t) { return t->GetPan(); }

// TrackActive and TrackArchive work in the opposite sense to the stored flag: argument 0 sets mute
// or archived to 1. Pan is the one row that names its track, {64, 1}. Every hint list starts with
// "6 -1" and ends with "6 1"; some properties put one more hint between them, such as "7 -1" for
// the channel.
const ScriptCase kScriptCases[] = {
    {"MuteZeroMutes", "TrackActive", {0}, Mute, 1, "6 -1;6 1;"},
    {"ArchiveZeroArchives", "TrackArchive", {0}, Archived, 1, "6 -1;6 1;"},
    {"ChannelFifteen", "TrackChannel", {15}, Chan, 15, "6 -1;7 -1;6 1;"},
    {"ChannelNone", "TrackChannel", {-1}, Chan, -1, "6 -1;7 -1;6 1;"},
    {"KeyPlusSendsTheKeyHint", "TrackKey+", {-12}, KeyPlus, -12, "6 -1;11 -1;6 1;"},
    {"VelPlusSendsOnlyTrackProperties", "TrackVel+", {20}, VelPlus, 20, "6 -1;6 1;"},
    {"TimePlusSendsOnlyTrackProperties", "TrackTime+", {-100000}, TimePlus, -100000, "6 -1;6 1;"},
    {"Bank", "TrackBank", {16383}, Bank, 16383, "6 -1;8 -1;6 1;"},
    {"Patch", "TrackPatch", {127}, Patch, 127, "6 -1;9 -1;6 1;"},
    {"Volume", "TrackVolume", {100}, Volume, 100, "6 -1;10 -1;6 1;"},
    {"Pan", "TrackPan", {64, 1}, Pan, 64, "6 -1;10 -1;6 1;"},
};

// GoogleTest allows only letters, digits and underscores in these names, so the case's own name is
// used and not the built-in's, which may hold a plus sign.
INSTANTIATE_TEST_SUITE_P(Scripts, TrackPropertyScripts, testing::ValuesIn(kScriptCases),
                         [](const testing::TestParamInfo<ScriptCase>& info) { return std::string(info.param.name); });

// What the user changed by hand after a command (the track list's rename
// and mute, the song's title in its information) stays through Undo and
// Redo of that command: only what the command itself changed goes back and
// forth.
TEST_F(TrackPropertyTest, UndoAndRedoKeepWhatTheUserChangedSinceTheCommand)
{
    // A command together with a reader for the one value it changes, and that value before and
    // after the command.
    struct Case
    {
        const char* name;
        std::function<void()> run;
        std::function<long(const CTrack*)> changed; // what the command changes
        long before, after;
    };
    const Case cases[] = {
        {"Quantize",
         [this] {
             Open();
             sel->SelectTrack(2, 1);
             sel->SetTickRange(0, 100000);
             CCmdQuantize* quantize = new CCmdQuantize;
             // The script name goes first here too, because this case calls the command directly
             // and not through RunScript.
             std::vector<ScriptValue> values{ScriptValue::OfText(quantize->GetScriptName())};
             for (long v : {120L, 100L, 1L, 0L, 1L, 0L})
                 values.push_back(N(v));
             quantize->RunFromScript(sel, CScriptArgVector(values));
             // The command belongs to the undo history only once AddUndoAction has accepted it.
             // When it did not finish or was not accepted, it is still ours to delete.
             if (quantize->GetState() != CCommand::StateDone || !AddUndoAction(quantize))
                 delete quantize;
         },
         [](const CTrack* track) { return track->GetStreams()->GetAt(0)->GetAt(0).GetTime(); }, 50, 0},
        {"Volume", [this] { RunScript("TrackVolume", {N(90), N(2)}); },
         [](const CTrack* track) { return static_cast<long>(track->GetVolume()); }, -1, 90},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Both cases share one song, so the history is emptied for each; the count of 1 checked
        // below is then this case's own step.
        ClearUndoHistory();
        // The previous case leaves track 2 renamed, muted and changed, so it is made anew from its
        // starting state.
        if (Track(2))
            CTrack::Destroy(Track(2));
        MakeTrack(2, "Bass", {{"a", Note(50, 40)}});
        *Song()->GetTitleString() = "Demo";
        // Makes sure the starting value differs from the result, or the checks after the command
        // would prove nothing.
        ASSERT_EQ(c.before, c.changed(Track(2)));
        c.run();
        ASSERT_EQ(1, GetUndoActionCount());
        ASSERT_EQ(c.after, c.changed(Track(2)));

        // These edits go straight to the song without an undo step. If the command put back a
        // whole saved track or song, they would be lost in the loop below.
        Track(2)->SetName("Bass by hand");
        Track(2)->SetIsMute(1);
        *Song()->GetTitleString() = "Retitled";
        // Undo comes first, then Redo: the note's time goes from 0 back to 50 and to 0 again, the
        // volume from 90 to -1 and to 90, while the name, mute and title must hold both times.
        for (bool undo : {true, false})
        {
            SCOPED_TRACE(undo ? "Undo" : "Redo");
            ASSERT_TRUE(undo ? UndoOneStep() : RedoOneStep());
            EXPECT_EQ(undo ? c.before : c.after, c.changed(Track(2)));
            EXPECT_STREQ("Bass by hand", Track(2)->GetName());
            EXPECT_EQ(1, Track(2)->GetIsMute());
            EXPECT_STREQ("Retitled", *Song()->GetTitleString());
        }
    }
}

TEST_F(TrackPropertyTest, ArchiveOneUnarchivesAndZeroArchives)
{
    // Starts archived, so that argument 1 has something to clear; argument 0 then sets the flag
    // again.
    MakeTrack(1, "One")->SetIsArchived(1);
    s_current = 1;
    RunScript("TrackArchive", {N(1)});
    EXPECT_EQ(0, Track(1)->GetIsArchived());
    RunScript("TrackArchive", {N(0)});
    EXPECT_EQ(1, Track(1)->GetIsArchived());
    // Each script call is a step of its own; the two are not merged although they set the same
    // property.
    EXPECT_EQ(2, GetUndoActionCount());
}

TEST_F(TrackPropertyTest, ScriptErrorsComeBeforeAnyChange)
{
    MakeTrack(1, "One");
    s_current = 1;
    const std::string dump0 = DumpSong(Song());
    // The numbers lie just past what is accepted: 128 follows the patch 127 and 16 the channel 15
    // of the script table, and 256 as a track number follows the last slot, 255.
    const struct
    {
        const char* builtin;
        std::vector<ScriptValue> args;
        int code;
    } cases[] = {
        {"TrackPatch", {}, ScriptErrorArgCount},
        {"TrackPatch", {N(128)}, ScriptErrorOutOfRange},
        {"TrackChannel", {N(16)}, ScriptErrorOutOfRange},
        {"TrackActive", {N(2)}, ScriptErrorOutOfRange},
        {"TrackKey+", {N(0), N(256)}, ScriptErrorOutOfRange},
    };
    for (const auto& c : cases)
    {
        // Stays 0 when the call throws nothing, and is then compared with the expected code like
        // any other result.
        int code = 0;
        try
        {
            RunScript(c.builtin, c.args);
        }
        catch (const CScriptError& error)
        {
            code = error.GetCode();
        }
        EXPECT_EQ(c.code, code) << c.builtin;
    }
    // Checked once after all the cases, so a change left behind by any one of them would show
    // here.
    EXPECT_EQ(dump0, DumpSong(Song()));
    EXPECT_EQ(0, GetUndoActionCount());
}

TEST_F(TrackPropertyTest, NameFromAScriptWithATrackNumber)
{
    MakeTrack(1, "One");
    // The number after the value picks the track. The current track is still 0 here, so only that
    // argument can lead to track 1.
    RunScript("TrackName", {ScriptValue::OfText("Strings"), N(1)});
    EXPECT_STREQ("Strings", Track(1)->GetName());
    EXPECT_EQ("6 -1;5 -1;6 1;", Hints());
}

TEST_F(TrackPropertyTest, AnEmptySlotGetsANewTrackThatUndoRemoves)
{
    MakeTrack(1, "One");
    const std::string dump0 = DumpSong(Song());
    // Sets volume 90 on slot 7, which has no track yet: the command has to create one, and Undo
    // must take away the track and not just its volume.
    RunScript("TrackVolume", {N(90), N(7)});
    ASSERT_NE(nullptr, Track(7));
    EXPECT_EQ(90, Track(7)->GetVolume());
    const std::string dump1 = DumpSong(Song());
    ASSERT_TRUE(UndoOneStep());
    EXPECT_EQ(nullptr, Track(7));
    EXPECT_EQ(dump0, DumpSong(Song()));
    // Redo has to create the track again, so the whole song is compared and no track pointer is
    // kept across the steps.
    ASSERT_TRUE(RedoOneStep());
    EXPECT_EQ(dump1, DumpSong(Song()));
}

TEST_F(TrackPropertyTest, StatusTogglesEachSelectedTrackOnItsOwnState)
{
    // The two selected tracks start in opposite states. A command that gave both the same value
    // would fail: track 1 must go from 1 to 0 and track 2 from 0 to 1, while the unselected track
    // 3 stays at 0.
    MakeTrack(1, "One")->SetIsMute(1);
    MakeTrack(2, "Two");
    MakeTrack(3, "Three");
    Open();
    sel->SelectTrack(1, 1);
    sel->SelectTrack(2, 1);
    const std::string dump0 = DumpSong(Song());
    Open();
    RunTrackPropertyCommand(nullptr, 372);
    EXPECT_EQ(0, Track(1)->GetIsMute());
    EXPECT_EQ(1, Track(2)->GetIsMute());
    EXPECT_EQ(0, Track(3)->GetIsMute());
    // Both toggles belong to one step, so a single Undo restores both tracks.
    ASSERT_EQ(1, GetUndoActionCount());
    EXPECT_STREQ("Status", GetUndoActionAt(0)->GetName());
    ASSERT_TRUE(UndoOneStep());
    EXPECT_EQ(dump0, DumpSong(Song()));
}

// The Channel prompt: 0 forces no channel, 16 forces channel 15 (0-based).
class ChannelPrompt : public TrackPropertyTest, public testing::WithParamInterface<std::pair<const char*, int>>
{
};

TEST_P(ChannelPrompt, StoresTheAnswerMinusOne)
{
    // Channel 4 is none of the expected results, so each answer has to make a real change.
    MakeTrack(1, "One")->SetChan(4);
    s_current = 1;
    const std::string answer = GetParam().first;
    std::string label;
    // Set up before the command, because the box is answered while the command is still running.
    DialogScript script({{"Channel", [&](HWND box) {
                              char text[128] = "";
                              ::GetDlgItemTextA(box, IdPromptLabel, text, sizeof text);
                              // The label is copied while the box is open; after IDOK its controls
                              // can no longer be relied on.
                              label = text;
                              ::SetDlgItemTextA(box, IdPromptField, answer.c_str());
                              DialogScript::Command(box, IDOK);
                          }}});
    Open();
    RunTrackPropertyCommand(nullptr, 380);
    EXPECT_EQ(1u, script.Done());
    EXPECT_EQ(Text(IDS_PROMPT_CHANNEL), label);
    EXPECT_EQ(GetParam().second, Track(1)->GetChan());
    EXPECT_EQ(1, GetUndoActionCount());
}

// Covers both ends of the range, 0 giving -1 and 16 giving 15, and 1, which gives the first
// channel, 0.
INSTANTIATE_TEST_SUITE_P(Answers, ChannelPrompt,
                         testing::Values(std::make_pair("0", -1), std::make_pair("16", 15), std::make_pair("1", 0)));

TEST_F(TrackPropertyTest, CancelledPromptChangesNothing)
{
    MakeTrack(1, "One");
    s_current = 1;
    const std::string dump0 = DumpSong(Song());
    // Cancel must leave no trace: the song dump stays the same and no empty step enters the
    // history.
    DialogScript script({{"Key+", [](HWND box) { DialogScript::Command(box, IDCANCEL); }}});
    Open();
    RunTrackPropertyCommand(nullptr, 376);
    EXPECT_EQ(1u, script.Done());
    EXPECT_EQ(dump0, DumpSong(Song()));
    EXPECT_EQ(0, GetUndoActionCount());
}

TEST_F(TrackPropertyTest, NamePromptSetsEverySelectedTrack)
{
    MakeTrack(1, "One");
    MakeTrack(2, "Two");
    Open();
    sel->SelectTrack(1, 1);
    sel->SelectTrack(2, 1);
    DialogScript script({{"Name", [](HWND box) {
                              ::SetDlgItemTextA(box, IdPromptField, "Brass");
                              DialogScript::Command(box, IDOK);
                          }}});
    Open();
    RunTrackPropertyCommand(nullptr, 371);
    // One box serves both selected tracks; a prompt for each track would make this count 2.
    EXPECT_EQ(1u, script.Done());
    EXPECT_STREQ("Brass", Track(1)->GetName());
    EXPECT_STREQ("Brass", Track(2)->GetName());
}

// Outside the shell's sandbox: its registry roots would hide the prefix's
// port driver from the multimedia system.
TEST(TrackPortDialog, ListsAudioThenMidiPortsAndGivesTheChoice)
{
    // The engine with two MIDI outputs of our port driver, and the
    // program's resources in the test's own module.
    PortConfig config;
    // Any result up to SeqOpenNoAudioDriver will do, so the test also runs where there is no audio
    // driver.
    ASSERT_LE(SeqOpen("", INT_MAX), SeqOpenNoAudioDriver);
    const HINSTANCE oldInstance = g_hInstance;
    g_hInstance = ::GetModuleHandleA(nullptr);
    // Puts the instance handle back and closes the engine on every way out, including an early
    // return from a failed ASSERT.
    struct EngineBack
    {
        HINSTANCE instance;
        ~EngineBack()
        {
            g_hInstance = instance;
            SeqClose();
        }
    } engineBack{oldInstance};
    // The number of audio ports depends on the machine, so the list positions below are worked out
    // from it.
    const int audio = CTheOutPorts::GetAudioPortCount();
    const int midi = CTheOutPorts::GetMidiPortCount();
    ASSERT_EQ(2, midi);
    int items = 0, chosen = -1, height = 0;
    std::string last;
    // Notes the list's starting state, then chooses its last entry and confirms.
    DialogScript script({{"Track Port", [&](HWND dialog) {
                              HWND list = ::GetDlgItem(dialog, IDC_TRACK_PORT_LIST);
                              items = static_cast<int>(::SendMessageA(list, CB_GETCOUNT, 0, 0));
                              chosen = static_cast<int>(::SendMessageA(list, CB_GETCURSEL, 0, 0));
                              height = static_cast<int>(::SendMessageA(list, CB_GETITEMHEIGHT, 0, 0));
                              ::SendMessageA(list, CB_SETCURSEL, static_cast<WPARAM>(items - 1), 0);
                              DialogScript::Command(dialog, IDOK);
                          }}});
    // A value no port here has, so the check at the end proves that the dialog wrote its answer.
    int port = 99;
    ASSERT_TRUE(DoTrackPortDialog(&port));
    EXPECT_EQ(1u, script.Done());
    EXPECT_EQ(audio + midi, items);
    EXPECT_EQ(audio, chosen); // port 0 is chosen first
    EXPECT_GE(height, 14);    // the 12-pixel pictures and a margin
    // Audio ports come first in the list. With one audio and two MIDI ports it has 3 entries,
    // entry 1 is chosen at first, and the last one, entry 2, is MIDI port 1.
    EXPECT_EQ(midi - 1, port);
    EXPECT_STREQ("VLW Capture 2", CTheOutPorts::GetName(port));
}

TEST(WrapScriptPort, NegativeOverAudioOthersOverMidi)
{
    // Negative values count audio ports from -1 down and wrap: with 2 of them, -3 gives -1 and -4
    // gives -2. Others wrap over the MIDI ports: 5 with 4 ports gives 1. Where the wanted kind has
    // no ports the answer is 0. The last row is the smallest 32-bit long, which cannot simply be
    // negated without overflow.
    const struct
    {
        long value;
        int audio, midi, expected;
    } cases[] = {{-1, 2, 4, -1}, {-3, 2, 4, -1}, {-4, 2, 4, -2}, {5, 2, 4, 1}, {3, 2, 4, 3},
                 {-1, 0, 4, 0},  {-7, 0, 4, 0},  {2, 2, 0, 0},  {-2147483647L - 1, 2, 4, -2}};
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, WrapScriptPort(c.value, c.audio, c.midi)) << c.value;
}

TEST_F(TrackPropertyTest, KillOfThreeTracksIsOneStepAndUndoBringsTheirClipsBack)
{
    MakeTrack(0, "Keep", {{"a", Note(0, 50)}});
    MakeTrack(1, "One", {{"a", Note(0, 60)}});
    MakeTrack(2, "Two", {{"a", Note(10, 62)}});
    // A track without clips is part of the selection too, so Kill and Undo must also handle an
    // empty one.
    MakeTrack(4, "Four");
    Open();
    sel->SelectTrack(1, 1);
    sel->SelectTrack(2, 1);
    sel->SelectTrack(4, 1);
    const std::string dump0 = DumpSong(Song());
    RunTrackKillWipe(386);
    EXPECT_EQ("0:Keep ", Slots());
    ASSERT_EQ(1, GetUndoActionCount());
    const std::string dump1 = DumpSong(Song());
    ASSERT_TRUE(UndoOneStep());
    EXPECT_EQ(dump0, DumpSong(Song()));
    ASSERT_TRUE(RedoOneStep());
    EXPECT_EQ(dump1, DumpSong(Song()));
}

// A killed track stays out of the song: the work file saved after the Kill
// and opened again holds only the tracks that were left.
TEST_F(TrackPropertyTest, AKilledTrackStaysOutOfTheSavedWorkFile)
{
    MakeTrack(0, "Keep", {{"a", Note(0, 50)}});
    MakeTrack(1, "Gone", {{"a", Note(0, 60)}, {"b", Note(480, 62)}});
    MakeTrack(2, "Also", {{"a", Note(10, 62)}});
    Open();
    sel->SelectTrack(1, 1);
    RunTrackKillWipe(386);
    ASSERT_EQ("0:Keep 2:Also ", Slots());

    char folder[MAX_PATH] = {};
    ::GetTempPathA(sizeof folder, folder);
    // GetTempPathA returns the folder with a backslash at its end, so the file name can follow
    // directly.
    const std::string path = std::string(folder) + "killed-track.wrk";
    {
        // The block ends the file object's life before the same path is opened again for reading.
        CBufDiskFile file;
        ASSERT_TRUE(file.Open(path.c_str(), CFile::OpenCreate));
        EXPECT_EQ(CSeq::Ok, Song()->Save(file));
        EXPECT_TRUE(file.Close());
    }
    // A second song that the test owns, loaded beside the frame's and destroyed below.
    CSeq* reopened = CSeq::Create();
    {
        CBufDiskFile file;
        ASSERT_TRUE(file.Open(path.c_str(), CFile::OpenRead));
        EXPECT_EQ(CSeq::Ok, reopened->Load(file, path.c_str()));
        file.Close();
    }
    std::string slots;
    // Builds the same text as Slots(), which reads only the frame's song. Slot 1 stays empty after
    // loading: the tracks left keep their numbers 0 and 2.
    for (int i = 0; i < 256; ++i)
        if (const CTrack* track = LookupTrack(reopened, i))
            slots += std::to_string(i) + ":" + track->GetName() + " ";
    EXPECT_EQ("0:Keep 2:Also ", slots);
    CSeq::Destroy(reopened);
    ::DeleteFileA(path.c_str());
}

TEST_F(TrackPropertyTest, KillWithoutSelectionRemovesTheCurrentTrack)
{
    MakeTrack(0, "Keep");
    MakeTrack(3, "Three", {{"a", Note(0, 60)}});
    s_current = 3;
    RunTrackKillWipe(386);
    EXPECT_EQ("0:Keep ", Slots());
    // Slot 9 is empty, so the second Kill has nothing to remove and must not add a step: the count
    // stays at the 1 from the first Kill.
    s_current = 9;
    RunTrackKillWipe(386);
    EXPECT_EQ(1, GetUndoActionCount());
}

TEST_F(TrackPropertyTest, WipeEmptiesTheTracksAndKeepsThem)
{
    MakeTrack(1, "One", {{"a", Note(0, 60)}});
    // A second clip later in the track, so Wipe is seen to take every clip and not just the first.
    filtertest::AddClip(Song(), 1, {{"b", Note(1000, 61)}});
    MakeTrack(2, "Two", {{"a", Note(10, 62)}});
    Open();
    sel->SelectTrack(1, 1);
    const std::string dump0 = DumpSong(Song());
    RunTrackKillWipe(387);
    EXPECT_EQ(0, Track(1)->GetStreams()->GetCount());
    EXPECT_EQ(1, Track(2)->GetStreams()->GetCount());
    // Only this hint is looked for; the others that Wipe sends are left open.
    EXPECT_NE(std::string::npos, Hints().find("14 1;"));
    ASSERT_TRUE(UndoOneStep());
    EXPECT_EQ(dump0, DumpSong(Song()));
}

// The mutes of tracks 0 to 2 start as 0, 1, 0, become 0, 1, 1 under the first solo and 1, 1, 0
// under the second. Un-Solo must return to 0, 1, 0, so the second solo may not save the first
// one's mutes as the state to restore.
TEST_F(TrackPropertyTest, SoloTwiceThenUnsoloRestoresTheMutesBeforeTheFirst)
{
    MakeTrack(0, "a");
    MakeTrack(1, "b")->SetIsMute(1);
    MakeTrack(2, "c");
    MakeTrack(3, "d");
    SoloTrack(0);
    int solo = -1;
    EXPECT_EQ(1, GetSoloTrack(&solo));
    EXPECT_EQ(0, solo);
    EXPECT_EQ(0, Track(0)->GetIsMute());
    EXPECT_EQ(1, Track(1)->GetIsMute());
    EXPECT_EQ(1, Track(2)->GetIsMute());
    SoloTrack(2);
    EXPECT_EQ(1, Track(0)->GetIsMute());
    EXPECT_EQ(0, Track(2)->GetIsMute());
    // A track deleted and one created during the solo.
    CTrack::Destroy(Track(3));
    // This track has no mute from before the solo, so Un-Solo must leave it as it is.
    MakeTrack(5, "new")->SetIsMute(1);
    UnsoloTracks();
    EXPECT_EQ(0, GetSoloTrack(&solo));
    EXPECT_EQ(0, Track(0)->GetIsMute());
    EXPECT_EQ(1, Track(1)->GetIsMute());
    EXPECT_EQ(0, Track(2)->GetIsMute());
    EXPECT_EQ(1, Track(5)->GetIsMute());
    // Solo and Un-Solo change mutes but never enter the undo history.
    EXPECT_EQ(0, GetUndoActionCount());
}

TEST_F(TrackPropertyTest, SoloOfAnEmptySlotMutesEveryTrack)
{
    MakeTrack(0, "a");
    MakeTrack(1, "b");
    // No track matches slot 9, so every track is muted; the solo still counts as one, and Un-Solo
    // brings the old mutes back.
    SoloTrack(9);
    EXPECT_EQ(1, Track(0)->GetIsMute());
    EXPECT_EQ(1, Track(1)->GetIsMute());
    UnsoloTracks();
    EXPECT_EQ(0, Track(0)->GetIsMute());
    EXPECT_EQ(0, Track(1)->GetIsMute());
}

} // namespace
